#include "ads/core/services/dummy/DummyMediationService.h"

#include "core/managers/InternetConnectionManager.h"
#include "engine/runtime/Routine.h"

namespace TarnwickGames::MarloModule::Services::Dummy {
namespace {

using Config = DummyMediationServiceConfig;

// Dereferenced without a null check because ServiceConfig() falls back to a default-built config.
const Config& Settings() {
    return *DummyMediationService::Instance().ServiceConfig();
}

Utilities::Logger& Log() {
    return DummyMediationService::Instance().Logger();
}

// Only NotReachable counts as offline; with any other value a load goes ahead.
bool Offline() {
    return Orrin::Managers::InternetConnectionManager::NetworkReachability() ==
           Engine::NetworkReachability::NotReachable;
}

} // namespace

// What sets the five dummies apart: their switches, delays and log lines.

struct DummyInterstitialTraits {
    // These are pointers to members, not values, so `Settings().*Traits::LoadDelay` reads the
    // config afresh at each use.
    static constexpr bool Config::* LoadSuccessfully = &Config::LoadInterstitialSuccessfully;
    static constexpr bool Config::* ShowSuccessfully = &Config::ShowInterstitialSuccessfully;
    static constexpr int Config::* LoadDelay = &Config::LoadInterstitialDelay;
    static constexpr std::string_view LoadedMessage = "Dummy Interstitial Loaded";
    static constexpr std::string_view LoadFailedMessage = "Dummy Interstitial Load Failed";
    static constexpr std::string_view ShownMessage = "Dummy Interstitial Shown";
    static constexpr std::string_view ClosedMessage = "Dummy Interstitial Closed";
    static constexpr std::string_view ShowFailedMessage = "Dummy Interstitial is failed to be shown";
    // The value sent with the closed event.
    static bool Completed() { return true; }
};

struct DummyRewardedVideoTraits {
    static constexpr bool Config::* LoadSuccessfully = &Config::LoadRewardedVideoSuccessfully;
    static constexpr bool Config::* ShowSuccessfully = &Config::ShowRewardedVideoSuccessfully;
    static constexpr int Config::* LoadDelay = &Config::LoadRewardedVideoDelay;
    static constexpr std::string_view LoadedMessage = "Dummy Rewarded Video Loaded";
    static constexpr std::string_view LoadFailedMessage = "Dummy Rewarded Video Load Failed";
    static constexpr std::string_view ShownMessage = "Dummy Rewarded Video Shown";
    static constexpr std::string_view ClosedMessage = "Dummy Rewarded Video Closed";
    static constexpr std::string_view ShowFailedMessage = "Dummy Rewarded Video is failed to be shown";
    // With GiveRewardAfterRewardedVideo false the ad still shows and closes, but the closed event
    // carries false.
    static bool Completed() { return Settings().GiveRewardAfterRewardedVideo; }
};

struct DummyAppOpenTraits {
    static constexpr bool Config::* LoadSuccessfully = &Config::LoadAppOpenSuccessfully;
    static constexpr bool Config::* ShowSuccessfully = &Config::ShowAppOpenSuccessfully;
    static constexpr int Config::* LoadDelay = &Config::LoadAppOpenDelay;
    static constexpr std::string_view LoadedMessage = "Dummy App Open Loaded";
    static constexpr std::string_view LoadFailedMessage = "Dummy App Open Load Failed";
    static constexpr std::string_view ShownMessage = "Dummy AppOpen Shown";
    static constexpr std::string_view ClosedMessage = "Dummy AppOpen Closed";
    static constexpr std::string_view ShowFailedMessage = "Dummy AppOpen is failed to be shown";
    static bool Completed() { return true; }
};

// DummyPartialScreenAd never closes by itself, so its traits have hidden and destroyed messages in
// place of ClosedMessage and Completed().
struct DummyBannerTraits {
    static constexpr bool Config::* LoadSuccessfully = &Config::LoadBannerSuccessfully;
    static constexpr bool Config::* ShowSuccessfully = &Config::ShowBannerSuccessfully;
    static constexpr int Config::* LoadDelay = &Config::LoadBannerDelay;
    static constexpr std::string_view LoadedMessage = "Dummy Banner Loaded";
    static constexpr std::string_view LoadFailedMessage = "Dummy Banner Load Failed";
    static constexpr std::string_view ShownMessage = "Dummy Banner is shown";
    static constexpr std::string_view ShowFailedMessage = "Dummy Banner is failed to be shown";
    static constexpr std::string_view HiddenMessage = "Dummy Banner is hidden";
    static constexpr std::string_view DestroyedMessage = "Dummy Banner is destroyed";
};

struct DummyMrecTraits {
    static constexpr bool Config::* LoadSuccessfully = &Config::LoadMrecSuccessfully;
    static constexpr bool Config::* ShowSuccessfully = &Config::ShowMrecSuccessfully;
    static constexpr int Config::* LoadDelay = &Config::LoadMrecDelay;
    static constexpr std::string_view LoadedMessage = "Dummy Mrec Loaded";
    static constexpr std::string_view LoadFailedMessage = "Dummy Mrec Load Failed";
    static constexpr std::string_view ShownMessage = "Dummy Mrec is shown";
    static constexpr std::string_view ShowFailedMessage = "Dummy Mrec is failed to be shown";
    static constexpr std::string_view HiddenMessage = "Dummy Mrec is hidden";
    static constexpr std::string_view DestroyedMessage = "Dummy Mrec is destroyed";
};

void DummyMediationServiceConfig::Describe(Engine::Fields& fields) {
    fields.Add("ApplicationID", _applicationID);
    fields.Add("BannerID", _bannerID);
    fields.Add("InterstitialID", _interstitialID);
    fields.Add("RewardedVideoID", _rewardedVideoID);
    fields.Add("AppOpenID", _appOpenID);
    fields.Add("MrecID", _mrecID);
    fields.Add("IsChildApp", _isChildApp);
    fields.Add("InitializeSuccessfully", InitializeSuccessfully);
    fields.Add("LoadBannerSuccessfully", LoadBannerSuccessfully);
    fields.Add("LoadInterstitialSuccessfully", LoadInterstitialSuccessfully);
    fields.Add("LoadRewardedVideoSuccessfully", LoadRewardedVideoSuccessfully);
    fields.Add("LoadAppOpenSuccessfully", LoadAppOpenSuccessfully);
    fields.Add("LoadMrecSuccessfully", LoadMrecSuccessfully);
    fields.Add("ShowBannerSuccessfully", ShowBannerSuccessfully);
    fields.Add("ShowInterstitialSuccessfully", ShowInterstitialSuccessfully);
    fields.Add("ShowRewardedVideoSuccessfully", ShowRewardedVideoSuccessfully);
    fields.Add("ShowAppOpenSuccessfully", ShowAppOpenSuccessfully);
    fields.Add("ShowMrecSuccessfully", ShowMrecSuccessfully);
    fields.Add("GiveRewardAfterRewardedVideo", GiveRewardAfterRewardedVideo);
    fields.Add("LoadBannerDelay", LoadBannerDelay);
    fields.Add("LoadInterstitialDelay", LoadInterstitialDelay);
    fields.Add("LoadRewardedVideoDelay", LoadRewardedVideoDelay);
    fields.Add("LoadAppOpenDelay", LoadAppOpenDelay);
    fields.Add("LoadMrecDelay", LoadMrecDelay);
}

// One load at a time: a call while an ad is loaded or a load is waiting returns without raising an
// event. A failed load or a Show opens the way for the next one.
template <class Traits>
void DummyFullScreenAd<Traits>::Load() {
    if (_isLoaded || _isLoading) {
        return;
    }
    // Offline, the failure is raised inside this call, with no delay and no log line.
    if (Offline()) {
        _isLoading = false;
        _failedToLoad.Raise();
        return;
    }
    // Set before the wait starts, so that a second Load during it is turned away by the check
    // above.
    _isLoading = true;
    // With the default delay of 3, Finish runs three seconds of real time later. The callback
    // holds a plain pointer, so the ad has to outlive the wait.
    Engine::DelayRealtime(Settings().*Traits::LoadDelay, {this, &DummyFullScreenAd::Finish});
}

// Reads the success switch when the wait ends, so a change made during the wait decides the
// outcome.
template <class Traits>
void DummyFullScreenAd<Traits>::Finish() {
    if (Settings().*Traits::LoadSuccessfully) {
        Log().Info(Traits::LoadedMessage);
        _isLoaded = true;
        _isLoading = false;
        _loaded.Raise();
        _loadedStatusChanged.Raise();
    } else {
        Log().Error(Traits::LoadFailedMessage);
        // Cleared before the event, so that a handler may call Load again at once; otherwise the
        // check in Load would drop the retry.
        _isLoading = false;
        _failedToLoad.Raise();
    }
}

// Uses up the loaded ad whether or not the show succeeds. On success the shown and closed events
// both come within this call, in that order.
template <class Traits>
void DummyFullScreenAd<Traits>::Show(const std::string&) {
    // Comes first so that a closed or failed handler can already Load the next ad.
    _isLoaded = false;
    if (Settings().*Traits::ShowSuccessfully) {
        Log().Info(Traits::ShownMessage);
        // Data() is null for every dummy ad, so handlers receive a null record.
        _shown.Raise(Data());
        Log().Info(Traits::ClosedMessage);
        _closed.Raise(Traits::Completed());
    } else {
        Log().Error(Traits::ShowFailedMessage);
        _failedToShow.Raise();
    }
    _loadedStatusChanged.Raise();
}

// Unlike the full-screen Load, this never turns a call away: each call resets the flags, reviving
// a destroyed ad, and online starts its own wait.
template <class Traits>
void DummyPartialScreenAd<Traits>::Load() {
    _isLoaded = false;
    _isShowing = false;
    _isDestroyed = false;
    _isLoading = true;
    _loadedStatusChanged.Raise();
    if (Offline()) {
        _isLoading = false;
        // Offline, the status event is raised twice: first with IsLoading() true, then with it
        // false, and the failure follows.
        _loadedStatusChanged.Raise();
        _failedToLoad.Raise();
        return;
    }
    Engine::DelayRealtime(Settings().*Traits::LoadDelay, {this, &DummyPartialScreenAd::Finish});
}

template <class Traits>
void DummyPartialScreenAd<Traits>::Finish() {
    if (Settings().*Traits::LoadSuccessfully) {
        Log().Info(Traits::LoadedMessage);
        _isLoaded = true;
        _isLoading = false;
        _loaded.Raise();
        _loadedStatusChanged.Raise();
    } else {
        Log().Error(Traits::LoadFailedMessage);
        // Matters when two loads overlap: if the first succeeds and the second fails, the ad ends
        // up not loaded.
        _isLoaded = false;
        _isLoading = false;
        _failedToLoad.Raise();
    }
}

// Leaves _isLoaded alone, so an ad can be hidden and shown again without a new load. A failed show
// changes no flag and raises no event.
template <class Traits>
void DummyPartialScreenAd<Traits>::Show(const std::string&) {
    if (!(Settings().*Traits::ShowSuccessfully)) {
        Log().Error(Traits::ShowFailedMessage);
        return;
    }
    Log().Info(Traits::ShownMessage);
    _isShowing = true;
    _shown.Raise(Data());
}

// A second Hide in a row does nothing, so one hide gives one event.
template <class Traits>
void DummyPartialScreenAd<Traits>::Hide() {
    if (!_isShowing) {
        return;
    }
    Log().Info(Traits::HiddenMessage);
    _isShowing = false;
    _hidden.Raise();
}

// Raises only the destroyed event, even for an ad that is showing. IsDestroyed() then stays true
// until the next Load.
template <class Traits>
void DummyPartialScreenAd<Traits>::Destroy() {
    Log().Info(Traits::DestroyedMessage);
    _isLoaded = false;
    _isLoading = false;
    _isShowing = false;
    _isDestroyed = true;
    _destroyed.Raise();
}

// The template bodies live in this source file, so each format is instantiated here; a new traits
// struct needs its own line.
template class DummyFullScreenAd<DummyInterstitialTraits>;
template class DummyFullScreenAd<DummyRewardedVideoTraits>;
template class DummyFullScreenAd<DummyAppOpenTraits>;
template class DummyPartialScreenAd<DummyBannerTraits>;
template class DummyPartialScreenAd<DummyMrecTraits>;

DummyMediationService::DummyMediationService()
    : _banner(std::make_unique<DummyBannerAd>()),
      _interstitial(std::make_unique<DummyInterstitialAd>()),
      _rewardedVideo(std::make_unique<DummyRewardedVideoAd>()),
      _appOpen(std::make_unique<DummyAppOpenAd>()),
      _mrec(std::make_unique<DummyMrecAd>()) {}

DummyMediationService::~DummyMediationService() = default;

Utilities::Logger& DummyMediationService::Logger() {
    return Utilities::LogManager::GetLogger("Marlo-Dummy");
}

void DummyMediationService::RegisterToModule() {
    Marlo::RegisterService(Instance());
}

// When LoadConfig gives null, a config with the header's defaults takes its place. Either one is
// cached in the mutable member, so the result is never null and later calls return the same
// object.
const DummyMediationServiceConfig* DummyMediationService::ServiceConfig() const {
    if (!_serviceConfig) {
        _serviceConfig = Orrin::TWUtility::LoadConfig<DummyMediationServiceConfig>();
        if (!_serviceConfig) {
            _serviceConfig = std::make_shared<DummyMediationServiceConfig>();
        }
    }
    return _serviceConfig.get();
}

// The service keeps ownership here and in the four getters below; callers must not delete the ad.
IAdPartialScreen* DummyMediationService::Banner() {
    return _banner.get();
}

IAdFullScreen* DummyMediationService::Interstitial() {
    return _interstitial.get();
}

IAdFullScreen* DummyMediationService::RewardedVideo() {
    return _rewardedVideo.get();
}

IAdFullScreen* DummyMediationService::AppOpen() {
    return _appOpen.get();
}

IAdPartialScreen* DummyMediationService::Mrec() {
    return _mrec.get();
}

// The ads are initialized before the result is reported, and also when InitializeSuccessfully is
// false and the result is FailedToInitialize.
void DummyMediationService::OnInitialize(Orrin::SetResult setResult) {
    _banner->Initialize();
    _interstitial->Initialize();
    _rewardedVideo->Initialize();
    _appOpen->Initialize();
    _mrec->Initialize();
    setResult(ServiceConfig()->InitializeSuccessfully ? Orrin::InitializationResult::Initialized
                                                      : Orrin::InitializationResult::FailedToInitialize);
}

} // namespace TarnwickGames::MarloModule::Services::Dummy
