#pragma once

#include "engine/platform/Network.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Tests {

/// An HTTP server on the loopback interface, on a port of its own. Answers that a test holds back wait until it
/// releases them, or until the server ends.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();

    /// "http://127.0.0.1:port".
    const std::string& Url() const { return _url; }
    /// Answers the path with the body and status; `held` answers wait for Release.
    void Answer(const std::string& path, std::string body, int status = 200, bool held = false);
    void Release();
    /// How many requests have come in, answered or not.
    int Requests() const { return _requests; }

private:
    httplib::Server _server;
    std::thread _thread;
    std::string _url;
    std::mutex _mutex;
    std::condition_variable _released;
    bool _open = false;
    std::atomic<int> _requests = 0;
};

/// The engine's HTTP client for tests: each request is a blocking exchange on a thread of its own, which calls back
/// from there.
class ThreadedHttpClient final : public Engine::IHttpClient {
public:
    ~ThreadedHttpClient() override;

    void Send(const Engine::WebRequest& request, std::function<void(Engine::WebResponse)> onDone) override;

private:
    std::mutex _mutex;
    std::vector<std::thread> _threads;
};

} // namespace Tests
