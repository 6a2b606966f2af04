#include "ads/mediation/MediationFixture.h"

namespace Tests {
namespace {

using Interstitials::BusinessInterstitialAd;
using Interstitials::MultiInterstitialAd;
using Interstitials::UnitInterstitialAd;
using RewardedVideos::UnitRewardedVideoAd;

class FullScreenAds : public MediationTest {
protected:
    /// Started, with nothing held back: the tests drive the objects themselves.
    void StartWithout(const nlohmann::json& changes = nlohmann::json::object(),
                      const nlohmann::json& marlo = nlohmann::json::object()) {
        Configure(changes, marlo);
        ASSERT_EQ(StartService(), InitializationResult::Initialized);
    }

    // The casts are unchecked: they hold only while the service's interstitial is the business
    // object and its current ad is the multi-unit one, so the service must have been started.
    MultiInterstitialAd& Multi() {
        auto& business = *static_cast<BusinessInterstitialAd*>(Service().Interstitial());
        return *static_cast<MultiInterstitialAd*>(business.Current());
    }

    // Gives an empty string when nothing is showing, which matches no unit id and keeps the checks
    // from reading through a null pointer.
    std::string ShownUnit() const { return sdk->Showing() ? sdk->Showing()->adUnitId : std::string(); }
};

TEST_F(FullScreenAds, ALoadRaisesItsEventsInOrderAndFillsTheRecordFromTheSdk) {
    sdk->script.defaults.revenue = 0.0025;
    StartWithout({{"AmazonAdapterEnabled", false}});
    // The padding is deliberate: the record and the SDK must both see the trimmed id.
    UnitInterstitialAd unit(" inter-x ");
    unit.Initialize();
    EventTrail trail(unit);
    // Starts as true, so the check below also fails if the handler is never called.
    bool loadingAtFirstChange = true;
    unit.LoadedStatusChanged().Subscribe({&trail, [&] { loadingAtFirstChange = unit.IsLoading(); }});
    unit.Load();
    EXPECT_EQ(trail.Take(), Strings{"LoadedStatusChanged"});
    EXPECT_FALSE(loadingAtFirstChange) << "the first change comes before IsLoading is set";
    EXPECT_TRUE(unit.IsLoading());
    ASSERT_TRUE(unit.Data());
    EXPECT_EQ(unit.Data()->Format, "INTER");
    EXPECT_EQ(unit.Data()->Id, "inter-x");

    Run(1.5);
    EXPECT_EQ(trail.Take(), (Strings{"Loaded", "LoadedStatusChanged", "AdDataObtained"}));
    EXPECT_TRUE(unit.IsLoaded());
    EXPECT_FALSE(unit.IsLoading());
    const AdDTO& record = *unit.Data();
    EXPECT_EQ(record.MediationSource, "AppLovin");
    EXPECT_EQ(record.Source, "Test Network");
    EXPECT_EQ(record.Country, "US");
    EXPECT_EQ(record.NetworkPlacement, "test-placement-inter-x");
    // The record's value is the revenue times 100,000: 0.0025 gives 250.
    EXPECT_DOUBLE_EQ(record.Ecpm, 250);
    EXPECT_EQ(record.WaterfallLatency, 1000);
    EXPECT_DOUBLE_EQ(unit.Revenue(), 0.0025);

    unit.Load(); // loaded: nothing asked, nothing raised
    EXPECT_EQ(sdk->Loads("inter-x"), 1);
    EXPECT_TRUE(trail.Take().empty());

    unit.Show("win");
    Frames();
    EXPECT_EQ(trail.Take(), (Strings{"Shown", "RevenueDataObtained"}));
    EXPECT_DOUBLE_EQ(unit.RevenueData()->Ecpm(), 250);
    EXPECT_EQ(sdk->CustomData("inter-x"), R"({"app_version":"1.0.0","device_model":"Desktop","os_version":"Linux"})");
    sdk->Close();
    Frames();
    EXPECT_EQ(trail.Take(), Strings{"Closed(true)"});
    EXPECT_DOUBLE_EQ(unit.Revenue(), 0.0025) << "kept after the close";
}

TEST_F(FullScreenAds, AFailedLoadReportsALoadErrorWithTheSdksCode) {
    sdk->script.units["inter-x"] = {.fill = false, .loadErrorCode = 204};
    StartWithout({{"AmazonAdapterEnabled", false}});
    UnitInterstitialAd unit("inter-x");
    unit.Initialize();
    EventTrail trail(unit);
    unit.Load();
    Run(1.5);
    // LoadedStatusChanged comes once, from Load itself. A failure raises no second one, as the
    // unit was not loaded before and is not loaded now.
    EXPECT_EQ(trail.Take(), (Strings{"LoadedStatusChanged", "FailedToLoad", "ErrorDataObtained"}));
    EXPECT_EQ(trail.lastError->OpType, AdOpError::Load);
    EXPECT_EQ(trail.lastError->Reason, "204");
    EXPECT_FALSE(unit.IsLoading());
}

TEST_F(FullScreenAds, LoadsHeldBackBecomeOneLoadWhenReleased) {
    StartWithout({{"AmazonAdapterEnabled", false}});
    UnitInterstitialAd unit("inter-x");
    unit.Initialize();
    // A held unit remembers that a load was asked for, not how often, so three calls become one.
    unit.BlockLoad();
    unit.Load();
    unit.Load();
    unit.Load();
    EXPECT_EQ(sdk->Loads("inter-x"), 0);
    unit.UnblockLoad();
    EXPECT_EQ(sdk->Loads("inter-x"), 1);
    // The remembered request was used up by the first release, so a second release has nothing to
    // load.
    unit.UnblockLoad();
    EXPECT_EQ(sdk->Loads("inter-x"), 1);
}

TEST_F(FullScreenAds, OnlyTheDefaultInterstitialUnitBidsAndOnlyOnItsFirstLoad) {
    // Makes inter-bid the configured default unit; inter-x stays a plain unit, and its load must
    // not ask for a bid.
    StartWithout({{"_androidInterstitialAdUnitID", "inter-bid"}, {"_androidFastInterstitialAdUnitId", ""}});
    const auto interstitialBids = [&] { return std::ranges::count(bidding->Requests(), "bid-interstitial"); };
    UnitInterstitialAd unit("inter-bid");
    UnitInterstitialAd other("inter-x");
    unit.Initialize();
    other.Initialize();
    other.Load();
    unit.Load();
    Run(1.5);
    EXPECT_EQ(interstitialBids(), 1);
    EXPECT_EQ(sdk->LocalExtraKeys("inter-bid"), Strings{"amazon_ad_response"});
    ASSERT_TRUE(unit.IsLoaded()) << "the load follows the bid";
    unit.Show("");
    Frames();
    sdk->Close();
    Frames();
    // The first ad is used up, so this is a real second load: IsLoading goes true while the bid
    // count stays at 1. The single-unit banner, by contrast, bids on each load.
    unit.Load();
    EXPECT_EQ(interstitialBids(), 1);
    EXPECT_TRUE(unit.IsLoading());
}

TEST_F(FullScreenAds, AFailedBidIsHandedOnAndTheLoadGoesAhead) {
    bidding->script.failWith = 3;
    StartWithout();
    UnitRewardedVideoAd unit("video-x");
    unit.Initialize();
    unit.Load();
    Run(1.5);
    // The failure travels to the SDK under a key of its own in place of the response, and the load
    // is not given up.
    EXPECT_EQ(sdk->LocalExtraKeys("video-x"), Strings{"amazon_ad_error"});
    EXPECT_TRUE(unit.IsLoaded());
}

TEST_F(FullScreenAds, ARewardedVideoCompletesOnlyWhenTheRewardCameBeforeTheClose) {
    struct Case {
        std::string name;
        double watched;
        bool rewardAfterHidden;
        std::string closed;
    };
    // Between them the cases show that watching long enough is not sufficient. After 2 s no reward
    // has come; after 6 s it has, but in the last case the SDK delivers it only after the close,
    // when the result is already settled as false.
    for (const Case& c : {Case{"watched to its end", 6, false, "Closed(true)"},
                          Case{"closed during the countdown", 2, false, "Closed(false)"},
                          Case{"reward arriving after the close", 6, true, "Closed(false)"}}) {
        NewSdk().script.rewardAfterHidden = c.rewardAfterHidden;
        StartWithout({{"AmazonAdapterEnabled", false}});
        UnitRewardedVideoAd unit("video-x");
        unit.Initialize();
        EventTrail trail(unit);
        unit.Load();
        Run(1.5);
        // Drops the load events, so the list below starts at Show.
        trail.Take();
        unit.Show("");
        Run(c.watched);
        sdk->Close();
        Frames();
        EXPECT_EQ(trail.Take(), (Strings{"Shown", "RevenueDataObtained", c.closed})) << c.name;
    }
}

TEST_F(FullScreenAds, ADisplayFailureBeforeAnyLoadComesWithAFreshRecord) {
    StartWithout();
    IAdFullScreen& appOpen = *Service().AppOpen();
    EventTrail trail(appOpen);
    // Proves that there is no record yet, so the one that arrives with the error was made for the
    // failure.
    ASSERT_EQ(appOpen.Data(), nullptr);
    appOpen.Show("");
    Frames();
    EXPECT_EQ(trail.Take(), (Strings{"FailedToShow", "ErrorDataObtained"}));
    ASSERT_TRUE(trail.lastRecord);
    EXPECT_EQ(trail.lastRecord->Format, "APPOPEN");
    EXPECT_EQ(trail.lastError->OpType, AdOpError::Display);
    EXPECT_EQ(trail.lastError->Reason, "-3");
}

TEST_F(FullScreenAds, AUnitDropsTheCallbacksOfOtherUnits) {
    StartWithout({{"AmazonAdapterEnabled", false}});
    UnitInterstitialAd first("inter-a");
    UnitInterstitialAd second("inter-b");
    first.Initialize();
    second.Initialize();
    // Callbacks arrive per format and not per unit, so each unit has to compare the id; this trail
    // listens to the unit that did not load.
    EventTrail trail(second);
    first.Load();
    Run(1.5);
    EXPECT_TRUE(first.IsLoaded());
    EXPECT_TRUE(trail.Take().empty());
}

TEST_F(FullScreenAds, TheSingleUnitObjectsServeTheConfiguredUnitAndHearEveryUnitOfTheirFormat) {
    StartWithout({{"_androidFastInterstitialAdUnitId", ""}});
    Interstitials::InterstitialAd single;
    single.Initialize();
    single.Initialize();
    EXPECT_EQ(log->Count("[INTERSTITIALAD] Attempt to initialize ad"), 2);
    EXPECT_EQ(log->Count("[INTERSTITIALAD] Initializing ad"), 1);
    EventTrail trail(single);
    const auto bids = [&] { return std::ranges::count(bidding->Requests(), "bid-interstitial"); };
    // Counted from here on, so that bids asked while the service was starting do not matter.
    const auto before = bids();
    single.Load();
    Run(1.5);
    EXPECT_EQ(bids(), before + 1) << "it asks for a bid on its first load";
    EXPECT_TRUE(single.IsLoaded());
    EXPECT_EQ(single.Data()->Id, "interstitial-default");
    trail.Take();
    UnitInterstitialAd other("inter-other");
    other.Initialize();
    other.Load();
    Run(1.5);
    EXPECT_EQ(trail.Count("Loaded"), 1) << "another unit's ad is reported too";
}

TEST_F(FullScreenAds, TheMultiUnitObjectAsksTheOtherUnitsOnlyOnceTheFirstHasAnswered) {
    Configure({{"AmazonAdapterEnabled", false}});
    EXPECT_EQ(StartService(), InitializationResult::Initialized);
    // The test calls no Load: the multi-unit object asks its first unit during the start of the
    // service.
    EXPECT_EQ(sdk->Loads("interstitial-fast"), 1);
    EXPECT_EQ(sdk->Loads("interstitial-default"), 0);
    Run(1.5);
    EXPECT_EQ(sdk->Loads("interstitial-default"), 1);
}

TEST_F(FullScreenAds, TheFirstLoadTimeoutAsksTheOtherUnits) {
    // A delay of 100 s means the first unit gives no answer in this test, so only the timeout can
    // start the others. With the timeout at 4 s, nothing is asked at 3.5 s and the default unit is
    // asked by 4.5 s.
    sdk->script.units["interstitial-fast"] = {.loadDelay = 100};
    Configure({{"AmazonAdapterEnabled", false}, {"_androidFirstInterstitialTimeout", 4}});
    EXPECT_EQ(StartService(), InitializationResult::Initialized);
    Run(3.5);
    EXPECT_EQ(sdk->Loads("interstitial-default"), 0);
    Run(1);
    EXPECT_EQ(sdk->Loads("interstitial-default"), 1);
    EXPECT_EQ(log->Count("[MULTIINTERAD] First interstitial timeout. Continue..."), 1);
}

TEST_F(FullScreenAds, WhileAUnitHoldsAnAdTheRankingSkipsTheUnitsWithout) {
    sdk->script.units["interstitial-fast"] = {.revenue = 0.004};
    sdk->script.units["interstitial-default"] = {.revenue = 0.001};
    // Without the automatic reload the fast unit stays empty after its close, which is the state
    // this test needs.
    StartWithout({{"AmazonAdapterEnabled", false}}, {{"AutoLoadInterstitialAfterClose", false}});
    // The units load one after the other, so the wait has to cover both loads.
    Run(3);
    Multi().Show("");
    EXPECT_EQ(ShownUnit(), "interstitial-fast");
    sdk->Close();
    Frames();
    // Only the default unit holds an ad now: the fast unit's higher last revenue must not pick a unit that has none.
    EventTrail trail(Multi());
    Multi().Show("");
    Frames();
    EXPECT_EQ(ShownUnit(), "interstitial-default");
    // Take also clears the trail here, which is why the last list begins with the close of this
    // ad.
    EXPECT_EQ(trail.Take().front(), "Shown");
    sdk->Close();
    Frames();
    // With no unit loaded, the ranking goes by revenue alone and the SDK reports the failure.
    Multi().Show("");
    Frames();
    EXPECT_EQ(trail.Take(), (Strings{"Closed(true)", "FailedToShow", "ErrorDataObtained"}));
}

// The current choice is ranked by its revenue less the seconds since it was chosen, once the
// interval has passed. Showing it again does not restart that time: the shows come at 0, 57 and 75
// s, and if the second had reset it, only 18 s would count at the third and the fast unit would
// win again.
TEST_F(FullScreenAds, TheChoiceIsForcedAwayOnceItHasBeenChosenForTheInterval) {
    sdk->script.units["interstitial-fast"] = {.revenue = 0.02};
    sdk->script.units["interstitial-default"] = {.revenue = 0.005};
    StartWithout({{"AmazonAdapterEnabled", false}});
    Run(3);
    const auto showAndClose = [&] {
        Multi().Show("");
        // Read before the close, after which no unit is showing.
        const std::string shown = ShownUnit();
        sdk->Close();
        Run(2); // both reload after the close
        return shown;
    };
    EXPECT_EQ(showAndClose(), "interstitial-fast");
    Run(55);
    EXPECT_EQ(showAndClose(), "interstitial-fast") << "57 s: inside the interval";
    Run(16);
    EXPECT_EQ(showAndClose(), "interstitial-default") << "75 s: 0.02 - 75 loses to 0.005";
    // The default unit has been the choice for only 2 s and the fast one no longer pays for its
    // 75, so plain revenue decides: 0.02 against 0.005.
    EXPECT_EQ(showAndClose(), "interstitial-fast") << "only the current choice pays for its time";
}

TEST_F(FullScreenAds, TheForcedSwitchTimesTheChoiceByTheDevicesClockNotByTheNetworkTime) {
    struct Case {
        const char* what;
        bool syncedFirst;
        double deviceClockMoved;
        const char* shownSecond;
    };
    // In the first case the network time jumps a day ahead between the shows; if the choice were
    // timed by it, the switch would be forced. In the second that jump is over before the first
    // show, and only the device's clock moves: 2 s of running and 75 s of shift are past the
    // interval.
    for (const auto& [what, syncedFirst, deviceClockMoved, shownSecond] :
         {Case{"the network time comes between the shows", false, 0, "interstitial-fast"},
          Case{"the device's clock is put 75 s on", true, 75, "interstitial-default"}}) {
        const TimeServer server(Reply(3'944'808'000u, 0)); // a day ahead of the device's clock
        NewSdk().script.units["interstitial-fast"] = {.revenue = 0.02};
        sdk->script.units["interstitial-default"] = {.revenue = 0.005};
        AskTimeOf(server);
        StartWithout({{"AmazonAdapterEnabled", false}});
        if (syncedFirst) {
            SyncNetworkTime();
        }
        Run(3);
        Multi().Show("");
        EXPECT_EQ(ShownUnit(), "interstitial-fast") << what;
        sdk->Close();
        Run(2);
        if (!syncedFirst) {
            SyncNetworkTime();
        }
        // Adds nothing in the first case, where the shift is 0.
        clock->SetUtcNow(clock->UtcNow().AddSeconds(deviceClockMoved));
        Multi().Show("");
        EXPECT_EQ(ShownUnit(), shownSecond) << what;
        sdk->Close();
    }
}

TEST_F(FullScreenAds, TheBusinessObjectsHoldLoadsButNotTheMultiUnitObjectsOwn) {
    StartWithout({{"AmazonAdapterEnabled", false}});
    auto& business = *static_cast<BusinessInterstitialAd*>(Service().Interstitial());
    // The hold covers only loads asked through this object; the multi-unit object beneath goes on
    // loading its units.
    business.BlockLoad();
    Run(1.5); // the first unit, then the others, load by themselves all the same
    EXPECT_EQ(sdk->Loads("interstitial-default"), 1);
    business.Load();
    business.Load();
    // Neither held call has reached the current ad; after the release the two become one.
    EXPECT_EQ(log->Count("[INTERBUSINESS] Load current"), 0);
    business.UnblockLoad();
    EXPECT_EQ(log->Count("[INTERBUSINESS] Load current"), 1);
    EXPECT_EQ(log->Count("[INTERBUSINESS] Load was requested while blocked, will load now..."), 1);
}

} // namespace
} // namespace Tests
