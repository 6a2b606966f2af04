/*
 * Checks how the mediation settings turn raw values into the answers the ad objects ask for: lists
 * of unit ids, feature switches and remotely set fields. The first three tests change members on a
 * default-constructed config and call its getters, which read the Android half of the settings.
 * The last two go through Engine::Fields instead, where a member is found by its stored name and
 * may carry a remote setting. No run or SDK is started, so the results depend on the config object
 * alone.
 */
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
    // The last case is the subtle one: " default" and "default " are the same id once trimmed, so
    // the list holds it once, yet the fast banner still counts as in use.
    for (const Case& c : {Case{" fast ", true, {"fast", "default"}, true}, Case{"   ", true, {"default"}, false},
                          Case{"fast", false, {"default"}, false}, Case{" default", true, {"default"}, true}}) {
        ApplovinMediationServiceConfig config;
        config.android.bannerAdUnitId = "default ";
        config.android.fastBannerAdUnitId = c.fast;
        config.android.extraBannerFeatures = c.features;
        EXPECT_EQ(config.BannerAdUnitIds(), c.banners) << "fast id '" << c.fast << "'";
        EXPECT_EQ(config.UseFastBanner(), c.fastBanner);
        EXPECT_EQ(config.UseBannerRevenueOptimization(), c.fastBanner);
    }
}

TEST(MediationConfig, FullScreenListsKeepTheDefaultIdAsStoredAndTheirRepeats) {
    ApplovinMediationServiceConfig config;
    config.android.interstitialAdUnitId = " inter ";
    config.android.fastInterstitialAdUnitId = " inter";
    // The fast id is trimmed and the default one is not, so " inter" and " inter " come out as two
    // different strings.
    EXPECT_EQ(config.InterstitialAdUnitIds(), (Ids{"inter", " inter "}));
    config.android.rewardedVideoAdUnitId = "video";
    config.android.fastRewardedVideoAdUnitId = "video";
    // Unlike the banner list, equal ids are both kept here, the fast one first.
    EXPECT_EQ(config.RewardedVideoAdUnitIds(), (Ids{"video", "video"}));
    config.android.extraRewardedVideoFeatures = false;
    EXPECT_EQ(config.RewardedVideoAdUnitIds(), (Ids{"video"}));
}

TEST(MediationConfig, ATimeOrIntervalOfZeroOrLessSwitchesItsFeatureOffAndTheIosFieldsAreNotRead) {
    ApplovinMediationServiceConfig config;
    // An untouched config has these features on, so the false results below come from the values
    // set in between.
    EXPECT_TRUE(config.FastBannerTimeoutEnabled());
    EXPECT_TRUE(config.UseFirstInterstitialTimeout());
    EXPECT_TRUE(config.RewardedVideoForceSwitchEnabled());
    config.android.fastBannerTimeout = 0;
    config.android.firstInterstitialTimeout = -1;
    config.android.interstitialForceSwitchInterval = 0;
    config.android.firstRewardedVideoTimeout = 0;
    config.android.rewardedVideoForceSwitchInterval = -5;
    // Positive iOS values must not bring back what the Android zero switched off, nor may the iOS
    // id show up in BannerID.
    config.ios.fastBannerTimeout = 9;
    config.ios.bannerAdUnitId = "ios";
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
    // Giving a field a remote setting, or taking one away, changes this count and has to be
    // matched here.
    EXPECT_EQ(remote, 28);
    // The remote name may differ from the field's own name, as it does here.
    EXPECT_EQ(fields.Find("AdaptiveBanner")->RemoteSetting()->Name, "adaptiveBannerEnabled");
}

TEST(MediationConfig, EachPlatformsFieldsAndRemoteKeysCarryItsName) {
    ApplovinMediationServiceConfig config;
    const auto fields = Engine::Fields::Of(config);
    struct Case {
        std::string_view field;
        std::string_view remote;
        // Held as an untyped address so that string, bool, float and int members fit in one table.
        const void* member;
    };
    for (const Case& c : {
             Case{"_enableAndroidExtraBannerFeatures", "enableAndroidExtraBannerFeatures",
                  &config.android.extraBannerFeatures},
             Case{"_enableIosExtraRewardedVideoFeatures", "enableIosExtraRewardedVideoFeatures",
                  &config.ios.extraRewardedVideoFeatures},
             Case{"_androidBannerAdUnitID", "", &config.android.bannerAdUnitId},
             Case{"iosFastBannerAdUnitId", "", &config.ios.fastBannerAdUnitId},
             Case{"androidBannerVerticalOffset", "androidBannerVerticalOffset", &config.android.bannerVerticalOffset},
             Case{"_iosFirstInterstitialTimeout", "iosFirstInterstitialTimeout", &config.ios.firstInterstitialTimeout},
             Case{"_androidRewardedVideoForceSwitchInterval", "androidRewardedVideoForceSwitchInterval",
                  &config.android.rewardedVideoForceSwitchInterval},
             Case{"_iosMrecAdUnitID", "", &config.ios.mrecAdUnitId},
             Case{"_amazonIosAppId", "", &config.ios.amazonAppId},
             Case{"_amazonAndroidRewardedVideoId", "", &config.android.amazonRewardedVideoId},
         }) {
        const Engine::Field* field = fields.Find(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        // A field without a remote setting is compared as an empty name, which is how the id rows
        // say that they cannot be set remotely.
        EXPECT_EQ(field->RemoteSetting() ? field->RemoteSetting()->Name : "", c.remote) << c.field;
        // As gives null for a type the field does not hold, so the four types are tried in turn
        // and the first address found is kept. Comparing addresses shows that the name is bound to
        // the right platform's member, which equal default values could not show.
        const void* member = field->As<std::string>();
        member = member ? member : static_cast<const void*>(field->As<bool>());
        member = member ? member : static_cast<const void*>(field->As<float>());
        member = member ? member : static_cast<const void*>(field->As<int>());
        EXPECT_EQ(member, c.member) << c.field;
    }
}

} // namespace
} // namespace Tests
