#pragma once

#include "analytics/Models.h"
#include "core/lifecycle/ModuleConfig.h"
#include "economy/inventory/Item.h"

#include <optional>
#include <vector>

namespace TarnwickGames::VistrelModule {
class VistrelConfig;
}

namespace TarnwickGames::MarloModule {

/// The outcome of one editing-time check of the configuration.
struct ConfigCheck {
    bool valid = true;
    std::string message;
    VistrelModule::Models::MessageType severity = VistrelModule::Models::MessageType::None;
};

/// The ads module's configuration. The fields with a remote key are filled by remote configuration before the
/// module starts; every value is read where it is used, when it is used.
class MarloConfig final : public Orrin::SwitchedModuleConfig {
public:
    /// The labels of the threshold lists in the editing-time checks.
    struct EventLabels {
        static constexpr std::string_view Ecpm = "eCPM";
        static constexpr std::string_view CumulativeRevenue = "Cumulative Revenue";
        static constexpr std::string_view CumulativeRevenueCount = "Cumulative Revenue Count";
    };

    void Describe(Engine::Fields& fields) override;

    /// The editing-time checks: the no-ads item, and that every threshold's event is in the analytics events table.
    /// Only the checks that fail are returned.
    std::vector<ConfigCheck> Validate(const VistrelModule::VistrelConfig& analytics) const;
    /// One threshold list: empty is a warning; events missing from the table an error, or a warning for the
    /// cumulative-revenue count.
    static ConfigCheck ValidateThresholds(const std::vector<int>& thresholds,
                                          const std::function<std::string(int)>& eventName, std::string_view label,
                                          const VistrelModule::VistrelConfig& analytics);

    /// Ads always need the internet.
    bool InternetRequired() const override { return true; }
    const std::shared_ptr<HollinModule::Models::Item>& NoAdsItem() const { return _noAdsItem; }

    bool AutoLoadBannerAfterInit = true;
    /// Also written by the game, to turn the banner on and off.
    bool AutoShowBannerAfterLoad = true;
    /// In US dollars per thousand impressions.
    std::vector<int> BannerEcpmEventThresholds{100, 500, 1000};
    /// In US cents.
    std::vector<int> BannerCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
    std::vector<std::string> CustomBannerRevenueEventsToFirebase;
    bool AutoLoadInterstitialAfterInit = true;
    bool AutoLoadInterstitialAfterClose = true;
    /// Seconds from the start of the first session before the first interstitial.
    int FirstInterstitialShowCap = 0;
    /// Seconds after a rewarded video before the next interstitial; read once, when the module starts.
    int RewardedVideoInterstitialCap = 0;
    /// Seconds after an interstitial before the next.
    int InterstitialShowCap = 0;
    std::vector<int> InterstitialEcpmEventThresholds{100, 500, 1000};
    std::vector<int> InterstitialCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
    std::vector<std::string> CustomInterstitialRevenueEventsToFirebase{"ad_revenue_total"};
    bool AutoLoadRewardedVideoAfterInit = true;
    bool AutoLoadRewardedVideoAfterClose = true;
    std::vector<int> RewardedVideoEcpmEventThresholds{100, 500, 1000};
    std::vector<int> RewardedVideoCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
    std::vector<std::string> CustomRewardedVideoRevenueEventsToFirebase{"ad_revenue_total"};
    bool AutoLoadAppOpenAfterInit = false;
    bool AutoLoadAppOpenAfterClose = true;
    int FirstAppOpenShowCap = 0;
    int AppOpenShowCap = 0;
    std::vector<int> AppOpenEcpmEventThresholds{100, 500, 1000};
    std::vector<int> AppOpenCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
    std::vector<std::string> CustomAppOpenRevenueEventsToFirebase{"ad_revenue_total"};
    /// Shown on the debug page; nothing loads the MREC at start.
    bool AutoLoadMrecAfterInit = true;
    std::vector<int> MrecEcpmEventThresholds{100, 500, 1000};
    std::vector<int> MrecCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
    std::vector<std::string> CustomMrecRevenueEventsToFirebase;
    bool FullscreenAdWrapperEnabled = true;
    int FullscreenAdWrapperIntersBeforeForcedRewarded = 2;
    bool CumulativeEcpmEvents = true;
    /// US dollars per thousand impressions.
    int MaxEcpmThreshold = 2500;
    bool SendEcpmEventsToAdjust = true;
    bool SendAdRevenueEventsToAdjust = true;
    bool SendCumulativeRevenueEventsToAdjust = true;
    bool SendEcpmEventsToFirebase = true;
    bool SendAdRevenueEventsToFirebase = true;
    bool SendCumulativeRevenueEventsToFirebase = true;
    bool OpenMediationDebuggerOnTestDevices = false;
    /// Advertising ids of tester devices; absent counts as empty.
    std::optional<std::vector<std::string>> TestDeviceIds;
    /// Interstitial and rewarded-video impressions counted together.
    std::vector<int> AdImpressionCountEventThresholds{30, 50};

private:
    std::shared_ptr<HollinModule::Models::Item> _noAdsItem;
};

} // namespace TarnwickGames::MarloModule
