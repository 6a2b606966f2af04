/*
 * Runs HTTP requests on one worker thread with libcurl's multi interface, and tells from the
 * network interfaces whether there is a connection. Send only queues a job and wakes the worker;
 * Run takes the queue, starts the transfers, drives them together and calls the callback of a
 * finished one on the worker thread. The mutex guards just the queue and the stop flag. A slow
 * callback therefore holds up the other transfers.
 */
#include "host/CurlHttpClient.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <map>
#include <stdexcept>

namespace Host {
namespace {

/// What has come of an answer's body, and the most that is taken.
struct Body {
    std::string text;
    std::size_t maxBytes = 0; ///< 0 for no bound.
};

/// Stops the transfer once the body would pass its bound.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* into) {
    auto* body = static_cast<Body*>(into);
    const std::size_t length = size * count;
    // Taking fewer bytes than offered makes libcurl end the transfer with CURLE_WRITE_ERROR, which
    // Run reports as an answer that is too long. With a bound of 10 and 8 bytes held, 2 more fit
    // and 3 stop it.
    if (body->maxBytes != 0 && body->text.size() + length > body->maxBytes) {
        return 0;
    }
    body->text.append(data, length);
    return length;
}

} // namespace

// libcurl keeps pointers to the body, the error buffer and the header list, so a job must stay at
// one address until its handle is done with.
struct CurlHttpClient::Job {
    Engine::WebRequest request;
    std::function<void(Engine::WebResponse)> onDone;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Body body;
    char error[CURL_ERROR_SIZE] = {};

    ~Job() {
        curl_slist_free_all(headers);
        if (easy) {
            curl_easy_cleanup(easy);
        }
    }
};

CurlHttpClient::CurlHttpClient() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {
        _multi = curl_multi_init();
    }
    if (!_multi) {
        throw std::runtime_error("libcurl cannot start");
    }
    _thread = std::thread(&CurlHttpClient::Run, this);
}

// The wake-up ends a poll that could last a second, and the join comes before the cleanup because
// Run uses the multi handle to its end. Requests still queued or running are dropped without their
// callback.
CurlHttpClient::~CurlHttpClient() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    curl_multi_wakeup(_multi);
    _thread.join();
    curl_multi_cleanup(_multi);
    curl_global_cleanup();
}

void CurlHttpClient::Send(const Engine::WebRequest& request, std::function<void(Engine::WebResponse)> onDone) {
    auto job = std::make_unique<Job>();
    job->request = request;
    job->onDone = std::move(onDone);
    {
        const std::lock_guard lock(_mutex);
        _queued.push_back(std::move(job));
    }
    curl_multi_wakeup(_multi);
}

void CurlHttpClient::Run() {
    std::map<CURL*, std::unique_ptr<Job>> running;
    while (true) {
        std::deque<std::unique_ptr<Job>> arrived;
        {
            // Held for the swap only, so a callback may call Send without a deadlock; its request
            // waits for a later round.
            const std::lock_guard lock(_mutex);
            if (_stopping) {
                break;
            }
            arrived.swap(_queued);
        }
        for (auto& job : arrived) {
            CURL* easy = curl_easy_init();
            if (!easy) {
                job->onDone({.error = "libcurl cannot make a request"});
                continue;
            }
            job->easy = easy;
            curl_easy_setopt(easy, CURLOPT_URL, job->request.url.c_str());
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            // Redirects are bound to the same two schemes, so an answer cannot lead to a file:
            // address.
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
            // Keeps libcurl from using signals for timeouts, which do not suit a process with
            // several threads.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            // Seconds to milliseconds: 30 gives 30000. To libcurl, 0 means no limit.
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(job->request.timeout * 1000));
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
            job->body.maxBytes = job->request.maxBytes;
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job->body);
            if (job->request.maxBytes != 0) { // refused at once when the answer declares its length
                curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job->request.maxBytes));
            }
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->error);
            for (const auto& [name, value] : job->request.headers) {
                std::string line = name;
                line.append(": ").append(value);
                job->headers = curl_slist_append(job->headers, line.c_str());
            }
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job->headers);
            curl_multi_add_handle(_multi, easy);
            running.emplace(easy, std::move(job));
        }
        int active = 0;
        curl_multi_perform(_multi, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            const auto found = running.find(message->easy_handle);
            if (found == running.end()) {
                continue;
            }
            std::unique_ptr<Job> job = std::move(found->second);
            running.erase(found);
            curl_multi_remove_handle(_multi, job->easy);
            Engine::WebResponse response;
            long status = 0;
            curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = static_cast<int>(status);
            // An HTTP error such as 404 still counts as a completed transfer: it arrives with its
            // status and body, not as an error.
            if (message->data.result == CURLE_OK) {
                response.body = std::move(job->body.text);
            } else if (message->data.result == CURLE_WRITE_ERROR || message->data.result == CURLE_FILESIZE_EXCEEDED) {
                response.error = Engine::Network::TooLongAnswer(job->request.maxBytes);
            } else {
                response.error = *job->error ? job->error : curl_easy_strerror(message->data.result);
            }
            job->onDone(std::move(response));
        }
        // Sleeps until a socket is ready, a wake-up comes, a libcurl timer is due or a second has
        // passed.
        curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
    }
    // The handles leave the multi handle before the map destroys the jobs, whose destructor cleans
    // them up.
    for (auto& [easy, job] : running) {
        curl_multi_remove_handle(_multi, easy);
    }
}

Engine::NetworkReachability InterfaceReachability::Current() const {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return Engine::NetworkReachability::NotReachable;
    }
    bool reachable = false;
    // One interface that has an address and is up, running and not loopback is enough. It is
    // reported as a local area network whatever its kind, and nothing is sent to test it.
    for (const ifaddrs* entry = interfaces; entry && !reachable; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        reachable = entry->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
    return reachable ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                     : Engine::NetworkReachability::NotReachable;
}

} // namespace Host
