/*
 * Serves scripted answers on the loopback interface and sends each client request from a thread of
 * its own, so tests make real HTTP exchanges.
 */
#include "consent/LoopbackHttp.h"

namespace Tests {

LoopbackServer::LoopbackServer() {
    const int port = _server.bind_to_any_port("127.0.0.1");
    _url = "http://127.0.0.1:" + std::to_string(port);
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // Waits until the server is listening, so a test can send as soon as it has the address.
    while (!_server.is_running()) {
        std::this_thread::yield();
    }
}

LoopbackServer::~LoopbackServer() {
    // A handler still waiting on a held answer would keep the server's threads from ending, so it
    // is let go before the stop and the join.
    Release();
    _server.stop();
    _thread.join();
}

void LoopbackServer::Answer(const std::string& path, std::string body, int status, bool held) {
    _server.Get(path,
                [this, body = std::move(body), status, held](const httplib::Request&, httplib::Response& response) {
                    // Counted before the wait, so a test can see that a held request has arrived.
                    ++_requests;
                    if (held) {
                        std::unique_lock lock(_mutex);
                        _released.wait(lock, [this] { return _open; });
                    }
                    response.status = status;
                    response.set_content(body, "application/json");
                });
}

void LoopbackServer::Release() {
    {
        const std::lock_guard lock(_mutex);
        _open = true;
    }
    _released.notify_all();
}

ThreadedHttpClient::~ThreadedHttpClient() {
    const std::lock_guard lock(_mutex);
    for (std::thread& thread : _threads) {
        thread.join();
    }
}

void ThreadedHttpClient::Send(const Engine::WebRequest& request, std::function<void(Engine::WebResponse)> onDone) {
    const std::lock_guard lock(_mutex);
    _threads.emplace_back([url = request.url, onDone = std::move(onDone)] {
        const std::size_t pathStart = url.find('/', url.find("//") + 2);
        httplib::Client client(url.substr(0, pathStart));
        Engine::WebResponse response;
        // Any HTTP answer counts as a result, even a 503; error is filled only when no answer
        // came.
        if (const httplib::Result result = client.Get(pathStart == std::string::npos ? "/" : url.substr(pathStart))) {
            response.status = result->status;
            response.body = result->body;
        } else {
            response.error = httplib::to_string(result.error());
        }
        onDone(std::move(response));
    });
}

} // namespace Tests
