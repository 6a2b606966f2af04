#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace StandIns {

/// One thread of a stand-in's own that delivers its answers in the order they were given. It starts with the first
/// answer, and its destructor waits for the answers under way and drops the rest.
class AnswerThread {
public:
    AnswerThread() = default;
    ~AnswerThread();
    AnswerThread(const AnswerThread&) = delete;
    AnswerThread& operator=(const AnswerThread&) = delete;

    void Post(std::function<void()> call);

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _answers;
    std::thread _thread;
    bool _stopping = false;
};

} // namespace StandIns
