#pragma once

#include "engine/base/Event.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

/// The addresses that open the app, as a link to it does on a phone: the one it was started with, which the host
/// puts in ApplicationInfo::absoluteURL, and those the host hands on while it runs.
class DeepLinks {
public:
    /// The longest address taken; a longer one is refused.
    static constexpr std::size_t MaxLength = 2048;

    static DeepLinks& Instance();

    /// The address of the latest opening, empty while there was none.
    const std::string& AbsoluteURL() const { return _absoluteURL; }
    /// Raised on the main thread with each address that opens the app while it runs.
    Event<const std::string&>& DeepLinkActivated() { return _activated; }
    /// From the host, on the main thread: the running app is opened with the address. One that IsDeepLink refuses is
    /// logged and dropped.
    void Open(std::string url);

    /// Takes the address of the start from the run's platform.
    DeepLinks();

private:
    std::string _absoluteURL;
    Event<const std::string&> _activated;
};

/// Whether the text may be an address that opens the app: a scheme and ':', then printable ASCII without spaces,
/// MaxLength bytes at most. The address comes from outside; it is only passed on, never opened.
bool IsDeepLink(std::string_view url);

} // namespace Engine
