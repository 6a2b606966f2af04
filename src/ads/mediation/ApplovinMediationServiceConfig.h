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
    std::string BannerID() const override { return _androidBannerAdUnitID; }
    /// Trimmed.
    std::string FastBannerId() const;
    std::string InterstitialID() const override { return _androidInterstitialAdUnitID; }
    std::string RewardedVideoID() const override { return _androidRewardedVideoAdUnitID; }
    std::string AppOpenID() const override { return _androidAppOpenAdUnitID; }
    std::string MrecID() const override { return _androidMrecAdUnitID; }
    /// Whatever the asset holds.
    bool IsChildApp() const override { return false; }

    bool UseExtraBannerFeatures() const { return _enableAndroidExtraBannerFeatures; }
    bool UseExtraInterstitialFeatures() const { return _enableAndroidExtraInterstitialFeatures; }
    bool UseExtraRewardedVideoFeatures() const { return _enableAndroidExtraRewardedVideoFeatures; }

    bool UseFastBanner() const;
    /// The same condition as UseFastBanner.
    bool UseBannerRevenueOptimization() const { return UseFastBanner(); }
    bool FastBannerTimeoutEnabled() const { return androidFastBannerTimeout > 0; }
    float FastBannerTimeout() const { return androidFastBannerTimeout; }
    Sdk::AdViewPosition BannerPlacement() const { return androidBannerPlacement; }
    int BannerVerticalOffset() const { return androidBannerVerticalOffset; }
    /// The fast banner's id, when used, then the default one; trimmed, without repeats.
    std::vector<std::string> BannerAdUnitIds() const;

    bool UseInterstitialRevenueOptimization() const;
    bool UseFirstInterstitialTimeout() const { return _androidFirstInterstitialTimeout > 0; }
    float FirstInterstitialTimeout() const { return _androidFirstInterstitialTimeout; }
    bool InterstitialForceSwitchEnabled() const { return _androidInterstitialForceSwitchInterval > 0; }
    float InterstitialForceSwitchInterval() const { return _androidInterstitialForceSwitchInterval; }
    /// The fast unit's id, when revenue ranking is on, then the default one as stored; repeats stay.
    std::vector<std::string> InterstitialAdUnitIds() const;

    bool UseRewardedVideoRevenueOptimization() const;
    bool UseFirstRewardedVideoTimeout() const { return _androidFirstRewardedVideoTimeout > 0; }
    float FirstRewardedVideoTimeout() const { return _androidFirstRewardedVideoTimeout; }
    bool RewardedVideoForceSwitchEnabled() const { return _androidRewardedVideoForceSwitchInterval > 0; }
    float RewardedVideoForceSwitchInterval() const { return _androidRewardedVideoForceSwitchInterval; }
    std::vector<std::string> RewardedVideoAdUnitIds() const;

    float BannerInitialPollDelay() const { return bannerInitialPollDelay; }
    float BannerRevenuePollInterval() const { return bannerRevenuePollInterval; }
    float BannerForceSwitchInterval() const { return bannerForceSwitchInterval; }

    const std::string& AmazonAppId() const { return _amazonAndroidAppId; }
    const std::string& AmazonBannerId() const { return _amazonAndroidBannerId; }
    const std::string& AmazonInterstitialId() const { return _amazonAndroidInterstitialId; }
    const std::string& AmazonRewardedVideoId() const { return _amazonAndroidRewardedVideoId; }

    std::string _maxSdkKey;
    bool _enableAndroidExtraBannerFeatures = true;
    bool _enableAndroidExtraInterstitialFeatures = true;
    bool _enableAndroidExtraRewardedVideoFeatures = true;
    bool _enableIosExtraBannerFeatures = true;
    bool _enableIosExtraInterstitialFeatures = true;
    bool _enableIosExtraRewardedVideoFeatures = true;
    std::string _androidBannerAdUnitID;
    std::string androidFastBannerAdUnitId;
    float androidFastBannerTimeout = 5;
    Sdk::AdViewPosition androidBannerPlacement = Sdk::AdViewPosition::BottomCenter;
    int androidBannerVerticalOffset = 0;
    std::string _androidInterstitialAdUnitID;
    std::string _androidFastInterstitialAdUnitId;
    float _androidFirstInterstitialTimeout = 10;
    float _androidInterstitialForceSwitchInterval = 60;
    std::string _androidRewardedVideoAdUnitID;
    std::string _androidFastRewardedVideoAdUnitId;
    float _androidFirstRewardedVideoTimeout = 10;
    float _androidRewardedVideoForceSwitchInterval = 120;
    std::string _androidAppOpenAdUnitID;
    std::string _androidMrecAdUnitID;
    std::string _iosBannerAdUnitID;
    std::string iosFastBannerAdUnitId;
    float iosFastBannerTimeout = 5;
    Sdk::AdViewPosition iosBannerPlacement = Sdk::AdViewPosition::BottomCenter;
    int iosBannerVerticalOffset = 0;
    std::string _iosInterstitialAdUnitID;
    std::string _iosFastInterstitialAdUnitId;
    float _iosFirstInterstitialTimeout = 10;
    float _iosInterstitialForceSwitchInterval = 60;
    std::string _iosRewardedVideoAdUnitID;
    std::string _iosFastRewardedVideoAdUnitId;
    float _iosFirstRewardedVideoTimeout = 10;
    float _iosRewardedVideoForceSwitchInterval = 120;
    std::string _iosAppOpenAdUnitID;
    std::string _iosMrecAdUnitID;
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
    std::string _amazonIosAppId;
    std::string _amazonIosBannerId;
    std::string _amazonIosInterstitialId;
    std::string _amazonIosRewardedVideoId;
    std::string _amazonAndroidAppId;
    std::string _amazonAndroidBannerId;
    std::string _amazonAndroidInterstitialId;
    std::string _amazonAndroidRewardedVideoId;
    AdSize AmazonBannerSize{320, 50};
    AdSize AmazonVideoSize{320, 480};
    bool AmazonVerboseLogs = false;
    bool AmazonCanUseGeoLocation = false;
    Sdk::MraidPolicy AmazonMraidPolicy = Sdk::MraidPolicy::Custom;
    std::vector<std::string> AmazonMraidSupportedVersions{"1.0", "2.0", "3.0"};
};

} // namespace TarnwickGames::MarloModule::Services::Applovin
