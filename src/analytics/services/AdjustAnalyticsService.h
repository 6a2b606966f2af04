/*
 * Declares the service that connects analytics to the attribution SDK, the asset that configures
 * it and the two forms in which an attribution is handed out. The service starts with the shared
 * NullAttribution, so Attribution() gives usable values before the SDK has answered, while
 * AttributionInfo wraps a real answer. Callers can also pass a callback to GetAttribution or
 * register a delegate for changes. Initialization reports its outcome through the SetResult
 * callback, not through a return value. Overloads that override nothing need the concrete class,
 * since the interface does not offer them.
 */
#pragma once

#include "analytics/AnalyticsServices.h"
#include "sdk/attribution/AttributionSdk.h"

namespace TarnwickGames::VistrelModule::Services::Adjust {

// Numbering starts at 1, so the values run from Verbose 1 to Suppress 7 and a zero-initialized
// level matches no enumerator. A new level put in the middle would shift the numbers after it.
enum class AdjustLogLevel : std::int32_t { Verbose = 1, Debug, Info, Warn, Error, Assert, Suppress };
// Each name is paired with its enumerator, so the table does not depend on order or on the first
// value being 1. A new level needs its own row here.
constexpr auto NamesOf(AdjustLogLevel) {
    return std::to_array<Engine::EnumName<AdjustLogLevel>>({{AdjustLogLevel::Verbose, "Verbose"},
                                                            {AdjustLogLevel::Debug, "Debug"},
                                                            {AdjustLogLevel::Info, "Info"},
                                                            {AdjustLogLevel::Warn, "Warn"},
                                                            {AdjustLogLevel::Error, "Error"},
                                                            {AdjustLogLevel::Assert, "Assert"},
                                                            {AdjustLogLevel::Suppress, "Suppress"}});
}

enum class AdjustEnvironment : std::int32_t { Sandbox, Production };
// The names carry no values, so they must stand in the order of the enumerators: Sandbox is 0 and
// Production is 1.
constexpr auto NamesOf(AdjustEnvironment) {
    return Engine::SequentialNames<AdjustEnvironment>("Sandbox", "Production");
}

/// A partner and the consent-platform template whose consent decides what is shared with it.
struct PartnerSharing {
    void Describe(Engine::Fields& fields);

    // The default list below fills this struct by position, partner first and templateId second.
    // Both are strings, so swapping the two fields would still compile and would exchange their
    // meaning.
    std::string partner;
    std::string templateId;
};

/// The attribution SDK's settings; the SDK's own switches come from its options.
class AdjustAnalyticsServiceConfig final : public Engine::Asset, public Sdk::AttributionOptions {
public:
    void Describe(Engine::Fields& fields) override;
    // Gives the Android token whatever the platform; iosAppToken has to be read from its field.
    // The result refers into this asset, so copy it if it must outlive the config.
    const std::string& AppToken() const { return androidAppToken; }

    std::string androidAppToken;
    std::string iosAppToken;
    bool deeplink = false;
    // Held as a float: widened to double, the default is about 0.85000002, so do not compare it
    // for equality with 0.85.
    float iapPriceRevenueFactor = 0.85f;
    // The type is written in full because the member has the same name and hides it inside the
    // class. The initializer still works, since a name before :: is looked up among types and
    // namespaces and not among data members.
    Services::Adjust::AdjustLogLevel AdjustLogLevel = AdjustLogLevel::Suppress;
    AdjustEnvironment Environment = AdjustEnvironment::Production;
    std::vector<PartnerSharing> partnerSharingDictonary{
        {"apple_ads", "weoN4Lb_MjWLuu"}, {"facebook", "ocv9HNX_g"},
        {"adwords", "S1_9Vsuj-Q"},       {"google_marketing_platform", "t-TPeXsRi"},
        {"snapchat", "QcD9GVNXZ"},       {"tencent", "tMLzMavbHZoxW0"},
        {"tiktok_san", "6-qobRfu"},      {"twitter", "Skj79NodobQ"},
        {"yahoo_gemini", "HJSPc4ids-Q"}, {"yahoo_japan_search", "gUbemZYaQwqxss"}};
};

/// The attribution as the SDK gave it.
class AttributionInfo final : public IAttributionInfo {
public:
    // Takes the attribution by value and moves it in, so a caller that passes a temporary pays for
    // no copy of its texts.
    explicit AttributionInfo(Sdk::Attribution attribution) : _attribution(std::move(attribution)) {}

    std::string network() const override { return _attribution.network; }
    std::string adgroup() const override { return _attribution.adgroup; }
    std::string campaign() const override { return _attribution.campaign; }
    std::string creative() const override { return _attribution.creative; }
    std::string clickLabel() const override { return _attribution.clickLabel; }
    std::string trackerName() const override { return _attribution.trackerName; }
    std::string trackerToken() const override { return _attribution.trackerToken; }
    std::string costType() const override { return _attribution.costType; }
    // Passed on as it came, so a missing cost stays an empty optional and differs from a cost of
    // 0.
    std::optional<double> costAmount() const override { return _attribution.costAmount; }
    std::string costCurrency() const override { return _attribution.costCurrency; }
    std::string fbInstallReferrer() const override { return _attribution.fbInstallReferrer; }

private:
    // Set in the constructor and not written by any method, so one instance can be shared by
    // several readers; a new attribution needs a new object.
    Sdk::Attribution _attribution;
};

/// No attribution yet: empty texts and a cost of 0.
class NullAttribution final : public IAttributionInfo {
public:
    /// The one instance of the run.
    static const std::shared_ptr<const NullAttribution>& Instance();

    std::string network() const override { return {}; }
    std::string adgroup() const override { return {}; }
    std::string campaign() const override { return {}; }
    std::string creative() const override { return {}; }
    std::string clickLabel() const override { return {}; }
    std::string trackerName() const override { return {}; }
    std::string trackerToken() const override { return {}; }
    std::string costType() const override { return {}; }
    // A value and not an empty optional, so has_value() cannot be used to tell this object from a
    // real attribution.
    std::optional<double> costAmount() const override { return 0.0; }
    std::string costCurrency() const override { return {}; }
    std::string fbInstallReferrer() const override { return {}; }
};

/// Connects analytics to the attribution SDK: consent, offline mode, pause, deep links, the tracker kept for the
/// app-analytics user properties, and the events, revenues and purchases.
class AdjustAnalyticsService final : public AnalyticsService<AdjustAnalyticsService, IAdjustAnalyticsService> {
public:
    static constexpr std::string_view ADJUST_TEMPLATE_ID = "Jy6PlrM3";
    static constexpr int GOOGLE_ADVERSTING_PLATFORM_VENDOR_ID = 755;

    Utilities::Logger& Logger() override;
    static std::shared_ptr<AdjustAnalyticsServiceConfig> ServiceConfig();

    void SendAdRevenue(double revenue, const std::string& networkName, const std::string& adUnitId,
                       const std::string& placement, const std::string& sdkSource,
                       const std::string& currency) override;
    void SendECPMEvent(const std::string& eventName, double ecpm, const std::string& currency) override;
    void SendInAppPurchaseRevenueEvent(const std::string& eventName, double price,
                                       const std::string& currency) override;
    void SendInAppPurchaseRevenueEvent(const std::string& eventName, const std::string& productId,
                                       const std::string& transactionId, const std::string& purchaseToken, double price,
                                       const std::string& currency,
                                       std::optional<Engine::DateTime> purchaseDate) override;
    void UpdateConversion(const Models::ConversionValue& conversionValue) override;
    void GetAttribution(Engine::Action<std::shared_ptr<const IAttributionInfo>> callback) override;
    void SetAttributionChangeCallback(AttributionChangedDelegate callback) override;
    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override;

    /// Not in the contract.
    void SendInAppPurchaseRevenueEvent(const std::string& eventName, const std::string& transactionId, double price,
                                       const std::string& currency);
    void UpdateConversion(const std::string& eventName);
    void SendTokenForUninstallTrack();

    /// The latest attribution; NullAttribution before the first.
    std::shared_ptr<const IAttributionInfo> Attribution() const { return _attributionInfo; }

    /// The SDK's report callbacks, which only log.
    void OnSessionTracked(const Sdk::AttributionReport& report);
    void OnSessionFailed(const Sdk::AttributionReport& report);
    void OnEventTracked(const Sdk::AttributionReport& report);
    void OnEventFailed(const Sdk::AttributionReport& report);

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    void ApplyConsent();
    void OnPaused(bool init, const bool& paused);
    void OnReachabilityChanged(Engine::NetworkReachability reachability);
    void OnAttributionChanged(Sdk::Attribution attribution);
    void StoreTracker(const Sdk::Attribution& attribution);
    /// A purchase's revenue, once the service has started; the log line names the transaction when there is one.
    void TrackPurchaseRevenue(const std::string& eventName, const std::optional<std::string>& transactionId,
                              double price, const std::string& currency);
    void OnDeferredDeeplink(const std::string& url);
    /// Each address that opens the app while it runs goes to the SDK.
    void OnDeeplinkActivated(const std::string& url);
    void SendDeeplink(const std::string& url);
    Engine::Routine WaitForAttribution(Engine::Action<std::shared_ptr<const IAttributionInfo>> callback);
    void Track(Sdk::AttributionEvent event);
    Sdk::IAttributionSdk* AttributionSdk() const;

    // Starts at the shared empty object instead of null, so the result of Attribution() can be
    // dereferenced right after construction. Attribution() returns its own shared_ptr, so an
    // object handed out stays alive when this field is replaced.
    std::shared_ptr<const IAttributionInfo> _attributionInfo = NullAttribution::Instance();
    AttributionChangedDelegate _attributionChangedDelegate;
    bool _subscribed = false;
};

} // namespace TarnwickGames::VistrelModule::Services::Adjust
