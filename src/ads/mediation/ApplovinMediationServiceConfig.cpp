/*
 * Ties the mediation settings to their names in the asset and in remote configuration, and derives
 * the lists of unit ids from them. Describe registers every field by reference, running
 * DescribePlatform once for each platform with a different name part. The list methods read the
 * Android values alone: a fast unit counts when its feature switch is on and its id is not blank,
 * and it then comes before the default unit.
 */
#include "ads/mediation/ApplovinMediationServiceConfig.h"

#include "ads/core/JoinedNames.h"
#include "engine/base/Strings.h"

#include <algorithm>

namespace TarnwickGames::MarloModule::Services::Applovin {
namespace {

// An id made only of spaces counts as missing, so it cannot turn a fast unit on.
bool IsBlank(std::string_view id) {
    return Engine::Trim(id).empty();
}

/// The fast unit's id, trimmed, before the default unit's id.
std::vector<std::string> FastFirst(bool useFast, std::string_view fastId, std::string defaultId) {
    // The default id goes in first and unconditionally, so the list is never empty, though its one
    // entry may be an empty string. With fast id " f1 " and default "d1" the result is "f1", "d1";
    // with useFast false it is "d1" alone. The default id is not trimmed here.
    std::vector<std::string> ids{std::move(defaultId)};
    if (useFast) {
        ids.insert(ids.begin(), std::string(Engine::Trim(fastId)));
    }
    return ids;
}

/// One platform's fields; `Upper` and `lower` are its name as it stands inside a field name and at its start.
template <Literal Upper, Literal lower>
void DescribePlatform(Engine::Fields& fields, PlatformAdSettings& settings) {
    // With "Android" the asset name becomes "_enableAndroidExtraBannerFeatures" and the remote one
    // the same without the underscore. These names are the keys of stored values, so a renamed one
    // no longer finds what was saved under the old name.
    fields.Add(Joined<"_enable", Upper, "ExtraBannerFeatures">::name, settings.extraBannerFeatures)
        .Remote(Joined<"enable", Upper, "ExtraBannerFeatures">::name);
    fields.Add(Joined<"_enable", Upper, "ExtraInterstitialFeatures">::name, settings.extraInterstitialFeatures)
        .Remote(Joined<"enable", Upper, "ExtraInterstitialFeatures">::name);
    fields.Add(Joined<"_enable", Upper, "ExtraRewardedVideoFeatures">::name, settings.extraRewardedVideoFeatures)
        .Remote(Joined<"enable", Upper, "ExtraRewardedVideoFeatures">::name);
    // The unit ids are registered without a remote name, unlike the switches, timeouts and
    // placement around them.
    fields.Add(Joined<"_", lower, "BannerAdUnitID">::name, settings.bannerAdUnitId);
    // This name and the next three have no leading underscore even in the asset, as in
    // "androidFastBannerAdUnitId". Making them match their neighbours would break the link to
    // stored values.
    fields.Add(Joined<lower, "FastBannerAdUnitId">::name, settings.fastBannerAdUnitId);
    fields.Add(Joined<lower, "FastBannerTimeout">::name, settings.fastBannerTimeout)
        .Remote(Joined<lower, "FastBannerTimeout">::name);
    fields.Add(Joined<lower, "BannerPlacement">::name, settings.bannerPlacement)
        .Remote(Joined<lower, "BannerPlacement">::name);
    fields.Add(Joined<lower, "BannerVerticalOffset">::name, settings.bannerVerticalOffset)
        .Remote(Joined<lower, "BannerVerticalOffset">::name);
    fields.Add(Joined<"_", lower, "InterstitialAdUnitID">::name, settings.interstitialAdUnitId);
    fields.Add(Joined<"_", lower, "FastInterstitialAdUnitId">::name, settings.fastInterstitialAdUnitId);
    // The two names differ by the underscore: "_androidFirstInterstitialTimeout" in the asset,
    // "androidFirstInterstitialTimeout" remotely.
    fields.Add(Joined<"_", lower, "FirstInterstitialTimeout">::name, settings.firstInterstitialTimeout)
        .Remote(Joined<lower, "FirstInterstitialTimeout">::name);
    fields.Add(Joined<"_", lower, "InterstitialForceSwitchInterval">::name, settings.interstitialForceSwitchInterval)
        .Remote(Joined<lower, "InterstitialForceSwitchInterval">::name);
    fields.Add(Joined<"_", lower, "RewardedVideoAdUnitID">::name, settings.rewardedVideoAdUnitId);
    fields.Add(Joined<"_", lower, "FastRewardedVideoAdUnitId">::name, settings.fastRewardedVideoAdUnitId);
    fields.Add(Joined<"_", lower, "FirstRewardedVideoTimeout">::name, settings.firstRewardedVideoTimeout)
        .Remote(Joined<lower, "FirstRewardedVideoTimeout">::name);
    fields.Add(Joined<"_", lower, "RewardedVideoForceSwitchInterval">::name, settings.rewardedVideoForceSwitchInterval)
        .Remote(Joined<lower, "RewardedVideoForceSwitchInterval">::name);
    fields.Add(Joined<"_", lower, "AppOpenAdUnitID">::name, settings.appOpenAdUnitId);
    fields.Add(Joined<"_", lower, "MrecAdUnitID">::name, settings.mrecAdUnitId);
    // The platform stands inside these names, as in "_amazonAndroidAppId", hence Upper and not
    // lower.
    fields.Add(Joined<"_amazon", Upper, "AppId">::name, settings.amazonAppId);
    fields.Add(Joined<"_amazon", Upper, "BannerId">::name, settings.amazonBannerId);
    fields.Add(Joined<"_amazon", Upper, "InterstitialId">::name, settings.amazonInterstitialId);
    fields.Add(Joined<"_amazon", Upper, "RewardedVideoId">::name, settings.amazonRewardedVideoId);
}

} // namespace

void AdSize::Describe(Engine::Fields& fields) {
    fields.Add("width", width);
    fields.Add("height", height);
}

void ApplovinMediationServiceConfig::Describe(Engine::Fields& fields) {
    fields.Add("_maxSdkKey", _maxSdkKey);
    // The pairs of literals must agree with the settings object beside them; swapping the objects
    // would load one platform's values into the other's fields.
    DescribePlatform<"Android", "android">(fields, android);
    DescribePlatform<"Ios", "ios">(fields, ios);
    fields.Add("bannerInitialPollDelay", bannerInitialPollDelay).Remote("bannerInitialPollDelay");
    fields.Add("bannerRevenuePollInterval", bannerRevenuePollInterval).Remote("bannerRevenuePollInterval");
    fields.Add("bannerForceSwitchInterval", bannerForceSwitchInterval).Remote("bannerForceSwitchInterval");
    fields.Add("MuteAudio", MuteAudio);
    fields.Add("VerboseLogging", VerboseLogging);
    // The remote name is not the asset name here, nor for the four Amazon switches below, whose
    // remote names start with "applovin".
    fields.Add("AdaptiveBanner", AdaptiveBanner).Remote("adaptiveBannerEnabled");
    fields.Add("BannerBackgroundColor", BannerBackgroundColor);
    fields.Add("AmazonAdapterEnabled", AmazonAdapterEnabled).Remote("applovinAmazonAdapterEnabled");
    fields.Add("AmazonBannerEnabled", AmazonBannerEnabled).Remote("applovinAmazonBannerEnabled");
    fields.Add("AmazonInterstitialEnabled", AmazonInterstitialEnabled).Remote("applovinAmazonInterstitialEnabled");
    fields.Add("AmazonRewardedVideoEnabled", AmazonRewardedVideoEnabled).Remote("applovinAmazonRewardedVideoEnabled");
    // From here on the settings have no remote name. The two sizes are nested objects, described
    // in turn by AdSize::Describe.
    fields.Add("AmazonBannerSize", AmazonBannerSize);
    fields.Add("AmazonVideoSize", AmazonVideoSize);
    fields.Add("AmazonVerboseLogs", AmazonVerboseLogs);
    fields.Add("AmazonCanUseGeoLocation", AmazonCanUseGeoLocation);
    fields.Add("AmazonMraidPolicy", AmazonMraidPolicy);
    fields.Add("AmazonMraidSupportedVersions", AmazonMraidSupportedVersions);
}

// Returns the id whether or not the fast banner is in use, so callers have to ask UseFastBanner
// separately.
std::string ApplovinMediationServiceConfig::FastBannerId() const {
    return std::string(Engine::Trim(android.fastBannerAdUnitId));
}

bool ApplovinMediationServiceConfig::UseFastBanner() const {
    return android.extraBannerFeatures && !IsBlank(android.fastBannerAdUnitId);
}

std::vector<std::string> ApplovinMediationServiceConfig::BannerAdUnitIds() const {
    // Both ids are trimmed before they are compared, since the search below is exact and would
    // take "b1 " and "b1" for two units.
    std::vector<std::string> ids =
        FastFirst(UseFastBanner(), android.fastBannerAdUnitId, std::string(Engine::Trim(android.bannerAdUnitId)));
    std::vector<std::string> unique;
    for (std::string& id : ids) {
        // Keeps the first occurrence and the order, so the fast id stays in front. Fast "b1 " with
        // default "b1" gives the single entry "b1", while "f1" with "b1" gives both.
        if (std::ranges::find(unique, id) == unique.end()) {
            unique.push_back(std::move(id));
        }
    }
    return unique;
}

// A filled-in fast id is not enough: with the switch off, InterstitialAdUnitIds returns the
// default id alone.
bool ApplovinMediationServiceConfig::UseInterstitialRevenueOptimization() const {
    return android.extraInterstitialFeatures && !IsBlank(android.fastInterstitialAdUnitId);
}

std::vector<std::string> ApplovinMediationServiceConfig::InterstitialAdUnitIds() const {
    // The default id is passed as stored, so it equals what InterstitialID() returns. Without the
    // banner's search for repeats, fast "i1" and default "i1" give two equal entries.
    return FastFirst(UseInterstitialRevenueOptimization(), android.fastInterstitialAdUnitId,
                     android.interstitialAdUnitId);
}

bool ApplovinMediationServiceConfig::UseRewardedVideoRevenueOptimization() const {
    return android.extraRewardedVideoFeatures && !IsBlank(android.fastRewardedVideoAdUnitId);
}

std::vector<std::string> ApplovinMediationServiceConfig::RewardedVideoAdUnitIds() const {
    // Follows the interstitial's rule with its own switch and ids: fast " r1 " and default "r2"
    // give "r1", "r2", and a blank fast id leaves "r2".
    return FastFirst(UseRewardedVideoRevenueOptimization(), android.fastRewardedVideoAdUnitId,
                     android.rewardedVideoAdUnitId);
}

} // namespace TarnwickGames::MarloModule::Services::Applovin
