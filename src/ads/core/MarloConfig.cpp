#include "ads/core/MarloConfig.h"

namespace TarnwickGames::MarloModule {

void MarloConfig::Describe(Engine::Fields& fields) {
    using Parser = Engine::RemoteSettingAttribute::Parser;
    ModuleConfig::Describe(fields);
    fields.Add("Enabled", enabled).Remote("adsEnabled");
    fields.Add("_noAdsItem", _noAdsItem);
    fields.Add("AutoLoadBannerAfterInit", AutoLoadBannerAfterInit).Remote("autoLoadBannerAfterInit");
    fields.Add("AutoShowBannerAfterLoad", AutoShowBannerAfterLoad).Remote("autoShowBannerAfterLoad");
    fields.Add("BannerEcpmEventThresholds", BannerEcpmEventThresholds);
    fields.Add("BannerCumulativeRevenueEventThresholds", BannerCumulativeRevenueEventThresholds);
    fields.Add("CustomBannerRevenueEventsToFirebase", CustomBannerRevenueEventsToFirebase);
    fields.Add("AutoLoadInterstitialAfterInit", AutoLoadInterstitialAfterInit).Remote("autoLoadInterstitialAfterInit");
    fields.Add("AutoLoadInterstitialAfterClose", AutoLoadInterstitialAfterClose)
        .Remote("autoLoadInterstitialAfterClose");
    fields.Add("FirstInterstitialShowCap", FirstInterstitialShowCap).Remote("firstInterstitialShowCap");
    fields.Add("RewardedVideoInterstitialCap", RewardedVideoInterstitialCap).Remote("rewardedVideoInterstitialCap");
    fields.Add("InterstitialShowCap", InterstitialShowCap).Remote("interstitialShowCap");
    fields.Add("InterstitialEcpmEventThresholds", InterstitialEcpmEventThresholds);
    fields.Add("InterstitialCumulativeRevenueEventThresholds", InterstitialCumulativeRevenueEventThresholds);
    fields.Add("CustomInterstitialRevenueEventsToFirebase", CustomInterstitialRevenueEventsToFirebase);
    fields.Add("AutoLoadRewardedVideoAfterInit", AutoLoadRewardedVideoAfterInit)
        .Remote("autoLoadRewardedVideoAfterInit");
    fields.Add("AutoLoadRewardedVideoAfterClose", AutoLoadRewardedVideoAfterClose)
        .Remote("autoLoadRewardedVideoAfterClose");
    fields.Add("RewardedVideoEcpmEventThresholds", RewardedVideoEcpmEventThresholds);
    fields.Add("RewardedVideoCumulativeRevenueEventThresholds", RewardedVideoCumulativeRevenueEventThresholds);
    fields.Add("CustomRewardedVideoRevenueEventsToFirebase", CustomRewardedVideoRevenueEventsToFirebase);
    fields.Add("AutoLoadAppOpenAfterInit", AutoLoadAppOpenAfterInit).Remote("autoLoadAppOpenAfterInit");
    fields.Add("AutoLoadAppOpenAfterClose", AutoLoadAppOpenAfterClose).Remote("autoLoadAppOpenAfterClose");
    fields.Add("FirstAppOpenShowCap", FirstAppOpenShowCap).Remote("firstAppOpenShowCap");
    fields.Add("AppOpenShowCap", AppOpenShowCap).Remote("appOpenShowCap");
    fields.Add("AppOpenEcpmEventThresholds", AppOpenEcpmEventThresholds);
    fields.Add("AppOpenCumulativeRevenueEventThresholds", AppOpenCumulativeRevenueEventThresholds);
    fields.Add("CustomAppOpenRevenueEventsToFirebase", CustomAppOpenRevenueEventsToFirebase);
    fields.Add("AutoLoadMrecAfterInit", AutoLoadMrecAfterInit).Remote("autoLoadMrecAfterInit");
    fields.Add("MrecEcpmEventThresholds", MrecEcpmEventThresholds);
    fields.Add("MrecCumulativeRevenueEventThresholds", MrecCumulativeRevenueEventThresholds);
    fields.Add("CustomMrecRevenueEventsToFirebase", CustomMrecRevenueEventsToFirebase);
    fields.Add("FullscreenAdWrapperEnabled", FullscreenAdWrapperEnabled).Remote("fullscreenAdWrapperEnabled");
    fields.Add("FullscreenAdWrapperIntersBeforeForcedRewarded", FullscreenAdWrapperIntersBeforeForcedRewarded)
        .Remote("fullscreenAdWrapperIntersBeforeForcedRewarded");
    fields.Add("CumulativeEcpmEvents", CumulativeEcpmEvents);
    fields.Add("MaxEcpmThreshold", MaxEcpmThreshold);
    fields.Add("SendEcpmEventsToAdjust", SendEcpmEventsToAdjust).Remote("sendEcpmEventsToAdjust");
    fields.Add("SendAdRevenueEventsToAdjust", SendAdRevenueEventsToAdjust).Remote("sendAdRevenueEventsToAdjust");
    fields.Add("SendCumulativeRevenueEventsToAdjust", SendCumulativeRevenueEventsToAdjust)
        .Remote("sendCumulativeRevenueEventsToAdjust");
    fields.Add("SendEcpmEventsToFirebase", SendEcpmEventsToFirebase).Remote("sendEcpmEventsToFirebase");
    fields.Add("SendAdRevenueEventsToFirebase", SendAdRevenueEventsToFirebase).Remote("sendAdRevenueEventsToFirebase");
    fields.Add("SendCumulativeRevenueEventsToFirebase", SendCumulativeRevenueEventsToFirebase)
        .Remote("sendCumulativeRevenueEventsToFirebase");
    fields.Add("OpenMediationDebuggerOnTestDevices", OpenMediationDebuggerOnTestDevices)
        .Remote("openMediationDebuggerOnTestDevices");
    fields.Add("TestDeviceIds", TestDeviceIds).Remote("adsTestDevices", Parser::JSON);
    fields.Add("AdImpressionCountEventThresholds", AdImpressionCountEventThresholds);
}

} // namespace TarnwickGames::MarloModule
