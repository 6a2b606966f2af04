/*
 * Checks the "Marlo" page of the debug panel by reading its options and pressing its buttons by
 * name. The page is compared before and after an ad has loaded and paid, and the buttons are
 * judged by the tags that arrive at the scripted ads. Options that depend on the expanded view are
 * read after ExpandOptions is pressed.
 */
#include "AdsFixture.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

struct DebugPage : AdsTest {
    static std::string Text(std::string_view name) {
        const auto option = FindOption("Marlo", name);
        return option ? std::get<std::string>(option->get()) : "<none>";
    }
    // The named option must exist, since the lookup is used without a check.
    static void Press(std::string_view name) { FindOption("Marlo", name)->press(); }
};

TEST_F(DebugPage, ItShowsEachFormatsStateAndRecordsAndItsButtonsPassTheTestTag) {
    // Only the MREC list is overridden, so the interstitial list below shows the default
    // thresholds.
    SetAsset("Config/MarloConfig.json", Settings(R"("MrecEcpmEventThresholds": [30])"));
    Launch(service);
    DebugPanel::Instance().Initialize();
    Run(5.1);
    EXPECT_TRUE(std::get<bool>(FindOption("Marlo", "ScriptedService")->get()));
    EXPECT_FALSE(std::get<bool>(FindOption("Marlo", "NoAds")->get()));
    Press("ExpandOptions");
    EXPECT_EQ(Text("InterstitialId"), "");
    EXPECT_EQ(Text("InterstitialEcpmEventThresholds"), "100,500,1000");
    EXPECT_EQ(Text("MrecEcpmEventThresholds"), "30");
    ASSERT_TRUE(FindOption("Marlo", "IsLoaded")) << "the app-open entries carry no prefix";
    EXPECT_EQ(FindOption("Marlo", "InterstitialIsLoaded")->sortPriority, 207);
    // Each format has its own block of 100 priorities, starting with its retry count. That is why
    // the interstitial's 207 above falls between 200 and 300.
    for (const auto& [label, priority] : {std::pair{"BannerRetryAttempt", 100},
                                          {"InterstitialRetryAttempt", 200},
                                          {"RewardedVideoRetryAttempt", 300},
                                          {"AppOpenRetryAttempt", 400},
                                          {"MrecRetryAttempt", 500}}) {
        const auto option = FindOption("Marlo", label);
        ASSERT_TRUE(option) << label;
        EXPECT_EQ(option->sortPriority, priority) << label;
    }
    EXPECT_FALSE(FindOption("Marlo", "RetryAttempt")) << "but the retry count";

    service.interstitial.FinishLoad(true);
    service.interstitial.Pay(0.01);
    EXPECT_EQ(Text("InterstitialId"), "unit");
    EXPECT_EQ(Text("InterstitialRevenue"), "0.01");
    // Revenue per thousand impressions: 0.01 dollars times 1000 is 10.
    EXPECT_EQ(Text("InterstitialEcpmInDollar"), "10");
    EXPECT_EQ(Text("BannerId"), "");

    FindOption("Marlo", "TestTag")->set(std::string("menu"));
    Press("InterstitialShow");
    // The tag is cleared between the two shows, so the interstitial gets "menu" and the banner an
    // empty tag.
    Press("ClearTestTag");
    Press("BannerShow");
    EXPECT_THAT(service.interstitial.shows, testing::ElementsAre("menu"));
    EXPECT_THAT(service.banner.shows, testing::ElementsAre(""));
    Press("RewardedVideoShow");
    service.rewardedVideo.Appear();
    service.rewardedVideo.Close(true);
    EXPECT_EQ(log->Count("Rewarded Video watched"), 1);
}

} // namespace
} // namespace Tests
