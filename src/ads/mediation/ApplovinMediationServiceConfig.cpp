#include "ads/mediation/ApplovinMediationServiceConfig.h"

#include "engine/base/Strings.h"

#include <algorithm>

namespace TarnwickGames::MarloModule::Services::Applovin {
namespace {

bool IsBlank(std::string_view id) {
    return Engine::Trim(id).empty();
}

/// The fast unit's id, trimmed, before the default unit's id.
std::vector<std::string> FastFirst(bool useFast, std::string_view fastId, std::string defaultId) {
    std::vector<std::string> ids{std::move(defaultId)};
    if (useFast) {
        ids.insert(ids.begin(), std::string(Engine::Trim(fastId)));
    }
    return ids;
}

} // namespace

void AdSize::Describe(Engine::Fields& fields) {
    fields.Add("width", width);
    fields.Add("height", height);
}

void ApplovinMediationServiceConfig::Describe(Engine::Fields& fields) {
    fields.Add("_maxSdkKey", _maxSdkKey);
    fields.Add("_enableAndroidExtraBannerFeatures", _enableAndroidExtraBannerFeatures)
        .Remote("enableAndroidExtraBannerFeatures");
    fields.Add("_enableAndroidExtraInterstitialFeatures", _enableAndroidExtraInterstitialFeatures)
        .Remote("enableAndroidExtraInterstitialFeatures");
    fields.Add("_enableAndroidExtraRewardedVideoFeatures", _enableAndroidExtraRewardedVideoFeatures)
        .Remote("enableAndroidExtraRewardedVideoFeatures");
    fields.Add("_enableIosExtraBannerFeatures", _enableIosExtraBannerFeatures).Remote("enableIosExtraBannerFeatures");
    fields.Add("_enableIosExtraInterstitialFeatures", _enableIosExtraInterstitialFeatures)
        .Remote("enableIosExtraInterstitialFeatures");
    fields.Add("_enableIosExtraRewardedVideoFeatures", _enableIosExtraRewardedVideoFeatures)
        .Remote("enableIosExtraRewardedVideoFeatures");
    fields.Add("_androidBannerAdUnitID", _androidBannerAdUnitID);
    fields.Add("androidFastBannerAdUnitId", androidFastBannerAdUnitId);
    fields.Add("androidFastBannerTimeout", androidFastBannerTimeout).Remote("androidFastBannerTimeout");
    fields.Add("androidBannerPlacement", androidBannerPlacement).Remote("androidBannerPlacement");
    fields.Add("androidBannerVerticalOffset", androidBannerVerticalOffset).Remote("androidBannerVerticalOffset");
    fields.Add("_androidInterstitialAdUnitID", _androidInterstitialAdUnitID);
    fields.Add("_androidFastInterstitialAdUnitId", _androidFastInterstitialAdUnitId);
    fields.Add("_androidFirstInterstitialTimeout", _androidFirstInterstitialTimeout)
        .Remote("androidFirstInterstitialTimeout");
    fields.Add("_androidInterstitialForceSwitchInterval", _androidInterstitialForceSwitchInterval)
        .Remote("androidInterstitialForceSwitchInterval");
    fields.Add("_androidRewardedVideoAdUnitID", _androidRewardedVideoAdUnitID);
    fields.Add("_androidFastRewardedVideoAdUnitId", _androidFastRewardedVideoAdUnitId);
    fields.Add("_androidFirstRewardedVideoTimeout", _androidFirstRewardedVideoTimeout)
        .Remote("androidFirstRewardedVideoTimeout");
    fields.Add("_androidRewardedVideoForceSwitchInterval", _androidRewardedVideoForceSwitchInterval)
        .Remote("androidRewardedVideoForceSwitchInterval");
    fields.Add("_androidAppOpenAdUnitID", _androidAppOpenAdUnitID);
    fields.Add("_androidMrecAdUnitID", _androidMrecAdUnitID);
    fields.Add("_iosBannerAdUnitID", _iosBannerAdUnitID);
    fields.Add("iosFastBannerAdUnitId", iosFastBannerAdUnitId);
    fields.Add("iosFastBannerTimeout", iosFastBannerTimeout).Remote("iosFastBannerTimeout");
    fields.Add("iosBannerPlacement", iosBannerPlacement).Remote("iosBannerPlacement");
    fields.Add("iosBannerVerticalOffset", iosBannerVerticalOffset).Remote("iosBannerVerticalOffset");
    fields.Add("_iosInterstitialAdUnitID", _iosInterstitialAdUnitID);
    fields.Add("_iosFastInterstitialAdUnitId", _iosFastInterstitialAdUnitId);
    fields.Add("_iosFirstInterstitialTimeout", _iosFirstInterstitialTimeout).Remote("iosFirstInterstitialTimeout");
    fields.Add("_iosInterstitialForceSwitchInterval", _iosInterstitialForceSwitchInterval)
        .Remote("iosInterstitialForceSwitchInterval");
    fields.Add("_iosRewardedVideoAdUnitID", _iosRewardedVideoAdUnitID);
    fields.Add("_iosFastRewardedVideoAdUnitId", _iosFastRewardedVideoAdUnitId);
    fields.Add("_iosFirstRewardedVideoTimeout", _iosFirstRewardedVideoTimeout).Remote("iosFirstRewardedVideoTimeout");
    fields.Add("_iosRewardedVideoForceSwitchInterval", _iosRewardedVideoForceSwitchInterval)
        .Remote("iosRewardedVideoForceSwitchInterval");
    fields.Add("_iosAppOpenAdUnitID", _iosAppOpenAdUnitID);
    fields.Add("_iosMrecAdUnitID", _iosMrecAdUnitID);
    fields.Add("bannerInitialPollDelay", bannerInitialPollDelay).Remote("bannerInitialPollDelay");
    fields.Add("bannerRevenuePollInterval", bannerRevenuePollInterval).Remote("bannerRevenuePollInterval");
    fields.Add("bannerForceSwitchInterval", bannerForceSwitchInterval).Remote("bannerForceSwitchInterval");
    fields.Add("MuteAudio", MuteAudio);
    fields.Add("VerboseLogging", VerboseLogging);
    fields.Add("AdaptiveBanner", AdaptiveBanner).Remote("adaptiveBannerEnabled");
    fields.Add("BannerBackgroundColor", BannerBackgroundColor);
    fields.Add("AmazonAdapterEnabled", AmazonAdapterEnabled).Remote("applovinAmazonAdapterEnabled");
    fields.Add("AmazonBannerEnabled", AmazonBannerEnabled).Remote("applovinAmazonBannerEnabled");
    fields.Add("AmazonInterstitialEnabled", AmazonInterstitialEnabled).Remote("applovinAmazonInterstitialEnabled");
    fields.Add("AmazonRewardedVideoEnabled", AmazonRewardedVideoEnabled).Remote("applovinAmazonRewardedVideoEnabled");
    fields.Add("_amazonIosAppId", _amazonIosAppId);
    fields.Add("_amazonIosBannerId", _amazonIosBannerId);
    fields.Add("_amazonIosInterstitialId", _amazonIosInterstitialId);
    fields.Add("_amazonIosRewardedVideoId", _amazonIosRewardedVideoId);
    fields.Add("_amazonAndroidAppId", _amazonAndroidAppId);
    fields.Add("_amazonAndroidBannerId", _amazonAndroidBannerId);
    fields.Add("_amazonAndroidInterstitialId", _amazonAndroidInterstitialId);
    fields.Add("_amazonAndroidRewardedVideoId", _amazonAndroidRewardedVideoId);
    fields.Add("AmazonBannerSize", AmazonBannerSize);
    fields.Add("AmazonVideoSize", AmazonVideoSize);
    fields.Add("AmazonVerboseLogs", AmazonVerboseLogs);
    fields.Add("AmazonCanUseGeoLocation", AmazonCanUseGeoLocation);
    fields.Add("AmazonMraidPolicy", AmazonMraidPolicy);
    fields.Add("AmazonMraidSupportedVersions", AmazonMraidSupportedVersions);
}

std::string ApplovinMediationServiceConfig::FastBannerId() const {
    return std::string(Engine::Trim(androidFastBannerAdUnitId));
}

bool ApplovinMediationServiceConfig::UseFastBanner() const {
    return _enableAndroidExtraBannerFeatures && !IsBlank(androidFastBannerAdUnitId);
}

std::vector<std::string> ApplovinMediationServiceConfig::BannerAdUnitIds() const {
    std::vector<std::string> ids =
        FastFirst(UseFastBanner(), androidFastBannerAdUnitId, std::string(Engine::Trim(_androidBannerAdUnitID)));
    std::vector<std::string> unique;
    for (std::string& id : ids) {
        if (std::ranges::find(unique, id) == unique.end()) {
            unique.push_back(std::move(id));
        }
    }
    return unique;
}

bool ApplovinMediationServiceConfig::UseInterstitialRevenueOptimization() const {
    return _enableAndroidExtraInterstitialFeatures && !IsBlank(_androidFastInterstitialAdUnitId);
}

std::vector<std::string> ApplovinMediationServiceConfig::InterstitialAdUnitIds() const {
    return FastFirst(UseInterstitialRevenueOptimization(), _androidFastInterstitialAdUnitId,
                     _androidInterstitialAdUnitID);
}

bool ApplovinMediationServiceConfig::UseRewardedVideoRevenueOptimization() const {
    return _enableAndroidExtraRewardedVideoFeatures && !IsBlank(_androidFastRewardedVideoAdUnitId);
}

std::vector<std::string> ApplovinMediationServiceConfig::RewardedVideoAdUnitIds() const {
    return FastFirst(UseRewardedVideoRevenueOptimization(), _androidFastRewardedVideoAdUnitId,
                     _androidRewardedVideoAdUnitID);
}

} // namespace TarnwickGames::MarloModule::Services::Applovin
