#pragma once

#include "engine/base/Names.h"

#include <cstdint>

namespace TarnwickGames::DataUsageConsent {

/// The consent answer that every outside-SDK adapter reads before it starts its SDK.
enum class UserResponse : std::int32_t { Unknown, Yes, No };
constexpr auto NamesOf(UserResponse) {
    return Engine::SequentialNames<UserResponse>("Unknown", "Yes", "No");
}

/// The legal region of the user.
enum class Area : std::int32_t { Safe, EuropeEconomicArea, California };
constexpr auto NamesOf(Area) {
    return Engine::SequentialNames<Area>("Safe", "EuropeEconomicArea", "California");
}

/// The platform's answer to the tracking-permission request.
enum class UserAdTrackingState : std::int32_t { Unknown, NotAllowed, Allowed };
constexpr auto NamesOf(UserAdTrackingState) {
    return Engine::SequentialNames<UserAdTrackingState>("Unknown", "NotAllowed", "Allowed");
}

} // namespace TarnwickGames::DataUsageConsent
