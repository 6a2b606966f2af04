#include "ads/mediation/ApplovinMediationServiceConfig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Tests {
namespace {

using TarnwickGames::MarloModule::Services::Applovin::ApplovinMediationServiceConfig;
using Ids = std::vector<std::string>;

TEST(MediationConfig, TheFastUnitsComeFirstOnlyWhenTheirFeatureIsOnAndTheirIdIsNotBlank) {
    struct Case {
        std::string fast;
        bool features;
        Ids banners;
        bool fastBanner;
    };
    for (const Case& c : {Case{" fast ", true, {"fast", "default"}, true}, Case{"   ", true, {"default"}, false},
                          Case{"fast", false, {"default"}, false}, Case{" default", true, {"default"}, true}}) {
        ApplovinMediationServiceConfig config;
        config._androidBannerAdUnitID = "default ";
        config.androidFastBannerAdUnitId = c.fast;
        config._enableAndroidExtraBannerFeatures = c.features;
        EXPECT_EQ(config.BannerAdUnitIds(), c.banners) << "fast id '" << c.fast << "'";
        EXPECT_EQ(config.UseFastBanner(), c.fastBanner);
        EXPECT_EQ(config.UseBannerRevenueOptimization(), c.fastBanner);
    }
}

TEST(MediationConfig, FullScreenListsKeepTheDefaultIdAsStoredAndTheirRepeats) {
    ApplovinMediationServiceConfig config;
    config._androidInterstitialAdUnitID = " inter ";
    config._androidFastInterstitialAdUnitId = " inter";
    EXPECT_EQ(config.InterstitialAdUnitIds(), (Ids{"inter", " inter "}));
    config._androidRewardedVideoAdUnitID = "video";
    config._androidFastRewardedVideoAdUnitId = "video";
    EXPECT_EQ(config.RewardedVideoAdUnitIds(), (Ids{"video", "video"}));
    config._enableAndroidExtraRewardedVideoFeatures = false;
    EXPECT_EQ(config.RewardedVideoAdUnitIds(), (Ids{"video"}));
}

TEST(MediationConfig, ATimeOrIntervalOfZeroOrLessSwitchesItsFeatureOffAndTheIosFieldsAreNotRead) {
    ApplovinMediationServiceConfig config;
    EXPECT_TRUE(config.FastBannerTimeoutEnabled());
    EXPECT_TRUE(config.UseFirstInterstitialTimeout());
    EXPECT_TRUE(config.RewardedVideoForceSwitchEnabled());
    config.androidFastBannerTimeout = 0;
    config._androidFirstInterstitialTimeout = -1;
    config._androidInterstitialForceSwitchInterval = 0;
    config._androidFirstRewardedVideoTimeout = 0;
    config._androidRewardedVideoForceSwitchInterval = -5;
    config.iosFastBannerTimeout = 9;
    config._iosBannerAdUnitID = "ios";
    EXPECT_FALSE(config.FastBannerTimeoutEnabled());
    EXPECT_FALSE(config.UseFirstInterstitialTimeout());
    EXPECT_FALSE(config.InterstitialForceSwitchEnabled());
    EXPECT_FALSE(config.UseFirstRewardedVideoTimeout());
    EXPECT_FALSE(config.RewardedVideoForceSwitchEnabled());
    EXPECT_EQ(config.BannerID(), "");
    EXPECT_FALSE(config.IsChildApp());
}

TEST(MediationConfig, TwentyEightFieldsAreRemotelySet) {
    ApplovinMediationServiceConfig config;
    const auto fields = Engine::Fields::Of(config);
    const auto remote =
        std::ranges::count_if(fields.All(), [](const auto& field) { return field.RemoteSetting().has_value(); });
    EXPECT_EQ(remote, 28);
    EXPECT_EQ(fields.Find("AdaptiveBanner")->RemoteSetting()->Name, "adaptiveBannerEnabled");
}

} // namespace
} // namespace Tests
