/*
 * Buys the remove-ads item through the store's sheet and checks what the player then sees of ads.
 * A cancelled purchase comes first and must leave the offer, the banner and the interstitials as
 * they were. After the confirmed one they must all be gone, at once, after a lost level and in a
 * second session on the same data.
 */
#include "ads/core/Marlo.h"
#include "economy/inventory/Hollin.h"
#include "sdk/admediation/AdMediationSdk.h"
#include "standins/mediation/AdMediationStandIn.h"
#include "support/Folders.h"
#include "tools/playtest/driver/Look.h"
#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Session.h"
#include "tools/playtest/driver/Shopper.h"

#include <gtest/gtest.h>

// The remove-ads purchase, bought by touches on the map through the store's test sheet, across a restart.
namespace Tests {
namespace {

using namespace Playtest;
using TarnwickGames::HollinModule::Hollin;
using TarnwickGames::MarloModule::Marlo;

StandIns::AdMediationStandIn& Ads(const Session& session) {
    auto* ads = dynamic_cast<StandIns::AdMediationStandIn*>(session.Runtime().Find<Sdk::IAdMediationSdk>());
    EXPECT_NE(ads, nullptr);
    return *ads;
}

bool BannerShows(const Session& session) {
    return !Ads(session).VisibleViews(Sdk::ViewFormat::Banner).empty();
}

/// Waits out the interstitials' caps, loses one level by firing every bullet at the sky, and counts the interstitials
/// shown on the way back to the map.
int InterstitialsOfALostLevel(Session& session, Player& player) {
    session.Run(61);
    int shown = 0;
    bool showing = false;
    // Runs after every frame and counts only the change from no interstitial to one, so an ad that
    // stays up for 100 frames counts once.
    session.afterFrame = [&] {
        const auto ad = Ads(session).Showing();
        const bool interstitial = ad && ad->format == Sdk::FullScreenFormat::Interstitial;
        shown += interstitial && !showing ? 1 : 0;
        showing = interstitial;
    };
    // The player keeps this style after the call, so it goes on missing in whatever it plays next.
    player.style = Style::Miss;
    EXPECT_TRUE(player.PlayLevelEnds(1)) << player.Problem();
    EXPECT_TRUE(player.ReachMap()) << player.Problem();
    // The handler refers to local variables of this function and must be taken off before they go.
    session.afterFrame = nullptr;
    return shown;
}

TEST(NoAdsPlaythrough, TheMapsButtonBuysOffBannersAndInterstitialsForGoodAndACancelledSheetChangesNothing) {
    TemporaryFolder folder;
    {
        // Lives in a block of its own, so this session is gone before the next one opens the same
        // folder.
        Session session({.seed = 71, .dataDir = folder.Path()});
        session.Start();
        Player player(session);
        Shopper shopper(session);
        ASSERT_TRUE(player.ReachMap()) << player.Problem();
        ASSERT_TRUE(session.RunUntil([&session] { return BannerShows(session); }, 30)) << "a banner under the map";
        ASSERT_TRUE(FindTappable("NoAdsButton")) << "on the map, in reach";

        ASSERT_TRUE(session.TapControl("NoAdsButton"));
        ASSERT_TRUE(session.RunUntil([] { return Shopper::SheetIsUp(); }, 5)) << "the store's sheet";
        ASSERT_TRUE(shopper.CancelSheet());
        // Time for a late effect of the cancelled sheet to show before the checks that nothing
        // changed.
        session.Run(1);
        EXPECT_FALSE(Hollin::HasItem("noads"));
        EXPECT_FALSE(Marlo::NoAds());
        EXPECT_TRUE(FindTappable("NoAdsButton")) << "offered again";
        EXPECT_TRUE(BannerShows(session));
        // Gives the later zeros their meaning: the same lost level does bring an interstitial
        // while ads are on.
        EXPECT_EQ(InterstitialsOfALostLevel(session, player), 1) << "the lose popup's";

        ASSERT_TRUE(session.TapControl("NoAdsButton"));
        ASSERT_TRUE(session.RunUntil([] { return Shopper::SheetIsUp(); }, 5));
        ASSERT_TRUE(shopper.ConfirmSheet());
        // Waits for the item itself, since confirming the sheet and receiving the purchase need
        // not fall in the same frame.
        ASSERT_TRUE(session.RunUntil([] { return Hollin::HasItem("noads"); }, 5));
        session.Run(1);
        EXPECT_TRUE(Marlo::NoAds());
        EXPECT_FALSE(BannerShows(session)) << "the banner goes at once";
        EXPECT_FALSE(FindTappable("NoAdsButton")) << "nothing left to buy";
        EXPECT_EQ(InterstitialsOfALostLevel(session, player), 0);
        // Asked again after a level and the way back to the map, where a banner could have been
        // put up anew.
        EXPECT_FALSE(BannerShows(session));
        session.Quit();
        EXPECT_EQ(session.EscapedExceptions(), 0);
    }

    // Only the folder is carried over, so what this session knows of the purchase comes from the
    // stored data.
    Session session({.seed = 72, .dataDir = folder.Path()});
    session.Start();
    Player player(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    // An absent banner proves something only after it has had time to appear.
    session.Run(10);
    EXPECT_TRUE(Hollin::HasItem("noads"));
    EXPECT_TRUE(Marlo::NoAds());
    EXPECT_FALSE(BannerShows(session));
    EXPECT_FALSE(FindTappable("NoAdsButton"));
    EXPECT_EQ(InterstitialsOfALostLevel(session, player), 0);
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);
}

} // namespace
} // namespace Tests
