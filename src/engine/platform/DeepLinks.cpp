/*
 * Keeps the latest address that passed IsDeepLink, whether from the start of the app or from Open.
 * The start address is only stored, so code that subscribes to the event must also read
 * AbsoluteURL to learn of it.
 */
#include "engine/platform/DeepLinks.h"

#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Engine {
namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

DeepLinks::DeepLinks() {
    const std::string& start = Runtime::Current().Host().application.absoluteURL;
    if (IsDeepLink(start)) {
        _absoluteURL = start;
    } else if (!start.empty()) {
        Log::Warning("The address that the app was started with is refused");
    }
}

DeepLinks& DeepLinks::Instance() {
    struct Holder {
        DeepLinks links;
    };
    return PerRun<Holder>().links;
}

void DeepLinks::Open(std::string url) {
    if (!IsDeepLink(url)) {
        Log::Warning("An address that opens the app is refused");
        return;
    }
    // Stored before the event, so that subscribers reading AbsoluteURL see the new address.
    _absoluteURL = url;
    _activated.Raise(url); // its own copy: a subscriber may open another
}

bool IsDeepLink(std::string_view url) {
    const std::size_t colon = url.find(':');
    // The colon test comes before url[0] is read, which keeps an empty text from being indexed.
    if (url.size() > DeepLinks::MaxLength || colon == std::string_view::npos || colon == 0 || !IsLetter(url[0])) {
        return false;
    }
    const std::string_view scheme = url.substr(0, colon);
    // Bytes from 0x80 up fail whether char is signed or not: as negatives they are below the
    // space, otherwise above 0x7F.
    return std::ranges::all_of(scheme,
                               [](char c) { return IsLetter(c) || IsDigit(c) || c == '+' || c == '-' || c == '.'; }) &&
           std::ranges::all_of(url, [](char c) { return c > ' ' && c < 0x7F; });
}

} // namespace Engine
