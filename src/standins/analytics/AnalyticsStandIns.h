#pragma once

#include "sdk/appsuite/AppSuite.h"
#include "sdk/attribution/AttributionSdk.h"
#include "sdk/mediationanalytics/MediationAnalyticsSdk.h"
#include "sdk/social/SocialSdk.h"
#include "standins/analytics/StandInScript.h"

#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace StandIns {

/// The app-analytics suite, sending nothing anywhere: events go to the event log while collection is on; those logged
/// before collection was first switched either way wait for that answer, and are written or dropped by it. The
/// remote config answers from remote-settings.json once fetched and activated, or else from its defaults.
class AppSuiteStandIn final : public Sdk::IAppSuite {
public:
    AppSuiteStandIn(std::string dataFolder, SdkScript script = {});

    void CheckAndFixDependencies(std::function<void(Sdk::DependencyStatus)> onChecked) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetConsent(std::map<Sdk::ConsentType, bool> granted) override;
    void SetUserId(std::string userId) override;
    void SetUserProperty(std::string name, std::string value) override;
    void LogEvent(std::string name, std::vector<Sdk::EventParameter> parameters) override;
    void SetCrashCollectionEnabled(bool enabled) override;
    void SetCrashUserId(std::string userId) override;
    void SetConfigSettings(std::uint64_t fetchTimeoutMs, std::uint64_t minimumFetchIntervalMs,
                           std::function<void(std::optional<Sdk::SuiteError>)> onDone) override;
    void SetDefaults(std::map<std::string, Sdk::RemoteDefault> defaults,
                     std::function<void(std::optional<Sdk::SuiteError>)> onDone) override;
    void Fetch(std::optional<std::uint64_t> cacheExpirationMs,
               std::function<void(std::optional<Sdk::SuiteError>)> onDone) override;
    void Activate(std::function<void(bool)> onDone) override;
    bool GetBool(const std::string& key) override;
    std::int64_t GetInt64(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    std::string GetString(const std::string& key) override;

    bool CollectionEnabled() const;
    /// Unset until the crash reporter was told.
    std::optional<bool> CrashCollection() const;
    std::map<Sdk::ConsentType, bool> Consent() const;
    std::string UserId() const;
    std::map<std::string, std::string> UserProperties() const;

    Answerer answerer;
    /// The fetch fails with this error.
    std::optional<Sdk::SuiteError> fetchError;
    /// LogEvent throws, as an SDK that is not ready does.
    std::atomic<bool> throwOnLog = false;
    EventLog log;

private:
    std::optional<Sdk::RemoteDefault> Default(const std::string& key) const;

    mutable std::mutex _mutex;
    /// Unset until the first answer on collection.
    std::optional<bool> _collection;
    /// Events, as their JSON parameters, logged before that answer.
    std::vector<std::pair<std::string, std::string>> _waiting;
    std::optional<bool> _crashCollection;
    std::map<Sdk::ConsentType, bool> _consent;
    std::string _userId;
    std::map<std::string, std::string> _userProperties;
    std::map<std::string, Sdk::RemoteDefault> _defaults;
    RemoteSettingsFile _remote;
    std::atomic<bool> _activated = false;
};

/// The attribution SDK, sending nothing anywhere: events, revenues and the addresses that opened the app go to the
/// event log once the user has given measurement consent; addresses that came before the answer wait for it.
class AttributionStandIn final : public Sdk::IAttributionSdk {
public:
    AttributionStandIn(std::string dataFolder, SdkScript script = {});

    void Start(Sdk::AttributionConfig config, Sdk::AttributionCallbacks callbacks) override;
    void ProcessDeeplink(std::string url) override;
    void TrackEvent(Sdk::AttributionEvent event) override;
    void TrackAdRevenue(Sdk::AttributionAdRevenue revenue) override;
    void TrackMeasurementConsent(bool consent) override;
    void TrackThirdPartySharing(Sdk::ThirdPartySharing sharing) override;
    void SwitchToOfflineMode() override { _offline = true; }
    void SwitchBackToOnlineMode() override { _offline = false; }
    void OnPause() override {}
    void OnResume() override {}
    void GetAttribution(std::function<void(Sdk::Attribution)> callback) override;
    void GetAdid(std::function<void(std::string)> callback) override;

    /// Tells the service of a new attribution, as the SDK does after an install.
    void ChangeAttribution(Sdk::Attribution attribution);
    std::optional<Sdk::AttributionConfig> StartedWith() const;
    bool Offline() const { return _offline; }
    std::vector<Sdk::ThirdPartySharing> Sharing() const;

    Answerer answerer;
    std::string adid = "standin-adid";
    EventLog log;

private:
    void WriteDeeplink(const std::string& url);

    mutable std::mutex _mutex;
    std::optional<bool> _measurementConsent;
    std::atomic<bool> _offline = false;
    Sdk::AttributionCallbacks _callbacks;
    std::optional<Sdk::AttributionConfig> _config;
    std::optional<Sdk::Attribution> _attribution;
    std::vector<Sdk::ThirdPartySharing> _sharing;
    std::vector<std::string> _heldDeeplinks;
};

/// The second ad-mediation SDK, sending nothing anywhere: purchases go to the event log once the user has consented,
/// and remote settings come from remote-settings.json.
class MediationAnalyticsStandIn final : public Sdk::IMediationAnalyticsSdk {
public:
    MediationAnalyticsStandIn(std::string dataFolder, SdkScript script = {});

    void Start(Sdk::MediationAnalyticsConfig config, std::function<void(bool, std::string)> onCompleted) override;
    void SetAttributionUserId(std::string userId) override;
    void TrackIapAndroid(std::string receipt, double localPrice, std::string isoCurrencyCode,
                         std::vector<std::string> tags) override;
    void TrackAdmobRevenue(int format, double revenue, std::string placementId, std::string adUnitId) override;
    std::int64_t GetRemoteInt64(const std::string& key, std::int64_t defaultValue) override;
    bool GetRemoteBool(const std::string& key, bool defaultValue) override;
    double GetRemoteDouble(const std::string& key, double defaultValue) override;
    std::string GetRemoteString(const std::string& key, const std::string& defaultValue) override;

    std::optional<Sdk::MediationAnalyticsConfig> StartedWith() const;

    Answerer answerer;
    EventLog log;

private:
    mutable std::mutex _mutex;
    std::optional<Sdk::MediationAnalyticsConfig> _config;
    RemoteSettingsFile _remote;
};

/// The social-platform SDK, doing nothing but remember what it was told.
class SocialStandIn final : public Sdk::ISocialSdk {
public:
    explicit SocialStandIn(SdkScript script = {}) : answerer(script) {}

    std::string AppId() const override { return appId; }
    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitialized) override;
    void ActivateApp() override { _activated = true; }
    void SetAdvertiserTrackingEnabled(bool enabled) override { _tracking = enabled; }

    std::optional<bool> Tracking() const { return _tracking.load() < 0 ? std::nullopt : std::optional(_tracking == 1); }

    Answerer answerer;
    /// What the SDK's own settings hold; none is shipped.
    std::string appId;

private:
    std::atomic<bool> _initialized = false;
    std::atomic<bool> _activated = false;
    std::atomic<int> _tracking = -1;
};

} // namespace StandIns
