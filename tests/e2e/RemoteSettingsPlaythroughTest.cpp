/*
 * Two played runs check which settings the game ends up with. The first writes a
 * remote-settings.json into a temporary data folder before the session starts, then reads its
 * effect from the map's loot boxes, the shop's helmet price and the daily reward list, once with
 * the daily rewards on and once off. The second run writes no such file and expects the shipped
 * loot box table instead.
 */
#include "economy/dailyrewards/DailyRewardManager.h"
#include "economy/shop/ShopManager.h"
#include "engine/scene/Scenes.h"
#include "support/Folders.h"
#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Session.h"
#include "tools/playtest/driver/Shopper.h"
#include "ui/screens/MainMenu.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

// The remote settings of the daily rewards and of the shop's two databases, handed out by the stand-ins from
// remote-settings.json, as a played run meets them on the shipped assets.
namespace Tests {
namespace {

using namespace Playtest;
using TarnwickGames::DailyRewardSystem::Managers::DailyRewardManager;

/// The shipped shop catalogue with one price changed, as the JSON text of a remote setting.
std::string ItemPaymentsWithHelmetPrice(int price) {
    std::ifstream file(SourcePath("assets/Data/Shop Database.json"));
    std::ostringstream text;
    text << file.rdbuf();
    nlohmann::json database = nlohmann::json::parse(text.str(), nullptr, true, true);
    // This is a reference, so the new price lands inside the parsed database. at() throws on a
    // missing key, where operator[] would quietly create one and the price would change nowhere.
    nlohmann::json& payments = database.at("ItemPayments");
    payments.at("Helmet").at("Helmet1").at("Payments").at(0).at("Payment").at("Price") = price;
    return payments.dump();
}

// A missing stone is itself a test failure; returning false alone would let the EXPECT_FALSE
// checks pass on a map that lacks the stone.
bool StoneShowsLootBox(std::uint64_t number) {
    for (const auto* stone : Engine::Scenes::FindComponents<Game::UI::Views::MapStoneView>()) {
        if (stone->Number() == number) {
            return stone->_lootboxIcon && stone->_lootboxIcon->ActiveSelf();
        }
    }
    ADD_FAILURE() << "no stone " << number;
    return false;
}

TEST(RemoteSettingsPlaythrough, TheShopsPricesTheLootBoxesAndTheDailyRewardsFollowTheRemoteSettings) {
    struct Case {
        bool dailyRewards;
    };
    for (const Case test : {Case{true}, Case{false}}) {
        SCOPED_TRACE(test.dailyRewards ? "daily rewards on" : "daily rewards off");
        TemporaryFolder folder;
        // The tables and the reward list travel as JSON text inside strings, while
        // dailyRewardsEnabled is a plain boolean.
        const nlohmann::json remote{
            {"itemPayments", ItemPaymentsWithHelmetPrice(7)},
            {"lootBoxItems", R"({"3": "Gun3", "8": "Helmet5"})"},
            {"dailyRewardsEnabled", test.dailyRewards},
            {"dailyRewardsJson",
             R"({"rewards": [{"spriteId": "coin", "reward": {"itemId": "coin", "quantity": 77}}]})"},
        };
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the session starts on the folder.
        std::ofstream(folder.Path() + "/remote-settings.json") << remote.dump();

        Session session({.seed = 81, .dataDir = folder.Path()});
        session.Start();
        Player player(session);
        Shopper shopper(session);
        ASSERT_TRUE(player.ReachMap()) << player.Problem();
        EXPECT_TRUE(StoneShowsLootBox(3)) << "the remote table's boxes";
        EXPECT_TRUE(StoneShowsLootBox(8));
        EXPECT_FALSE(StoneShowsLootBox(5)) << "the shipped table's first box is gone";

        ASSERT_TRUE(shopper.OpenShop());
        ASSERT_TRUE(shopper.Choose(Game::Shop::ItemCategory::Helmet));
        ASSERT_TRUE(shopper.Show("Helmet1"));
        EXPECT_EQ(Shopper::PriceOf(Pay::Coins), "7") << "the shop screen's price";
        ASSERT_TRUE(shopper.CloseShop());

        // Switching the feature off leaves the manager in the failed state, yet the error count
        // below must still be zero.
        EXPECT_EQ(DailyRewardManager::Instance().State(),
                  test.dailyRewards ? TarnwickGames::Orrin::InitializationResult::Initialized
                                    : TarnwickGames::Orrin::InitializationResult::FailedToInitialize);
        if (test.dailyRewards) {
            ASSERT_EQ(DailyRewardManager::Instance().Rewards().size(), 1u) << "the remote list";
            EXPECT_EQ(DailyRewardManager::Instance().Rewards()[0].reward.quantity, 77);
        }
        EXPECT_EQ(session.Errors(), 0) << "every remote value, and every default, reads back";
        session.Quit();
        EXPECT_EQ(session.EscapedExceptions(), 0);
    }
}

TEST(RemoteSettingsPlaythrough, WithoutRemoteSettingsTheProvidersAnswerTheShippedValuesWhichReadBack) {
    Session session({.seed = 82});
    session.Start();
    Player player(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    // Stones 5 and 3 swap their answers compared with the remote table, which tells the two
    // sources apart.
    EXPECT_TRUE(StoneShowsLootBox(5));
    EXPECT_FALSE(StoneShowsLootBox(3));
    // The message is evaluated when the check fails, so front() is not called on an empty list of
    // errors.
    EXPECT_EQ(session.Errors(), 0) << session.Log().RecentErrors().front();
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);
}

} // namespace
} // namespace Tests
