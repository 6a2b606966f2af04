#pragma once

#include "engine/platform/Network.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace Tests {

// Header-only: the tests under TSan compile only their own files.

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
    struct Route {
        std::string body;
        int status = 200;
        bool held = false;
    };

    void Serve(const httplib::Request& request, httplib::Response& response);

    httplib::Server _server;
    std::thread _thread;
    std::string _url;
    /// Guards the routes and the release, so that what a test sets reaches the server's threads through a lock
    /// of its own and not only through the library's.
    std::mutex _mutex;
    std::map<std::string, Route, std::less<>> _routes;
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
    /// Whether a request has yet to call back. Any thread.
    bool Busy() const { return _inFlight > 0; }

private:
    std::mutex _mutex;
    std::vector<std::thread> _threads;
    std::atomic<int> _inFlight = 0;
};

inline LoopbackServer::LoopbackServer() {
    _server.Get(".*",
                [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
    const int port = _server.bind_to_any_port("127.0.0.1");
    _url = "http://127.0.0.1:" + std::to_string(port);
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) {
        std::this_thread::yield();
    }
}

inline LoopbackServer::~LoopbackServer() {
    Release();
    _server.stop();
    _thread.join();
}

inline void LoopbackServer::Answer(const std::string& path, std::string body, int status, bool held) {
    const std::lock_guard lock(_mutex);
    _routes.try_emplace(path, Route{.body = std::move(body), .status = status, .held = held});
}

inline void LoopbackServer::Serve(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(_mutex);
    const auto route = _routes.find(request.path);
    if (route == _routes.end()) {
        response.status = 404;
        return;
    }
    ++_requests;
    if (route->second.held) {
        _released.wait(lock, [this] { return _open; });
    }
    response.status = route->second.status;
    response.set_content(route->second.body, "application/json");
}

inline void LoopbackServer::Release() {
    {
        const std::lock_guard lock(_mutex);
        _open = true;
    }
    _released.notify_all();
}

inline ThreadedHttpClient::~ThreadedHttpClient() {
    const std::lock_guard lock(_mutex);
    for (std::thread& thread : _threads) {
        thread.join();
    }
}

inline void ThreadedHttpClient::Send(const Engine::WebRequest& request,
                                     std::function<void(Engine::WebResponse)> onDone) {
    const std::lock_guard lock(_mutex);
    ++_inFlight;
    _threads.emplace_back([this, url = request.url, onDone = std::move(onDone)] {
        const std::size_t pathStart = url.find('/', url.find("//") + 2);
        httplib::Client client(url.substr(0, pathStart));
        Engine::WebResponse response;
        if (const httplib::Result result = client.Get(pathStart == std::string::npos ? "/" : url.substr(pathStart))) {
            response.status = result->status;
            response.body = result->body;
        } else {
            response.error = httplib::to_string(result.error());
        }
        onDone(std::move(response));
        --_inFlight;
    });
}

} // namespace Tests
