#pragma once

#include "ads/mediation/ApplovinMediationService.h"
#include "ads/mediation/BannerAds.h"
#include "ads/mediation/FullScreenAds.h"
#include "ads/mediation/MrecAd.h"
#include "consent/DataUsageConsentManager.h"
#include "core/managers/DateTimeUtility.h"
#include "standins/mediation/AdMediationStandIn.h"
#include "standins/mediation/HeaderBiddingStandIn.h"
#include "support/RuntimeTest.h"
#include "support/TimeServer.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <thread>

namespace Tests {

using namespace TarnwickGames::MarloModule;
using namespace TarnwickGames::MarloModule::Services::Applovin;
using TarnwickGames::Orrin::FailureReason;
using TarnwickGames::Orrin::InitializationResult;

/// Writes down every event of an ad object, in order, with the thread it came on.
class EventTrail final : public Engine::Receiver {
public:
    explicit EventTrail(IAd& ad) {
        Record(ad.FailedToLoad(), "FailedToLoad");
        Record(ad.Loaded(), "Loaded");
        Record(ad.LoadedStatusChanged(), "LoadedStatusChanged");
        ad.Shown().Subscribe({this, [this](AdRecord record) { Add("Shown", std::move(record)); }});
        Record(ad.Clicked(), "Clicked");
        ad.AdDataObtained().Subscribe({this, [this](AdRecord record) { Add("AdDataObtained", std::move(record)); }});
        ad.RevenueDataObtained().Subscribe({this, [this](AdRecord record, AdRevenueRecord revenue) {
                                                lastRevenue = revenue;
                                                Add("RevenueDataObtained", std::move(record));
                                            }});
        ad.ErrorDataObtained().Subscribe({this, [this](AdRecord record, AdErrorRecord error) {
                                              lastError = error;
                                              Add("ErrorDataObtained", std::move(record));
                                          }});
        if (auto* full = dynamic_cast<IAdFullScreen*>(&ad)) {
            Record(full->FailedToShow(), "FailedToShow");
            full->Closed().Subscribe(
                {this, [this](bool completed) { Add(completed ? "Closed(true)" : "Closed(false)", nullptr); }});
        }
        if (auto* partial = dynamic_cast<IAdPartialScreen*>(&ad)) {
            Record(partial->Hidden(), "Hidden");
            Record(partial->Destroyed(), "Destroyed");
        }
    }

    /// The events' names, and clears them.
    Strings Take() { return std::exchange(names, {}); }
    int Count(std::string_view name) const { return static_cast<int>(std::ranges::count(names, name)); }

    Strings names;
    AdRecord lastRecord;
    AdRevenueRecord lastRevenue;
    AdErrorRecord lastError;
    bool offMainThread = false;

private:
    void Record(Engine::Event<>& event, std::string name) {
        event.Subscribe({this, [this, name] { Add(name, nullptr); }});
    }
    void Add(std::string name, AdRecord record) {
        offMainThread = offMainThread || std::this_thread::get_id() != _main;
        names.push_back(std::move(name));
        if (record) {
            lastRecord = std::move(record);
        }
    }

    std::thread::id _main = std::this_thread::get_id();
};

/// A run with the stand-in SDKs, the shipped mediation settings changed by the test, consent switched off so that
/// the service goes on at once, and no load hooks.
class MediationTest : public RuntimeTest {
protected:
    MediationTest() {
        platform.Provide<Sdk::IAdMediationSdk>(sdk);
        platform.Provide<Sdk::IHeaderBiddingSdk>(bidding);
    }

    /// The shipped settings with these members replaced.
    void Configure(const nlohmann::json& changes = nlohmann::json::object(),
                   const nlohmann::json& marlo = nlohmann::json::object()) {
        nlohmann::json config = Shipped();
        if (changes.is_object()) {
            config.update(changes);
        }
        SetAsset("Config/ApplovinMediationServiceConfig.json", config.dump());
        SetAsset("Config/MarloConfig.json", marlo.is_object() ? marlo.dump() : "{}");
        SetAsset("Config/DataUsageConsentConfig.json", R"({"Enabled": false})");
    }

    /// Starts the run and the service, and waits for its result.
    InitializationResult StartService() {
        Start();
        TarnwickGames::DataUsageConsent::DataUsageConsentManager::Instance().Initialize();
        auto& service = Service();
        service.Initialize();
        RunUntil([&] { return TarnwickGames::Orrin::IsDecided(service.State().Value()); }, 10);
        return service.State().Value();
    }

    /// The network clock of the next run asks the server; call it before the run starts.
    void AskTimeOf(const TimeServer& server) {
        SetAsset("Config/DateTimeUtilityConfig.json",
                 fmt::format(R"({{"NtpServer": "127.0.0.1", "NtpPort": {}}})", server.Port()));
    }

    /// Sets the network clock from the server's answer, as the load hook does, and waits for it.
    void SyncNetworkTime() {
        TarnwickGames::Orrin::DateTimeUtility::Start();
        ASSERT_TRUE(Await([] { return TarnwickGames::Orrin::DateTimeUtility::Synced(); }));
    }

    /// Another SDK, as a new process would have.
    StandIns::AdMediationStandIn& NewSdk() {
        sdk = std::make_shared<StandIns::AdMediationStandIn>();
        platform.Provide<Sdk::IAdMediationSdk>(sdk);
        return *sdk;
    }

    static ApplovinMediationService& Service() { return ApplovinMediationService::Instance(); }
    static BusinessBannerAd& Banner() { return *static_cast<BusinessBannerAd*>(Service().Banner()); }

    static nlohmann::json Shipped();

    std::shared_ptr<StandIns::AdMediationStandIn> sdk = std::make_shared<StandIns::AdMediationStandIn>();
    std::shared_ptr<StandIns::HeaderBiddingStandIn> bidding = std::make_shared<StandIns::HeaderBiddingStandIn>();
};

inline nlohmann::json MediationTest::Shipped() {
    std::ifstream file(SourcePath("assets/Config/ApplovinMediationServiceConfig.json"));
    return nlohmann::json::parse(file, nullptr, true, true);
}

} // namespace Tests
