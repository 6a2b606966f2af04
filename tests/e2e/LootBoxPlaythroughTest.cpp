/*
 * Takes the first entry of the shipped loot-box table and plays until the win that offers that
 * box. One test wins its way there from the first level, claims the box with a video and follows
 * it into the inventory, the equipped slot, the preview and the analytics. The other restarts at
 * the box's level, continues past the panel and checks that the inventory, the coins and the
 * analytics show no trace of a claim. Both leave the panel for the map with the level number moved
 * on by one.
 */
#include "economy/inventory/Hollin.h"
#include "economy/shop/Payments.h"
#include "economy/shop/ShopManager.h"
#include "game/flow/ServiceManagers.h"
#include "support/Folders.h"
#include "support/RecordedAnalytics.h"
#include "tools/playtest/driver/Look.h"
#include "tools/playtest/driver/LootBoxes.h"
#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Session.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// The loot box of the first loot-box level, reached by touches on the shipped assets: claimed with the one video that
// its panel plays, or passed by.
namespace Tests {
namespace {

using namespace Playtest;
using Game::Managers::ShopManager;
using TarnwickGames::HollinModule::Hollin;

/// The loot box that the shipped table gives first, and after which level.
struct FirstBox {
    // Stays 0 when the table is missing or empty, which the tests catch by asking for a level
    // above 1.
    std::uint64_t level = 0;
    std::string item;
};

// Takes the entry that the table's own iteration gives first, and copies it out so that the result
// does not hang on the table.
FirstBox ShippedFirstBox() {
    const auto& table = ShopManager::LootBoxDatabase();
    if (!table || table->LootBoxItems.Empty()) {
        return {};
    }
    const auto& [level, item] = *table->LootBoxItems.begin();
    return {level, item};
}

/// The parameters of every app-analytics event of that name, in the order they were sent.
std::vector<nlohmann::json> Sent(const std::string& folder, std::string_view name) {
    return RecordedParameters(folder, "app-analytics", name);
}

/// The videos that the item's video payment asks for, 0 without one.
int VideoPrice(const std::string& id) {
    std::shared_ptr<Game::GameItem> item;
    std::optional<Game::Shop::PaymentList> payments;
    // The order matters: the item is filled in by the first call and read by the third, and each
    // part runs only if the ones before it succeeded.
    if (!ShopManager::TryGetGameItem(id, item) || !ShopManager::Instance() ||
        !ShopManager::Instance()->TryGetPayment(*item, payments) || !payments) {
        return 0;
    }
    for (const auto& payment : *payments) {
        // The first video payment in the list decides; payments of other kinds are passed over.
        if (std::dynamic_pointer_cast<Game::Shop::RewardedVideoPayment>(payment)) {
            return payment->Price();
        }
    }
    return 0;
}

TEST(LootBoxPlaythrough, OneWatchedVideoClaimsTheBoxWhichIsWornShownAndReportedAndTheMapFollows) {
    TemporaryFolder folder;
    Session session({.seed = 51, .dataDir = folder.Path()});
    session.Start();
    Player player(session);
    LootBoxes boxes(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    const FirstBox box = ShippedFirstBox();
    ASSERT_GT(box.level, 1u);
    // Goes through the whole table and not just the box played here, so a new entry with another
    // price fails too.
    for (const auto& [level, id] : ShopManager::LootBoxDatabase()->LootBoxItems) {
        EXPECT_EQ(VideoPrice(id), 1) << id << ", the box of level " << level << ", is lost after the panel's one video";
    }

    // Every level up to the box's own is won by play. For a box after level 3 that means 3 wins,
    // with the player then standing at level 4.
    ASSERT_TRUE(boxes.PlayToClaimPanel(player, static_cast<int>(box.level))) << player.Problem();
    EXPECT_EQ(session.LevelsWon(), static_cast<int>(box.level));
    EXPECT_EQ(session.Level(), box.level + 1);
    // Checked before the claim, so that owning the item afterwards can only come from it.
    EXPECT_FALSE(Hollin::HasItem(box.item));

    ASSERT_TRUE(boxes.Claim()) << ScreenName();
    std::shared_ptr<Game::GameItem> item;
    ASSERT_TRUE(ShopManager::TryGetGameItem(box.item, item));
    EXPECT_EQ(LootBoxes::GiftName(), item->Title());
    session.Run(1);
    const Engine::SceneObject* gift = LootBoxes::Gift();
    ASSERT_NE(gift, nullptr) << "the preview shows the gift";
    EXPECT_EQ(gift->Name(), box.item + "Gift");
    EXPECT_TRUE(Hollin::HasItem(box.item));
    EXPECT_EQ(ShopManager::GetEquippedID(item->category), box.item);
    EXPECT_TRUE(Sent(folder.Path(), "lootbox_claim").empty()) << "sent as the claimed panel is left";

    // What another screen left pending goes out with the next event, unless that event sets its own.
    Game::Managers::AnalyticsManager::FirebaseParams() =
        Game::Managers::AnalyticsManager::Parameters{{"stage_index", "3"}};
    ASSERT_TRUE(boxes.Continue()) << "the claimed panel leads to the map: " << ScreenName();
    EXPECT_TRUE(FindTappable("StartLevelButton").has_value()) << ScreenName();
    EXPECT_EQ(LootBoxes::Gift(), nullptr) << "the preview has gone with the panel";
    const std::vector<nlohmann::json> claims = Sent(folder.Path(), "lootbox_claim");
    // The event must be there once, and the index below needs it.
    ASSERT_EQ(claims.size(), 1u);
    // Compares the whole object, so the pending stage_index set above would fail it if it came
    // along. The level index is one above the box's level because the win has already moved the
    // player on.
    EXPECT_EQ(claims[0], (nlohmann::json{{"item_name", "gun"},
                                         {"level_index", std::to_string(box.level + 1)},
                                         {"claim_rewarded", "true"},
                                         {"claimed_from", "complete_panel"}}))
        << "the claim's own parameters only";
    EXPECT_EQ(session.Level(), box.level + 1);
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);
}

TEST(LootBoxPlaythrough, ContinuingPastTheClaimPanelGivesNothingAndEndsOnTheMenu) {
    TemporaryFolder folder;
    Session session({.seed = 62, .dataDir = folder.Path()});
    session.Start();
    Player player(session);
    LootBoxes boxes(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    const FirstBox box = ShippedFirstBox();
    ASSERT_GT(box.level, 1u);
    // Skips the wins before the box, which is why a single level is enough to reach the panel
    // below.
    session.RestartAtLevel(box.level); // as a player who got there
    ASSERT_TRUE(player.ReachMap()) << player.Problem();

    ASSERT_TRUE(boxes.PlayToClaimPanel(player, 1)) << player.Problem();
    // Read with the panel already up, so the comparison below covers only the step past it and not
    // what the level paid.
    const int coins = session.Coins();
    ASSERT_TRUE(boxes.Continue()) << ScreenName();
    std::shared_ptr<Game::GameItem> item;
    ASSERT_TRUE(ShopManager::TryGetGameItem(box.item, item));
    EXPECT_FALSE(Hollin::HasItem(box.item));
    // Not owning the box is not enough: it must not have been put on either.
    EXPECT_NE(ShopManager::GetEquippedID(item->category), box.item);
    EXPECT_EQ(LootBoxes::Gift(), nullptr);
    EXPECT_TRUE(Sent(folder.Path(), "lootbox_claim").empty());
    EXPECT_EQ(session.Coins(), coins);
    EXPECT_EQ(session.Level(), box.level + 1);
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);
}

} // namespace
} // namespace Tests
