#include "ads/mediation/MediationFixture.h"

namespace Tests {
namespace {

class BannerAds : public MediationTest {
protected:
    // A failed ASSERT leaves only this helper: the failure is reported, but the body of the
    // calling test still runs on.
    void StartWithout(const nlohmann::json& changes = nlohmann::json::object(),
                      const nlohmann::json& marlo = nlohmann::json::object()) {
        Configure(changes, marlo);
        ASSERT_EQ(StartService(), InitializationResult::Initialized);
    }

    // Compared as a whole list, so a test that expects one id also proves that no second banner is
    // on screen.
    Strings VisibleBanners() const { return sdk->VisibleViews(Sdk::ViewFormat::Banner); }
    // Serves as the probe for the hold on the other formats: 0 while they are held, 1 once they
    // are released.
    int MrecLoads() const { return sdk->Loads("mrec-default"); }
};

// New trims the id before it looks for the object, so equal addresses mean one shared object. The
// service's own fast banner comes from the same place, which is why asking for its id gives that
// very object.
TEST_F(BannerAds, NewGivesOneObjectForEachTrimmedId) {
    StartWithout();
    EXPECT_EQ(&UnitBannerAd::New(" unit "), &UnitBannerAd::New("unit"));
    EXPECT_EQ(&UnitBannerAd::New("banner-fast"), Banner().FastBanner());
}

TEST_F(BannerAds, TheFastPhaseHoldsTheOtherFormatsUntilTheFastBannerShows) {
    StartWithout({{"AmazonAdapterEnabled", false}});
    Banner().Load();
    Service().Interstitial()->Load();
    Service().Mrec()->Load();
    Service().AppOpen()->Load();
    EXPECT_EQ(MrecLoads(), 0);
    EXPECT_EQ(sdk->Loads("appopen-default"), 1) << "the app-open ad is never held back";
    // The line appears once although two held formats were asked; the release line checked below
    // also comes once.
    EXPECT_EQ(log->Count("[INTERBUSINESS] Load is blocked, will load once unblocked..."), 1);

    Run(1.5);
    ASSERT_TRUE(Banner().IsLoaded());
    Banner().Show("menu");
    // No frame runs after Show, so the held loads have to be released by the time it returns.
    EXPECT_EQ(MrecLoads(), 1);
    EXPECT_EQ(log->Count("[INTERBUSINESS] Load was requested while blocked, will load now..."), 1);
    // Once the phase is over the multi-banner takes over, and it starts on the fast banner, so the
    // view already on screen stays.
    EXPECT_EQ(Banner().Current(), Banner().MultiBanner());
    EXPECT_EQ(VisibleBanners(), Strings{"banner-fast"});
    EXPECT_EQ(Banner().MultiBanner()->SelectedBanner(), Banner().FastBanner());
}

TEST_F(BannerAds, WithoutAShowTheTimeoutEndsThePhaseAndTheMultiBannerWaitsForALoad) {
    StartWithout({{"AmazonAdapterEnabled", false}}, {{"AutoShowBannerAfterLoad", false}});
    Banner().Load();
    Service().Mrec()->Load();
    // The two runs enclose the timeout: still held at 4.5 s, released by 5.5 s.
    Run(4.5);
    EXPECT_EQ(MrecLoads(), 0);
    Run(1);
    EXPECT_EQ(MrecLoads(), 1);
    EXPECT_EQ(log->Count("[BANNERBUSINESS] Fast banner timeout! Continue normally"), 1);
    EXPECT_EQ(sdk->Loads("banner-default"), 1);
    // Leaves the default unit time to finish its load, so an empty screen is a decision and not
    // just a load still on its way.
    Run(3);
    EXPECT_TRUE(VisibleBanners().empty()) << "auto-show is off and the fast banner was not showing";
}

// A retry must restart the timeout and not add a second one. The loads come at 0 s and 1.5 s. At
// 5.5 s a timer from the first load would have run out, yet nothing is logged; at 7 s, 5.5 s after
// the retry, the line appears once.
TEST_F(BannerAds, ALoadRetriedDuringTheFastPhaseEndsItOnlyOnce) {
    sdk->script.units["banner-fast"] = {.fill = false};
    StartWithout({{"AmazonAdapterEnabled", false}});
    Banner().Load();
    Run(1.5);
    Banner().Load(); // the ads module's retry
    sdk->script.units["banner-fast"].fill = true;
    Run(4);
    EXPECT_EQ(log->Count("[BANNERBUSINESS] Fast banner timeout! Continue normally"), 0) << "the retry re-armed it";
    Run(1.5);
    EXPECT_EQ(log->Count("[BANNERBUSINESS] Fast banner timeout! Continue normally"), 1);
    // The timeout has already ended the phase, so this Show must not release the other formats a
    // second time.
    Banner().Show("");
    Run(1);
    EXPECT_EQ(log->Count("[BANNERBUSINESS] Fast banner loaded or timed out, unblocking other ad types"), 1);
}

TEST_F(BannerAds, ABannerDestroyedDuringTheFastPhaseReleasesTheOthersAndComesBackOnlyWhenLoaded) {
    StartWithout({{"AmazonAdapterEnabled", false}});
    Banner().Load();
    Service().Mrec()->Load();
    // Short enough that the fast banner is still loading when it is destroyed.
    Run(0.5);
    Banner().Hide();
    Banner().Destroy();
    EXPECT_EQ(MrecLoads(), 1) << "released at once";
    // Runs far past the load delay and the fast-phase timeout, so neither a late answer nor a
    // leftover timer may bring a view or start the default unit.
    Run(20);
    EXPECT_TRUE(VisibleBanners().empty());
    EXPECT_EQ(sdk->Loads("banner-default"), 0);
    EXPECT_EQ(sdk->Loads("banner-fast"), 1);

    Banner().Load(); // asked again, it loads as the ranked banner
    Run(2);
    EXPECT_EQ(sdk->Loads("banner-default"), 1);
    EXPECT_TRUE(Banner().IsLoaded());
    Banner().Show("");
    EXPECT_EQ(VisibleBanners().size(), 1u);
}

TEST_F(BannerAds, ABidThatComesBackAfterTheBannerWasDestroyedBringsNoView) {
    // The kept case is the control: it shows that a released bid does lead to a load, so the zero
    // in the other case is the work of Destroy.
    for (const bool destroy : {false, true}) {
        // Holding the answer back opens the gap between the bid request and its reply in which the
        // banner can be destroyed.
        bidding = std::make_shared<StandIns::HeaderBiddingStandIn>(StandIns::HeaderBiddingScript{.hold = true});
        platform.Provide<Sdk::IHeaderBiddingSdk>(bidding);
        NewSdk();
        StartWithout({{"androidFastBannerAdUnitId", ""}});
        Banner().Load();
        // Without this check the destroyed case could pass merely because no bid was under way.
        EXPECT_EQ(std::ranges::count(bidding->Requests(), "bid-banner"), 1);
        if (destroy) {
            Banner().Destroy();
        }
        bidding->Release();
        Run(3);
        EXPECT_EQ(sdk->Loads("banner-default"), destroy ? 0 : 1) << (destroy ? "destroyed" : "kept");
        if (destroy) {
            EXPECT_TRUE(VisibleBanners().empty());
        }
    }
}

TEST_F(BannerAds, CallbacksQueuedBeforeADestroyAreDroppedAndThoseQueuedBeforeALoadKept) {
    for (const bool destroy : {true, false}) {
        NewSdk();
        StartWithout({{"AmazonAdapterEnabled", false}, {"androidFastBannerAdUnitId", ""}});
        Banner().Load();
        Run(1.5);
        auto& callbacks = sdk->Callbacks(Sdk::ViewFormat::Banner);
        // The failed refresh clears IsLoaded, which puts the banner in the state in which a retry
        // is made.
        callbacks.loadFailed.Raise("banner-default", Sdk::ErrorInfo{.code = 204}); // a refresh fails
        Frames();
        ASSERT_FALSE(Banner().IsLoaded());
        // Made after the queue was drained, so the events of the first load and of the failure are
        // not in it.
        EventTrail trail(Banner());
        // The SDK pays for the last ad while the queue is not yet drained; in the same frame the banner goes, or the
        // ads module's retry loads it again.
        callbacks.revenuePaid.Raise("banner-default",
                                    Sdk::AdInfo{.adUnitIdentifier = "banner-default", .revenue = 0.002});
        if (destroy) {
            Banner().Destroy();
        } else {
            Banner().Load();
        }
        // Only here is the queued payment handed out, after Destroy or Load has already run.
        // Destroy must cut it off, while a new load must not lose revenue that was really paid.
        Frames();
        EXPECT_EQ(trail.Count("RevenueDataObtained"), destroy ? 0 : 1) << (destroy ? "destroyed" : "loaded again");
    }
}

TEST_F(BannerAds, TheMultiBannerSwitchesToTheBetterEarnerAndIsForcedAwayLater) {
    // The fast unit is ready by 0.5 s and can be shown first; the default unit earns more, 0.0015
    // against 0.0006, but arrives only later.
    sdk->script.units["banner-fast"] = {.revenue = 0.0006, .loadDelay = 0.4};
    sdk->script.units["banner-default"] = {.revenue = 0.0015, .loadDelay = 1.5};
    StartWithout({{"AmazonAdapterEnabled", false}});
    Banner().Load();
    Run(0.5);
    Banner().Show("");
    EXPECT_EQ(VisibleBanners(), Strings{"banner-fast"});
    Run(5); // the first poll, with the default unit loaded and earning more
    EXPECT_EQ(VisibleBanners(), Strings{"banner-default"});
    // Revenue alone would keep the default unit for good; the time on screen is what moves the
    // choice back to the fast one.
    Run(10);
    EXPECT_EQ(VisibleBanners(), Strings{"banner-default"}) << "10 s on screen: below the forced-switch interval";
    Run(10);
    EXPECT_EQ(VisibleBanners(), Strings{"banner-fast"}) << "20 s: switched to the longest unshown";
}

TEST_F(BannerAds, TheForcedSwitchTimesTheShownBannerByTheDevicesClock) {
    const TimeServer server(Reply(3'944'808'000u, 0)); // a day ahead of the device
    sdk->script.units["banner-fast"] = {.revenue = 0.0006, .loadDelay = 0.4};
    sdk->script.units["banner-default"] = {.revenue = 0.0015, .loadDelay = 1.5};
    AskTimeOf(server);
    StartWithout({{"AmazonAdapterEnabled", false}});
    SyncNetworkTime();
    Banner().Load();
    Run(0.5);
    Banner().Show("");
    Run(5); // the first poll switches to the better earner
    ASSERT_EQ(VisibleBanners(), Strings{"banner-default"});
    // In the test above, 10 s more on screen brought no switch. Here the device's clock jumps 20 s
    // and the same 10 s of running are enough.
    clock->SetUtcNow(clock->UtcNow().AddSeconds(20));
    Run(10);
    EXPECT_EQ(VisibleBanners(), Strings{"banner-fast"}) << "on screen for 30 s by the device's clock";
}

TEST_F(BannerAds, AnAdmobBannerIsNarrowedAndOthersTakeTheWholeWidth) {
    for (const auto& [network, width] : {std::pair{"Google AdMob", 342.0f}, std::pair{"Test Network", 360.0f}}) {
        // A new SDK for each pass, as the network that fills the unit decides the width.
        NewSdk().script.units["banner-default"] = {.network = network};
        StartWithout({{"AmazonAdapterEnabled", false}, {"androidFastBannerAdUnitId", ""}});
        Banner().Load();
        Run(1.5);
        Banner().Show("");
        EXPECT_FLOAT_EQ(sdk->ViewLayout(Sdk::ViewFormat::Banner, "banner-default").width, width) << network;
    }
}

TEST_F(BannerAds, EachBannerPaymentGetsARecordOfItsOwn) {
    sdk->script.viewRefreshInterval = 5;
    StartWithout({{"AmazonAdapterEnabled", false}, {"androidFastBannerAdUnitId", ""}});
    EventTrail trail(Banner());
    Banner().Load();
    Run(1.5);
    Banner().Show("");
    Frames();
    const auto first = trail.lastRevenue;
    const auto firstRecord = Banner().Data();
    // Long enough for one refresh at the 5 s interval, hence two Loaded events in all: the first
    // load and the refresh.
    Run(5);
    ASSERT_TRUE(first);
    EXPECT_NE(trail.lastRevenue, first);
    EXPECT_EQ(Banner().Data(), firstRecord) << "one view keeps one record through its refreshes";
    EXPECT_EQ(trail.Count("Loaded"), 2);
}

TEST_F(BannerAds, TheSingleUnitBannerServesTheDefaultUnitAndBidsOnEveryLoad) {
    StartWithout();
    Services::Applovin::BannerAd single;
    single.Initialize();
    // A repeated Initialize logs the attempt and stops there, so the counts are 2 attempts and 1
    // initialisation.
    single.Initialize();
    EXPECT_EQ(log->Count("[BANNERAD] Attempt to initialize banner"), 2);
    EXPECT_EQ(log->Count("[BANNERAD] Initializing banner"), 1);
    EventTrail trail(single);
    sdk->Callbacks(Sdk::ViewFormat::Banner).loaded.Raise("banner-default", Sdk::AdInfo{});
    Frames();
    EXPECT_TRUE(trail.Take().empty()) << "nothing is heard before the first load";

    const auto bids = [&] { return std::ranges::count(bidding->Requests(), "bid-banner"); };
    single.Load();
    Run(1.5);
    ASSERT_TRUE(single.IsLoaded());
    EXPECT_EQ(single.Data()->Id, "banner-default");
    EXPECT_EQ(single.Data()->Format, "BANNER");
    EXPECT_EQ(bids(), 1);
    EXPECT_EQ(trail.Take(), (Strings{"LoadedStatusChanged", "Loaded", "LoadedStatusChanged", "AdDataObtained"}));

    single.Show("menu");
    EXPECT_EQ(trail.Take(), Strings{"Shown"}) << "raised at once";
    EXPECT_TRUE(VisibleBanners().empty()) << "shown again only 100 ms after the resize";
    // Shown is raised before the view is visible; 0.15 s gets past the 100 ms wait.
    Run(0.15);
    EXPECT_EQ(VisibleBanners(), Strings{"banner-default"});
    Run(0.1);
    EXPECT_EQ(log->Count("[BANNERAD] Banner layout: "), 1);

    // Empties the trail, so that the list below holds only what Hide and Destroy raise.
    trail.Take();
    single.Hide();
    single.Destroy();
    EXPECT_EQ(trail.Take(), (Strings{"Hidden", "Destroyed"}));
    EXPECT_TRUE(single.IsDestroyed());
    single.Load();
    EXPECT_EQ(bids(), 2) << "a banner asks for a bid on every load";
    EXPECT_EQ(log->Count("[UNITBANNERAD] Attempt to show banner"), 0) << "the unit object's lines are not this one's";
}

// The unit banner tested earlier gets 342 from the same network; this object has a width rule of
// its own, while other networks take 360 in both.
TEST_F(BannerAds, ASingleUnitAdmobBannerOnANarrowScreenIs320Wide) {
    for (const auto& [network, width] : {std::pair{"Google AdMob", 320.0f}, std::pair{"Test Network", 360.0f}}) {
        NewSdk().script.units["banner-default"] = {.network = network};
        StartWithout({{"AmazonAdapterEnabled", false}});
        Services::Applovin::BannerAd single;
        single.Initialize();
        single.Load();
        Run(1.5);
        single.Show("");
        // Covers the delay between Show and the final layout; the width is read only after it.
        Run(0.3);
        EXPECT_FLOAT_EQ(sdk->ViewLayout(Sdk::ViewFormat::Banner, "banner-default").width, width) << network;
        single.Dispose();
    }
}

TEST_F(BannerAds, WithoutABannerIdTheSingleUnitBannerOnlyLogsAnError) {
    StartWithout({{"_androidBannerAdUnitID", ""}});
    Services::Applovin::BannerAd single;
    single.Initialize();
    EventTrail trail(single);
    // Load ends at the error line. Not even the LoadedStatusChanged that an ordinary load raises
    // comes out, so a listener hears nothing of it.
    single.Load();
    EXPECT_FALSE(single.Enabled());
    EXPECT_EQ(log->Count("Banner ID is invalid"), 1);
    EXPECT_TRUE(trail.Take().empty());
}

TEST_F(BannerAds, TheMrecHoldsOneRecordAndNeedsADestroyForANewView) {
    StartWithout();
    IAdPartialScreen& mrec = *Service().Mrec();
    EventTrail trail(mrec);
    mrec.Load();
    // The record exists as soon as Load returns, before the SDK has answered.
    const auto record = mrec.Data();
    Run(1.5);
    // The view already holds an ad, so this call asks the SDK for nothing and the count stays at
    // 1.
    mrec.Load();
    EXPECT_EQ(sdk->Loads("mrec-default"), 1);
    mrec.Show("shop");
    Frames();
    EXPECT_EQ(sdk->VisibleViews(Sdk::ViewFormat::Mrec), Strings{"mrec-default"});
    mrec.Destroy();
    mrec.Load();
    EXPECT_NE(mrec.Data()->UID, record->UID);
    // The last LoadedStatusChanged belongs to the Load after Destroy, which has had no time to be
    // answered.
    EXPECT_EQ(trail.Take(), (Strings{"LoadedStatusChanged", "Loaded", "LoadedStatusChanged", "AdDataObtained", "Shown",
                                     "RevenueDataObtained", "Destroyed", "LoadedStatusChanged"}));
}

TEST_F(BannerAds, AnMrecDropsTheCallbacksQueuedBeforeItWasDestroyed) {
    StartWithout();
    IAdPartialScreen& mrec = *Service().Mrec();
    mrec.Load();
    Run(1.5);
    ASSERT_TRUE(mrec.IsLoaded());
    // A refresh comes while the queue is not yet drained, and in the same frame the view goes.
    sdk->Callbacks(Sdk::ViewFormat::Mrec).loaded.Raise("mrec-default", Sdk::AdInfo{.adUnitIdentifier = "mrec-default"});
    mrec.Destroy();
    Frames();
    // If the queued callback were accepted, IsLoaded would be true again and the Load below would
    // be ignored like any load of a loaded view.
    EXPECT_FALSE(mrec.IsLoaded()) << "a destroyed view holds no ad";
    mrec.Load();
    EXPECT_EQ(sdk->Loads("mrec-default"), 2) << "and the next load makes a new view";
}

} // namespace
} // namespace Tests
