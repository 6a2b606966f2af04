/*
 * Queues calls under one mutex and runs them one after another on a single thread, which the first
 * Post starts and the destructor joins.
 */
#include "standins/AnswerThread.h"

namespace StandIns {

AnswerThread::~AnswerThread() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void AnswerThread::Post(std::function<void()> call) {
    {
        const std::lock_guard lock(_mutex);
        _answers.push_back(std::move(call));
        if (!_thread.joinable()) {
            _thread = std::thread([this] { Run(); });
        }
    }
    _wake.notify_all();
}

void AnswerThread::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_answers.empty(); });
        // Empty means stopping; answers still queued then are delivered first.
        if (_answers.empty()) {
            return;
        }
        auto answer = std::move(_answers.front());
        _answers.pop_front();
        // Unlocked, so an answer can itself Post.
        lock.unlock();
        answer();
        lock.lock();
    }
}

} // namespace StandIns
