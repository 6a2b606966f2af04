/*
 * Describes five ad formats as structs whose members are all static, so code that takes one as a
 * template argument can settle each difference between formats at compile time. The constants hold
 * names, switches, store keys and message texts, while the static functions pick a format's part
 * of a mediation service or of the configuration. The sets are not equal: the partial-screen
 * formats have an auto-show switch, the full-screen ones have banner, reward and close settings,
 * and only those with Capped true have the next show time key, the cap message and the cap
 * functions.
 */
#pragma once

#include "ads/core/MediationService.h"

#include <string_view>
#include <vector>

namespace TarnwickGames::MarloModule {

// A forward declaration is enough here, because the traits take the configuration by reference and
// never look inside it.
class MarloConfig;

/// The three lists of a format's revenue events.
struct RevenueEventLists {
    // The members are references, so a value of this type copies no list and must not outlive the
    // vectors it was built from.
    const std::vector<int>& ecpmThresholds;
    const std::vector<int>& cumulativeRevenueThresholds;
    const std::vector<std::string>& customRevenueEvents;
};

// What sets the five formats apart. Names are as the log lines use them.

struct BannerTraits {
    using Interface = IAdPartialScreen;
    static constexpr std::string_view Name = "Banner";
    static constexpr std::string_view ClassName = "BannerAd";
    static constexpr bool Capped = false;
    static constexpr bool OffUnderNoAds = true;
    // Declared for the partial-screen formats alone; the full-screen traits have no member of this
    // name.
    static constexpr bool AutoShowsAfterLoad = true;
    /// The stored impression counter; empty for none.
    static constexpr std::string_view ImpressionCountKey = "BannerImpressionCount";
    static constexpr bool CountsTowardsImpressionEvents = false;
    static Interface* ServiceObject(IMediationService<>& service);
    static RevenueEventLists RevenueEvents(const MarloConfig& config);
};

// Has the same set of members as BannerTraits, so code written against one compiles with the
// other. It differs in not showing itself after a load and in having no stored impression counter.
struct MrecTraits {
    using Interface = IAdPartialScreen;
    static constexpr std::string_view Name = "Mrec";
    static constexpr std::string_view ClassName = "MrecAd";
    static constexpr bool Capped = false;
    static constexpr bool OffUnderNoAds = true;
    static constexpr bool AutoShowsAfterLoad = false;
    static constexpr std::string_view ImpressionCountKey = "";
    static constexpr bool CountsTowardsImpressionEvents = false;
    static Interface* ServiceObject(IMediationService<>& service);
    static RevenueEventLists RevenueEvents(const MarloConfig& config);
};

struct InterstitialTraits {
    using Interface = IAdFullScreen;
    static constexpr std::string_view Name = "Interstitial";
    static constexpr std::string_view ClassName = "InterstitialAd";
    // True goes together with the five cap members below: key, message, error switch and two cap
    // functions. Code shared with an uncapped format must name them only in a branch discarded at
    // compile time.
    static constexpr bool Capped = true;
    static constexpr bool OffUnderNoAds = true;
    static constexpr bool HidesBanner = true;
    static constexpr bool PaysReward = false;
    // Spelled exactly like the key in Marlo's InterstitialImpressionCount accessors. Changing one
    // alone would split the counter over two entries.
    static constexpr std::string_view ImpressionCountKey = "InterstitialImpressionCount";
    static constexpr bool CountsTowardsImpressionEvents = true;
    static constexpr std::string_view NextShowTimeKey = "InterstitialAdNextShowTime";
    // The single {} takes the number of seconds, so a new text needs exactly one such place.
    static constexpr std::string_view CappedMessage = "Won't show interstitial. Wait {} seconds...";
    static constexpr bool CappedIsError = false;
    static constexpr std::string_view AutoLoadAfterCloseMessage =
        "AutoLoadInterstitialAfterClose is enabled. Loading interstitial automatically.";
    static Interface* ServiceObject(IMediationService<>& service);
    static RevenueEventLists RevenueEvents(const MarloConfig& config);
    static bool AutoLoadAfterClose(const MarloConfig& config);
    static int FirstShowCap(const MarloConfig& config);
    static int ShowCap(const MarloConfig& config);
};

struct RewardedVideoTraits {
    using Interface = IAdFullScreen;
    static constexpr std::string_view Name = "Rewarded Video";
    static constexpr std::string_view ClassName = "RewardedVideoAd";
    // With false here the struct leaves out the next show time key, the cap message and the cap
    // functions altogether.
    static constexpr bool Capped = false;
    /// No-ads never turns the rewarded video off.
    static constexpr bool OffUnderNoAds = false;
    static constexpr bool HidesBanner = true;
    static constexpr bool PaysReward = true;
    static constexpr std::string_view ImpressionCountKey = "RewardedImpressionCount";
    static constexpr bool CountsTowardsImpressionEvents = true;
    static constexpr std::string_view AutoLoadAfterCloseMessage =
        "AutoLoadRewardedVideoAfterClose is enabled. Loading rewarded video automatically.";
    static Interface* ServiceObject(IMediationService<>& service);
    static RevenueEventLists RevenueEvents(const MarloConfig& config);
    static bool AutoLoadAfterClose(const MarloConfig& config);
};

struct AppOpenTraits {
    using Interface = IAdFullScreen;
    static constexpr std::string_view Name = "App open";
    static constexpr std::string_view ClassName = "AppOpenAd";
    static constexpr bool Capped = true;
    static constexpr bool OffUnderNoAds = true;
    static constexpr bool HidesBanner = false;
    static constexpr bool PaysReward = false;
    static constexpr std::string_view ImpressionCountKey = "";
    static constexpr bool CountsTowardsImpressionEvents = false;
    static constexpr std::string_view NextShowTimeKey = "AppOpenAdNextShowTime";
    static constexpr std::string_view CappedMessage = "Can't show open ads. Wait {} seconds...";
    // The one cap switch on which the two capped formats differ: the interstitial has false.
    static constexpr bool CappedIsError = true;
    static constexpr std::string_view AutoLoadAfterCloseMessage =
        "AutoLoadAppOpenAfterClose is enabled. Loading open ads automatically.";
    static Interface* ServiceObject(IMediationService<>& service);
    static RevenueEventLists RevenueEvents(const MarloConfig& config);
    static bool AutoLoadAfterClose(const MarloConfig& config);
    static int FirstShowCap(const MarloConfig& config);
    static int ShowCap(const MarloConfig& config);
};

} // namespace TarnwickGames::MarloModule
