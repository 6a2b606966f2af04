#pragma once

#include "engine/base/Names.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Sdk {

/// Whether the suite's native parts are there and usable.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther
};
constexpr auto NamesOf(DependencyStatus) {
    return Engine::SequentialNames<DependencyStatus>(
        "Available", "UnavailableDisabled", "UnavailableInvalid", "UnavailableMissing", "UnavailablePermission",
        "UnavailableUpdating", "UnavailableUpdaterequired", "UnavailableOther");
}

/// The four kinds of consent that the analytics part knows.
enum class ConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };

/// A parameter of an analytics event: a whole number, a decimal number or a text.
struct EventParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;

    bool operator==(const EventParameter&) const = default;
};

/// A default of a remote setting, as the remote-config part takes it.
using RemoteDefault = std::variant<bool, std::int64_t, double, std::string>;

/// Why a step of the remote-config part failed.
struct SuiteError {
    int code = 0;
    std::string message;
};

/// The predefined names of the analytics part.
namespace AnalyticsNames {
constexpr std::string_view EventAppOpen = "app_open";
constexpr std::string_view EventAdImpression = "ad_impression";
constexpr std::string_view EventEarnVirtualCurrency = "earn_virtual_currency";
constexpr std::string_view EventLevelStart = "level_start";
constexpr std::string_view EventLevelEnd = "level_end";
constexpr std::string_view EventLevelUp = "level_up";
constexpr std::string_view EventScreenView = "screen_view";
constexpr std::string_view EventSpendVirtualCurrency = "spend_virtual_currency";
constexpr std::string_view EventTutorialBegin = "tutorial_begin";
constexpr std::string_view EventTutorialComplete = "tutorial_complete";
constexpr std::string_view ParameterAdPlatform = "ad_platform";
constexpr std::string_view ParameterAdSource = "ad_source";
constexpr std::string_view ParameterAdUnitName = "ad_unit_name";
constexpr std::string_view ParameterAdFormat = "ad_format";
constexpr std::string_view ParameterValue = "value";
constexpr std::string_view ParameterCurrency = "currency";
constexpr std::string_view ParameterItemId = "item_id";
constexpr std::string_view ParameterItemName = "item_name";
constexpr std::string_view ParameterPrice = "price";
constexpr std::string_view ParameterVirtualCurrencyName = "virtual_currency_name";
constexpr std::string_view ParameterLevelName = "level_name";
constexpr std::string_view ParameterSuccess = "success";
constexpr std::string_view ParameterLevel = "level";
constexpr std::string_view ParameterCharacter = "character";
constexpr std::string_view ParameterScreenName = "screen_name";
constexpr std::string_view ParameterScreenClass = "screen_class";
} // namespace AnalyticsNames

/// A suite of app analytics, crash reporting and remote config. Completions may come on any thread; the other calls
/// may throw.
class IAppSuite {
public:
    virtual ~IAppSuite() = default;

    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onChecked) = 0;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetConsent(std::map<ConsentType, bool> granted) = 0;
    virtual void SetUserId(std::string userId) = 0;
    virtual void SetUserProperty(std::string name, std::string value) = 0;
    virtual void LogEvent(std::string name, std::vector<EventParameter> parameters) = 0;

    virtual void SetCrashCollectionEnabled(bool enabled) = 0;
    virtual void SetCrashUserId(std::string userId) = 0;

    /// Each completion carries the error of a step that failed.
    virtual void SetConfigSettings(std::uint64_t fetchTimeoutMs, std::uint64_t minimumFetchIntervalMs,
                                   std::function<void(std::optional<SuiteError>)> onDone) = 0;
    virtual void SetDefaults(std::map<std::string, RemoteDefault> defaults,
                             std::function<void(std::optional<SuiteError>)> onDone) = 0;
    /// Without an expiry, the SDK's own.
    virtual void Fetch(std::optional<std::uint64_t> cacheExpirationMs,
                       std::function<void(std::optional<SuiteError>)> onDone) = 0;
    virtual void Activate(std::function<void(bool activated)> onDone) = 0;
    /// The activated value of a key, or its default; a value that cannot be read as the type throws.
    virtual bool GetBool(const std::string& key) = 0;
    virtual std::int64_t GetInt64(const std::string& key) = 0;
    virtual double GetDouble(const std::string& key) = 0;
    virtual std::string GetString(const std::string& key) = 0;
};

} // namespace Sdk
