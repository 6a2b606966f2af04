/*
 * Chooses between a rewarded video and an interstitial for each request and passes the outcome
 * back to the caller. Data events fill one eCPM table per format and shown events remove the
 * entries again, so the choice ranks ads that were reported but not yet shown. A substitution
 * stores the caller's callbacks and raises a flag; the interstitial's close or failed show then
 * runs one of them and lowers the flag. Initialize has to run first, with the feature enabled,
 * because it attaches these handlers; until then requests go straight to the rewarded video.
 */
#include "ads/core/MarloFullscreenAdWrapper.h"

#include "ads/core/Marlo.h"
#include "analytics/AnalyticsServices.h"

#include <algorithm>

namespace TarnwickGames::MarloModule::MarloFullscreenAdWrapper {
namespace {

using VistrelModule::AnalyticsParameters;

/// The wrapper's state for the run.
struct WrapperState : Engine::Receiver {
    bool initialized = false;
    // True from the request for a substitute until its close or failed show. The handlers test it
    // because ordinary interstitials raise the same events with no caller waiting here.
    bool interForRewardedShown = false;
    std::int64_t interstitialForRewardedCount = 0;
    // The eCPM by the ad's UID. A second report with the same UID overwrites the first.
    std::map<std::string, double> interstitialDict;
    std::map<std::string, double> rewardedVideoDict;
    Engine::Action<> successCallback;
    Engine::Action<> failureCallback;

    void InterstitialOnShown(AdRecord record) { Forget(interstitialDict, record, "Interstitial "); }
    void RewardedVideoOnShown(AdRecord record) { Forget(rewardedVideoDict, record, "Rewarded Video "); }
    void InterstitialOnAdDataObtained(AdRecord record) { Remember(interstitialDict, record); }
    void RewardedVideoOnAdDataObtained(AdRecord record) { Remember(rewardedVideoDict, record); }

    // The callback is copied out and the state cleared before the caller hears back. If the
    // callback asks for another ad at once, that request may store new callbacks, and clearing
    // afterwards would wipe them.
    void InterstitialOnClosed(bool) {
        if (interForRewardedShown) {
            const Engine::Action<> success = successCallback;
            Clear();
            success();
        }
    }

    // Keeps the same order as the close: copy, clear, then call.
    void InterstitialOnFailedToShow() {
        if (interForRewardedShown) {
            const Engine::Action<> failure = failureCallback;
            Clear();
            failure();
        }
    }

private:
    void Clear() {
        successCallback = nullptr;
        failureCallback = nullptr;
        interForRewardedShown = false;
    }

    static void Remember(std::map<std::string, double>& dict, const AdRecord& record) {
        if (!record) {
            return; // a service that gives no record leaves nothing to rank
        }
        LogAdInfo(Logger(), *record);
        dict[record->UID] = record->Ecpm;
    }

    // Erasing a UID that is not in the table changes nothing, so a shown event needs no earlier
    // data event.
    static void Forget(std::map<std::string, double>& dict, const AdRecord& record, std::string_view format) {
        if (!record) {
            return;
        }
        Logger().Debug(fmt::format("{}{} was shown by Marlo. Removing from dictionary.", format, record->UID));
        dict.erase(record->UID);
    }

    static Utilities::Logger& Logger() { return Utilities::LogManager::GetLogger("Marlo-FullscreenAdWrapper"); }
};

WrapperState& State() {
    return Engine::PerRun<WrapperState>();
}

Utilities::Logger& Logger() {
    return Utilities::LogManager::GetLogger("Marlo-FullscreenAdWrapper");
}

// Starts at 0, so an empty table counts as 0 and a negative eCPM cannot lower the result.
double HighestEcpm(const std::map<std::string, double>& dict) {
    double highest = 0;
    for (const auto& [uid, ecpm] : dict) {
        highest = std::max(highest, ecpm);
    }
    return highest;
}

// Written out because fmt prints a bool in lower case; the same text goes into the log and the
// analytics event.
std::string_view Bool(bool value) {
    return value ? "True" : "False";
}

} // namespace

void Initialize() {
    const auto config = Marlo::Config();
    // Returning here leaves the state uninitialized, which is what ShowFullscreenAd tests before
    // it falls back to the rewarded video.
    if (!config || !config->FullscreenAdWrapperEnabled) {
        Logger().Info("Not initializing MarloFullscreenAdWrapper because it is disabled in the config. Requests will "
                      "fallback to rewarded video...");
        return;
    }
    WrapperState& state = State();
    if (state.initialized) {
        return; // a start repeated after the connection returned attaches nothing twice
    }
    state.initialized = true;
    state.interstitialDict.clear();
    state.rewardedVideoDict.clear();
    InterstitialAd& interstitial = Marlo::Interstitial();
    RewardedVideoAd& rewardedVideo = Marlo::RewardedVideo();
    interstitial.Shown().Subscribe({&state, &WrapperState::InterstitialOnShown});
    rewardedVideo.Shown().Subscribe({&state, &WrapperState::RewardedVideoOnShown});
    interstitial.Closed().Subscribe({&state, &WrapperState::InterstitialOnClosed});
    interstitial.FailedToShow().Subscribe({&state, &WrapperState::InterstitialOnFailedToShow});
    interstitial.AdDataObtained().Subscribe({&state, &WrapperState::InterstitialOnAdDataObtained});
    rewardedVideo.AdDataObtained().Subscribe({&state, &WrapperState::RewardedVideoOnAdDataObtained});
}

std::int64_t InterstitialForRewardedCount() {
    return State().interstitialForRewardedCount;
}

void ShowFullscreenAd(Engine::Action<> success, Engine::Action<> fail, const std::string& adTag) {
    WrapperState& state = State();
    RewardedVideoAd& rewardedVideo = Marlo::RewardedVideo();
    if (!state.initialized) {
        Logger().Error(
            "Attempted to use ApplovinFullscreenAd ad when not initialized. Falling back to rewarded video.");
        rewardedVideo.Show(std::move(success), std::move(fail), adTag);
        return;
    }
    InterstitialAd& interstitial = Marlo::Interstitial();
    const double interstitialEcpm = HighestEcpm(state.interstitialDict);
    const double rewardedEcpm = HighestEcpm(state.rewardedVideoDict);
    const bool interstitialLoaded = interstitial.IsLoaded();
    const bool rewardedLoaded = rewardedVideo.IsLoaded();
    // A tie goes to the rewarded video, including the tie at 0 when neither table has an entry.
    const bool rewardedHigher = rewardedEcpm >= interstitialEcpm;
    // With the default limit of 2, two substitutions bring the count to 2; the next request finds
    // 2 >= 2 and takes the rewarded video if one is loaded, which sets the count back to 0.
    const bool countExceeded =
        state.interstitialForRewardedCount >= Marlo::Config()->FullscreenAdWrapperIntersBeforeForcedRewarded;
    LogRequestContextAndDecision(rewardedLoaded, interstitialLoaded, rewardedHigher, countExceeded);
    // The rewarded video must be loaded, and then any one of the three reasons is enough. With
    // both loaded, eCPMs of 12 for rewarded and 15 for interstitial and a count of 1 against a
    // limit of 2, none holds and the interstitial is used. With neither loaded, the request also
    // goes on to the interstitial.
    if (rewardedLoaded && (rewardedHigher || countExceeded || !interstitialLoaded)) {
        state.interstitialForRewardedCount = 0;
        rewardedVideo.Show(std::move(success), std::move(fail), adTag);
        return;
    }
    // An interstitial that cannot be shown at all would never answer, so such a request fails at once.
    if (!interstitial.Enabled() || interstitial.IsShowing()) {
        fail();
        return;
    }
    // The callbacks and the flag are set before Show, because an event raised during that call
    // would otherwise find the flag down and be ignored. The substitution is counted when it is
    // requested, not when the ad appears.
    state.successCallback = std::move(success);
    state.failureCallback = std::move(fail);
    state.interForRewardedShown = true;
    ++state.interstitialForRewardedCount;
    if (auto* service = VistrelModule::Vistrel::Service<VistrelModule::IFirebaseAnalyticsService>()) {
        service->SendCustom("ad_format_repurpose",
                            AnalyticsParameters{{"request_format", std::string("rewarded_video")},
                                                {"displayed_format", std::string("interstitial")},
                                                {"ecpm_interstitial", interstitialEcpm},
                                                {"ecpm_rewardedVideo", rewardedEcpm},
                                                {"rewarded_video_loaded", std::string(Bool(rewardedLoaded))}});
    }
    interstitial.Show(adTag);
}

void LogAdInfo(Utilities::Logger& logger, const AdDTO& adData) {
    logger.Debug(fmt::format("Ad Data - {}:\n  Creative ID: {}\n  Ecpm: {}\n  Start Loading Time: {}\n  End Loading "
                             "Time: {}\n  Ad Format: {}",
                             adData.UID, adData.CreativeId, adData.Ecpm, adData.StartLoadingTime.ToString(),
                             adData.EndLoadingTime.ToString(), adData.Format));
}

// Only logs. It repeats the test made in ShowFullscreenAd to word the reason, so a change to the
// choice there must be made here too, or the log will name the wrong ad.
void LogRequestContextAndDecision(bool rewardedVideoLoaded, bool interstitialLoaded, bool rewardedRevenueIsHigher,
                                  bool interstitialForRewardedCountExceeded) {
    std::string_view decision = "  Decision: Pick Interstitial.";
    if (rewardedVideoLoaded && (rewardedRevenueIsHigher || interstitialForRewardedCountExceeded)) {
        decision = "  Decision: Pick Rewarded because it has higher revenue or Interstitial for Rewarded count "
                   "exceeded.";
    } else if (rewardedVideoLoaded && !interstitialLoaded) {
        decision = "  Decision: Pick Rewarded because Interstitial is not loaded.";
    }
    Logger().Debug(fmt::format("Request Context:\n  Rewarded Video Loaded: {}\n  Interstitial Loaded: {}\n  Rewarded "
                               "Revenue Higher: {}\n  Interstitial For Rewarded Count Exceeded: {}\n{}",
                               Bool(rewardedVideoLoaded), Bool(interstitialLoaded), Bool(rewardedRevenueIsHigher),
                               Bool(interstitialForRewardedCountExceeded), decision));
}

} // namespace TarnwickGames::MarloModule::MarloFullscreenAdWrapper
