/*
 * Tests the rules that the ad controllers put on top of a mediation service: show caps, retries,
 * the banner's behavior around full-screen ads, the rewarded callbacks and the impression counts.
 * Each test launches the module on a scripted service, ends loads and shows by hand, and compares
 * the requests that reached the service with the events and log lines of the controllers. Time
 * passes through Run, so the waits are chosen just short of or just past a limit.
 */
#include "AdsFixture.h"
#include "core/managers/GlobalEventsManager.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using TarnwickGames::Orrin::Managers::GlobalEventsManager;
using TarnwickGames::Orrin::Managers::InternetConnectionManager;
using testing::ElementsAre;

/// Records the interstitial controller's events in order.
struct Heard {
    // The handlers capture `this` and are not unsubscribed, so a Heard must stay in place for as
    // long as the interstitial can raise events.
    explicit Heard(InterstitialAd& interstitial) {
        interstitial.FailedToShow().Subscribe([this] { events.push_back("failed to show"); });
        interstitial.Capped().Subscribe([this] { events.push_back("capped"); });
        interstitial.Closed().Subscribe(
            [this](bool completed) { events.push_back(fmt::format("closed {}", completed)); });
    }
    Strings events;
};

using Interstitials = AdsTest;

/// Shows one loaded interstitial and closes it.
void ShowAndClose(ScriptedFullScreenAd& interstitial, bool completed = true) {
    // A load comes first on every call because Appear uses up the loaded ad.
    interstitial.FinishLoad(true);
    Marlo::Interstitial().Show({});
    interstitial.Appear();
    interstitial.Close(completed);
}

TEST_F(Interstitials, AShowRightAfterACloseIsRefusedWhileTheCloseCapRuns) {
    SetAsset("Config/MarloConfig.json", Settings(R"("InterstitialShowCap": 30)"));
    Launch(service);
    Heard heard(Marlo::Interstitial());
    // The service reports the close as not completed, yet the controller passes on "closed true":
    // for an interstitial the flag is not handed through.
    ShowAndClose(service.interstitial, false);
    // Another ad is made ready, so the refusal below can come only from the cap.
    service.interstitial.FinishLoad(true);
    Run(1);
    Marlo::Interstitial().Show({});
    EXPECT_THAT(heard.events, ElementsAre("closed true", "failed to show", "capped"));
    EXPECT_EQ(service.interstitial.shows.size(), 1U);
    // One second of the 30 s cap has passed, which leaves 29.
    EXPECT_EQ(log->Count("Won't show interstitial. Wait 29 seconds..."), 1);
    // Brings the time since the close to 30.5 s, just past the cap.
    Run(29.5);
    Marlo::Interstitial().Show({});
    EXPECT_EQ(service.interstitial.shows.size(), 2U);
}

TEST_F(Interstitials, WithoutAutoLoadAfterCloseACloseSetsNoCap) {
    SetAsset("Config/MarloConfig.json",
             Settings(R"("InterstitialShowCap": 30, "AutoLoadInterstitialAfterClose": false)"));
    Launch(service);
    ShowAndClose(service.interstitial);
    // Completes a load that nobody asked for, so an ad is ready while `loads` still shows only the
    // request made at launch.
    service.interstitial.FinishLoad(true);
    Marlo::Interstitial().Show({});
    EXPECT_EQ(service.interstitial.shows.size(), 2U);
    EXPECT_EQ(service.interstitial.loads, 1); // no reload after the close either
}

TEST_F(Interstitials, TheFirstShowCapHoldsOnlyInTheFirstSession) {
    SetAsset("Config/MarloConfig.json", Settings(R"("FirstInterstitialShowCap": 60)"));
    Launch(service);
    service.interstitial.FinishLoad(true);
    Run(59);
    Marlo::Interstitial().Show({});
    EXPECT_TRUE(service.interstitial.shows.empty());
    // 59 s and 1.5 s make 60.5 s, past the 60 s cap.
    Run(1.5);
    Marlo::Interstitial().Show({});
    EXPECT_EQ(service.interstitial.shows.size(), 1U);

    GlobalEventsManager::Save().Raise(); // the first session ends
    FullScriptedService next;
    // The same data folder and the same cap of 60, but no wait: the show goes through at once
    // because this is the second session.
    Launch(next);
    next.interstitial.FinishLoad(true);
    Marlo::Interstitial().Show({});
    EXPECT_EQ(next.interstitial.shows.size(), 1U);
}

TEST_F(Interstitials, ARewardedVideoCloseOnlyEverPushesTheNextShowLater) {
    SetAsset("Config/MarloConfig.json", Settings(R"("RewardedVideoInterstitialCap": 20)"));
    Launch(service);
    const auto now = TarnwickGames::Orrin::DateTimeUtility::UtcNow();
    struct Case {
        double away;
        double expected;
    };
    // The close moves the next show to 20 s from now unless it is already later. From 40 it stays
    // 40, from 5 it rises to 20, and a time already 10 s past also becomes 20.
    for (const auto& [away, expected] : {Case{40, 40}, Case{5, 20}, Case{-10, 20}}) {
        Marlo::Interstitial().SetNextShowTime(now.AddSeconds(away));
        Marlo::RewardedVideo().Show({});
        service.rewardedVideo.Appear();
        // The first two cases count as watched and the last as aborted, so the cap is seen to
        // apply either way.
        service.rewardedVideo.Close(away > 0); // watched or not
        EXPECT_NEAR(InterstitialWait(), expected, 0.01) << away;
    }
}

TEST_F(Interstitials, FailedLoadsAreRetriedWithADoublingDelayUpToAMinuteWhileOnline) {
    Launch(service);
    ASSERT_EQ(service.interstitial.loads, 1);
    // The delay doubles with each failure in a row until it reaches 64 s and then stays there,
    // hence the last value twice.
    for (const double delay : {2, 4, 8, 16, 32, 64, 64}) {
        const int loads = service.interstitial.loads;
        service.interstitial.FinishLoad(false);
        // Looking 0.1 s before and 0.1 s after the due time pins the delay from both sides.
        Run(delay - 0.1);
        EXPECT_EQ(service.interstitial.loads, loads) << delay;
        Run(0.2);
        EXPECT_EQ(service.interstitial.loads, loads + 1) << delay;
    }
    EXPECT_EQ(log->Count("Retrying to load InterstitialAd in 64 seconds"), 2);
    service.interstitial.FinishLoad(true);
    EXPECT_EQ(Marlo::Interstitial().RetryAttempt(), 0);
    service.interstitial.isLoaded = false;
    service.interstitial.FinishLoad(false);
    // The success has reset the count, so this failure starts again at 2 s. The first such line
    // came from the start of the loop.
    EXPECT_EQ(log->Count("Retrying to load InterstitialAd in 2 seconds"), 2);
}

TEST_F(Interstitials, AFailedLoadOfflineSchedulesNothing) {
    Launch(service);
    SetOnline(false);
    InternetConnectionManager::SetNetworkReachability(Engine::NetworkReachability::NotReachable);
    service.interstitial.FinishLoad(false);
    // Longer than the longest retry delay of 64 s, so a scheduled retry would have shown up.
    Run(100);
    EXPECT_EQ(service.interstitial.loads, 1);
    EXPECT_EQ(Marlo::Interstitial().RetryAttempt(), 0);
}

TEST_F(Interstitials, TheBannerStepsAsideWhileOneShowsAndTheCloseAlwaysCompletes) {
    Launch(service);
    Heard heard(Marlo::Interstitial());
    service.banner.FinishLoad(true);
    ShowAndClose(service.interstitial, false);
    EXPECT_EQ(service.banner.hides, 1);
    // One show came from the load at the start and the second from the interstitial's close.
    EXPECT_EQ(service.banner.shows.size(), 2U);
    EXPECT_THAT(heard.events, ElementsAre("closed true"));
    // Without a banner on screen, the close brings none.
    Marlo::Banner().Hide();
    ShowAndClose(service.interstitial);
    EXPECT_EQ(service.banner.shows.size(), 2U);
    EXPECT_FALSE(service.banner.isShowing);
}

using RewardedVideos = AdsTest;

TEST_F(RewardedVideos, TheCallbacksFollowTheCloseAndOnlyTheLastRequestIsAnswered) {
    Launch(service);
    service.banner.FinishLoad(true);
    Strings heard;
    Marlo::RewardedVideo().Closed().Subscribe(
        [&](bool watched) { heard.push_back(fmt::format("closed {}", watched)); });
    Marlo::RewardedVideo().Show([&] { heard.push_back("first watched"); }, [&] { heard.push_back("first aborted"); },
                                {});
    // Replaces the first request before any video has appeared, so the first pair of callbacks is
    // dropped without being called.
    Marlo::RewardedVideo().Show([&] { heard.push_back(fmt::format("watched, banner {}", service.banner.isShowing)); },
                                [&] { heard.push_back("aborted"); }, {});
    service.rewardedVideo.Appear();
    service.rewardedVideo.Close(true);
    // The order matters to game code: the reward callback runs before the Closed listeners and
    // while the banner is still away. The banner is back once the close has been handled.
    EXPECT_THAT(heard, ElementsAre("watched, banner false", "closed true"));
    EXPECT_TRUE(service.banner.isShowing);
    // The callbacks live in static events, so they must be emptied after an answer or they would
    // run again at a later close.
    EXPECT_EQ(RewardedVideoAd::OnWatched().Count() + RewardedVideoAd::OnAborted().Count(), 0);

    heard.clear();
    Marlo::RewardedVideo().Show([&] { heard.push_back("watched"); }, [&] { heard.push_back("aborted"); }, {});
    service.rewardedVideo.Appear();
    service.rewardedVideo.Close(false);
    Marlo::RewardedVideo().Show([&] { heard.push_back("watched"); }, [&] { heard.push_back("aborted"); }, {});
    service.rewardedVideo.FailShow();
    service.rewardedVideo.Close(true); // a stray close after the failure answers nobody
    // The first two entries come from the aborted video, the third from the failed show. The stray
    // close still raises Closed but adds no "watched".
    EXPECT_THAT(heard, ElementsAre("aborted", "closed false", "aborted", "closed true"));
}

TEST_F(RewardedVideos, WithoutAServiceObjectNeitherCallbackRuns) {
    // Only Start is called, without Boot, so this run has no mediation service registered.
    Start();
    bool answered = false;
    Marlo::RewardedVideo().Show([&] { answered = true; }, [&] { answered = true; }, {});
    EXPECT_FALSE(answered);
    EXPECT_EQ(RewardedVideoAd::OnAborted().Count(), 1); // kept until a later request replaces it
}

using AppOpens = AdsTest;

TEST_F(AppOpens, TheFirstSessionCapRefusesWithAnErrorAndCapped) {
    SetAsset("Config/MarloConfig.json", Settings(R"("FirstAppOpenShowCap": 30, "AppOpenShowCap": 10)"));
    Launch(service);
    int capped = 0;
    Marlo::AppOpen().Capped().Subscribe([&] { ++capped; });
    // Comes right after launch, well inside the 30 s first-session cap.
    Marlo::AppOpen().Show({});
    EXPECT_EQ(capped, 1);
    EXPECT_THAT(log->Errors(), testing::Contains(testing::StartsWith("Can't show open ads. Wait ")));
    Run(31);
    service.appOpen.FinishLoad(true);
    Marlo::AppOpen().Show({});
    service.appOpen.Appear();
    service.appOpen.Close(false);
    EXPECT_EQ(service.appOpen.shows.size(), 1U);
    // After a close the wait is the regular 10 s cap, not the 30 s one of the first session.
    EXPECT_NEAR(Marlo::AppOpen().Cooldown(), 10, 0.01);
    EXPECT_EQ(log->Count("AutoLoadAppOpenAfterClose is enabled. Loading open ads automatically."), 1);
}

using PartialScreens = AdsTest;

TEST_F(PartialScreens, TheBannerShowsItselfAfterEachLoadOnlyWhenTheSettingSays) {
    Launch(service);
    service.banner.FinishLoad(true);
    EXPECT_TRUE(service.banner.isShowing);
    // Changes the live settings object, so it takes effect without a new launch.
    Marlo::Config()->AutoShowBannerAfterLoad = false;
    Marlo::Banner().Hide();
    // The second call finds the banner hidden and only logs.
    Marlo::Banner().Hide();
    EXPECT_EQ(log->Count("Banner is already hidden"), 1);
    // Hide leaves the scripted banner loaded, so the flag is cleared by hand to call for a new
    // load.
    service.banner.isLoaded = false;
    Marlo::Banner().Load();
    service.banner.FinishLoad(true);
    EXPECT_FALSE(service.banner.isShowing);
    Marlo::Mrec().Load();
    service.mrec.FinishLoad(true);
    EXPECT_FALSE(service.mrec.isShowing); // the MREC never shows itself
}

TEST_F(PartialScreens, EachFormatCountsItsOwnImpressions) {
    Launch(service);
    service.banner.FinishLoad(true);
    // Impressions are counted from the revenue events: no full-screen ad appears in this test. The
    // MREC and app-open payments are there to show that they do not leak into the other counts.
    service.banner.Pay(0.001);
    service.banner.Pay(0.002);
    service.mrec.Pay(0.001);
    service.interstitial.FinishLoad(true);
    service.interstitial.Pay(0.001);
    service.rewardedVideo.FinishLoad(true);
    service.rewardedVideo.Pay(0.001);
    service.appOpen.Pay(0.001);
    EXPECT_EQ(Marlo::BannerImpressionCount(), 2);
    EXPECT_EQ(Marlo::InterstitialImpressionCount(), 1);
    EXPECT_EQ(Marlo::RewardedImpressionCount(), 1);
}

} // namespace
} // namespace Tests
