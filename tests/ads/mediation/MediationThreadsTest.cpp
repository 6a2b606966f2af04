#include "ads/mediation/MediationFixture.h"

#include <atomic>

namespace Tests {
namespace {

/// The SDKs answer on threads of their own; every event must still come on the main thread, in order.
class MediationThreads : public MediationTest {
protected:
    MediationThreads() {
        sdk->script.answerOnOtherThread = true;
        bidding->script.answerOnOtherThread = true;
    }

    /// Runs until the condition holds: at each tenth of a second of the clock, the other threads get the time to
    /// answer what they were asked.
    bool Until(const std::function<bool()>& condition, double seconds = 20) {
        for (double passed = 0; passed < seconds; passed += 0.1) {
            for (int spin = 0; spin < 200 && !condition(); ++spin) {
                runtime->Frame();
                std::this_thread::yield();
            }
            if (condition()) {
                return true;
            }
            Run(0.1);
        }
        return condition();
    }
};

TEST_F(MediationThreads, FullScreenEventsArriveOnTheMainThreadInTheOrderTheSdkSentThem) {
    Configure({{"_androidFastRewardedVideoAdUnitId", ""}}); // one unit, so that no other unit's load joins in
    ASSERT_EQ(StartService(), InitializationResult::Initialized);
    IAdFullScreen& rewarded = *Service().RewardedVideo();
    EventTrail trail(rewarded);
    rewarded.Load();
    ASSERT_TRUE(Until([&] { return rewarded.IsLoaded() && trail.Count("AdDataObtained") > 0; }));
    trail.Take();
    rewarded.Show("claim");
    ASSERT_TRUE(Until([&] { return sdk->Showing() && sdk->Showing()->countdown <= 0; }));
    Until([] { return false; }, 0.5); // the reward's callback reaches the main thread
    sdk->Close();
    ASSERT_TRUE(Until([&] { return trail.Count("Closed(true)") + trail.Count("Closed(false)") > 0; }));
    EXPECT_EQ(trail.Take(), (Strings{"Shown", "RevenueDataObtained", "Closed(true)"}));
    EXPECT_FALSE(trail.offMainThread);
}

TEST_F(MediationThreads, BannersAndBidsFromOtherThreadsStayOnTheMainThread) {
    Configure();
    ASSERT_EQ(StartService(), InitializationResult::Initialized);
    EventTrail banner(Banner());
    EventTrail interstitial(*Service().Interstitial());
    Banner().Load();
    ASSERT_TRUE(Until([&] { return Banner().IsLoaded(); }));
    Banner().Show("");
    Service().Interstitial()->Load();
    ASSERT_TRUE(Until([&] { return Service().Interstitial()->IsLoaded(); }));
    Until([] { return false; }, 12); // refreshes and a poll of the ranked banner
    Banner().Destroy();
    Until([] { return false; }, 1);
    EXPECT_GE(banner.Count("Loaded"), 1);
    EXPECT_FALSE(banner.offMainThread);
    EXPECT_FALSE(interstitial.offMainThread);
}

TEST_F(MediationThreads, TheSingleUnitBannerHearsItsUnitOnTheSdksThreadWhileItLoadsAgain) {
    Configure();
    ASSERT_EQ(StartService(), InitializationResult::Initialized);
    Services::Applovin::BannerAd single;
    single.Initialize();
    EventTrail trail(single);
    Banner().Load(); // the fast unit answers on another thread meanwhile, and is not this object's
    for (int round = 0; round < 3; ++round) {
        single.Load();
        ASSERT_TRUE(Until([&] { return single.IsLoaded(); }, 3)) << round;
        single.Show("");
        Until([] { return false; }, 0.3);
        single.Destroy();
    }
    EXPECT_EQ(trail.Count("Loaded"), 3);
    EXPECT_FALSE(trail.offMainThread);
}

TEST_F(MediationThreads, AnswersThatComeAfterTheRunHasEndedTouchNothingOfIt) {
    bidding->script = {.hold = true};
    Configure({{"androidFastBannerAdUnitId", ""}});
    ASSERT_EQ(StartService(), InitializationResult::Initialized);
    Banner().Load();
    Service().Interstitial()->Load();
    ASSERT_EQ(bidding->Requests(), (Strings{"bid-rewarded", "bid-banner", "bid-interstitial"}));
    runtime.reset(); // the run ends with the bids and the ads still out
    std::thread late([this] {
        bidding->Release();
        sdk->Callbacks(Sdk::ViewFormat::Banner).loaded.Raise("banner-default", Sdk::AdInfo{});
        sdk->Callbacks(Sdk::ViewFormat::Mrec).revenuePaid.Raise("mrec-default", Sdk::AdInfo{});
        sdk->Callbacks(Sdk::FullScreenFormat::Interstitial).loaded.Raise("interstitial-fast", Sdk::AdInfo{});
    });
    late.join();
    Start(); // the next run hears nothing of the last one
    Frames(2);
    EXPECT_EQ(sdk->Loads("interstitial-default"), 0);
}

TEST_F(MediationThreads, AnswersThatComeWhileTheRunEndsTouchNothingOfIt) {
    Configure({{"AmazonAdapterEnabled", false}});
    ASSERT_EQ(StartService(), InitializationResult::Initialized);
    std::atomic<bool> ended = false;
    std::thread sdkThread([this, &ended] {
        // Answers of every kind of ad object, before, during and for a while after the end of the run.
        for (int after = 0, round = 0; after < 200 && round < 100'000; ++round) {
            sdk->Callbacks(Sdk::ViewFormat::Banner).revenuePaid.Raise("banner-fast", Sdk::AdInfo{});
            sdk->Callbacks(Sdk::ViewFormat::Mrec).loaded.Raise("mrec-default", Sdk::AdInfo{});
            sdk->Callbacks(Sdk::FullScreenFormat::Rewarded).loaded.Raise("rewarded-fast", Sdk::AdInfo{});
            after += ended ? 1 : 0;
        }
    });
    Frames(3);
    runtime.reset();
    ended = true;
    sdkThread.join();
}

} // namespace
} // namespace Tests
