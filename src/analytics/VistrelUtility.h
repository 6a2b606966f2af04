#pragma once

#include "analytics/Vistrel.h"

#include <cstdint>
#include <optional>

namespace TarnwickGames::VistrelModule {

class IAdjustAnalyticsService;

/// Event names built from the tags of the analytics configuration, and the tokens of the events table.
namespace VistrelUtility {

/// The attribution token, or the generic one. Nothing for an empty name.
std::optional<std::string> GetTokenOf(const std::string& eventName, bool attribution);

/// The token under which a service of that interface sends the event: the entry's token, the attribution token
/// for the attribution service, or the name itself (with a warning) when the table lacks it.
template <class TAnalyticsService>
std::optional<std::string> GetToken(const std::string& eventName) {
    return GetTokenOf(eventName, std::is_same_v<TAnalyticsService, IAdjustAnalyticsService>);
}

/// The purchase tag and the part of the product id after its last ".".
std::string GetIapEventName(std::string_view productId);
std::string GetIapEventName(std::string_view productId, std::string_view failReason);

/// As in "level12_complete".
std::string GetLevelEventName(std::int32_t level, std::string_view eventType);
std::string GetLevelEventName(std::uint32_t level, std::string_view eventType);
std::string GetLevelEventName(std::int64_t level, std::string_view eventType);
std::string GetLevelEventName(std::uint64_t level, std::string_view eventType);

std::string GetECPMEventName(int ecpm);
std::string GetCumulativeRevenueEventName(int revenueInCents);
std::string GetCumulativeRevenueCountEventName(int revenueInCents);
/// The tag directly followed by the plain count.
std::string GetAdImpressionCountEventName(int impressionCountThreshold);

/// The conversion value of a conversion event of the table.
bool TryGetConversionValue(const std::string& eventName, std::optional<Models::ConversionValue>& conversionValue);

} // namespace VistrelUtility
} // namespace TarnwickGames::VistrelModule
