/*
 * Runs the start of the ads module as a chain of callbacks and afterwards keeps the five ad
 * controllers in step with the inventory and the network. OnInitialize waits for Skarn,
 * AfterRemoteConfiguration for Hollin, AfterInventory for the mediation service, and
 * OnServiceReady reports the result, initializes the controllers and starts the automatic loads.
 * The steps share _service, which must be registered before the start, and _noAds, which decides
 * whether anything but the rewarded video is loaded here. The static accessors work on the single
 * module instance and its one store.
 */
#include "ads/core/Marlo.h"

#include "ads/core/MarloFullscreenAdWrapper.h"
#include "core/managers/AdIdUtility.h"
#include "core/managers/DateTimeUtility.h"
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/InternetConnectionManager.h"
#include "core/managers/MainThreadDispatcher.h"
#include "economy/inventory/Hollin.h"
#include "remoteconfig/Skarn.h"

#include <algorithm>

namespace TarnwickGames::MarloModule {

using HollinModule::Hollin;
using Orrin::FailureReason;
using Orrin::InitializationResult;
using Orrin::Managers::GlobalEventsManager;
using Orrin::Managers::InternetConnectionManager;
using SkarnModule::Skarn;

Utilities::Logger& Marlo::Logger() {
    return Utilities::LogManager::GetLogger("Marlo");
}

void Marlo::Inject() {
    Marlo& module = Instance();
    module.InitializeDebugger();
    const auto config = Config();
    // Without a configuration there is nothing to register and no automatic start. Registration
    // comes first, because the start below waits for Skarn and then reads this same configuration.
    if (config) {
        Skarn::RegisterConfig(config);
    }
    if (config && config->AutoInitialize) {
        module.Logger().Info("Auto Initializing");
        module.Initialize();
    }
}

void Marlo::RegisterService(MediationService& service) {
    Marlo& module = Instance();
    if (!module._service) {
        // Only the address is kept, so the service must live for as long as the module may use it.
        module._service = &service;
    }
    module.Logger().Debug(fmt::format("Registering Service: {}", module._service->ServiceName()));
}

Marlo::MediationService* Marlo::Service() {
    return Instance()._service;
}

bool Marlo::NoAds() {
    return Instance()._noAds;
}

bool Marlo::IsTesterDevice() {
    return Instance()._isTesterDevice;
}

void Marlo::OpenDebugMenu() {
    if (auto* service = Service()) {
        service->OpenDebugMenu();
    }
}

void Marlo::SetNoAdsActive() {
    Instance().Logger().Warn("Attempting to set no ads active state when hollin is available. This will be ignored!");
}

CordelModule::Cordel& Marlo::Store() {
    auto& store = Instance()._store;
    // Only the first call opens the store. Later calls return the same object, so all the
    // accessors below see each other's writes before anything is saved.
    if (!store) {
        store = CordelModule::Cordel::Preferences(std::string(StoreId), nullptr, false);
    }
    return *store;
}

bool Marlo::FirstSession() {
    // A missing key reads as true, which is what makes a fresh install a first session. SaveCordel
    // later writes false.
    return Store().Get<bool>("FirstSession", true);
}

void Marlo::SetFirstSession(bool value) {
    Store().Set<bool>("FirstSession", value);
}

double Marlo::CumulativeRevenue() {
    return Store().Get<double>("CumulativeRevenue", 0);
}

void Marlo::SetCumulativeRevenue(double value) {
    Store().Set<double>("CumulativeRevenue", value);
}

int Marlo::BannerImpressionCount() {
    // The getter, the setter and BannerTraits::ImpressionCountKey spell the same key, so a rename
    // has to change all three.
    return Store().Get<std::int32_t>("BannerImpressionCount", 0);
}

void Marlo::SetBannerImpressionCount(int value) {
    Store().Set<std::int32_t>("BannerImpressionCount", value);
}

int Marlo::InterstitialImpressionCount() {
    return Store().Get<std::int32_t>("InterstitialImpressionCount", 0);
}

void Marlo::SetInterstitialImpressionCount(int value) {
    Store().Set<std::int32_t>("InterstitialImpressionCount", value);
}

int Marlo::RewardedImpressionCount() {
    return Store().Get<std::int32_t>("RewardedImpressionCount", 0);
}

void Marlo::SetRewardedImpressionCount(int value) {
    Store().Set<std::int32_t>("RewardedImpressionCount", value);
}

void Marlo::OnInitialize(Orrin::SetResult setResult) {
    // Kept in a member because the answer comes several callbacks later, from OnServiceReady.
    _setResult = std::move(setResult);
    if (!_service) {
        // The reason is set before the result is reported, so it is already in place for whoever
        // reacts to the failure.
        SetFailureReason(FailureReason::NoService);
        _setResult(InitializationResult::FailedToInitialize);
        Logger().Error("There isn't any marlo service registered. Please import a marlo service");
        return;
    }
    auto& remoteConfiguration = Skarn::Instance();
    // Only the warning depends on this test; the callback below is registered either way.
    if (!remoteConfiguration.Ready()) {
        Logger().Warn("Skarn is required for Marlo. Will continue after Skarn initialization");
    }
    // The result is ignored, so the start goes on to the inventory whatever Skarn answered.
    remoteConfiguration.WhenReady({this, [this](InitializationResult) { AfterRemoteConfiguration(); }});
}

void Marlo::AfterRemoteConfiguration() {
    auto& inventory = Hollin::Instance();
    if (!inventory.Ready()) {
        Logger().Warn("Hollin is required for Marlo. Will continue after Hollin initialization");
    }
    // As with Skarn, the inventory's result is ignored. AfterInventory must come after this wait,
    // since the no-ads state is read from Hollin.
    inventory.WhenReady({this, [this](InitializationResult) { AfterInventory(); }});
}

void Marlo::AfterInventory() {
    CheckTesterDevice();
    Logger().Debug(fmt::format("Initializing Service: {}", _service->ServiceName()));
    // Events may arrive from here on, but the handler loads nothing until the service reports
    // itself ready.
    InternetConnectionManager::NetworkReachabilityChanged().Subscribe({this, &Marlo::OnNetworkReachabilityChanged});
    _service->Initialize();
    _service->WhenReady({this, &Marlo::OnServiceReady});
    MarloFullscreenAdWrapper::Initialize();
}

void Marlo::CheckTesterDevice() {
    Orrin::AdIdUtility::FetchAndDo({this, [this](const std::optional<std::string>& id) {
                                        std::string_view text = "Ad ID isn't in the testers list.";
                                        const auto config = Config();
                                        // An absent id and an empty one are treated alike, and
                                        // neither is looked up in the list.
                                        if (!id || id->empty()) {
                                            text = "Ad ID is invalid.";
                                        } else if (config && config->TestDeviceIds &&
                                                   std::ranges::find(*config->TestDeviceIds, *id) !=
                                                       config->TestDeviceIds->end()) {
                                            _isTesterDevice = true;
                                            text = "Ad ID is in the testers list.";
                                        }
                                        // Only the log line goes through the dispatcher, and
                                        // without one it is dropped. The captured text views a
                                        // string literal, so it is still valid when the queued
                                        // call runs.
                                        if (auto* dispatcher = Orrin::MainThreadDispatcher::Instance()) {
                                            dispatcher->Enqueue({this, [this, text] { Logger().Debug(text); }});
                                        }
                                    }});
}

bool Marlo::OwnsNoAdsItem() const {
    const auto config = Config();
    // With no configuration or no item set the answer is false, so adverts stay on.
    return config && config->NoAdsItem() && Hollin::HasItem(config->NoAdsItem()->Id());
}

void Marlo::OnServiceReady(InitializationResult result) {
    // A failed service ends the start here: no inventory or save events are followed and no
    // controller is initialized.
    if (result == InitializationResult::FailedToInitialize) {
        Logger().Error(fmt::format("{} Service initialization failed.", _service->ServiceName()));
        _setResult(InitializationResult::FailedToInitialize);
        return;
    }
    // Must be set before AutoLoadAds, which reads it to decide what to load.
    _noAds = OwnsNoAdsItem();
    Hollin::ItemAdded().Subscribe({this, &Marlo::HollinOnItemAdded});
    Hollin::ItemRemoved().Subscribe({this, &Marlo::HollinOnItemRemoved});
    Logger().Debug(fmt::format("NoAds Status: {}", _noAds ? "True" : "False"));
    GlobalEventsManager::Save().Subscribe({this, &Marlo::SaveCordel});
    _setResult(result);
    InitializeAds();
    // Later changes to the configuration do not reach this copy. Zero or less means that the
    // closed event is not followed at all.
    _rewardedVideoInterstitialCap = Config()->RewardedVideoInterstitialCap;
    if (_rewardedVideoInterstitialCap > 0) {
        _rewardedVideo.Closed().Subscribe({this, &Marlo::OnRewardedVideoClosedForInterstitialCap});
    }
    // Comes after InitializeAds, so that no controller is asked to load before it has been
    // initialized.
    AutoLoadAds();
}

void Marlo::InitializeAds() {
    Logger().Debug("Initializing ads...");
    _banner.Initialize();
    _interstitial.Initialize();
    _rewardedVideo.Initialize();
    _appOpen.Initialize();
    _mrec.Initialize();
}

void Marlo::AutoLoadAds() {
    const auto config = Config();
    // The controller parameter is auto because each format's controller is a type of its own.
    const auto autoLoad = [this](bool on, std::string_view message, auto& controller) {
        if (on) {
            Logger().Debug(message);
            controller.Load();
        }
    };
    if (!_noAds) {
        autoLoad(config->AutoLoadBannerAfterInit, "AutoLoadBannerAfterInit is enabled. Loading banner automatically.",
                 _banner);
        autoLoad(config->AutoLoadInterstitialAfterInit,
                 "AutoLoadInterstitialAfterInit is enabled. Loading interstitial automatically.", _interstitial);
        autoLoad(config->AutoLoadAppOpenAfterInit,
                 "AutoLoadAppOpenAfterInit is enabled. Loading app open automatically.", _appOpen);
    }
    // Stands outside the no-ads test, in line with RewardedVideoTraits::OffUnderNoAds being false.
    autoLoad(config->AutoLoadRewardedVideoAfterInit,
             "AutoLoadRewardedVideoAfterInit is enabled. Loading rewarded video automatically.", _rewardedVideo);
}

// Holds back the next interstitial after a rewarded video, whether or not it was watched to the
// end. The time only ever moves later: with a cap of 30 and a close at 12:00:00, a next show time
// of 12:00:10 becomes 12:00:30, while 12:01:00 stays.
void Marlo::OnRewardedVideoClosedForInterstitialCap(bool) {
    const auto capped = Orrin::DateTimeUtility::UtcNow().AddSeconds(_rewardedVideoInterstitialCap);
    if (capped > _interstitial.NextShowTime()) {
        _interstitial.SetNextShowTime(capped);
    }
}

void Marlo::SaveCordel() {
    // Written before the save, so that the cleared flag is part of the same write.
    SetFirstSession(false);
    Store().Save();
}

void Marlo::HollinOnItemAdded(std::string itemId, int) {
    const auto config = Config();
    if (itemId.empty() || !config || !config->NoAdsItem() || itemId != config->NoAdsItem()->Id()) {
        return;
    }
    // A second copy of the item changes nothing, so the banner is not taken down twice.
    if (_noAds) {
        return;
    }
    // Hide runs while NoAds() still answers false, and both Destroy calls run once it answers
    // true. Keep that order in mind if a controller consults NoAds(). The interstitial and app
    // open controllers are not touched here.
    _banner.Hide();
    _noAds = true;
    _banner.Destroy();
    _mrec.Destroy();
    Logger().Debug(fmt::format("NoAds: {}", _noAds ? "True" : "False"));
}

void Marlo::HollinOnItemRemoved(std::string, int) {
    // Asks the inventory again instead of comparing ids, so no-ads stays on for as long as Hollin
    // still reports the item. Nothing is loaded here when adverts come back.
    _noAds = OwnsNoAdsItem();
    Logger().Debug(fmt::format("NoAds: {}", _noAds ? "True" : "False"));
}

// Loads what is missing each time the network is reported reachable. Formats already loaded are
// skipped, so a repeated event, such as a change from mobile data to Wi-Fi, does not replace them.
// The AutoLoad settings are not looked at here.
void Marlo::OnNetworkReachabilityChanged(Engine::NetworkReachability reachability) {
    const bool online = reachability != Engine::NetworkReachability::NotReachable;
    Logger().Debug(fmt::format("Game is {}", online ? "ONLINE" : "OFFLINE"));
    if (!online || !_service || !_service->Ready()) {
        return;
    }
    if (!_noAds) {
        if (!_banner.IsLoaded()) {
            Logger().Debug("Reloading banner after being online");
            _banner.Load();
        }
        // An interstitial on screen is left alone, even if it no longer counts as loaded.
        if (!_interstitial.IsShowing() && !_interstitial.IsLoaded()) {
            Logger().Debug("Reloading interstitial after being online");
            _interstitial.Load();
        }
        if (!_appOpen.IsShowing() && !_appOpen.IsLoaded()) {
            Logger().Debug("Reloading app open after being online");
            _appOpen.Load();
        }
        if (!_mrec.IsShowing() && !_mrec.IsLoaded()) {
            Logger().Debug("Reloading mrec after being online");
            _mrec.Load();
        }
    }
    // Checked even under no-ads, like the automatic load after the start.
    if (!_rewardedVideo.IsShowing() && !_rewardedVideo.IsLoaded()) {
        Logger().Debug("Reloading rewarded video after being online");
        _rewardedVideo.Load();
    }
}

} // namespace TarnwickGames::MarloModule
