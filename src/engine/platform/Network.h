#pragma once

#include "engine/base/Action.h"
#include "engine/base/Names.h"

#include <cstddef>
#include <map>
#include <string>

namespace Engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
constexpr auto NamesOf(NetworkReachability) {
    return SequentialNames<NetworkReachability>("NotReachable", "ReachableViaCarrierDataNetwork",
                                                "ReachableViaLocalAreaNetwork");
}

class IReachability {
public:
    virtual ~IReachability() = default;
    virtual NetworkReachability Current() const = 0;
};

/// Reports what it was last told.
struct FixedReachability final : IReachability {
    NetworkReachability Current() const override { return value; }

    NetworkReachability value = NetworkReachability::ReachableViaLocalAreaNetwork;
};

/// A GET request.
struct WebRequest {
    std::string url;
    std::map<std::string, std::string> headers;
    double timeout = 60; ///< Seconds for the whole exchange.
    /// The longest body taken, counted after decompression: a longer answer fails without its body. 0 for no bound.
    std::size_t maxBytes = std::size_t{1} << 20;
};

struct WebResponse {
    int status = 0; ///< 0 when no answer came.
    std::string body;
    std::string error; ///< Empty on success.

    bool Succeeded() const { return error.empty(); }
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;

    /// Calls `onDone` once, on any thread, unless the client is destroyed first.
    virtual void Send(const WebRequest& request, std::function<void(WebResponse)> onDone) = 0;
};

namespace Network {

/// The error of an answer whose body is longer than its request takes.
std::string TooLongAnswer(std::size_t maxBytes);

/// NotReachable when the host provides no IReachability.
NetworkReachability Reachability();

/// Fetches over HTTP or HTTPS; any other address fails, and so does a status outside 200 to 299 and a body longer
/// than the request's bound.
/// `onDone` runs on the main thread, never inside this call.
void Send(const WebRequest& request, Action<const WebResponse&> onDone);

} // namespace Network
} // namespace Engine
