#pragma once

#include "consent/DataUsageConsentManager.h"
#include "consent/LoopbackHttp.h"
#include "consent/popups/ConsentPrompt.h"
#include "consent/privacy/PrivacyPolicy.h"
#include "consent/services/UsercentricsDataUsageConsentService.h"
#include "core/managers/InternetConnectionManager.h"
#include "engine/scene/Scenes.h"
#include "standins/consent/ConsentPlatformStandIn.h"
#include "support/RuntimeTest.h"

namespace Tests {

using namespace TarnwickGames::DataUsageConsent;
using TarnwickGames::Orrin::FailureReason;
using TarnwickGames::Orrin::InitializationResult;
using TarnwickGames::PrivacyPolicyPopup::PrivacyPolicy;

/// A consent-platform service whose every value the test sets.
class ScriptedService final : public TarnwickGames::Orrin::Service<ScriptedService, DataUsageConsentManager,
                                                                   DataUsageConsentConfig, DataUsageConsentDebugger>,
                              public IDataUsageConsentService {
public:
    TarnwickGames::Utilities::Logger& Logger() override {
        return TarnwickGames::Utilities::LogManager::GetLogger("Scripted");
    }
    TarnwickGames::Orrin::ServiceLifecycle& Lifecycle() override { return *this; }
    std::string_view Name() const override { return "ScriptedService"; }
    bool IsConsentRequiredInThisLocation() const override { return required; }
    bool ShouldCollectConsent() const override { return collect; }
    TarnwickGames::Orrin::GameEvent<>& BasicConsentFormClosed() override { return basicClosed; }
    TarnwickGames::Orrin::GameEvent<>& AdvancedConsentFormClosed() override { return advancedClosed; }
    TarnwickGames::Orrin::GameEvent<>& ConsentUpdated() override { return updated; }
    std::optional<Area> CurrentArea() const override { return area; }
    const std::optional<TarnwickGames::DataUsageConsent::ConsentMap>& ConsentMap() const override { return map; }
    const std::optional<std::string>& TCString() const override { return tc; }
    const std::optional<std::string>& ACString() const override { return ac; }
    const std::optional<std::string>& CountryCode() const override { return country; }
    const std::optional<std::string>& RegionCode() const override { return region; }
    void ShowBasicConsentForm() override { basicClosed.Raise(); }
    void ShowAdvancedConsentForm() override {}
    void LogTCFData() override {}
    void LogACData() override {}

    /// Sets the strings and announces them, as a platform does after a choice.
    void Choose(std::string tcString, std::string acString) {
        tc = std::move(tcString);
        ac = std::move(acString);
        updated.Raise();
    }

    bool required = true;
    bool collect = false;
    bool applyOnStart = false;
    std::optional<Area> area;
    std::optional<TarnwickGames::DataUsageConsent::ConsentMap> map = TarnwickGames::DataUsageConsent::ConsentMap{};
    std::optional<std::string> tc, ac, country, region;
    TarnwickGames::Orrin::GameEvent<> basicClosed, advancedClosed, updated;

private:
    void RegisterToModule() override { DataUsageConsentManager::RegisterService(*this); }
    void OnInitialize(TarnwickGames::Orrin::SetResult setResult) override {
        if (applyOnStart) {
            updated.Raise(); // a returning user: the platform applies the stored choice during its start
        }
        setResult(InitializationResult::Initialized);
    }
};

/// A run with the consent and privacy modules configured, a loopback server for the region lookup and the privacy
/// texts, and the built-in popup as a template.
class ConsentTest : public RuntimeTest {
protected:
    ConsentTest() {
        platform.Provide<IHttpClient>(http);
        SetAsset("Templates/ConsentPopup.json",
                 R"({"Canvas": {}, "DetailedConsentView": {"thanksForDownloadingText": "Hi"},
                                                     "children": [{"name": "Hi", "Text": {"text": "Hi {0}"}}]})");
        SetAsset("Templates/PrivacyPopup.json", R"({"PrivacyPolicyView": {}})");
        SetAsset("Config/UsercentricsDataUsageConsentServiceConfig.json", "{}");
        SetPrivacy(R"("Mode": "OpenWebpage")");
        SetConsent("");
    }

    void SetConsent(std::string_view fields) {
        SetAsset("Config/DataUsageConsentConfig.json",
                 fmt::format(R"({{"DefaultPopupTemplate": "@Templates/ConsentPopup", "PubVendorsHost": "{0}",
                                  "UserLookupHost": "{0}" {1}{2}}})",
                             server.Url(), fields.empty() ? "" : ",", fields));
    }
    void SetPrivacy(std::string_view fields) {
        SetAsset("Config/PrivacyPolicyConfig.json", fmt::format(R"({{"portraitTemplate": "@Templates/PrivacyPopup",
                                  "wideScreenTemplate": "@Templates/PrivacyPopup", {}}})",
                                                                fields));
    }

    /// A fresh run with the connection manager up.
    void Boot() {
        Start();
        TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
        Frames();
    }

    /// Starts both modules, as the start-up sequencer does.
    void StartModules() {
        PrivacyPolicy::Instance().Initialize();
        DataUsageConsentManager::Instance().Initialize();
        Frames(2);
    }

    /// Runs frames until threads have made the condition true. The clock moves a millisecond a frame, so that the
    /// modules' polls move on, but only while no answer is on its way from another thread (`answering` tells of those
    /// beside the HTTP client's): however long a thread takes, no deadline comes nearer meanwhile.
    bool Settle(const std::function<bool()>& condition, const std::function<bool()>& answering = [] { return false; }) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (; !condition(); std::this_thread::yield()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            if (!http->Busy() && !answering()) {
                clock->Advance(0.001);
            }
            runtime->Frame();
        }
        return true;
    }

    static DataUsageConsentManager& Manager() { return DataUsageConsentManager::Instance(); }
    static InitializationResult State() { return Manager().State().Value(); }
    static DetailedConsentView* Popup() { return Engine::Scenes::FindComponent<DetailedConsentView>(); }

    LoopbackServer server;
    std::shared_ptr<ThreadedHttpClient> http = std::make_shared<ThreadedHttpClient>();
};

} // namespace Tests
