/*
 * Drives the ads module through the dummy mediation service, whose loads finish after a configured
 * delay. A test that needs other settings replaces the JSON config before the launch, and Run
 * advances the time so that pending loads can finish. Requests mostly go in through Marlo, while
 * results are read from Marlo, from the service's own ad objects or from the log.
 */
#include "AdsFixture.h"
#include "ads/core/services/dummy/DummyMediationService.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using TarnwickGames::MarloModule::Services::Dummy::DummyMediationService;
using testing::ElementsAre;

using Dummy = AdsTest;

TEST_F(Dummy, AFullScreenAdLoadsAfterItsDelayAndShowsAndClosesAtOnce) {
    LaunchDummy();
    ASSERT_TRUE(Marlo::Instance().Ready());
    Strings heard;
    auto& interstitial = *DummyMediationService::Instance().Interstitial();
    interstitial.Shown().Subscribe([&](AdRecord) { heard.push_back("shown"); });
    interstitial.Closed().Subscribe([&](bool completed) { heard.push_back(fmt::format("closed {}", completed)); });
    interstitial.LoadedStatusChanged().Subscribe([&] { heard.push_back("status"); });
    // The default delay is 3 s, so the load is still pending at 2.9 s and done at 3.1 s.
    Run(2.9);
    EXPECT_FALSE(Marlo::Interstitial().IsLoaded());
    Run(0.2);
    EXPECT_TRUE(Marlo::Interstitial().IsLoaded());
    interstitial.Load(); // a loaded ad stays as it is
    Marlo::Interstitial().Show({});
    // The first status is the finished load, the second the ad being used up by the show. The
    // extra Load adds no entry.
    EXPECT_THAT(heard, ElementsAre("status", "shown", "closed true", "status"));
    EXPECT_EQ(log->Count("Dummy Interstitial Closed"), 1);
}

TEST_F(Dummy, WithoutTheRewardTheRewardedVideoRunsTheFailureCallback) {
    SetAsset("Config/DummyMediationServiceConfig.json", R"({"GiveRewardAfterRewardedVideo": false})");
    LaunchDummy();
    Run(3.1);
    std::string answer;
    Marlo::RewardedVideo().Show([&] { answer = "watched"; }, [&] { answer = "aborted"; }, {});
    // The answer arrives inside Show, with no Run in between, and only the failure callback has
    // run.
    EXPECT_EQ(answer, "aborted");
}

TEST_F(Dummy, TheBannerLoadsAgainOnEveryRequestAndShowsOnlyWhenItsSwitchSays) {
    SetAsset("Config/DummyMediationServiceConfig.json", R"({"ShowMrecSuccessfully": false, "LoadBannerDelay": 1})");
    LaunchDummy();
    auto& banner = *DummyMediationService::Instance().Banner();
    Run(1.1);
    EXPECT_TRUE(banner.IsShowing()); // shown by the controller after its load
    // A banner drops its loaded ad on a new request, whereas a loaded interstitial ignores Load.
    banner.Load();
    EXPECT_FALSE(banner.IsLoaded());
    EXPECT_FALSE(banner.IsShowing());
    Marlo::Mrec().Load();
    Run(3.1);
    Marlo::Mrec().Show({});
    EXPECT_FALSE(Marlo::Mrec().IsShowing());
    EXPECT_EQ(log->Count("Dummy Mrec is failed to be shown"), 1);
}

TEST_F(Dummy, OfflineEveryLoadFailsAtOnce) {
    LaunchDummy();
    SetOnline(false);
    TarnwickGames::Orrin::Managers::InternetConnectionManager::SetNetworkReachability(
        Engine::NetworkReachability::NotReachable);
    int failed = 0;
    Marlo::AppOpen().FailedToLoad().Subscribe([&] { ++failed; });
    Marlo::AppOpen().Load();
    // No time has passed since Load, so the failure was raised within the call and not after the
    // delay.
    EXPECT_EQ(failed, 1);
}

TEST_F(Dummy, AFailedStartFailsTheAdsModule) {
    SetAsset("Config/DummyMediationServiceConfig.json", R"({"InitializeSuccessfully": false})");
    LaunchDummy();
    EXPECT_EQ(StateOf(Marlo::Instance()), InitializationResult::FailedToInitialize);
    EXPECT_EQ(log->Count("DummyMediationService Service initialization failed."), 1);
}

} // namespace
} // namespace Tests
