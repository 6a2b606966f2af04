#pragma once

#include "ads/core/AdInterfaces.h"
#include "core/logging/Logger.h"

namespace TarnwickGames::MarloModule {

/// Answers a request for a rewarded video with whichever full-screen ad earns more: the rewarded video, or an
/// interstitial in its place, forcing a real rewarded video after a configured number of substitutions.
namespace MarloFullscreenAdWrapper {

/// Called by the ads module's start. Off for the run when the configuration disables it.
void Initialize();
/// With a rewarded video the callbacks follow its rules; with a substituted interstitial success runs at its
/// close and failure at a failed show.
void ShowFullscreenAd(Engine::Action<> success, Engine::Action<> fail, const std::string& adTag);

/// Substitutions since the last rewarded video that the wrapper showed.
std::int64_t InterstitialForRewardedCount();

void LogAdInfo(Utilities::Logger& logger, const AdDTO& adData);
void LogRequestContextAndDecision(bool rewardedVideoLoaded, bool interstitialLoaded, bool rewardedRevenueIsHigher,
                                  bool interstitialForRewardedCountExceeded);

} // namespace MarloFullscreenAdWrapper
} // namespace TarnwickGames::MarloModule
