/*
 * Checks how a request for a rewarded video is answered either by that video or by an interstitial
 * that earns more. The wrapper compares the loaded ads and their last reported eCPM, keeps a count
 * of interstitials shown in place of videos, and passes the result of the chosen ad back to the
 * caller's callbacks. The tests set prices and loaded flags on the scripted ads and then see which
 * one was shown.
 */
#include "AdsFixture.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using testing::ElementsAre;

struct Wrapper : AdsTest {
    /// Both formats loaded, with these eCPMs in cents.
    void Load(ScriptedFullScreenAd& ad, double ecpm) {
        ad.FinishLoad(true);
        // The price is written before the event is raised, so a listener that reads the record
        // finds the new figure.
        ad.data->Ecpm = ecpm;
        ad.adDataObtained.Raise(ad.data);
    }

    /// A request, answered by whichever ad it showed.
    std::string Request() {
        // The callbacks refer to this local, so they may run only during the call. A test that
        // closes the ad later keeps the answer in a variable of its own.
        std::string answer = "none";
        MarloFullscreenAdWrapper::ShowFullscreenAd([&] { answer = "success"; }, [&] { answer = "fail"; }, "tag");
        return answer;
    }
};

TEST_F(Wrapper, AnInterstitialThatEarnsMoreStandsInTwiceThenARewardedVideoIsForced) {
    Launch(service);
    Load(service.interstitial, 900);
    Load(service.rewardedVideo, 300);
    for (const std::int64_t count : {1, 2}) {
        Request();
        EXPECT_EQ(MarloFullscreenAdWrapper::InterstitialForRewardedCount(), count);
        // No new load is played here, so the flag is set by hand to let the next request find an
        // interstitial.
        service.interstitial.isLoaded = true;
    }
    EXPECT_EQ(service.interstitial.shows.size(), 2U);
    // The interstitial still earns more, 900 against 300, but after two substitutions the video is
    // shown and the count returns to 0.
    Request();
    EXPECT_EQ(service.rewardedVideo.shows.size(), 1U);
    EXPECT_EQ(MarloFullscreenAdWrapper::InterstitialForRewardedCount(), 0);
    EXPECT_THAT(analytics.Starting("custom ad_format_repurpose"),
                ElementsAre("custom ad_format_repurpose request_format=rewarded_video displayed_format=interstitial "
                            "ecpm_interstitial=900 ecpm_rewardedVideo=300 rewarded_video_loaded=True",
                            testing::_));
}

TEST_F(Wrapper, TheDecisionTable) {
    struct Case {
        bool rewardedLoaded;
        bool interstitialLoaded;
        double rewardedEcpm;
        double interstitialEcpm;
        const char* shown;
    };
    // With both loaded, the interstitial needs a strictly higher eCPM, so a tie goes to the video.
    // If only one is loaded, it is shown whatever it earns. With neither loaded, the request goes
    // to the interstitial.
    for (const Case& c : {Case{true, true, 500, 500, "rewarded"}, Case{true, true, 0, 0, "rewarded"},
                          Case{true, false, 100, 900, "rewarded"}, Case{true, true, 100, 900, "interstitial"},
                          Case{false, true, 900, 100, "interstitial"}, Case{false, false, 0, 0, "interstitial"}}) {
        FullScriptedService fresh;
        Launch(fresh);
        Load(fresh.interstitial, c.interstitialEcpm);
        Load(fresh.rewardedVideo, c.rewardedEcpm);
        // Load marks both ads as loaded, so the flags of the case are set after it.
        fresh.interstitial.isLoaded = c.interstitialLoaded;
        fresh.rewardedVideo.isLoaded = c.rewardedLoaded;
        Request();
        const std::string shown = !fresh.rewardedVideo.shows.empty()  ? "rewarded"
                                  : !fresh.interstitial.shows.empty() ? "interstitial"
                                                                      : "nothing";
        EXPECT_EQ(shown, c.shown) << c.rewardedLoaded << c.interstitialLoaded << c.rewardedEcpm << c.interstitialEcpm;
        Start(); // the next case's service registers first
    }
}

TEST_F(Wrapper, ASubstitutedInterstitialAnswersAtItsCloseOrFailedShow) {
    Launch(service);
    Load(service.interstitial, 900);
    std::string answer = "none";
    MarloFullscreenAdWrapper::ShowFullscreenAd([&] { answer = "success"; }, [&] { answer = "fail"; }, "tag");
    EXPECT_THAT(service.interstitial.shows, ElementsAre("tag"));
    service.interstitial.Appear();
    // Closing counts as success even with false, because an interstitial has no reward that could
    // be missed.
    service.interstitial.Close(false);
    EXPECT_EQ(answer, "success");

    answer = "none";
    service.interstitial.isLoaded = true;
    MarloFullscreenAdWrapper::ShowFullscreenAd([&] { answer = "success"; }, [&] { answer = "fail"; }, "tag");
    service.interstitial.FailShow();
    EXPECT_EQ(answer, "fail");
    // Interstitials that the game shows itself answer nobody.
    service.interstitial.isLoaded = true;
    Marlo::Interstitial().Show({});
    service.interstitial.Appear();
    service.interstitial.Close(true);
    // A success callback left over from the earlier requests would have changed the answer at this
    // close.
    EXPECT_EQ(answer, "fail");
}

TEST_F(Wrapper, ARequestThatNoInterstitialCanAnswerFailsAtOnce) {
    Launch(service);
    Hollin::AddItem("noads", 1);
    // No video has been loaded and the item rules out interstitials, so the failure callback runs
    // within the call.
    EXPECT_EQ(Request(), "fail");
    EXPECT_TRUE(service.interstitial.shows.empty());
}

TEST_F(Wrapper, TurnedOffEveryRequestGoesToTheRewardedVideo) {
    SetAsset("Config/MarloConfig.json", Settings(R"("FullscreenAdWrapperEnabled": false)"));
    Launch(service);
    Load(service.interstitial, 900);
    Request();
    // The video is asked for even though it was never loaded and an interstitial worth 900 is
    // ready.
    EXPECT_EQ(service.rewardedVideo.shows.size(), 1U);
    EXPECT_EQ(
        log->Count("Attempted to use ApplovinFullscreenAd ad when not initialized. Falling back to rewarded video."),
        1);
}

} // namespace
} // namespace Tests
