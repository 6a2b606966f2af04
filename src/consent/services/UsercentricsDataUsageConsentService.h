#pragma once

#include "consent/DataUsageConsentConfig.h"
#include "consent/DataUsageConsentDebugger.h"
#include "consent/IDataUsageConsentService.h"
#include "core/lifecycle/Service.h"
#include "sdk/consent/ConsentPlatform.h"

namespace TarnwickGames::DataUsageConsent {
class DataUsageConsentManager;
}

namespace TarnwickGames::DataUsageConsent::Services::Usercentrics {

/// What is passed to the consent platform, unchanged.
struct ConsentPlatformOptionsConfig {
    void Describe(Engine::Fields& fields);

    Sdk::ConsentPlatformOptions options;
};

/// The settings and ruleset ids of the application on the consent platform.
class UsercentricsDataUsageConsentServiceConfig final : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override;

    /// The id for the device's system: iOS and tvOS, or Android; empty on any other.
    std::string RulesetID() const;
    std::string SettingsID() const;

    std::string _settingsIdIos;
    std::string _settingsIdAndroid;
    std::string _rulesetIdIos;
    std::string _rulesetIdAndroid;
    ConsentPlatformOptionsConfig Options;
    /// Seconds that the start may take, the platform's TCF data included. Past them the start fails with Timeout,
    /// and the consent manager asks through its own popup.
    float StartTimeout = 10;
};

/// Plugs the consent-management platform of the host into the consent manager: starts it, takes over the region,
/// the consent strings and the per-service consents, shows its two layers and passes every change on. Every answer
/// of the platform reaches it through the main-thread queue.
class UsercentricsDataUsageConsentService final
    : public Orrin::Service<UsercentricsDataUsageConsentService, DataUsageConsentManager, DataUsageConsentConfig,
                            DataUsageConsentDebugger>,
      public IDataUsageConsentService {
public:
    static constexpr std::string_view TimeoutContext = "UsercentricsDataUsageConsentService";

    Utilities::Logger& Logger() override;
    static std::shared_ptr<UsercentricsDataUsageConsentServiceConfig> ServiceConfig();

    Orrin::ServiceLifecycle& Lifecycle() override { return *this; }
    std::string_view Name() const override { return "UsercentricsDataUsageConsentService"; }
    bool IsConsentRequiredInThisLocation() const override { return _isConsentRequiredInThisLocation; }
    bool ShouldCollectConsent() const override { return _shouldCollectConsent; }
    Orrin::GameEvent<>& BasicConsentFormClosed() override { return _basicConsentFormClosed; }
    Orrin::GameEvent<>& AdvancedConsentFormClosed() override { return _advancedConsentFormClosed; }
    Orrin::GameEvent<>& ConsentUpdated() override { return _consentUpdated; }
    std::optional<Area> CurrentArea() const override { return _currentArea; }
    const std::optional<DataUsageConsent::ConsentMap>& ConsentMap() const override { return _consentMap; }
    const std::optional<std::string>& TCString() const override { return _tcString; }
    const std::optional<std::string>& ACString() const override { return _acString; }
    const std::optional<std::string>& USPString() const { return _uspString; }
    const std::optional<std::string>& CountryCode() const override { return _countryCode; }
    const std::optional<std::string>& RegionCode() const override { return _regionCode; }

    void ShowBasicConsentForm() override;
    void ShowAdvancedConsentForm() override;
    void LogTCFData() override;
    void LogACData() override;
    void LogUSPData();

private:
    void RegisterToModule() override;
    void OnInitialize(Orrin::SetResult setResult) override;
    void OnReadyStatus(Sdk::ConsentReadyStatus status);
    Engine::Routine OnReady(Sdk::ConsentReadyStatus status);
    void OnTcfData(std::string tcString);
    void OnTcfDataToLog(std::string tcString);
    void OnFirstLayerClosed();
    void OnSecondLayerClosed();
    void OnStartError(const std::string& message);
    void OnStartTimeout();
    void Report(Orrin::InitializationResult result);
    void OnConsentUpdatedNotification(const Sdk::ConsentUpdatedEvent& event);
    void OnConsentMediation(const Sdk::ConsentMediationEvent& event);
    void ApplyConsents(const std::vector<Sdk::ServiceConsent>& consents);
    Sdk::IConsentPlatform* Platform() const;

    Orrin::SetResult _setResult;
    std::optional<DataUsageConsent::ConsentMap> _consentMap = DataUsageConsent::ConsentMap{};
    std::optional<std::string> _tcString;
    std::optional<std::string> _acString;
    std::optional<std::string> _uspString;
    bool _isConsentRequiredInThisLocation = false;
    bool _shouldCollectConsent = false;
    Orrin::GameEvent<> _basicConsentFormClosed;
    Orrin::GameEvent<> _advancedConsentFormClosed;
    Orrin::GameEvent<> _consentUpdated;
    std::optional<Area> _currentArea;
    std::optional<std::string> _countryCode;
    std::optional<std::string> _regionCode;
    bool _tcfDataObtained = false;
    bool _startPending = false;
};

} // namespace TarnwickGames::DataUsageConsent::Services::Usercentrics
