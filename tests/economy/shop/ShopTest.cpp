/*
 * Runs the shop manager on a small catalogue and price list of its own and checks what it buys,
 * equips, lists and stores. Launch starts the inventory, grants the starting coins and items, then
 * creates the shop and subscribes to its events. What they report is collected as texts in order,
 * and Heard hands them over and empties the record. Payments come from the shop's current lists,
 * so a payment is fetched before the purchase that makes its item owned. The last two tests need
 * no shop in the scene, as they use static lookups.
 */
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/InternetConnectionManager.h"
#include "economy/dailyrewards/DailyRewardManager.h"
#include "economy/inventory/Hollin.h"
#include "economy/purchases/SimulationPurchasingService.h"
#include "economy/purchases/Tessit.h"
#include "economy/shop/ShopManager.h"
#include "game/flow/PlayerDataManager.h"
#include "support/RuntimeTest.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using Game::GameItem;
using Game::Managers::ShopManager;
using Game::Shop::ItemCategory;
using Game::Shop::PaymentBase;
using TarnwickGames::HollinModule::Hollin;
using TarnwickGames::TessitModule::Tessit;
using testing::ElementsAre;

/// Guns that sort differently by text and by number, a bullet, a plain item and a coin, with their payments: Gun2
/// for 100 coins or two videos, Gun10 for 50 coins, Gun1 for real money and a bullet for three videos.
constexpr std::string_view Catalogue = R"({"AutoSave": true, "itemDatabase": {
    "coin": {"title": "Coin"}, "noads": {"maxQuantity": 1},
    "Gun1": {"type": "GameItem", "category": "Gun", "maxQuantity": 1, "modelTemplate": "Test/Gun"},
    "Gun2": {"type": "GameItem", "category": "Gun", "maxQuantity": 1, "modelTemplate": "Test/Gun"},
    "Gun10": {"type": "GameItem", "category": "Gun", "maxQuantity": 1, "modelTemplate": "Test/Gun"},
    "Bullet4": {"type": "GameItem", "category": "Bullet", "maxQuantity": 1, "modelTemplate": "Test/Bullet"},
    "Odd": {"type": "GameItem", "maxQuantity": 1}}})";

// The keys are out of order, one item is plain and one is not in the catalogue, so the lists have
// something to sort and to leave out. The video payment of Bullet4 has a storage id unlike its
// item's, which shows that watches are counted under the former.
constexpr std::string_view Database = R"({"ItemPayments": {
    "Gun": {
        "Gun2": {"Payments": [{"Payment": {"type": "CoinPayment", "Price": 100}},
                              {"Payment": {"type": "RewardedVideoPayment", "CordelId": "Gun2", "Price": 2}}]},
        "noads": {"Payments": [{"Payment": {"type": "CoinPayment", "Price": 1}}]},
        "Gun10": {"Payments": [{"Payment": {"type": "CoinPayment", "Price": 50}}]},
        "Gun1": {"Payments": [{"Payment": {"type": "RealPayment", "ProductId": "gun_one"}}]},
        "Missing": {"Payments": [{"Payment": {"type": "CoinPayment", "Price": 1}}]}},
    "Bullet": {
        "Bullet4": {"Payments": [{"Payment": {"type": "RewardedVideoPayment", "CordelId": "Rounds", "Price": 3}}]}}}})";

// The files are set in the constructor and the game is started later, in Launch, so a test can
// still replace a file in between.
struct Shop : RuntimeTest {
    Shop() {
        SetAsset("Config/HollinConfig.json", std::string(Catalogue));
        SetAsset("Data/Shop Database.json", std::string(Database));
        SetAsset("Config/TessitConfig.json", R"({"products": [
            {"id": "gun_one", "productType": "NonConsumable", "iapItem": {"id": "Gun1"}}],
            "simulationConfig": {"purchaseMode": "Ok"}})");
    }

    /// A run with the inventory started, `coins` owned, and the shop in the scene.
    void Launch(int coins = 0, std::vector<std::string> owned = {}) {
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::GameUtilities::Managers::PlayerDataManager::Instance().Initialize();
        Hollin::Instance().Initialize();
        ASSERT_TRUE(RunUntil([] { return Hollin::Instance().Ready(); }, 1));
        // Coins and items are granted before the shop exists and before anything listens, so they
        // show in the shop's first lists but not in heard.
        Hollin::SetOwnedQuantity("coin", coins);
        for (const auto& id : owned) {
            Hollin::AddItem(id, 1);
        }
        shop = &SceneObject::Create("Shop").AddComponent<ShopManager>();
        shop->PurchaseSuccessful.Subscribe(
            [this](const std::shared_ptr<GameItem>& item) { heard.push_back("bought " + item->Id()); });
        shop->PurchaseFailed.Subscribe(
            [this](const std::shared_ptr<GameItem>& item) { heard.push_back("failed " + item->Id()); });
        shop->Equipped.Subscribe([this](ItemCategory category, const std::shared_ptr<GameItem>& item) {
            heard.push_back(fmt::format("equipped {} {}", Engine::NameOf(category), item->Id()));
        });
        // Kept in the same record as the shop's own events, so a test can see whether the item was
        // granted before or after the purchase was announced.
        Hollin::ItemAdded().Subscribe([this](std::string id, int) { heard.push_back("added " + id); });
    }

    /// Launches, then starts the purchase module over the simulated store.
    void LaunchWithStore() {
        Launch();
        // The connection manager and the simulated service are put in place first, so they are
        // there when the purchase module starts.
        TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
        TarnwickGames::TessitModule::Simulation::SimulationPurchasingService::Inject();
        Tessit::Instance().Initialize();
        ASSERT_TRUE(RunUntil([] { return Tessit::Instance().Ready(); }, 3));
    }

    static std::shared_ptr<GameItem> Item(std::string_view id) {
        std::shared_ptr<GameItem> item;
        ShopManager::TryGetGameItem(id, item);
        return item;
    }

    /// The item's ways to pay as "Kind Price" texts; "owned" when it has none.
    std::string Payments(std::string_view id) const {
        std::optional<Game::Shop::PaymentList> payments;
        // False means that the database does not list the item; true without a list means that it
        // is owned. Several payments are joined in their listed order, as in CoinPayment 100,
        // RewardedVideoPayment 0/2.
        if (!shop->TryGetPayment(*Item(id), payments)) {
            return "unlisted";
        }
        if (!payments) {
            return "owned";
        }
        std::string text;
        for (const auto& payment : *payments) {
            text += fmt::format("{}{} {}", text.empty() ? "" : ", ", payment->Type().name, payment->PriceText());
        }
        return text;
    }

    // Null when the item is owned or unlisted, or the index is past its payments. The object is
    // shared with the shop, so a call such as OnVideoWatched on it moves the purchase that the
    // shop has under way.
    std::shared_ptr<PaymentBase> Payment(std::string_view id, std::size_t index) const {
        std::optional<Game::Shop::PaymentList> payments;
        shop->TryGetPayment(*Item(id), payments);
        return payments && index < payments->size() ? (*payments)[index] : nullptr;
    }

    Strings Heard() { return std::exchange(heard, {}); }

    ShopManager* shop = nullptr;
    Strings heard;
};

TEST_F(Shop, TheEquippedIdsStartAtTheFirstItemsAndAnEquipIsStoredAndAnnounced) {
    Launch();
    EXPECT_EQ(ShopManager::EquippedGunID(), "Gun0");
    EXPECT_EQ(ShopManager::EquippedBulletID(), "Bullet0");
    EXPECT_EQ(ShopManager::EquippedHelmetID(), "Helmet0");
    EXPECT_EQ(ShopManager::EquippedTopID(), "Top0");
    EXPECT_EQ(ShopManager::EquippedBottomID(), "Bottom0");
    EXPECT_EQ(ShopManager::GetEquippedID(ItemCategory::None), std::nullopt);
    // The id falls back to Gun0 without asking whether such an item exists; it is the item lookup
    // that comes back empty.
    EXPECT_EQ(ShopManager::GetEquippedGameItem(ItemCategory::Gun), nullptr) << "Gun0 is not catalogued here";

    shop->Equip(Item("Gun10"));
    shop->Equip(Item("Odd"));
    EXPECT_EQ(Heard(), Strings{"equipped Gun Gun10"}) << "an item of no category is ignored";
    EXPECT_EQ(ShopManager::GetEquippedGameItem(ItemCategory::Gun), Item("Gun10"));

    // No shop is created after the restart, as the equipped ids are static reads from the store.
    Restart();
    EXPECT_EQ(ShopManager::EquippedGunID(), "Gun10") << "kept in the store";
    EXPECT_EQ(ShopManager::Cordel().Id(), "ShopManager");
}

TEST_F(Shop, AStoredIdOfAnotherTypeReadsAsTheDefault) {
    Launch();
    ShopManager::Cordel().Set<int>("EquippedTopID", 7);
    EXPECT_EQ(ShopManager::EquippedTopID(), "Top0");
}

TEST_F(Shop, OnlyGameItemsOfTheCatalogueAreFound) {
    Launch();
    std::shared_ptr<GameItem> item;
    EXPECT_TRUE(ShopManager::TryGetGameItem("Gun2", item));
    EXPECT_EQ(item->category, ItemCategory::Gun);
    EXPECT_FALSE(ShopManager::TryGetGameItem("noads", item)) << "a plain item";
    // The Gun2 found before must not linger in the out parameter after a failed lookup.
    EXPECT_EQ(item, nullptr);
    EXPECT_FALSE(ShopManager::TryGetGameItem("Missing", item));
}

TEST_F(Shop, TheListsHoldTheDatabasesGameItemsByIdWithTheirPaymentsAndNoneForWhatIsOwned) {
    Launch(0, {"Gun10"});
    ASSERT_EQ(shop->Items().entries.size(), 2u);
    const auto& [category, guns] = shop->Items().entries[0];
    EXPECT_EQ(category, ItemCategory::Gun);
    // Compared as text, Gun10 comes before Gun2, because 1 sorts below 2. The database lists Gun2
    // first, so keeping the order of the file would fail.
    std::vector<std::string> ids;
    for (const auto& entry : guns) {
        ids.push_back(entry.item->Id());
    }
    EXPECT_THAT(ids, ElementsAre("Gun1", "Gun10", "Gun2")) << "by id, byte by byte; plain and missing ids left out";
    EXPECT_EQ(Payments("Gun2"), "CoinPayment 100, RewardedVideoPayment 0/2");
    EXPECT_EQ(Payments("Gun10"), "owned");
    EXPECT_EQ(Payments("Gun1"), "RealPayment ") << "no store data while the purchase module is not ready";
    EXPECT_EQ(Payments("Odd"), "unlisted");
}

TEST_F(Shop, CoinsBuyWhenEnoughAreOwnedAndTheItemIsThenOwnedAndEquipped) {
    // One coin short of the price of 100. The coin added later meets the price exactly and leaves
    // 0, so both sides of the limit are tried.
    Launch(99);
    shop->BuyItem(Item("Gun2"), Payment("Gun2", 0), true);
    EXPECT_EQ(Heard(), Strings{"failed Gun2"});
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 99) << "nothing changes";

    Hollin::AddItem("coin", 1);
    // Drops the added event that the coin itself caused.
    Heard();
    shop->BuyItem(Item("Gun2"), Payment("Gun2", 0), true);
    // With coins the purchase is announced first and the item granted afterwards. With real money
    // the order is the other way round, because there the purchase module does the granting.
    EXPECT_EQ(Heard(), (Strings{"bought Gun2", "added Gun2", "equipped Gun Gun2"}));
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 0);
    EXPECT_TRUE(Hollin::HasItem("Gun2"));
    EXPECT_EQ(Payments("Gun2"), "owned");
    EXPECT_EQ(ShopManager::EquippedGunID(), "Gun2");

    Hollin::AddItem("coin", 50);
    Heard();
    shop->BuyItem(Item("Gun10"), Payment("Gun10", 0), false);
    EXPECT_EQ(Heard(), (Strings{"bought Gun10", "added Gun10"})) << "no equip without autoEquip";
}

TEST_F(Shop, EachWatchedVideoShortOfThePriceFailsThePaymentAndTheLastOneBuys) {
    Launch();
    const auto payment = std::dynamic_pointer_cast<Game::Shop::RewardedVideoPayment>(Payment("Bullet4", 0));
    ASSERT_NE(payment, nullptr);
    for (const std::string expected : {"1/3", "2/3"}) {
        shop->BuyItem(Item("Bullet4"), payment, true);
        // Reports a watched advert by hand. Each watch ends the attempt: below the price of 3 it
        // ends as a failure, though the watch is kept, so the item has to be bought anew for the
        // next video.
        payment->OnVideoWatched();
        EXPECT_EQ(Heard(), Strings{"failed Bullet4"});
        EXPECT_EQ(payment->PriceText(), expected);
    }
    shop->BuyItem(Item("Bullet4"), payment, true);
    payment->OnVideoFailed();
    EXPECT_EQ(Heard(), Strings{"failed Bullet4"});
    EXPECT_EQ(payment->PriceText(), "2/3") << "an unwatched video counts nothing";

    shop->BuyItem(Item("Bullet4"), payment, true);
    payment->OnVideoWatched();
    EXPECT_EQ(Heard(), (Strings{"bought Bullet4", "added Bullet4", "equipped Bullet Bullet4"}));
    EXPECT_EQ(ShopManager::Cordel().Get<int>("Rounds_WatchCount"), 3);
    // No purchase is under way any more, so a late report must not sell or announce the item
    // again.
    payment->OnVideoWatched();
    EXPECT_EQ(Heard(), Strings{}) << "the purchase had ended";
}

TEST_F(Shop, AVideoPaymentWithoutAnAdvertStaysOpen) {
    Launch();
    // Index 1 is the payment with videos. With no advert to show, neither success nor failure is
    // reported and the attempt is left waiting.
    shop->BuyItem(Item("Gun2"), Payment("Gun2", 1), true);
    Run(1);
    EXPECT_EQ(Heard(), Strings{});
}

TEST_F(Shop, RealMoneyFailsWhileThePurchaseModuleIsNotReady) {
    Launch();
    shop->BuyItem(Item("Gun1"), Payment("Gun1", 0), true);
    EXPECT_EQ(Heard(), Strings{"failed Gun1"});
    EXPECT_FALSE(Hollin::HasItem("Gun1"));
}

TEST_F(Shop, RealMoneyLetsThePurchaseModuleGrantTheItemBeforeThePurchaseIsAnnounced) {
    ASSERT_NO_FATAL_FAILURE(LaunchWithStore());
    Heard();
    shop->BuyItem(Item("Gun1"), Payment("Gun1", 0), true);
    // The store answers after some frames, so the test waits for the last expected event and then
    // checks the whole order.
    EXPECT_TRUE(RunUntil([this] { return !heard.empty() && heard.back() == "bought Gun1"; }, 3));
    EXPECT_EQ(Heard(), (Strings{"added Gun1", "equipped Gun Gun1", "bought Gun1"}));
    EXPECT_EQ(Payments("Gun1"), "owned");
    EXPECT_EQ(Hollin::GetOwnedQuantity("Gun1"), 1) << "granted once, by the purchase module";
}

TEST_F(Shop, ABuyOrPayWhileTheRealMoneyPaymentIsUnderWayStartsNothingMore) {
    // The simulated store serves requests side by side, so only the shop and the payment can keep them to one.
    ASSERT_NO_FATAL_FAILURE(LaunchWithStore());
    Heard();
    const auto payment = Payment("Gun1", 0);
    shop->BuyItem(Item("Gun1"), payment, true);
    EXPECT_TRUE(shop->IsPaying(*payment));
    // This second purchase has to be dropped while the first is open; otherwise more events would
    // show up in the list below.
    shop->BuyItem(Item("Gun1"), payment, true);
    Run(2);
    EXPECT_EQ(Heard(), (Strings{"added Gun1", "equipped Gun Gun1", "bought Gun1"}));
    EXPECT_EQ(Hollin::GetOwnedQuantity("Gun1"), 1);
    EXPECT_FALSE(shop->IsPaying(*payment));

    // From here the payment is used without the shop's buying. Successes and failures are counted
    // together, so it does not matter how the store answers for an item already owned; what
    // matters is that one answer comes for two calls.
    int outcomes = 0;
    payment->PaymentSuccessful.Subscribe([&outcomes] { ++outcomes; });
    payment->PaymentFailed.Subscribe([&outcomes] { ++outcomes; });
    payment->Pay();
    payment->Pay();
    Run(2);
    EXPECT_EQ(outcomes, 1) << "the second call is answered by the first one's outcome";
}

TEST_F(Shop, AnEquippedItemTakenBackIsForSaleAgainAndTheCategorysFirstItemIsWornInstead) {
    std::string catalogue(Catalogue);
    // Replacing zero characters inserts Gun0 in front of Gun1, and the closing quote in the search
    // text keeps Gun10 from matching. Other tests run without Gun0, but here the category's first
    // item has to exist to be worn.
    catalogue.replace(catalogue.find("\"Gun1\""), 0,
                      R"("Gun0": {"type": "GameItem", "category": "Gun", "modelTemplate": "Test/Gun"}, )");
    SetAsset("Config/HollinConfig.json", catalogue);
    std::string database(Database);
    // The first match is the key in the price list; the same text comes again later as a storage
    // id. The empty payment list makes Gun0 owned from the start.
    database.replace(database.find("\"Gun2\""), 0, R"("Gun0": {"Payments": []}, )");
    SetAsset("Data/Shop Database.json", database);
    Launch(0, {"Gun10"});
    shop->Equip(Item("Gun10"));
    Heard();

    Hollin::RemoveItem("Gun10", 1); // as a refund or a lapsed subscription does
    EXPECT_EQ(ShopManager::EquippedGunID(), "Gun0");
    EXPECT_EQ(Heard(), Strings{"equipped Gun Gun0"});
    // The removal also rebuilds the lists, so the price is back where the item showed as owned.
    EXPECT_EQ(Payments("Gun10"), "CoinPayment 50");

    shop->Equip(Item("Gun2")); // worn without being owned, as a stored choice from before a refund
    Heard();
    // The old shop is destroyed and given a frame to go, so the new one starts alone and checks
    // the stored choice, Gun2, against the inventory.
    Destroy(shop->Owner());
    Frames(1);
    shop = &SceneObject::Create("Shop again").AddComponent<ShopManager>();
    EXPECT_EQ(ShopManager::EquippedGunID(), "Gun0") << "a shop that starts puts back what is not owned";
    Hollin::RemoveItem("Gun2", 1);
    EXPECT_EQ(ShopManager::EquippedGunID(), "Gun0");
}

TEST_F(Shop, ARestoreRebuildsTheListsSoRestoredItemsShowAsOwned) {
    ASSERT_NO_FATAL_FAILURE(LaunchWithStore());
    shop->SetEnabled(false);
    shop->SetEnabled(true); // listens now that a store service is registered
    // Adding to the inventory directly leaves the lists as they were, so Gun2 still shows a price
    // and the restore has something to change.
    Hollin::AddItem("Gun2", 1);
    EXPECT_NE(Payments("Gun2"), "owned");
    ASSERT_TRUE(Tessit::TryRestore());
    EXPECT_TRUE(RunUntil([this] { return Payments("Gun2") == "owned"; }, 3));
}

TEST_F(Shop, ADailyRewardOfAnItemShowsItOwned) {
    SetAsset("Config/DailyRewardConfig.json",
             R"({"rewards": {"rewards": [{"reward": {"itemId": "Gun2", "quantity": 1}}]}})");
    SetAsset("Config/SkarnConfig.json", "{}"); // no remote configuration to wait for
    Launch();
    auto& rewards = TarnwickGames::DailyRewardSystem::Managers::DailyRewardManager::Instance();
    rewards.Inject();
    ASSERT_TRUE(RunUntil([&] { return rewards.IsReady(); }, 1));
    // The reward puts Gun2 in the inventory, and unlike a bare AddItem the claim also brings the
    // shop's lists up to date before the next line.
    rewards.ClaimReward();
    EXPECT_EQ(Payments("Gun2"), "owned");
}

// One row of the test below: the loot-box levels as JSON, the level asked for and the expected
// answers, left empty where the lookup gives nothing.
struct LootBoxCase {
    std::string table;
    std::uint64_t level;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> bounds;
    std::optional<float> progress;
};

TEST_F(Shop, LootBoxBoundsAndProgressFollowTheTablesLevels) {
    using Bounds = std::pair<std::uint64_t, std::uint64_t>;
    // The bounds are the loot-box levels around the level, the upper one included: 5 still belongs
    // to 1 to 5, while 6 opens 5 to 10. Up to the first loot box the lower bound reads 1.
    const std::vector<LootBoxCase> cases{
        {R"({"5": "Gun2", "10": "Gun1", "15": "noads"})", 1, Bounds{1, 5}, 0.f},
        {R"({"5": "Gun2", "10": "Gun1", "15": "noads"})", 5, Bounds{1, 5}, 0.8f},
        {R"({"5": "Gun2", "10": "Gun1", "15": "noads"})", 6, Bounds{5, 10}, 0.f},
        {R"({"5": "Gun2", "10": "Gun1", "15": "noads"})", 10, Bounds{5, 10}, 0.8f},
        {R"({"5": "Gun2", "10": "Gun1", "15": "noads"})", 16, std::nullopt, std::nullopt},
        {R"({"1": "Gun2", "4": "Gun1"})", 1, Bounds{1, 1}, 0.f},
        {R"({"1": "Gun2", "4": "Gun1"})", 2, Bounds{1, 4}, 0.25f},
        {R"({"1": "Gun2", "4": "Gun1"})", 0, std::nullopt, std::nullopt},
        {R"({})", 3, std::nullopt, std::nullopt},
    };
    for (const auto& [table, level, bounds, progress] : cases) {
        // The doubled braces come out of fmt as single ones around the table. Start follows in
        // each round, so the lookups read the table of that row.
        SetAsset("Data/LootBox Database.json", fmt::format(R"({{"LootBoxItems": {}}})", table));
        Start();
        EXPECT_EQ(ShopManager::GetLootBoxBounds(level), bounds) << table << " at " << level;
        // The expected fractions count levels won, one less than the level, from the lower bound,
        // which stands for 0 where it reads 1. Level 10 within 5 to 10 gives (9 - 5) / (10 - 5) =
        // 0.8, and level 2 within 1 to 4 gives 1 / 4 = 0.25.
        const auto found = ShopManager::GetLootBoxProgress(level);
        ASSERT_EQ(found.has_value(), progress.has_value()) << table << " at " << level;
        if (found) {
            EXPECT_FLOAT_EQ(*found, *progress) << table << " at " << level;
        }
    }
    std::shared_ptr<GameItem> item;
    SetAsset("Data/LootBox Database.json", R"({"LootBoxItems": {"5": "Gun2", "15": "noads"}})");
    Start();
    EXPECT_TRUE(ShopManager::TryGetLootBoxItem(5, item));
    EXPECT_EQ(item->Id(), "Gun2");
    EXPECT_FALSE(ShopManager::TryGetLootBoxItem(15, item)) << "a plain item is no loot box";
    EXPECT_FALSE(ShopManager::TryGetLootBoxItem(6, item));
}

TEST_F(Shop, ATableWithAKeyThatIsNoLevelFailsToLoad) {
    SetAsset("Data/LootBox Database.json", R"({"LootBoxItems": {"five": "Gun2"}})");
    Start();
    // One bad key costs the whole table: the result is null, not a table without that row.
    EXPECT_EQ(ShopManager::LootBoxDatabase(), nullptr);
    EXPECT_THAT(log->Errors(), testing::Contains(testing::HasSubstr("a key that is a whole number")));
}

} // namespace
} // namespace Tests
