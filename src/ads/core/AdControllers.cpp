/*
 * Puts one shared layer of ad logic between the game and the mediation service's ad objects, with
 * a traits type supplying what differs between formats. Initialize subscribes a controller to its
 * service object; from then on requests go down through the controller's refusals, and the
 * object's events come back through handlers that retry, count, cap and report as well as
 * re-raise. The object is looked up again on each call and may be null. Show times live in the
 * module's store, the reward callbacks are shared for the run, and full-screen ads can hide and
 * restore the banner.
 */
#include "ads/core/AdControllers.h"

#include "ads/core/Marlo.h"
#include "ads/core/MarloUtility.h"
#include "core/managers/DateTimeUtility.h"
#include "core/managers/InternetConnectionManager.h"
#include "core/managers/RoutineManager.h"

#include <algorithm>
#include <cmath>

namespace TarnwickGames::MarloModule {
namespace {

using Orrin::DateTimeUtility::UtcNow;

// The fallback is static because a reference to it is returned; a local default would be gone by
// the time the caller reads it. Callers use the result within one event or call and do not keep
// it.
const MarloConfig& Settings() {
    static const MarloConfig defaults;
    const auto config = Marlo::Config();
    return config ? *config : defaults;
}

} // namespace

// --- The formats' traits ---------------------------------------------------------------------------------------

IAdPartialScreen* BannerTraits::ServiceObject(IMediationService<>& service) {
    return service.Banner();
}

// The lists are matched by position: eCPM thresholds, cumulative revenue thresholds, then custom
// events. The other formats' versions keep the same order, which OnRevenueDataObtained relies on
// when it reads the members by name.
RevenueEventLists BannerTraits::RevenueEvents(const MarloConfig& config) {
    return {config.BannerEcpmEventThresholds, config.BannerCumulativeRevenueEventThresholds,
            config.CustomBannerRevenueEventsToFirebase};
}

// MREC support is optional for a service, so it is discovered by a cast to the handler interface.
// A service without it yields null, which the controller treats as a disabled format.
IAdPartialScreen* MrecTraits::ServiceObject(IMediationService<>& service) {
    auto* handler = dynamic_cast<IMrecAdHandler*>(&service);
    return handler ? handler->Mrec() : nullptr;
}

RevenueEventLists MrecTraits::RevenueEvents(const MarloConfig& config) {
    return {config.MrecEcpmEventThresholds, config.MrecCumulativeRevenueEventThresholds,
            config.CustomMrecRevenueEventsToFirebase};
}

IAdFullScreen* InterstitialTraits::ServiceObject(IMediationService<>& service) {
    return service.Interstitial();
}

RevenueEventLists InterstitialTraits::RevenueEvents(const MarloConfig& config) {
    return {config.InterstitialEcpmEventThresholds, config.InterstitialCumulativeRevenueEventThresholds,
            config.CustomInterstitialRevenueEventsToFirebase};
}

bool InterstitialTraits::AutoLoadAfterClose(const MarloConfig& config) {
    return config.AutoLoadInterstitialAfterClose;
}

int InterstitialTraits::FirstShowCap(const MarloConfig& config) {
    return config.FirstInterstitialShowCap;
}

int InterstitialTraits::ShowCap(const MarloConfig& config) {
    return config.InterstitialShowCap;
}

IAdFullScreen* RewardedVideoTraits::ServiceObject(IMediationService<>& service) {
    return service.RewardedVideo();
}

RevenueEventLists RewardedVideoTraits::RevenueEvents(const MarloConfig& config) {
    return {config.RewardedVideoEcpmEventThresholds, config.RewardedVideoCumulativeRevenueEventThresholds,
            config.CustomRewardedVideoRevenueEventsToFirebase};
}

bool RewardedVideoTraits::AutoLoadAfterClose(const MarloConfig& config) {
    return config.AutoLoadRewardedVideoAfterClose;
}

IAdFullScreen* AppOpenTraits::ServiceObject(IMediationService<>& service) {
    auto* handler = dynamic_cast<IAppOpenAdHandler*>(&service);
    return handler ? handler->AppOpen() : nullptr;
}

RevenueEventLists AppOpenTraits::RevenueEvents(const MarloConfig& config) {
    return {config.AppOpenEcpmEventThresholds, config.AppOpenCumulativeRevenueEventThresholds,
            config.CustomAppOpenRevenueEventsToFirebase};
}

bool AppOpenTraits::AutoLoadAfterClose(const MarloConfig& config) {
    return config.AutoLoadAppOpenAfterClose;
}

int AppOpenTraits::FirstShowCap(const MarloConfig& config) {
    return config.FirstAppOpenShowCap;
}

int AppOpenTraits::ShowCap(const MarloConfig& config) {
    return config.AppOpenShowCap;
}

// --- The cooldown ----------------------------------------------------------------------------------------------

template <class Traits>
double AdCapHandler<Traits>::Cooldown() const {
    // A show time 30 seconds ahead gives 30, and one that passed 5 seconds ago gives -5. Only
    // values above zero count as capped.
    return NextShowTime() - UtcNow();
}

template <class Traits>
Engine::DateTime AdCapHandler<Traits>::NextShowTime() const {
    return Marlo::Store().Get<Engine::DateTime>(Traits::NextShowTimeKey, UtcNow());
}

template <class Traits>
void AdCapHandler<Traits>::SetNextShowTime(Engine::DateTime value) {
    Marlo::Store().Set<Engine::DateTime>(Traits::NextShowTimeKey, value);
}

template <class Traits>
void AdCapHandler<Traits>::CapFor(int seconds) {
    // With a cap of 30, Cooldown starts near 30 and reaches zero half a minute later. The log line
    // below reads the time back from the store, so it shows the value that later cooldown tests
    // will use.
    SetNextShowTime(UtcNow().AddSeconds(seconds));
    Marlo::Instance().Logger().Debug(fmt::format("{} is {}", Traits::NextShowTimeKey, NextShowTime().ToString()));
}

// --- What every format shares ----------------------------------------------------------------------------------

template <class Traits>
typename AdController<Traits>::Interface* AdController<Traits>::ServiceObject() {
    auto* service = Marlo::Service();
    return service ? Traits::ServiceObject(*service) : nullptr;
}

template <class Traits>
bool AdController<Traits>::Enabled() const {
    // The null test must come before the call on the object. A true result therefore also proves
    // that there is a service object, which is why Initialize, Load, Show and Hide can dereference
    // ServiceObject() after RefusedAsDisabled without a test of their own.
    const auto* object = ServiceObject();
    return Marlo::Instance().Ready() && object && object->Enabled() && !(Traits::OffUnderNoAds && Marlo::NoAds());
}

template <class Traits>
bool AdController<Traits>::IsLoaded() const {
    const auto* object = ServiceObject();
    return object && object->IsLoaded();
}

template <class Traits>
bool AdController<Traits>::IsLoading() const {
    const auto* object = ServiceObject();
    return object && object->IsLoading();
}

template <class Traits>
bool AdController<Traits>::IsShowing() const {
    const auto* object = ServiceObject();
    return object && object->IsShowing();
}

template <class Traits>
AdRecord AdController<Traits>::Data() const {
    // Null can mean that there is no service object or that the object has no record, so callers
    // must test the result in both cases.
    const auto* object = ServiceObject();
    return object ? object->Data() : nullptr;
}

template <class Traits>
AdRevenueRecord AdController<Traits>::RevenueData() const {
    const auto* object = ServiceObject();
    return object ? object->RevenueData() : nullptr;
}

template <class Traits>
AdErrorRecord AdController<Traits>::ErrorData() const {
    const auto* object = ServiceObject();
    return object ? object->ErrorData() : nullptr;
}

template <class Traits>
void AdController<Traits>::LogInfo(std::string_view what) const {
    Marlo::Instance().Logger().Info(fmt::format("{} is {}", Traits::Name, what));
}

template <class Traits>
bool AdController<Traits>::RefusedAsDisabled() const {
    if (Enabled()) {
        return false;
    }
    LogInfo("disabled");
    return true;
}

template <class Traits>
void AdController<Traits>::Initialize() {
    if (RefusedAsDisabled()) {
        return;
    }
    Subscribe(*ServiceObject());
}

template <class Traits>
void AdController<Traits>::SubscribeCommon(Interface& object) {
    // The handlers are bound by class name and are not virtual, so a subclass that hides one of
    // them does not change what is subscribed here. OnLoadedStatusChanged is the plain one
    // inherited from AdEvents; the other three are this class's own.
    object.LoadedStatusChanged().Subscribe({this, &AdController::OnLoadedStatusChanged});
    object.AdDataObtained().Subscribe({this, &AdController::OnAdDataObtained});
    object.ErrorDataObtained().Subscribe({this, &AdController::OnErrorDataObtained});
    object.RevenueDataObtained().Subscribe({this, &AdController::OnRevenueDataObtained});
}

template <class Traits>
void AdController<Traits>::Load() {
    if (RefusedAsDisabled()) {
        return;
    }
    // Keeps a ready ad from being requested again. A retry that comes due after another load has
    // succeeded also ends here.
    if (IsLoaded()) {
        LogInfo("already loaded");
        return;
    }
    ServiceObject()->Load();
}

template <class Traits>
void AdController<Traits>::OnLoaded() {
    // Listeners run before the reset, so they can still read how many attempts failed. After it,
    // the next failure starts again from the shortest delay.
    _loaded.Raise();
    _retryAttempt = 0;
}

template <class Traits>
void AdController<Traits>::OnFailedToLoad() {
    _failedToLoad.Raise();
    using Orrin::Managers::InternetConnectionManager;
    // While offline the attempt is neither counted nor scheduled, so a long outage does not
    // lengthen the later delays.
    if (InternetConnectionManager::NetworkReachability() == Engine::NetworkReachability::NotReachable) {
        return; // the module loads again when the network returns
    }
    ++_retryAttempt;
    // The counter is raised first, so successive failures wait 2, 4, 8, 16, 32 and 64 seconds. The
    // limit of 6 on the exponent keeps the wait at 64 from then on.
    const double delay = std::pow(2.0, std::min(6, _retryAttempt));
    Marlo::Instance().Logger().Debug(fmt::format("Retrying to load {} in {} seconds", Traits::ClassName, delay));
    Orrin::Routines::Extensions::Start(RetryLoad(this, delay));
}

// Static, with plain values as parameters: they are copied into the coroutine's frame and stay
// valid after OnFailedToLoad has returned. The retry calls Load rather than the service object, so
// a format that was disabled during the wait is refused.
template <class Traits>
Engine::Routine AdController<Traits>::RetryLoad(AdController* controller, double delay) {
    // The routine manager outlives no run, and the controllers live as long as the run, so the pointer holds.
    co_await Engine::WaitForSecondsRealtime{delay};
    controller->Load();
}

template <class Traits>
void AdController<Traits>::OnAdDataObtained(AdRecord record) {
    // The report is sent before listeners run. OnErrorDataObtained does it the other way round, so
    // there a listener that alters the shared record also alters what is reported.
    MarloUtility::SendAdData(record);
    _adDataObtained.Raise(record);
}

template <class Traits>
void AdController<Traits>::OnErrorDataObtained(AdRecord record, AdErrorRecord error) {
    _errorDataObtained.Raise(record, error);
    MarloUtility::SendAdErrorData(record, error);
}

template <class Traits>
void AdController<Traits>::OnRevenueDataObtained(AdRecord record, AdRevenueRecord revenue) {
    _revenueDataObtained.Raise(record, revenue);
    // A format whose traits give no key gets no counter, decided at compile time. Otherwise a
    // missing value counts as 0, so the first paid impression stores 1. The count is written
    // before the revenue is processed, so a read of the store from there on includes this
    // impression.
    if constexpr (!Traits::ImpressionCountKey.empty()) {
        auto& store = Marlo::Store();
        store.Set<std::int32_t>(Traits::ImpressionCountKey, store.Get<std::int32_t>(Traits::ImpressionCountKey, 0) + 1);
    }
    const RevenueEventLists lists = Traits::RevenueEvents(Settings());
    MarloUtility::ProcessAndSendRevenueData(record, revenue, lists.ecpmThresholds, lists.cumulativeRevenueThresholds,
                                            lists.customRevenueEvents, Traits::CountsTowardsImpressionEvents);
}

// --- Full-screen formats ---------------------------------------------------------------------------------------

template <class Traits>
void FullScreenAdController<Traits>::Subscribe(typename Base::Interface& object) {
    object.Loaded().Subscribe({this, &FullScreenAdController::OnLoaded});
    object.FailedToLoad().Subscribe({this, &FullScreenAdController::OnFailedToLoad});
    object.Shown().Subscribe({this, &FullScreenAdController::OnShown});
    object.FailedToShow().Subscribe({this, &FullScreenAdController::OnFailedToShow});
    object.Clicked().Subscribe({this, &FullScreenAdController::OnClicked});
    object.Closed().Subscribe({this, &FullScreenAdController::OnClosed});
    // The base class depends on Traits, so without this-> the compiler would not look for the name
    // there.
    this->SubscribeCommon(object);
    if constexpr (Traits::Capped) {
        // Only the first session starts with a cooldown of its own: a first cap of 60 refuses
        // shows for the first minute after this call. Later sessions continue from the stored
        // time.
        if (Marlo::FirstSession()) {
            this->SetNextShowTime(UtcNow().AddSeconds(Traits::FirstShowCap(Settings())));
        }
        Marlo::Instance().Logger().Debug(
            fmt::format("{} is {}", Traits::NextShowTimeKey, this->NextShowTime().ToString()));
    }
}

template <class Traits>
bool FullScreenAdController<Traits>::RefusedAsCapped() {
    // The test has to be made at compile time, because an uncapped format derives from
    // NoCapHandler, which has no Cooldown to call. The refusal is reported through OnFailedToShow,
    // which looks at the cooldown again to raise Capped as well.
    if constexpr (Traits::Capped) {
        if (this->Cooldown() > 0) {
            OnFailedToShow();
            return true;
        }
    }
    return false;
}

template <class Traits>
void FullScreenAdController<Traits>::Show(const std::string& adTag) {
    // The first two refusals only write to the log. A caller waiting for FailedToShow hears of the
    // cooldown refusal but not of these.
    if (this->RefusedAsDisabled()) {
        return;
    }
    if (this->IsShowing()) {
        this->LogInfo("already showing");
        return;
    }
    if (RefusedAsCapped()) {
        return;
    }
    this->ServiceObject()->Show(adTag);
}

template <class Traits>
void FullScreenAdController<Traits>::OnShown(AdRecord record) {
    this->_shown.Raise(record);
    if constexpr (Traits::HidesBanner) {
        BannerAd& banner = Marlo::Banner();
        // Remembers whether this ad is what hides the banner, so that a banner which was already
        // hidden stays hidden when the ad closes. Each show overwrites the flag, so a value from
        // an earlier ad does not linger.
        _willHideBannerOnShown = banner.IsShowing();
        if (_willHideBannerOnShown) {
            banner.Hide();
        }
    }
}

template <class Traits>
void FullScreenAdController<Traits>::OnFailedToShow() {
    const MarloConfig& config = Settings();
    if constexpr (Traits::PaysReward) {
        // The abort callback runs before the public event, and the callbacks are cleared only
        // after both. Clearing earlier would lose the callback, and not clearing would let it run
        // again for a later video.
        RewardedVideoAd::OnAborted().Raise();
        _failedToShow.Raise();
        RewardedVideoAd::ClearCallbacks();
        if (Traits::AutoLoadAfterClose(config)) {
            Marlo::Instance().Logger().Debug(Traits::AutoLoadAfterCloseMessage);
            this->Load();
        }
        return;
    }
    _failedToShow.Raise();
    if constexpr (Traits::Capped) {
        // Both a refusal by the cooldown and a failure reported by the service's object arrive
        // here, and the remaining time tells them apart. The capped path returns before the load
        // below, since the service's object was never asked to show.
        if (const double cooldown = this->Cooldown(); cooldown > 0) {
            // The pattern comes from the traits, and fmt::runtime leaves its check to run time, so
            // a malformed pattern throws when the message is built instead of failing to compile.
            const std::string message = fmt::format(fmt::runtime(Traits::CappedMessage), cooldown);
            if constexpr (Traits::CappedIsError) {
                Marlo::Instance().Logger().Error(message);
            } else {
                Marlo::Instance().Logger().Warn(message);
            }
            this->_capped.Raise();
            return;
        }
    }
    if (Traits::AutoLoadAfterClose(config)) {
        this->Load();
    }
}

template <class Traits>
void FullScreenAdController<Traits>::OnClosed(bool completed) {
    const MarloConfig& config = Settings();
    // Reward callbacks, and any cooldown set here, come before Closed is raised. A listener that
    // asks for another show from that event therefore meets the new cooldown.
    if constexpr (Traits::PaysReward) {
        (completed ? RewardedVideoAd::OnWatched() : RewardedVideoAd::OnAborted()).Raise();
    } else if constexpr (Traits::Capped) {
        if (Traits::AutoLoadAfterClose(config)) {
            this->CapFor(Traits::ShowCap(config));
        }
    }
    if constexpr (Traits::HidesBanner) {
        // The banner returns before listeners hear of the close. The flag is left as it is,
        // because the next OnShown sets it afresh.
        if (_willHideBannerOnShown) {
            Marlo::Banner().Show({});
        }
    }
    // Only the rewarded video tells whether its ad was completed.
    _closed.Raise(Traits::PaysReward ? completed : true);
    if constexpr (Traits::PaysReward) {
        RewardedVideoAd::ClearCallbacks();
    }
    // Loading comes last, so listeners have finished with the closed ad before its successor is
    // requested.
    if (Traits::AutoLoadAfterClose(config)) {
        Marlo::Instance().Logger().Debug(Traits::AutoLoadAfterCloseMessage);
        this->Load();
    }
}

// --- The rewarded video ----------------------------------------------------------------------------------------

namespace {

// Both events sit in one object obtained through Engine::PerRun rather than in an ad instance.
// That lets the full-screen template reach them through static functions without knowing the
// controller's final type.
struct RewardCallbacks {
    Engine::Event<> onWatched;
    Engine::Event<> onAborted;
};

} // namespace

Engine::Event<>& RewardedVideoAd::OnWatched() {
    return Engine::PerRun<RewardCallbacks>().onWatched;
}

Engine::Event<>& RewardedVideoAd::OnAborted() {
    return Engine::PerRun<RewardCallbacks>().onAborted;
}

void RewardedVideoAd::ClearCallbacks() {
    OnWatched().Clear();
    OnAborted().Clear();
}

void RewardedVideoAd::Show(Engine::Action<> onSuccessCallback, Engine::Action<> onFailCallback,
                           const std::string& adTag) {
    // Clearing must come first: callbacks left from an earlier request would otherwise run with
    // the outcome of this video too.
    ClearCallbacks();
    OnWatched().Subscribe(std::move(onSuccessCallback));
    OnAborted().Subscribe(std::move(onFailCallback));
    if (auto* object = ServiceObject()) {
        object->Show(adTag);
    }
}

// --- Partial-screen formats ------------------------------------------------------------------------------------

template <class Traits>
void PartialScreenAdController<Traits>::Subscribe(typename Base::Interface& object) {
    // Loaded goes to OnLoadedAndShow instead of OnLoaded, since a partial-screen ad may have to
    // appear as soon as it is ready. Shown, Hidden and Destroyed are merely passed on, so short
    // lambdas suffice.
    object.Loaded().Subscribe({this, &PartialScreenAdController::OnLoadedAndShow});
    object.FailedToLoad().Subscribe({this, &PartialScreenAdController::OnFailedToLoad});
    object.Shown().Subscribe({this, [this](AdRecord record) { this->_shown.Raise(record); }});
    object.Hidden().Subscribe({this, [this] { _hidden.Raise(); }});
    object.Destroyed().Subscribe({this, [this] { _destroyed.Raise(); }});
    object.Clicked().Subscribe({this, &PartialScreenAdController::OnClicked});
    this->SubscribeCommon(object);
}

template <class Traits>
bool PartialScreenAdController<Traits>::IsDestroyed() const {
    const auto* object = Base::ServiceObject();
    return object && object->IsDestroyed();
}

template <class Traits>
void PartialScreenAdController<Traits>::OnLoadedAndShow() {
    // Runs first so that listeners hear Loaded before Shown. A listener that calls Destroy from
    // that event sets the flag tested below and so prevents the automatic show.
    this->OnLoaded();
    if constexpr (Traits::AutoShowsAfterLoad) {
        if (Settings().AutoShowBannerAfterLoad && !_destroyRequested) {
            Show({});
        }
    }
}

template <class Traits>
void PartialScreenAdController<Traits>::Load() {
    // Cleared before the base call, because a service object that reports its load at once would
    // otherwise find the flag still set and the ad would not appear.
    _destroyRequested = false;
    Base::Load();
}

template <class Traits>
void PartialScreenAdController<Traits>::Show(const std::string& adTag) {
    if (this->RefusedAsDisabled()) {
        return;
    }
    if (this->IsShowing()) {
        this->LogInfo("already showing");
        return;
    }
    this->ServiceObject()->Show(adTag);
}

template <class Traits>
void PartialScreenAdController<Traits>::Hide() {
    if (this->RefusedAsDisabled()) {
        return;
    }
    if (!this->IsShowing()) {
        this->LogInfo("already hidden");
        return;
    }
    this->ServiceObject()->Hide();
}

template <class Traits>
void PartialScreenAdController<Traits>::Destroy() {
    auto* object = Base::ServiceObject();
    if (!object) {
        return;
    }
    // Set before the early return on purpose of order: even when the view is already gone, a load
    // still under way must not bring the ad up when it finishes.
    _destroyRequested = true;
    if (object->IsDestroyed()) {
        this->LogInfo("already destroyed");
        return;
    }
    object->Destroy();
}

// The template bodies are in this source file, so other files link only against the instantiations
// listed here. A new format needs a line at each level it uses, or linking fails. AdCapHandler is
// listed just for the two formats whose traits supply show caps.
template class AdCapHandler<InterstitialTraits>;
template class AdCapHandler<AppOpenTraits>;
template class AdController<BannerTraits>;
template class AdController<InterstitialTraits>;
template class AdController<RewardedVideoTraits>;
template class AdController<AppOpenTraits>;
template class AdController<MrecTraits>;
template class FullScreenAdController<InterstitialTraits>;
template class FullScreenAdController<RewardedVideoTraits>;
template class FullScreenAdController<AppOpenTraits>;
template class PartialScreenAdController<BannerTraits>;
template class PartialScreenAdController<MrecTraits>;

} // namespace TarnwickGames::MarloModule
