#pragma once

#include "engine/assets/Fields.h"

#include <cstdint>
#include <string>

namespace TarnwickGames::VistrelModule::Models {

enum class CoarseValue : std::int32_t { Low, Medium, High };
constexpr auto NamesOf(CoarseValue) {
    return Engine::SequentialNames<CoarseValue>("Low", "Medium", "High");
}

/// An event's conversion value.
struct ConversionValue {
    ConversionValue() = default;
    ConversionValue(std::int32_t fineValue, Models::CoarseValue coarseValue, bool lockWindow)
        : FineValue(fineValue), _coarseValue(coarseValue), LockWindow(lockWindow) {}
    /// The coarse value given as its number.
    ConversionValue(std::int32_t fineValue, std::int32_t coarseValue, bool lockWindow)
        : ConversionValue(fineValue, static_cast<Models::CoarseValue>(coarseValue), lockWindow) {}

    void Describe(Engine::Fields& fields);
    /// "low", "medium" or "high".
    std::string CoarseValue() const;
    /// As in "12;medium;False".
    std::string ToString() const;

    std::int32_t FineValue = 0;
    Models::CoarseValue _coarseValue = Models::CoarseValue::Low;
    bool LockWindow = false;
};

/// The editor's kinds of message box.
enum class MessageType : std::int32_t { None, Info, Warning, Error };

/// One entry of the events table: the tokens under which each service sends the event.
class AnalyticsEvent {
public:
    AnalyticsEvent() = default;
    /// The iOS override is set exactly when `adjustTokenIOS` is not empty.
    AnalyticsEvent(std::string token, std::string adjustToken, std::string adjustTokenIOS,
                   std::optional<Models::ConversionValue> conversionValue = std::nullopt);

    void Describe(Engine::Fields& fields);
    /// `_adjustTokenIOS` with the override on a platform other than Android, otherwise `_adjustToken`.
    const std::string& adjustToken() const;
    /// As in "A;B;12;medium;False".
    std::string ToString() const;
    /// Adds the messages about the tokens of the entry under `key`.
    void ValidateToken(std::string_view key, std::string& errorMessage, std::optional<MessageType>& messageType) const;

    std::string token;
    std::string _adjustToken;
    bool _overrideAdjustTokenForIOS = false;
    std::string _adjustTokenIOS;
    bool isConversionEvent = false;
    Models::ConversionValue ConversionValue;
};

} // namespace TarnwickGames::VistrelModule::Models

namespace TarnwickGames::VistrelModule::Extensions::UtilityExtensions {

/// Adds the messages about one entry of the events table; true when the message kind is still none.
bool ValidateEvent(std::string_view key, const Models::AnalyticsEvent* entry, std::string& errorMessage,
                   std::optional<Models::MessageType>& messageType);
void AppendErrorInternal(std::string_view message, std::string& errorMessage,
                         std::optional<Models::MessageType>& messageType);
void AppendWarningInternal(std::string_view message, std::string& errorMessage,
                           std::optional<Models::MessageType>& messageType);

} // namespace TarnwickGames::VistrelModule::Extensions::UtilityExtensions
