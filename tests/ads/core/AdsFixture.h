/*
 * Test doubles and a base fixture that let ads tests drive the ads module from both ends. A test
 * calls Launch with a scripted service, which the module starts and asks for ads. The scripted ads
 * count or record those requests, and the test then plays the SDK's part through FinishLoad,
 * Appear, Close, Pay and the like, which update the flags and raise the events the module listens
 * to. Settings reach the module as a JSON asset, so a test that needs other values sets the asset
 * before Launch. LaunchDummy takes the same path over the dummy service, without the scripted
 * objects.
 */
#pragma once

#include "ads/core/Marlo.h"
#include "ads/core/MarloFullscreenAdWrapper.h"
#include "ads/core/MarloUtility.h"
#include "ads/core/RecordingAnalytics.h"
#include "ads/core/services/dummy/DummyMediationService.h"
#include "analytics/AnalyticsServices.h"
#include "core/managers/DateTimeUtility.h"
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/InternetConnectionManager.h"
#include "economy/inventory/Hollin.h"
#include "remoteconfig/Skarn.h"
#include "support/RuntimeTest.h"

#include <fmt/format.h>

namespace Tests {

using namespace TarnwickGames::MarloModule;
using TarnwickGames::HollinModule::Hollin;
using TarnwickGames::Orrin::FailureReason;
using TarnwickGames::Orrin::InitializationResult;
using TarnwickGames::VistrelModule::AnalyticsParameters;
using TarnwickGames::VistrelModule::OptionalParameters;
namespace Vistrel = TarnwickGames::VistrelModule;

/// One ad object of a scripted mediation service. It records what it is asked and raises what the test tells it to.
template <class TInterface>
class ScriptedAdBase : public TInterface {
public:
    Engine::Event<>& FailedToLoad() override { return failedToLoad; }
    Engine::Event<>& Loaded() override { return loaded; }
    Engine::Event<>& LoadedStatusChanged() override { return loadedStatusChanged; }
    Engine::Event<AdRecord>& Shown() override { return shown; }
    Engine::Event<>& Clicked() override { return clicked; }
    Engine::Event<AdRecord>& AdDataObtained() override { return adDataObtained; }
    Engine::Event<AdRecord, AdRevenueRecord>& RevenueDataObtained() override { return revenueDataObtained; }
    Engine::Event<AdRecord, AdErrorRecord>& ErrorDataObtained() override { return errorDataObtained; }
    bool Enabled() const override { return enabled; }
    bool IsLoaded() const override { return isLoaded; }
    bool IsLoading() const override { return isLoading; }
    bool IsShowing() const override { return isShowing; }
    AdRecord Data() const override { return data; }
    AdRevenueRecord RevenueData() const override { return revenue; }
    AdErrorRecord ErrorData() const override { return error; }
    void Initialize() override {}
    // Only opens the request: no event is raised, and the ad stays in the loading state until the
    // test calls FinishLoad. A test can therefore look at the module while a load is pending.
    void Load() override {
        ++loads;
        isLoading = true;
    }
    // Records the tag and nothing more, so a full-screen ad is not on screen after Show. The test
    // decides what follows with Appear or FailShow.
    void Show(const std::string& adTag) override { shows.push_back(adTag); }

    /// The load under way ends.
    void FinishLoad(bool success) {
        // The flags and the data are set before any event is raised, so a handler that asks
        // IsLoaded, IsLoading or Data sees the finished state. No pending Load is required: a test
        // may call this directly to put a loaded ad in place.
        isLoading = false;
        isLoaded = success;
        if (success) {
            data = std::make_shared<AdDTO>();
            data->Id = "unit";
            data->Format = format;
            loaded.Raise();
            adDataObtained.Raise(data);
        } else {
            failedToLoad.Raise();
        }
    }

    // Works without an earlier successful load: the event then carries a fresh AdDTO that has
    // neither an Id nor a Format from FinishLoad.
    void Pay(double dollars) {
        revenue = std::make_shared<AdRevenueDTO>();
        revenue->SetRevenue(dollars);
        revenueDataObtained.Raise(data ? data : std::make_shared<AdDTO>(), revenue);
    }

    Engine::Event<> failedToLoad, loaded, loadedStatusChanged, clicked;
    Engine::Event<AdRecord> shown, adDataObtained;
    Engine::Event<AdRecord, AdRevenueRecord> revenueDataObtained;
    Engine::Event<AdRecord, AdErrorRecord> errorDataObtained;
    bool enabled = true;
    bool isLoaded = false;
    bool isLoading = false;
    bool isShowing = false;
    AdRecord data;
    AdRevenueRecord revenue;
    AdErrorRecord error;
    int loads = 0;
    // The tags in the order of the Show calls, so its size is also the number of shows.
    Strings shows;
    // Set by the service that owns the ad and copied into the data at each successful load, so it
    // must be filled in before FinishLoad(true).
    std::string format;
};

class ScriptedFullScreenAd final : public ScriptedAdBase<IAdFullScreen> {
public:
    Engine::Event<>& FailedToShow() override { return failedToShow; }
    Engine::Event<bool>& Closed() override { return closed; }

    /// On screen now.
    void Appear() {
        // Showing uses up the loaded ad, so the next show needs another FinishLoad(true) before
        // IsLoaded is true again.
        isLoaded = false;
        isShowing = true;
        shown.Raise(data);
    }
    void Close(bool completed) {
        // The flag drops before the event, so listeners to Closed already find the ad off screen.
        isShowing = false;
        closed.Raise(completed);
    }
    void FailShow() { failedToShow.Raise(); }

    Engine::Event<> failedToShow;
    Engine::Event<bool> closed;
};

class ScriptedPartialScreenAd final : public ScriptedAdBase<IAdPartialScreen> {
public:
    Engine::Event<>& Hidden() override { return hidden; }
    Engine::Event<>& Destroyed() override { return destroyed; }
    bool IsDestroyed() const override { return isDestroyed; }
    // Unlike a full-screen ad, it is on screen as soon as it is asked, with no separate Appear
    // step. The ad stays loaded, so it can be hidden and shown again without a new load.
    void Show(const std::string& adTag) override {
        ScriptedAdBase::Show(adTag);
        isShowing = true;
        shown.Raise(data);
    }
    void Hide() override {
        ++hides;
        isShowing = false;
        hidden.Raise();
    }
    void Destroy() override {
        ++destroys;
        // Destroying also drops the loaded ad, which Hide keeps.
        isShowing = isLoaded = false;
        isDestroyed = true;
        destroyed.Raise();
    }

    Engine::Event<> hidden, destroyed;
    bool isDestroyed = false;
    int hides = 0;
    int destroys = 0;
};

/// A service that answers its start as the test says, with all five formats or without app-open and MREC.
class ScriptedService : public Marlo::MediationService {
public:
    ScriptedService() {
        banner.format = "BANNER";
        interstitial.format = "INTER";
        rewardedVideo.format = "REWARDED";
    }

    // An empty result compares unequal to Initialized, so the service is not ready before it has
    // answered.
    bool Ready() const override { return result == InitializationResult::Initialized; }
    std::string SDKVersion() const override { return "test"; }
    const IMediationServiceConfig* ServiceConfig() const override { return nullptr; }
    void Initialize() override {
        ++starts;
        // With the default answer the start completes inside this call. A test that resets
        // `answer` keeps the service pending until it calls Answer itself.
        if (answer) {
            Answer(*answer);
        }
    }
    void OpenDebugMenu() override { ++debugMenus; }
    std::string_view ServiceName() const override { return name; }
    void WhenReady(Engine::Action<InitializationResult> callback) override {
        // A caller that comes after the answer is served at once, and an earlier one is queued
        // until Answer.
        if (result) {
            callback(*result);
        } else {
            waiters.push_back(std::move(callback));
        }
    }
    IAdPartialScreen* Banner() override { return &banner; }
    IAdFullScreen* Interstitial() override { return &interstitial; }
    IAdFullScreen* RewardedVideo() override { return &rewardedVideo; }

    void Answer(InitializationResult value) {
        // The result is stored before the waiters run, so a waiter that calls WhenReady again is
        // answered directly instead of being queued.
        result = value;
        // Taking the list out first means that each waiter is called once, even if Answer is
        // called a second time.
        for (auto& waiter : std::exchange(waiters, {})) {
            waiter(value);
        }
    }

    ScriptedPartialScreenAd banner;
    ScriptedFullScreenAd interstitial;
    ScriptedFullScreenAd rewardedVideo;
    std::optional<InitializationResult> answer = InitializationResult::Initialized;
    std::optional<InitializationResult> result;
    std::vector<Engine::Action<InitializationResult>> waiters;
    std::string name = "ScriptedService";
    int starts = 0;
    int debugMenus = 0;
};

class FullScriptedService final : public ScriptedService, public IAppOpenAdHandler, public IMrecAdHandler {
public:
    FullScriptedService() {
        appOpen.format = "APPOPEN";
        mrec.format = "MREC";
    }

    IAdFullScreen* AppOpen() override { return &appOpen; }
    IAdPartialScreen* Mrec() override { return &mrec; }

    ScriptedFullScreenAd appOpen;
    ScriptedPartialScreenAd mrec;
};

/// A run with the inventory, a scripted mediation service and recording analytics. Remote configuration has no
/// provider, so it fails at once and the ads module goes on with the shipped settings.
class AdsTest : public RuntimeTest {
protected:
    // Written at construction, so a test body can still replace the whole file with its own
    // Settings call before it launches.
    AdsTest() { SetAsset("Config/MarloConfig.json", Settings({})); }

    /// The shipped settings with no caps, overridden by `extra` (JSON members, without braces).
    static std::string Settings(std::string_view extra) {
        // The extra members come after the defaults, so an overridden key appears twice. With
        // `"InterstitialShowCap": 30` the text holds the 0 first and the 30 last, and the override
        // rests on the later one winning. Doubled braces are fmt's escape for literal ones.
        return fmt::format(R"({{"_noAdsItem": {{"id": "noads"}}, "FirstInterstitialShowCap": 0,
            "InterstitialShowCap": 0, "RewardedVideoInterstitialCap": 0{}{}}})",
                           extra.empty() ? "" : ", ", extra);
    }

    /// A new run on the same data folder: the managers, the inventory and the ads module's load hook.
    void Boot(ScriptedService& mediation) {
        // Boot stops short of initializing the ads module, so a test can look at it in its
        // registered but unstarted state. Launch adds that last step.
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
        // The cast picks the interface under which the recorder is registered.
        Vistrel::Vistrel::RegisterService(static_cast<Vistrel::IAdjustAnalyticsService&>(analytics));
        Marlo::RegisterService(mediation);
        Marlo::Inject();
        Hollin::Instance().Initialize();
        Frames();
    }

    /// Boots and starts the ads module as the sequencer does.
    void Launch(ScriptedService& mediation) {
        Boot(mediation);
        // Remote configuration goes first, so that its failure is there for the ads module to fall
        // back from.
        TarnwickGames::SkarnModule::Skarn::Instance().Initialize();
        Marlo::Instance().Initialize();
        Frames();
    }

    /// Starts the ads module over the dummy mediation service, as the sequencer does.
    void LaunchDummy() {
        // Repeats the steps of Boot and Launch, except that the dummy service registers itself and
        // `analytics` is not registered here.
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
        TarnwickGames::MarloModule::Services::Dummy::DummyMediationService::Instance().RegisterToModule();
        Marlo::Inject();
        Hollin::Instance().Initialize();
        TarnwickGames::SkarnModule::Skarn::Instance().Initialize();
        Marlo::Instance().Initialize();
        Frames();
    }

    static InitializationResult StateOf(const TarnwickGames::Orrin::Lifecycle& component) {
        return component.State().Value();
    }

    /// The seconds until the interstitial may show again.
    static double InterstitialWait() { return Marlo::Interstitial().Cooldown(); }

    // The module works on this very object, so tests go on scripting it after Launch and read its
    // counters directly.
    FullScriptedService service;
    RecordingAnalytics analytics;
};

} // namespace Tests
