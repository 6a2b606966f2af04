#pragma once

#include "engine/platform/Network.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Host {

/// Fetches over HTTP and HTTPS on a thread of its own, many requests at once.
class CurlHttpClient final : public Engine::IHttpClient {
public:
    /// Throws when libcurl cannot be started.
    CurlHttpClient();
    /// Abandons the requests under way: their callbacks are never called.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Send(const Engine::WebRequest& request, std::function<void(Engine::WebResponse)> onDone) override;

private:
    struct Job;

    void Run();

    void* _multi = nullptr;
    std::mutex _mutex;
    std::deque<std::unique_ptr<Job>> _queued;
    bool _stopping = false;
    std::thread _thread;
};

/// Reachable while some network interface other than loopback is up and has an address.
class InterfaceReachability final : public Engine::IReachability {
public:
    Engine::NetworkReachability Current() const override;
};

} // namespace Host
