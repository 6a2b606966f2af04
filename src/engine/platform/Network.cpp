/*
 * Screens a request before the host's client gets it, and judges the answer before the caller
 * does. Send wraps the caller's callback once, and refusals take the same way back through it as
 * real answers.
 */
#include "engine/platform/Network.h"

#include "engine/base/Strings.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Runtime.h"

#include <fmt/core.h>

namespace Engine::Network {
namespace {

bool IsWebAddress(std::string_view url) {
    const std::string start = ToLower(url.substr(0, 8));
    return start.starts_with("http://") || start.starts_with("https://");
}

} // namespace

NetworkReachability Reachability() {
    const auto* reachability = Runtime::Current().Find<IReachability>();
    return reachability ? reachability->Current() : NetworkReachability::NotReachable;
}

std::string TooLongAnswer(std::size_t maxBytes) {
    return fmt::format("The answer is longer than {} bytes", maxBytes);
}

void Send(const WebRequest& request, Action<const WebResponse&> onDone) {
    auto answer = OnMainThread([onDone = std::move(onDone), maxBytes = request.maxBytes](WebResponse response) {
        // Integer division lets 200 to 299 pass: 299 / 100 is 2, 304 / 100 is 3. An error that the
        // client set is kept as it came.
        if (response.Succeeded() && response.status / 100 != 2) {
            response.error = fmt::format("HTTP status {}", response.status);
        } else if (response.Succeeded() && maxBytes != 0 && response.body.size() > maxBytes) {
            response.error = TooLongAnswer(maxBytes);
            response.body.clear();
        }
        onDone(response);
    });
    auto* client = Runtime::Current().Find<IHttpClient>();
    if (!IsWebAddress(request.url)) {
        answer(WebResponse{.error = "Not an HTTP or HTTPS address"});
    } else if (!client || Reachability() == NetworkReachability::NotReachable) {
        answer(WebResponse{.error = "The network is not reachable"});
    } else {
        client->Send(request, answer);
    }
}

} // namespace Engine::Network
