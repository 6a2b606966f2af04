/*
 * Holds the entries of the events table and checks them. An entry keeps a plain token and one or
 * two attribution tokens, and adjustToken picks between the latter by platform. Checking starts in
 * ValidateEvent, which looks at the key and then hands a non-null entry to ValidateToken. Both
 * report through the same two append helpers, which add a line to the caller's text and set the
 * caller's message kind, so one pair of variables can gather the findings of many entries.
 */
#include "analytics/Models.h"

#include "engine/runtime/Runtime.h"

#include <fmt/format.h>

namespace TarnwickGames::VistrelModule::Models {
namespace {

using Extensions::UtilityExtensions::AppendErrorInternal;
using Extensions::UtilityExtensions::AppendWarningInternal;

// Only the space character counts: a tab or line break passes. The empty check comes first because
// front() and back() are undefined on empty text.
bool HasOuterSpace(std::string_view text) {
    return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

} // namespace

void ConversionValue::Describe(Engine::Fields& fields) {
    fields.Add("FineValue", FineValue);
    fields.Add("_coarseValue", _coarseValue);
    fields.Add("LockWindow", LockWindow);
}

std::string ConversionValue::CoarseValue() const {
    switch (_coarseValue) {
    case Models::CoarseValue::Low:
        return "low";
    case Models::CoarseValue::Medium:
        return "medium";
    case Models::CoarseValue::High:
        return "high";
    }
    // Reached when the integer constructor was given a number outside 0 to 2, as it casts without
    // a check; ToString then gives, for example, "12;;False".
    return {};
}

std::string ConversionValue::ToString() const {
    return fmt::format("{};{};{}", FineValue, CoarseValue(), LockWindow ? "True" : "False");
}

AnalyticsEvent::AnalyticsEvent(std::string token, std::string adjustToken, std::string adjustTokenIOS,
                               std::optional<Models::ConversionValue> conversionValue)
    : token(std::move(token)), _adjustToken(std::move(adjustToken)), isConversionEvent(conversionValue.has_value()) {
    if (conversionValue) {
        ConversionValue = *conversionValue;
    }
    // The flag is taken from the parameter before the move below, after which its content is
    // unspecified.
    _overrideAdjustTokenForIOS = !adjustTokenIOS.empty();
    if (_overrideAdjustTokenForIOS) {
        _adjustTokenIOS = std::move(adjustTokenIOS);
    }
}

void AnalyticsEvent::Describe(Engine::Fields& fields) {
    fields.Add("token", token);
    fields.Add("_adjustToken", _adjustToken);
    fields.Add("_overrideAdjustTokenForIOS", _overrideAdjustTokenForIOS);
    fields.Add("_adjustTokenIOS", _adjustTokenIOS);
    fields.Add("isConversionEvent", isConversionEvent);
    fields.Add("ConversionValue", ConversionValue);
}

// With "A" as the plain token and "B" as the override, Android gets "A" and other systems get "B";
// without the override, "A" is used everywhere. The reference points into the entry and must not
// outlive it.
const std::string& AnalyticsEvent::adjustToken() const {
    const bool android = Engine::Runtime::Current().Host().device.operatingSystem == "Android";
    return _overrideAdjustTokenForIOS && !android ? _adjustTokenIOS : _adjustToken;
}

// Writes both attribution tokens whatever the platform and leaves out the parts that are not set,
// so an entry with no override and no conversion value gives "A;B".
std::string AnalyticsEvent::ToString() const {
    std::string text = token + ";" + _adjustToken;
    if (_overrideAdjustTokenForIOS) {
        text += ";" + _adjustTokenIOS;
    }
    if (isConversionEvent) {
        text += ";" + ConversionValue.ToString();
    }
    return text;
}

void AnalyticsEvent::ValidateToken(std::string_view key, std::string& errorMessage,
                                   std::optional<MessageType>& messageType) const {
    // This is the token for the running platform, so the same entry can yield different messages
    // on Android and elsewhere.
    const std::string& attributionToken = adjustToken();
    if (HasOuterSpace(token)) {
        AppendErrorInternal(fmt::format("The token of item \"{}\" ends or starts with a space character.", key),
                            errorMessage, messageType);
    }
    if (attributionToken.empty()) {
        AppendWarningInternal(token.empty() ? fmt::format("The adjust token and token of item \"{}\" is empty.", key)
                                            : fmt::format("The adjust token of item \"{}\" is empty.", key),
                              errorMessage, messageType);
    } else {
        if (HasOuterSpace(attributionToken)) {
            AppendErrorInternal(
                fmt::format("The adjust token of item \"{}\" ends or starts with a space character.", key),
                errorMessage, messageType);
        }
        if (token.empty()) {
            AppendWarningInternal(fmt::format("The token of item \"{}\" is empty.", key), errorMessage, messageType);
        }
    }
    // Looks at both stored tokens, not just the platform's. With an empty _adjustToken, "B" for
    // iOS and a valid `token`, a platform other than Android gets only the warning below, while
    // Android also gets the one about the empty adjust token.
    if (_overrideAdjustTokenForIOS) {
        if (_adjustToken.empty()) {
            AppendWarningInternal(
                fmt::format("Override token for IOS is selected yet Adjust Android Token of item \"{}\" is empty.",
                            key),
                errorMessage, messageType);
        } else if (_adjustTokenIOS.empty()) {
            AppendWarningInternal(
                fmt::format("Override token for IOS is selected yet Adjust IOS Token of item \"{}\" is empty.", key),
                errorMessage, messageType);
        }
    }
}

} // namespace TarnwickGames::VistrelModule::Models

namespace TarnwickGames::VistrelModule::Extensions::UtilityExtensions {

using Models::MessageType;

bool ValidateEvent(std::string_view key, const Models::AnalyticsEvent* entry, std::string& errorMessage,
                   std::optional<MessageType>& messageType) {
    if (key.empty()) {
        AppendErrorInternal("There is an item with an empty key", errorMessage, messageType);
    } else if (key.front() == ' ' || key.back() == ' ') {
        AppendErrorInternal(fmt::format("The item \"{}\" ends or starts with a space.", key), errorMessage,
                            messageType);
    }
    if (!entry) {
        AppendErrorInternal(fmt::format("The item \"{}\" has null value.", key), errorMessage, messageType);
    } else {
        entry->ValidateToken(key, errorMessage, messageType);
    }
    // The kind is not reset here, so a message left by an earlier entry also makes this false.
    return messageType.value_or(MessageType::None) == MessageType::None;
}

void AppendErrorInternal(std::string_view message, std::string& errorMessage, std::optional<MessageType>& messageType) {
    errorMessage += fmt::format("\n[ERROR] {}", message);
    messageType = MessageType::Error;
}

void AppendWarningInternal(std::string_view message, std::string& errorMessage,
                           std::optional<MessageType>& messageType) {
    errorMessage += fmt::format("\n[WARNING] {}", message);
    messageType = MessageType::Warning;
}

} // namespace TarnwickGames::VistrelModule::Extensions::UtilityExtensions
