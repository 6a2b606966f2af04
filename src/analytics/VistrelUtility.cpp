/*
 * Builds analytics event names from configurable tags and number patterns, and looks up tokens and
 * conversion values in the events table. The lookups and name builders fetch the configuration
 * anew on each call through one helper, which supplies built-in defaults when there is no asset.
 * Nothing is kept here between calls.
 */
#include "analytics/VistrelUtility.h"

namespace TarnwickGames::VistrelModule::VistrelUtility {
namespace {

/// The asset, or the defaults when there is none.
std::shared_ptr<VistrelConfig> Config() {
    auto config = Vistrel::Config();
    return config ? config : std::make_shared<VistrelConfig>();
}

/// The number with a pattern such as "03" or "+", as the format specification it is; plain digits when the pattern
/// is empty or not one.
template <class Number>
std::string Formatted(Number number, const std::string& pattern) {
    // The pattern "03" becomes "{:03}", so 7 is written as "007". Since the pattern is only known
    // at run time, a bad one throws here and falls back to plain digits, so the event still gets a
    // name.
    if (!pattern.empty()) {
        try {
            return fmt::format(fmt::runtime("{:" + pattern + "}"), number);
        } catch (const fmt::format_error&) {
            return fmt::format("{}", number); // not a format specification
        }
    }
    return fmt::format("{}", number);
}

template <class Number>
std::string LevelName(Number level, std::string_view eventType) {
    const auto config = Config();
    return fmt::format("{}{}_{}", config->DefaultLevelEventTag, Formatted(level, config->DefaultLevelEventFormatter),
                       eventType);
}

} // namespace

std::optional<std::string> GetTokenOf(const std::string& eventName, bool attribution) {
    if (eventName.empty()) {
        return std::nullopt;
    }
    // Holding the shared pointer in a local keeps the table alive while the iterator into it is in
    // use.
    const auto config = Config();
    if (const auto found = config->events.find(eventName); found != config->events.end()) {
        return attribution ? found->second.adjustToken() : found->second.token;
    }
    Vistrel::Instance().Logger().Warn(
        fmt::format("Event {0} not found in Vistrel.Config.events. Returning {0}.", eventName));
    return eventName;
}

std::string GetIapEventName(std::string_view productId) {
    // "com.game.coins" gives "iap_coins" with the default tag. An id without a dot is used whole,
    // and one that ends in a dot adds nothing to the tag.
    const std::size_t dot = productId.find_last_of('.');
    return Config()->DefaultIAPEventTag +
           std::string(dot == std::string_view::npos ? productId : productId.substr(dot + 1));
}

std::string GetIapEventName(std::string_view productId, std::string_view failReason) {
    return fmt::format("{}_{}", GetIapEventName(productId), failReason);
}

std::string GetLevelEventName(std::int32_t level, std::string_view eventType) {
    return LevelName(level, eventType);
}

std::string GetLevelEventName(std::uint32_t level, std::string_view eventType) {
    return LevelName(level, eventType);
}

std::string GetLevelEventName(std::int64_t level, std::string_view eventType) {
    return LevelName(level, eventType);
}

std::string GetLevelEventName(std::uint64_t level, std::string_view eventType) {
    return LevelName(level, eventType);
}

std::string GetECPMEventName(int ecpm) {
    // With the default tag and no formatter, 50 gives "ecpmGreaterThan50".
    return Config()->DefaultECPMEventTag + Formatted(ecpm, Config()->DefaultECPMEventFormatter);
}

std::string GetCumulativeRevenueEventName(int revenueInCents) {
    return Config()->DefaultCumulativeRevenueEventTag +
           Formatted(revenueInCents, Config()->DefaultCumulativeRevenueEventFormatter);
}

std::string GetCumulativeRevenueCountEventName(int revenueInCents) {
    return Config()->DefaultCumulativeRevenueCountEventTag +
           Formatted(revenueInCents, Config()->DefaultCumulativeRevenueCountEventFormatter);
}

std::string GetAdImpressionCountEventName(int impressionCountThreshold) {
    return fmt::format("{}{}", Config()->DefaultAdImpressionEventTag, impressionCountThreshold);
}

bool TryGetConversionValue(const std::string& eventName, std::optional<Models::ConversionValue>& conversionValue) {
    // Clearing the output first keeps a caller's earlier value from surviving a false result.
    conversionValue.reset();
    const auto config = Config();
    // An empty name counts as absent without a search, even if the table had such a key.
    const auto found = eventName.empty() ? config->events.end() : config->events.find(eventName);
    if (found == config->events.end() || !found->second.isConversionEvent) {
        return false;
    }
    conversionValue = found->second.ConversionValue;
    return true;
}

} // namespace TarnwickGames::VistrelModule::VistrelUtility
