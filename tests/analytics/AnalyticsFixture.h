#pragma once

#include "analytics/Osterly.h"
#include "analytics/bridges/Bridges.h"
#include "analytics/services/AdjustAnalyticsService.h"
#include "analytics/services/AdmostAnalyticsService.h"
#include "analytics/services/FirebaseAnalyticsService.h"
#include "analytics/services/NullServices.h"
#include "consent/DataUsageConsentManager.h"
#include "consent/privacy/PrivacyPolicy.h"
#include "core/lifecycle/Service.h"
#include "core/managers/InternetConnectionManager.h"
#include "remoteconfig/Skarn.h"
#include "remoteconfig/services/RemoteConfigServices.h"
#include "standins/analytics/AnalyticsStandIns.h"
#include "support/RuntimeTest.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Tests {

using namespace TarnwickGames;
using Orrin::FailureReason;
using Orrin::InitializationResult;
using StandIns::Answering;
using StandIns::SdkScript;
using VistrelModule::Vistrel;
using Firebase = VistrelModule::Services::Firebase::FirebaseAnalyticsService;
using Adjust = VistrelModule::Services::Adjust::AdjustAnalyticsService;
using Admost = VistrelModule::Services::Admost::AdmostAnalyticsService;
using RemoteFirebase = SkarnModule::Services::Firebase::FirebaseRemoteConfigService;
using RemoteAdmost = SkarnModule::Services::Admost::AdmostRemoteConfigService;

/// A consent service that grants or refuses every template it is asked for.
class GrantingService final
    : public Orrin::Service<GrantingService, DataUsageConsent::DataUsageConsentManager,
                            DataUsageConsent::DataUsageConsentConfig, DataUsageConsent::DataUsageConsentDebugger>,
      public DataUsageConsent::IDataUsageConsentService {
public:
    Utilities::Logger& Logger() override { return Utilities::LogManager::GetLogger("Granting"); }
    Orrin::ServiceLifecycle& Lifecycle() override { return *this; }
    std::string_view Name() const override { return "GrantingService"; }
    // Consent matters here but no form has to be collected, so the modules go on with what the map
    // says.
    bool IsConsentRequiredInThisLocation() const override { return true; }
    bool ShouldCollectConsent() const override { return false; }
    Orrin::GameEvent<>& BasicConsentFormClosed() override { return closed; }
    Orrin::GameEvent<>& AdvancedConsentFormClosed() override { return closed; }
    Orrin::GameEvent<>& ConsentUpdated() override { return updated; }
    // The bridge tests rely on this area: it makes the mediation SDK start with "0" for both GDPR
    // and CCPA.
    std::optional<DataUsageConsent::Area> CurrentArea() const override { return DataUsageConsent::Area::Safe; }
    // Handed out by reference, so a later Grant or reset is visible to whoever asks again.
    const std::optional<DataUsageConsent::ConsentMap>& ConsentMap() const override { return map; }
    // The four text getters share one unset value, as no test needs a consent string or a
    // location.
    const std::optional<std::string>& TCString() const override { return none; }
    const std::optional<std::string>& ACString() const override { return none; }
    const std::optional<std::string>& CountryCode() const override { return none; }
    const std::optional<std::string>& RegionCode() const override { return none; }
    void ShowBasicConsentForm() override {}
    void ShowAdvancedConsentForm() override {}
    void LogTCFData() override {}
    void LogACData() override {}
    void RegisterToModule() override { DataUsageConsent::DataUsageConsentManager::RegisterService(*this); }

    // Replaces the whole map with one answer for all the templates listed. It does not raise
    // ConsentUpdated, so a test that changes consent during a run must raise updated itself for
    // listeners to notice.
    void Grant(bool granted) {
        map = DataUsageConsent::ConsentMap{};
        for (const char* templateId : {"diWdt4yLB", "Jy6PlrM3", "Dw8tBVuw1-ixeG", "ocv9HNX_g", "cE0B0wy4Z"}) {
            (*map)[templateId] = granted;
        }
    }

    // Unset until Grant is called. A test can reset it after Boot to play a platform that has no
    // answer at all, which is not the same as a refusal.
    std::optional<DataUsageConsent::ConsentMap> map;
    std::optional<std::string> none;
    Orrin::GameEvent<> closed, updated;

private:
    // Answers within the call, so consent never holds up the modules that wait for it.
    void OnInitialize(Orrin::SetResult setResult) override { setResult(InitializationResult::Initialized); }
};

/// A run with the analytics and remote-configuration modules, their services and bridges, and a stand-in for each
/// SDK, scripted by the test.
class AnalyticsTest : public RuntimeTest {
protected:
    // Assets go in before any run starts. A test can still replace one or add others before the
    // module that reads it is initialized.
    AnalyticsTest() {
        SetAsset("Config/DataUsageConsentConfig.json", "{}");
        SetAsset("Config/AdjustAnalyticsServiceConfig.json", R"({"androidAppToken": "app-token"})");
        SetAsset("Config/AdmostConfig.json", R"({"AndroidAppId": "app-id"})");
        SetAsset("Levels/Level.1.json", R"({"type": "TemplateWithSceneLevelAsset"})");
        SetAsset("Levels/Level.2.json", R"({"type": "TemplateWithSceneLevelAsset"})");
    }

    /// Fresh stand-ins with these scripts, for the next Boot.
    void Script(SdkScript appSuite = {}, SdkScript mediation = {}, SdkScript attribution = {}) {
        suite = std::make_shared<StandIns::AppSuiteStandIn>(dataFolder.Path(), appSuite);
        mediationSdk = std::make_shared<StandIns::MediationAnalyticsStandIn>(dataFolder.Path(), mediation);
        attributionSdk = std::make_shared<StandIns::AttributionStandIn>(dataFolder.Path(), attribution);
        social = std::make_shared<StandIns::SocialStandIn>();
        // Replaces what the platform offered before. Modules that already took the old SDK are not
        // told, so this belongs before Boot.
        platform.Provide<Sdk::IAppSuite>(suite);
        platform.Provide<Sdk::IMediationAnalyticsSdk>(mediationSdk);
        platform.Provide<Sdk::IAttributionSdk>(attributionSdk);
        platform.Provide<Sdk::ISocialSdk>(social);
    }

    /// A new run with every load hook of the modules run; nothing is started yet but the bridges.
    void Boot(bool granted = true) {
        if (!suite) {
            Script();
        }
        Start();
        Orrin::Managers::InternetConnectionManager::Inject();
        // The answers are in place before the service is injected, so nobody can ask it while its
        // map is still unset.
        GrantingService::Instance().Grant(granted);
        GrantingService::Inject();
        Adjust::Inject();
        Firebase::Inject();
        Admost::Inject();
        VistrelModule::Services::EngineAnalytics::NullEngineAnalyticsService::Inject();
        VistrelModule::Services::GameAnalytics::NullGameAnalyticsService::Inject();
        VistrelModule::Services::Facebook::NullFacebookAnalyticsService::Inject();
        RemoteFirebase::Inject();
        RemoteAdmost::Inject();
        FirebaseBridge::TWFirebaseBridge::Inject();
        AdmostBridge::TWAdmostBridge::Inject();
        FacebookBridge::TWFacebookBridge::Inject();
        // Lets the injected hooks and the bridges take their first frames before the test goes on.
        Frames();
    }

    /// Consent, then analytics and remote configuration, as the start-up sequencer does.
    void StartModules() {
        PrivacyPolicyPopup::PrivacyPolicy::Instance().Initialize(); // without its configuration it fails at once
        // Consent goes first because the services and bridges decide from it whether to collect.
        DataUsageConsent::DataUsageConsentManager::Instance().Initialize();
        Vistrel::Instance().Initialize();
        SkarnModule::Skarn::Instance().Initialize();
        // Some answers arrive a few frames later; without these the tests would look at states
        // that are not yet decided.
        Frames(3);
    }

    /// The recorded events of one SDK stand-in, as "event {parameters}".
    Strings Recorded(std::string_view sdk) const {
        Strings events;
        // The suite's log also holds the lines of the other SDKs, so each line is filtered by its
        // "sdk" value.
        for (const std::string& line : suite->log.Lines()) {
            const auto json = nlohmann::json::parse(line);
            if (json["sdk"] == sdk) {
                // The JSON library writes an object's keys in alphabetical order, so expected
                // strings must list parameters that way, whatever order they were sent in.
                events.push_back(json["event"].get<std::string>() + " " + json["parameters"].dump());
            }
        }
        return events;
    }

    void SetRemote(std::string_view json) const {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // the call returns. Truncating drops the earlier settings instead of merging with them.
        std::ofstream(dataFolder.Path() + "/remote-settings.json", std::ios::trunc) << json;
    }

    // Reads the present state without running frames, so a caller must first let the start finish.
    static InitializationResult StateOf(const Orrin::Lifecycle& component) { return component.State().Value(); }

    // Null until Script or Boot has run. Tests keep using these pointers after Boot to release
    // held answers and to see what arrived.
    std::shared_ptr<StandIns::AppSuiteStandIn> suite;
    std::shared_ptr<StandIns::MediationAnalyticsStandIn> mediationSdk;
    std::shared_ptr<StandIns::AttributionStandIn> attributionSdk;
    std::shared_ptr<StandIns::SocialStandIn> social;
};

} // namespace Tests
