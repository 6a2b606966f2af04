/*
 * Purchases with coins, purchases with real money and daily rewards are played through a Session,
 * with Player reaching the map and Shopper touching the shop. The results are read back from the
 * inventory, the shop manager and the reward manager as well as from the screens. Tests that
 * restart keep the first session in an inner block, so it is gone before the next one opens the
 * same TemporaryFolder. Sessions are quit before their escaped exceptions are counted.
 */
#include "economy/dailyrewards/DailyRewardManager.h"
#include "economy/inventory/Hollin.h"
#include "economy/shop/ShopManager.h"
#include "engine/runtime/Runtime.h"
#include "sdk/purchasing/StorePurchasing.h"
#include "standins/purchasing/StorePurchasingStandIn.h"
#include "support/Folders.h"
#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Session.h"
#include "tools/playtest/driver/Shopper.h"

#include <gtest/gtest.h>

#include <algorithm>

// The shop, the store's purchase sheet and the daily rewards, reached and used by touches through the real screens,
// on the shipped assets, across restarts on one data folder.
namespace Tests {
namespace {

using namespace Playtest;
using Game::Managers::ShopManager;
using Game::Shop::ItemCategory;
using TarnwickGames::DailyRewardSystem::Managers::DailyRewardManager;
using TarnwickGames::HollinModule::Hollin;
using Strings = std::vector<std::string>;

// In seconds, the unit in which SpendTimeAway is given the time: three days are 259,200.
constexpr double Day = 86'400;

// An entry starts with the item's id and a space. The space matters: without it, a search for
// "Gun1" would also accept an entry for "Gun11".
bool Wears(const Strings& worn, const std::string& item) {
    return std::ranges::any_of(worn, [&item](const std::string& entry) { return entry.starts_with(item + " "); });
}

/// The coins that the shop's coin button asks for the selected item.
int Price() {
    // std::stoi throws on text that does not begin with a number, so call this while the selected
    // item shows a coin price.
    return std::stoi(Shopper::PriceOf(Pay::Coins));
}

TEST(ShopPlaythrough, CoinsBuyAnItemThatIsStillOwnedAndWornAfterARestartAndTooFewCoinsBuyNothing) {
    TemporaryFolder folder;
    const std::string item = "Helmet1";
    // Declared outside the block so that the second run can compare its coins with what the first
    // one left.
    int coinsLeft = 0;
    {
        Session session({.seed = 21, .dataDir = folder.Path()});
        session.Start();
        Player player(session);
        Shopper shopper(session);
        ASSERT_TRUE(player.ReachMap()) << player.Problem();

        // Too few coins: the price shows, greyed, and a touch on it changes nothing.
        ASSERT_TRUE(shopper.OpenShop());
        ASSERT_TRUE(shopper.Choose(ItemCategory::Helmet));
        ASSERT_TRUE(shopper.Show(item));
        // Kept for later: the loop that earns coins compares against it after the shop has been
        // closed.
        const int price = Price();
        // The case needs a player who is too poor at the start; with enough coins the press below
        // would buy the helmet.
        ASSERT_LT(session.Coins(), price);
        EXPECT_TRUE(Shopper::Offers(Pay::Coins));
        EXPECT_FALSE(Shopper::CanPay(Pay::Coins)) << "a price out of reach takes no touch";
        const int coins = session.Coins();
        // Press returns true although the button cannot pay, so its result tells nothing about a
        // purchase. The coins, the inventory and the worn helmet below do.
        ASSERT_TRUE(shopper.Press(Pay::Coins));
        EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), coins);
        EXPECT_FALSE(Hollin::HasItem(item));
        EXPECT_EQ(ShopManager::EquippedHelmetID(), "Helmet0");
        ASSERT_TRUE(shopper.CloseShop());
        EXPECT_EQ(Shopper::ChosenTab(), "MapButton") << "the cross leads back to the map's tab";

        // Plays one level per pass until the price is reached. The condition is tested first, so
        // six levels may be played, and the assertion fails if the coins are still short after the
        // sixth.
        for (int played = 0; Hollin::GetOwnedQuantity("coin") < price; ++played) {
            ASSERT_LT(played, 6) << "the levels pay too little to buy anything";
            ASSERT_TRUE(player.PlayLevels(1)) << player.Problem();
        }

        // Enough coins: one touch buys, and the item is worn at once.
        const int before = Hollin::GetOwnedQuantity("coin");
        ASSERT_TRUE(shopper.OpenShop());
        ASSERT_TRUE(shopper.Choose(ItemCategory::Helmet));
        ASSERT_TRUE(shopper.Show(item));
        ASSERT_TRUE(Shopper::CanPay(Pay::Coins));
        ASSERT_TRUE(shopper.Press(Pay::Coins));
        EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), before - price);
        EXPECT_TRUE(Hollin::HasItem(item));
        EXPECT_EQ(ShopManager::EquippedHelmetID(), item);
        EXPECT_TRUE(Shopper::SaysEquipped());
        EXPECT_FALSE(Shopper::Offers(Pay::Coins));
        EXPECT_TRUE(Wears(Shopper::WornInTheRoom(), item));
        ASSERT_TRUE(shopper.CloseShop());
        // The room in the shop and the level show the player separately, so the helmet is looked
        // for in both.
        EXPECT_TRUE(Wears(Shopper::WornInTheLevel(), item));
        coinsLeft = Hollin::GetOwnedQuantity("coin");
        session.Quit();
        EXPECT_EQ(session.EscapedExceptions(), 0);
    }

    Session session({.seed = 22, .dataDir = folder.Path()});
    session.Start();
    Player player(session);
    Shopper shopper(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), coinsLeft);
    EXPECT_TRUE(Hollin::HasItem(item));
    EXPECT_TRUE(Wears(Shopper::WornInTheLevel(), item)) << "the next level's player wears it";
    ASSERT_TRUE(shopper.OpenShop());
    ASSERT_TRUE(shopper.Choose(ItemCategory::Helmet));
    // After the restart nothing has been touched in the list, so this selection comes from the
    // saved equipment.
    EXPECT_EQ(Shopper::Selected(), item) << "the shop opens on what is worn";
    EXPECT_TRUE(Shopper::SaysEquipped());
    EXPECT_TRUE(Wears(Shopper::WornInTheRoom(), item));
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);
}

TEST(ShopPlaythrough, ACancelledSheetGrantsNothingAndARefundFoundAtTheNextStartTakesTheItemBack) {
    TemporaryFolder folder;
    const std::string item = "Gun11";
    {
        Session session({.seed = 31, .dataDir = folder.Path()});
        session.Start();
        Player player(session);
        Shopper shopper(session);
        ASSERT_TRUE(player.ReachMap()) << player.Problem();
        ASSERT_TRUE(shopper.OpenShop());
        // No category is chosen first: the shop opens on the guns, with the worn one selected.
        ASSERT_TRUE(shopper.Show(item));
        ASSERT_TRUE(Shopper::CanPay(Pay::RealMoney)) << "the store's price is on the button";
        EXPECT_FALSE(Shopper::PriceOf(Pay::RealMoney).empty());

        ASSERT_TRUE(shopper.Press(Pay::RealMoney));
        // The sheet need not be up in the frame of the press. RunUntil plays on until it is, and
        // gives false when the limit runs out.
        ASSERT_TRUE(session.RunUntil([] { return Shopper::SheetIsUp(); }, 5));
        ASSERT_TRUE(shopper.CancelSheet());
        EXPECT_FALSE(Shopper::SheetIsUp());
        // A cancel must leave both the inventory and the worn gun as they were, and the button
        // usable, since the same session presses it again below.
        EXPECT_FALSE(Hollin::HasItem(item));
        EXPECT_EQ(ShopManager::EquippedGunID(), "Gun0");
        EXPECT_TRUE(Shopper::CanPay(Pay::RealMoney)) << "the page offers it again";

        ASSERT_TRUE(shopper.Press(Pay::RealMoney));
        ASSERT_TRUE(session.RunUntil([] { return Shopper::SheetIsUp(); }, 5));
        ASSERT_TRUE(shopper.ConfirmSheet());
        ASSERT_TRUE(session.RunUntil([&item] { return Hollin::HasItem(item); }, 5));
        // The wait above ends as soon as the item is owned; this extra time lets the equipping and
        // the screen settle before they are read.
        session.Run(1);
        EXPECT_EQ(ShopManager::EquippedGunID(), item);
        EXPECT_TRUE(Shopper::SaysEquipped());
        EXPECT_TRUE(Wears(Shopper::WornInTheRoom(), item));

        // The money goes back while the game runs; the store tells of it at the next start.
        auto* store = dynamic_cast<StandIns::StorePurchasingStandIn*>(session.Runtime().Find<Sdk::IStorePurchasing>());
        // The cast gives null if the runtime holds some other implementation of the store, and
        // Refund below would then dereference it.
        ASSERT_NE(store, nullptr);
        // The store knows the gun by its product id, gun_eclipse, while the inventory knows it as
        // Gun11. The calls on the store take the first, the checks on the inventory the second.
        store->Refund("gun_eclipse");
        session.Quit();
        EXPECT_EQ(session.EscapedExceptions(), 0);
    }

    Session session({.seed = 32, .dataDir = folder.Path()});
    session.Start();
    Player player(session);
    Shopper shopper(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    // Checked before the shop is opened, so the removal cannot depend on a visit to the shop.
    EXPECT_FALSE(Hollin::HasItem(item));
    EXPECT_EQ(ShopManager::EquippedGunID(), "Gun0") << "what was taken back is not worn";
    EXPECT_FALSE(Wears(Shopper::WornInTheLevel(), item));
    ASSERT_TRUE(shopper.OpenShop());
    // With the refunded gun gone, the worn gun falls back to Gun0, and the shop must open on that.
    EXPECT_EQ(Shopper::Selected(), "Gun0");
    ASSERT_TRUE(shopper.Show(item));
    EXPECT_TRUE(Shopper::CanPay(Pay::RealMoney)) << "it is for sale again";
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);
}

// Follows one purchase through its pending state: sheet confirmed, nothing granted, button at
// rest, then approval and a single grant.
TEST(ShopPlaythrough, TheRealMoneyButtonRestsWhileItsPurchaseWaitsForApprovalAndThePurchaseGrantsOnce) {
    TemporaryFolder folder;
    const std::string item = "Gun11";
    Session session({.seed = 33, .dataDir = folder.Path()});
    session.Start();
    Player player(session);
    Shopper shopper(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    auto* store = dynamic_cast<StandIns::StorePurchasingStandIn*>(session.Runtime().Find<Sdk::IStorePurchasing>());
    ASSERT_NE(store, nullptr);
    store->script.deferPurchases = true; // someone must approve the purchase first
    // Counted through the event, because a second grant would not show in the quantity of an item
    // that is capped at one.
    int successes = 0;
    ShopManager::Instance()->PurchaseSuccessful.Subscribe([&successes](const auto&) { ++successes; });

    ASSERT_TRUE(shopper.OpenShop());
    ASSERT_TRUE(shopper.Show(item));
    ASSERT_TRUE(shopper.Press(Pay::RealMoney));
    ASSERT_TRUE(session.RunUntil([] { return Shopper::SheetIsUp(); }, 5));
    ASSERT_TRUE(shopper.ConfirmSheet());
    // Confirming closes the sheet even though the purchase is still pending, so a closed sheet is
    // no sign that the item was granted.
    EXPECT_FALSE(Shopper::SheetIsUp());
    EXPECT_FALSE(Hollin::HasItem(item));
    EXPECT_FALSE(Shopper::CanPay(Pay::RealMoney)) << "the button rests while the purchase is under way";
    // The result of the touch is left unchecked on purpose; what counts is that no sheet comes up.
    shopper.Press(Pay::RealMoney);
    EXPECT_FALSE(Shopper::SheetIsUp()) << "a second tap starts no second purchase";

    // Approval alone completes the purchase, with no further touch, but the grant may take some
    // frames to arrive.
    store->ApprovePending();
    ASSERT_TRUE(session.RunUntil([&item] { return Hollin::HasItem(item); }, 5));
    session.Run(1);
    EXPECT_EQ(Hollin::GetOwnedQuantity(item), 1);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(ShopManager::EquippedGunID(), item);
    EXPECT_TRUE(Shopper::SaysEquipped());
    // The store's own tally closes the check: one delivery, one success event and one gun owned.
    EXPECT_EQ(store->Deliveries("gun_eclipse"), 1);
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);
}

/// The coins that the daily rewards from claim `from` up to, not including, claim `to` give.
int DailyCoins(int from, int to) {
    const auto& rewards = DailyRewardManager::Instance().Rewards();
    int coins = 0;
    for (int claim = from; claim < to; ++claim) {
        // Claims count on past the end of the list, so the index wraps. In a list of seven,
        // DailyCoins(4, 8) reads the entries 4, 5, 6 and 0. The list must not be empty, as the
        // remainder would divide by zero.
        const auto& reward = rewards[static_cast<std::size_t>(claim) % rewards.size()].reward;
        // Rewards other than coins add nothing, so the sum can be compared directly with the
        // change in the coin balance.
        coins += reward.itemId == "coin" ? reward.quantity : 0;
    }
    return coins;
}

// One claim is made on the first day, three after three days away and four after four more, which
// makes eight in all. A last run then checks that the items given are owned.
TEST(ShopPlaythrough, DaysAwayLeaveARewardForEachAndTheListStartsOverOnTheEighthDay) {
    TemporaryFolder folder;
    {
        Session session({.seed = 41, .dataDir = folder.Path()});
        session.Start();
        Player player(session);
        Shopper shopper(session);
        ASSERT_TRUE(player.ReachMap()) << player.Problem();
        // The rewards are claimed from the level after the first ones.
        while (DailyRewardManager::RollCount() == 0) {
            // Bounds the loop, which would otherwise go on playing levels if the daily page never
            // offered its reward.
            ASSERT_LT(session.Level(), 8u) << "the first day's reward is never offered";
            // The page's text is read after the page is known to be open. In any other state the
            // loop plays one more level and looks again.
            if (Shopper::DailyPageIsOpen() && Shopper::DailyClaimText() == "TAP TO CLAIM") {
                ASSERT_TRUE(shopper.ClaimDailyRewards());
            } else {
                ASSERT_TRUE(player.PlayLevels(1)) << player.Problem();
            }
        }
        EXPECT_EQ(DailyRewardManager::RollCount(), 1);
        session.Quit();
    }

    struct Away {
        double days;
        int due;
    };
    // Both the number of rewards claimed so far and the index of the next one: 1 after the first
    // run, then 4, then 8.
    int claimed = 1;
    double days = 0;
    for (const Away away : {Away{3, 3}, Away{4, 4}}) {
        SCOPED_TRACE(away.days);
        // A running total since the first run, 3 and then 7, not the gap between two runs.
        days += away.days;
        // Each run's clock starts where the first one did.
        Session session({.seed = 42 + static_cast<std::uint64_t>(claimed), .dataDir = folder.Path()});
        session.SpendTimeAway(days * Day);
        session.Start();
        Shopper shopper(session);
        ASSERT_TRUE(session.RunUntil([] { return Shopper::DailyPageIsOpen(); }, 60))
            << "the menu opens on the rewards that wait";
        // After three days 4 rewards are ready and 1 is claimed, which leaves 3; after seven days
        // 8 are ready and 4 claimed, which leaves 4.
        EXPECT_EQ(DailyRewardManager::ReadyToClaimDayCount() - DailyRewardManager::RollCount(), away.due);
        EXPECT_EQ(Shopper::DailyClaimText(), "TAP TO CLAIM");
        const int coins = Hollin::GetOwnedQuantity("coin");
        ASSERT_TRUE(shopper.ClaimDailyRewards());
        EXPECT_EQ(DailyRewardManager::RollCount(), claimed + away.due) << "one touch claims every reward due";
        // The second pass covers the claims 4 to 7, so its sum includes the list's first entry
        // again.
        EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), coins + DailyCoins(claimed, claimed + away.due));
        claimed += away.due;
        session.Quit();
        EXPECT_EQ(session.EscapedExceptions(), 0);
    }
    EXPECT_EQ(claimed, 8) << "the eighth reward, from the start of the list, was claimed";

    // What the week gave is owned and shows so in the shop.
    Session session({.seed = 50, .dataDir = folder.Path()});
    // The clock is set to day seven once more, where everything due has been claimed already.
    session.SpendTimeAway(days * Day);
    session.Start();
    Player player(session);
    Shopper shopper(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    for (const auto& entry : DailyRewardManager::Instance().Rewards()) {
        // Coins and extra bullets are consumables whose quantity may change, so ownership is
        // checked for the other rewards.
        if (entry.reward.itemId != "coin" && entry.reward.itemId != "extraBullet") {
            EXPECT_TRUE(Hollin::HasItem(entry.reward.itemId)) << entry.reward.itemId;
        }
    }
    ASSERT_TRUE(shopper.OpenShop());
    ASSERT_TRUE(shopper.Show("Gun9"));
    EXPECT_TRUE(Shopper::SaysEquipped()) << "a reward is owned, so choosing it puts it on";
    EXPECT_TRUE(Shopper::Warning().empty());
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);
}

TEST(ShopPlaythrough, InALandscapeWindowTheListComesToRestOnTheWornItemAndOnAChosenOne) {
    TemporaryFolder folder;
    // Wider than tall, which gives the item list another layout than an upright screen.
    Session session({.seed = 21, .dataDir = folder.Path(), .screen = {960, 540}});
    session.Start();
    Player player(session);
    Shopper shopper(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    ASSERT_TRUE(shopper.OpenShop());
    // The list may still be moving when the shop opens. Reading the selection at once could miss a
    // list that slides on to a neighbouring item.
    session.Run(1.5);
    EXPECT_EQ(Shopper::Selected(), ShopManager::EquippedGunID()) << "not the item that the list's middle reaches";
    ASSERT_TRUE(shopper.Choose(ItemCategory::Bottom));
    session.Run(1.5);
    EXPECT_EQ(Shopper::Selected(), ShopManager::EquippedBottomID());
    // Back to the guns first, since the page still shows the bottoms and Gun1 is in another
    // category.
    ASSERT_TRUE(shopper.Choose(ItemCategory::Gun));
    ASSERT_TRUE(shopper.Show("Gun1"));
    session.Run(1.5);
    EXPECT_EQ(Shopper::Selected(), "Gun1") << "the second item stays chosen once the list is at rest";
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);
}

} // namespace
} // namespace Tests
