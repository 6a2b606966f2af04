/*
 * Checks the ads module from its start to its handling of a bought "noads" item, with scripted
 * services in place of a real ad network. Marlo passes requests to the registered service, and the
 * tests play the network's part by calling FinishLoad, Appear and Close on the scripted ads. The
 * outcome is read from the call counters of those ads and from the log. The start depends on
 * order: Skarn, then Hollin, then the service must each be ready before ads are loaded.
 */
#include "AdsFixture.h"
#include "core/managers/GlobalEventsManager.h"
#include "engine/platform/AdvertisingId.h"

#include <gmock/gmock.h>

#include <regex>

namespace Tests {
namespace {

using TarnwickGames::Orrin::Managers::GlobalEventsManager;
using TarnwickGames::Orrin::Managers::InternetConnectionManager;

TEST(AdRecords, RevenueAndEcpmStayConsistentAndAFreshRecordIsEmpty) {
    AdRevenueDTO revenue;
    revenue.SetRevenue(0.0125);
    // The eCPM is held in cents per thousand impressions: 0.0125 dollars * 1000 = 12.5 dollars,
    // which is 1250 cents. Setting either value must give back the other.
    EXPECT_DOUBLE_EQ(revenue.Ecpm(), 1250);
    EXPECT_DOUBLE_EQ(revenue.EcpmInDollar(), 12.5);
    revenue.SetEcpm(1250);
    EXPECT_DOUBLE_EQ(revenue.Revenue(), 0.0125);
}

using Records = AdsTest;

TEST_F(Records, AFreshRecordHasAUniqueIdAndNothingElse) {
    Start();
    const AdDTO first;
    const AdDTO second;
    // The pattern is a random (version 4) UUID in lower case: the third group starts with 4 and
    // the fourth with 8, 9, a or b.
    EXPECT_TRUE(
        std::regex_match(first.UID, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << first.UID;
    EXPECT_NE(first.UID, second.UID);
    // The joined text is empty only if every one of these fields is empty.
    EXPECT_EQ(first.Id + first.Format + first.Tag + first.Source + first.RawData, "");
    EXPECT_EQ(first.Ecpm, 0);
    EXPECT_EQ(first.LoadingDuration(), 0);
}

using Module = AdsTest;

TEST_F(Module, WithoutAServiceTheStartFailsAndEveryFormatIsRefused) {
    Start();
    Hollin::Instance().Initialize();
    Marlo::Instance().Initialize();
    Frames();
    EXPECT_EQ(StateOf(Marlo::Instance()), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Marlo::Instance().FailureReason(), FailureReason::NoService);
    EXPECT_EQ(log->Count("There isn't any marlo service registered. Please import a marlo service"), 1);
    Marlo::Interstitial().Show({});
    Marlo::Banner().Load();
    bool answered = false;
    Marlo::RewardedVideo().Show([&] { answered = true; }, [&] { answered = true; }, {});
    EXPECT_EQ(log->Count("Interstitial is disabled"), 1);
    EXPECT_EQ(log->Count("Banner is disabled"), 1);
    EXPECT_FALSE(Marlo::RewardedVideo().IsLoaded());
    // A refused rewarded video calls neither callback, so a caller gets no answer at all when the
    // module has failed to start.
    EXPECT_FALSE(answered);
}

TEST_F(Module, TheFirstServiceToRegisterIsKept) {
    ScriptedService second;
    second.name = "Second";
    Boot(service);
    Marlo::RegisterService(second);
    EXPECT_EQ(Marlo::Service(), &service);
    // The registration line appears twice with the name of the service that was kept, and the late
    // service's name is never logged.
    EXPECT_EQ(log->Count("Registering Service: ScriptedService"), 2);
    EXPECT_EQ(log->Count("Second"), 0);
}

TEST_F(Module, TheStartWaitsForRemoteConfigurationAndTheInventoryThenForTheService) {
    // Without a prepared answer the service stays in its start until Answer is called, which lets
    // the test look at the state in between.
    service.answer.reset();
    Start();
    Marlo::RegisterService(service);
    Marlo::Instance().Initialize();
    EXPECT_EQ(log->Count("Skarn is required for Marlo. Will continue after Skarn initialization"), 1);
    TarnwickGames::SkarnModule::Skarn::Instance().Initialize();
    EXPECT_EQ(log->Count("Hollin is required for Marlo. Will continue after Hollin initialization"), 1);
    // Remote configuration alone is not enough: the service must not be started before Hollin is
    // ready too.
    EXPECT_EQ(service.starts, 0);
    Hollin::Instance().Initialize();
    Frames();
    EXPECT_EQ(service.starts, 1);
    EXPECT_EQ(StateOf(Marlo::Instance()), InitializationResult::Initializing);
    service.Answer(InitializationResult::FailedToInitialize);
    EXPECT_EQ(StateOf(Marlo::Instance()), InitializationResult::FailedToInitialize);
    EXPECT_EQ(log->Count("ScriptedService Service initialization failed."), 1);
    // A service that fails to start gets no load requests.
    EXPECT_EQ(service.banner.loads + service.interstitial.loads + service.rewardedVideo.loads, 0);
}

TEST_F(Module, AReadyServiceLoadsTheBannerInterstitialAndRewardedVideoButNotTheOthers) {
    Launch(service);
    EXPECT_TRUE(Marlo::Instance().Ready());
    EXPECT_EQ(service.banner.loads, 1);
    EXPECT_EQ(service.interstitial.loads, 1);
    EXPECT_EQ(service.rewardedVideo.loads, 1);
    // App open and mrec ads are available in this service, but the start leaves their first load
    // to a later request.
    EXPECT_EQ(service.appOpen.loads, 0);
    EXPECT_EQ(service.mrec.loads, 0);
    EXPECT_EQ(log->Count("NoAds Status: False"), 1);
}

TEST_F(Module, AServiceWithoutAppOpenOrMrecLeavesThemDisabledWithoutAnError) {
    ScriptedService plain;
    Launch(plain);
    Marlo::Mrec().Load();
    Marlo::AppOpen().Show({});
    EXPECT_EQ(log->Count("App open is disabled"), 2); // at the start and at the show
    EXPECT_EQ(log->Count("Mrec is disabled"), 2);
    EXPECT_THAT(log->Errors(), testing::Not(testing::Contains(testing::HasSubstr("Marlo"))));
}

TEST_F(Module, TheFirstSessionLastsUntilTheFirstSaveEvent) {
    Launch(service);
    EXPECT_TRUE(Marlo::FirstSession());
    GlobalEventsManager::Save().Raise();
    // The second Start makes the module read its saved state again. The session counts as the
    // first until a save has been raised before such a start.
    Start();
    EXPECT_FALSE(Marlo::FirstSession());
}

TEST_F(Module, TheTesterListDecidesWhetherTheDeviceIsATesterDevice) {
    struct Id final : Engine::IAdvertisingIdService {
        std::string FetchId() override { return "tester"; }
    };
    // The id has to equal one entry of the list; here it matches the second. Both the list and the
    // id service are in place before the launch.
    SetAsset("Config/MarloConfig.json", Settings(R"("TestDeviceIds": ["other", "tester"])"));
    platform.Provide<Engine::IAdvertisingIdService>(std::make_shared<Id>());
    Launch(service);
    Frames(2);
    EXPECT_TRUE(Marlo::IsTesterDevice());
    EXPECT_EQ(log->Count("Ad ID is in the testers list."), 1);
}

TEST_F(Module, ADeviceWithoutAnAdvertisingIdIsNoTesterDevice) {
    // This test provides no advertising id service, so the check ends at the invalid id and the
    // device stays an ordinary one.
    SetAsset("Config/MarloConfig.json", Settings(R"("TestDeviceIds": [""])"));
    Launch(service);
    Frames(2);
    EXPECT_FALSE(Marlo::IsTesterDevice());
    EXPECT_EQ(log->Count("Ad ID is invalid."), 1);
}

TEST_F(Module, ComingBackOnlineReloadsOnlyWhatIsNotLoaded) {
    Launch(service);
    service.banner.FinishLoad(true);
    // The failed load leaves the interstitial unloaded, which makes it a candidate for the reload
    // below, while the banner is already loaded.
    service.interstitial.FinishLoad(false); // offline: no retry
    InternetConnectionManager::SetNetworkReachability(Engine::NetworkReachability::NotReachable);
    EXPECT_EQ(log->Count("Game is OFFLINE"), 1);
    InternetConnectionManager::SetNetworkReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(service.banner.loads, 1);
    EXPECT_EQ(service.interstitial.loads, 2);
    // The mrec was not loaded at the start, so coming back online causes its first load.
    EXPECT_EQ(service.mrec.loads, 1);
    EXPECT_EQ(log->Count("Reloading interstitial after being online"), 1);
    EXPECT_EQ(log->Count("Reloading banner after being online"), 0);
}

TEST_F(Module, TheDebugMenuIsTheServicesAndNoAdsCannotBeSetByHand) {
    Launch(service);
    Marlo::OpenDebugMenu();
    Marlo::SetNoAdsActive();
    EXPECT_EQ(service.debugMenus, 1);
    // While Hollin is available the state follows the owned item alone, so the manual call only
    // leaves a log line.
    EXPECT_FALSE(Marlo::NoAds());
    EXPECT_EQ(log->Count("Attempting to set no ads active state when hollin is available. This will be ignored!"), 1);
}

using NoAds = AdsTest;

TEST_F(NoAds, BuyingItHidesAndDestroysTheBannerAndMrecAndRefusesInterstitialsButNotRewardedVideos) {
    Launch(service);
    service.banner.FinishLoad(true);
    // The controller shows the banner as soon as its load finishes, so there is something on
    // screen to hide.
    ASSERT_TRUE(service.banner.isShowing);
    Marlo::Mrec().Load();
    Hollin::AddItem("noads", 1);
    EXPECT_TRUE(Marlo::NoAds());
    EXPECT_EQ(service.banner.hides, 1);
    EXPECT_EQ(service.banner.destroys, 1);
    EXPECT_EQ(service.mrec.destroys, 1);
    Marlo::Interstitial().Load();
    Marlo::Interstitial().Show({});
    Marlo::Banner().Show({});
    // The single load is the one from the start; the request made after the purchase never reached
    // the service.
    EXPECT_EQ(service.interstitial.loads, 1);
    EXPECT_TRUE(service.interstitial.shows.empty());
    EXPECT_EQ(log->Count("Banner is disabled"), 1);

    bool paid = false;
    service.rewardedVideo.FinishLoad(true);
    Marlo::RewardedVideo().Show([&] { paid = true; }, nullptr, {});
    service.rewardedVideo.Appear();
    service.rewardedVideo.Close(true);
    EXPECT_TRUE(paid);
    EXPECT_EQ(service.rewardedVideo.loads, 2); // reloaded after the close

    // The state is already active, so a second item must not destroy the banner again.
    Hollin::AddItem("noads", 1);
    EXPECT_EQ(service.banner.destroys, 1);
}

TEST_F(NoAds, NothingPendingBringsTheBannerBack) {
    Launch(service);
    // An interstitial is on screen above the banner, and another banner load is under way.
    service.banner.FinishLoad(true);
    service.interstitial.FinishLoad(true);
    Marlo::Interstitial().Show({});
    service.interstitial.Appear();
    ASSERT_FALSE(service.banner.isShowing);
    // Set by hand to stand for a load that is still running when the item is bought.
    service.banner.isLoading = true;
    Hollin::AddItem("noads", 1);
    service.banner.FinishLoad(true);
    // Closing the interstitial would normally let the banner return, so this covers the second way
    // back to the screen.
    service.interstitial.Close(true);
    EXPECT_FALSE(service.banner.isShowing);
    // Even with the entitlement gone again, the load that was pending at the destroy shows nothing.
    Hollin::RemoveItem("noads", 1);
    EXPECT_FALSE(Marlo::NoAds());
    // The destroy has to cancel the wish to show, not just check the entitlement: by now NoAds is
    // false and would no longer stop the banner.
    service.banner.FinishLoad(true);
    EXPECT_FALSE(service.banner.isShowing);
    // The one show is from the first finished load, before the interstitial appeared.
    EXPECT_EQ(service.banner.shows.size(), 1U);
}

TEST_F(NoAds, OwningItAtTheStartLoadsOnlyRewardedVideosAlsoAfterARestart) {
    Launch(service);
    Hollin::AddItem("noads", 1);
    // The save makes the item outlast the restart that follows with a new service, whose counters
    // begin at zero.
    GlobalEventsManager::Save().Raise();
    FullScriptedService next;
    Launch(next);
    EXPECT_TRUE(Marlo::NoAds());
    EXPECT_EQ(next.banner.loads + next.interstitial.loads + next.appOpen.loads, 0);
    EXPECT_EQ(next.rewardedVideo.loads, 1);
    EXPECT_EQ(log->Count("Interstitial is disabled"), 1);
}

TEST_F(NoAds, RemovingItChangesTheStateButLoadsNothing) {
    Launch(service);
    Hollin::AddItem("noads", 1);
    // The start has already loaded both formats, so the test compares with the count before the
    // removal and not with zero.
    const int loads = service.banner.loads + service.interstitial.loads;
    Hollin::RemoveItem("noads", 1);
    EXPECT_FALSE(Marlo::NoAds());
    EXPECT_EQ(service.banner.loads + service.interstitial.loads, loads);
    EXPECT_EQ(log->Count("NoAds: False"), 1);
}

} // namespace
} // namespace Tests
