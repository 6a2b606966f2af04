#pragma once

#include "ads/core/MediationService.h"
#include "engine/assets/Fields.h"
#include "sdk/admediation/AdMediationSdk.h"
#include "sdk/headerbidding/HeaderBiddingSdk.h"

namespace TarnwickGames::MarloModule::Services::Applovin {

/// A width and a height in density-independent pixels.
struct AdSize {
    void Describe(Engine::Fields& fields);

    int width = 0;
    int height = 0;
};

/// The settings that the asset holds once for Android and once for iOS, each under names that carry the platform's.
struct PlatformAdSettings {
    bool extraBannerFeatures = true;
    bool extraInterstitialFeatures = true;
    bool extraRewardedVideoFeatures = true;
    std::string bannerAdUnitId;
    std::string fastBannerAdUnitId;
    float fastBannerTimeout = 5;
    Sdk::AdViewPosition bannerPlacement = Sdk::AdViewPosition::BottomCenter;
    int bannerVerticalOffset = 0;
    std::string interstitialAdUnitId;
    std::string fastInterstitialAdUnitId;
    float firstInterstitialTimeout = 10;
    float interstitialForceSwitchInterval = 60;
    std::string rewardedVideoAdUnitId;
    std::string fastRewardedVideoAdUnitId;
    float firstRewardedVideoTimeout = 10;
    float rewardedVideoForceSwitchInterval = 120;
    std::string appOpenAdUnitId;
    std::string mrecAdUnitId;
    std::string amazonAppId;
    std::string amazonBannerId;
    std::string amazonInterstitialId;
    std::string amazonRewardedVideoId;
};

/// The mediation service's settings: the SDK key, the unit ids of every format, the switches of the business rules,
/// the banner's place and look, and header bidding. The asset holds an Android and an iOS value of each platform
/// setting; this build reads the Android ones.
class ApplovinMediationServiceConfig final : public Engine::Asset,
                                             public IMediationServiceConfig,
                                             public AdConfigs::IAppOpenAdConfig,
                                             public AdConfigs::IMrecAdConfig {
public:
    void Describe(Engine::Fields& fields) override;

    std::string ApplicationID() const override { return _maxSdkKey; }
    std::string BannerID() const override { return android.bannerAdUnitId; }
    /// Trimmed.
    std::string FastBannerId() const;
    std::string InterstitialID() const override { return android.interstitialAdUnitId; }
    std::string RewardedVideoID() const override { return android.rewardedVideoAdUnitId; }
    std::string AppOpenID() const override { return android.appOpenAdUnitId; }
    std::string MrecID() const override { return android.mrecAdUnitId; }
    /// Whatever the asset holds.
    bool IsChildApp() const override { return false; }

    bool UseExtraBannerFeatures() const { return android.extraBannerFeatures; }
    bool UseExtraInterstitialFeatures() const { return android.extraInterstitialFeatures; }
    bool UseExtraRewardedVideoFeatures() const { return android.extraRewardedVideoFeatures; }

    bool UseFastBanner() const;
    /// The same condition as UseFastBanner.
    bool UseBannerRevenueOptimization() const { return UseFastBanner(); }
    bool FastBannerTimeoutEnabled() const { return android.fastBannerTimeout > 0; }
    float FastBannerTimeout() const { return android.fastBannerTimeout; }
    Sdk::AdViewPosition BannerPlacement() const { return android.bannerPlacement; }
    int BannerVerticalOffset() const { return android.bannerVerticalOffset; }
    /// The fast banner's id, when used, then the default one; trimmed, without repeats.
    std::vector<std::string> BannerAdUnitIds() const;

    bool UseInterstitialRevenueOptimization() const;
    bool UseFirstInterstitialTimeout() const { return android.firstInterstitialTimeout > 0; }
    float FirstInterstitialTimeout() const { return android.firstInterstitialTimeout; }
    bool InterstitialForceSwitchEnabled() const { return android.interstitialForceSwitchInterval > 0; }
    float InterstitialForceSwitchInterval() const { return android.interstitialForceSwitchInterval; }
    /// The fast unit's id, when revenue ranking is on, then the default one as stored; repeats stay.
    std::vector<std::string> InterstitialAdUnitIds() const;

    bool UseRewardedVideoRevenueOptimization() const;
    bool UseFirstRewardedVideoTimeout() const { return android.firstRewardedVideoTimeout > 0; }
    float FirstRewardedVideoTimeout() const { return android.firstRewardedVideoTimeout; }
    bool RewardedVideoForceSwitchEnabled() const { return android.rewardedVideoForceSwitchInterval > 0; }
    float RewardedVideoForceSwitchInterval() const { return android.rewardedVideoForceSwitchInterval; }
    std::vector<std::string> RewardedVideoAdUnitIds() const;

    float BannerInitialPollDelay() const { return bannerInitialPollDelay; }
    float BannerRevenuePollInterval() const { return bannerRevenuePollInterval; }
    float BannerForceSwitchInterval() const { return bannerForceSwitchInterval; }

    const std::string& AmazonAppId() const { return android.amazonAppId; }
    const std::string& AmazonBannerId() const { return android.amazonBannerId; }
    const std::string& AmazonInterstitialId() const { return android.amazonInterstitialId; }
    const std::string& AmazonRewardedVideoId() const { return android.amazonRewardedVideoId; }

    std::string _maxSdkKey;
    PlatformAdSettings android;
    PlatformAdSettings ios;
    float bannerInitialPollDelay = 5;
    float bannerRevenuePollInterval = 10;
    float bannerForceSwitchInterval = 20;
    bool MuteAudio = true; ///< Only some of the mediated networks honour muting at start-up.
    bool VerboseLogging = false;
    bool AdaptiveBanner = true;
    Engine::Color BannerBackgroundColor{1, 1, 1, 1};
    bool AmazonAdapterEnabled = true;
    bool AmazonBannerEnabled = true;
    bool AmazonInterstitialEnabled = true;
    bool AmazonRewardedVideoEnabled = true;
    AdSize AmazonBannerSize{320, 50};
    AdSize AmazonVideoSize{320, 480};
    bool AmazonVerboseLogs = false;
    bool AmazonCanUseGeoLocation = false;
    Sdk::MraidPolicy AmazonMraidPolicy = Sdk::MraidPolicy::Custom;
    std::vector<std::string> AmazonMraidSupportedVersions{"1.0", "2.0", "3.0"};
};

} // namespace TarnwickGames::MarloModule::Services::Applovin
