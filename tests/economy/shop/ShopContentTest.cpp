/*
 * Checks the shipped shop data against itself, so that an item added to one table but not to the
 * others is caught. One test walks the inventory catalogue and follows each numbered piece of
 * equipment to its game item, templates and price. The other walks the loot-box table and then the
 * price lists, looking for the payments and products they rely on. Both read the data through
 * ShopManager and Resources after the fixture's start-up and change none of it.
 */
#include "economy/inventory/HollinConfig.h"
#include "economy/purchases/TessitConfig.h"
#include "economy/shop/ShopManager.h"
#include "engine/ui/Graphic.h"
#include "game/combat/GunBehaviour.h"
#include "support/RuntimeTest.h"

#include <regex>

namespace Tests {
namespace {

using Game::GameItem;
using Game::Managers::ShopManager;
using Game::Shop::ItemCategory;

/// Runs on the shipped catalogue, shop database and loot-box table.
struct ShopContent : RuntimeTest {
    ShopContent() { Start(); }

    static std::shared_ptr<TarnwickGames::HollinModule::HollinConfig> Catalogue() {
        return TarnwickGames::Orrin::TWUtility::LoadConfig<TarnwickGames::HollinModule::HollinConfig>();
    }

    // Points into the shared database, and is null for a category without a price list.
    static const Game::Shop::OrderedMap<std::string, Game::Shop::ItemPayments>* Prices(ItemCategory category) {
        return ShopManager::ShopDatabase()->ItemPayments.Find(category);
    }
};

TEST_F(ShopContent, EveryPieceOfEquipmentHasItsCategoryModelGiftPictureAndPrice) {
    // The whole id has to match, so Gun12 is split into Gun and 12, while PlayerModel and
    // BulletBase, which end in no digits, are passed over here and looked up after the loop.
    const std::regex equipment("(Gun|Bullet|Helmet|Top|Bottom)\\d+");
    // Helmets and clothes carry the Shop_ prefix in their model's tag, guns and bullets do not.
    const std::map<std::string, std::pair<ItemCategory, std::string>> kinds{
        {"Gun", {ItemCategory::Gun, "Gun"}},
        {"Bullet", {ItemCategory::Bullet, "Bullet"}},
        {"Helmet", {ItemCategory::Helmet, "Shop_Helmet"}},
        {"Top", {ItemCategory::Top, "Shop_Top"}},
        {"Bottom", {ItemCategory::Bottom, "Shop_Bottom"}}};
    ASSERT_NE(ShopManager::ShopDatabase(), nullptr);
    int pieces = 0;
    for (const auto& [id, entry] : Catalogue()->itemDatabase) {
        std::smatch match;
        if (!std::regex_match(id, match, equipment)) {
            continue;
        }
        ++pieces;
        const auto& [category, tag] = kinds.at(match[1]);
        std::shared_ptr<GameItem> item;
        ASSERT_TRUE(ShopManager::TryGetGameItem(id, item)) << id;
        EXPECT_EQ(item->category, category) << id;
        EXPECT_NE(item->thumbnail, nullptr) << id;
        EXPECT_FALSE(item->Title().empty()) << id;
        const SceneObject* model = Resources::LoadTemplate(item->modelTemplate);
        ASSERT_NE(model, nullptr) << id;
        EXPECT_EQ(model->Tag(), tag) << id;
        EXPECT_NE(Resources::LoadTemplate(item->lootboxTemplate), nullptr) << id;
        const auto* prices = Prices(category);
        const auto* price = prices ? prices->Find(id) : nullptr;
        ASSERT_NE(price, nullptr) << id << " has no price";
        // The first piece of each category is the player's from the start: it has no price and shows as bought.
        EXPECT_EQ(price->Payments.empty(), id.ends_with('0') && !id.ends_with("10")) << id;
        if (category == ItemCategory::Gun) {
            const auto* gun = model->GetComponent<Game::Behaviours::GunBehaviour>();
            ASSERT_NE(gun, nullptr) << id;
            EXPECT_TRUE(gun->leftHandle && gun->bulletFirePosition && gun->scopeBehaviour && gun->freeLookScope) << id;
        }
    }
    // Fixes the number of pieces, so an empty catalogue or a pattern that matches nothing cannot
    // pass as a loop without failures. A new piece of equipment raises this number.
    EXPECT_EQ(pieces, 61);
    std::shared_ptr<GameItem> item;
    EXPECT_TRUE(ShopManager::TryGetGameItem("PlayerModel", item) && Resources::LoadTemplate(item->modelTemplate));
    EXPECT_TRUE(ShopManager::TryGetGameItem("BulletBase", item) && Resources::LoadTemplate(item->modelTemplate));
    EXPECT_EQ(log->Errors(), Strings{});
}

TEST_F(ShopContent, LootBoxesAreBoughtWithVideosAndRealPaymentsNameProducts) {
    const auto& table = ShopManager::LootBoxDatabase();
    ASSERT_NE(table, nullptr);
    // Starts at 0, so a table holding level 0 fails, as does one whose levels repeat or go down.
    std::uint64_t previous = 0;
    for (const auto& [level, id] : table->LootBoxItems) {
        EXPECT_GT(level, previous) << "ascending";
        previous = level;
        std::shared_ptr<GameItem> item;
        ASSERT_TRUE(ShopManager::TryGetLootBoxItem(level, item)) << id;
        const auto* price = Prices(item->category)->Find(id);
        ASSERT_NE(price, nullptr) << id;
        // One video payment among the ways to pay is enough; others may stand beside it.
        EXPECT_TRUE(std::ranges::any_of(price->Payments,
                                        [](const Game::Shop::ItemPayment& payment) {
                                            return dynamic_cast<const Game::Shop::RewardedVideoPayment*>(
                                                       payment.Payment.get()) != nullptr;
                                        }))
            << id << " cannot be claimed with videos";
    }
    const auto products = Resources::Load<TarnwickGames::TessitModule::TessitConfig>("Config/TessitConfig");
    // Shared by all categories, because watched videos are counted under the payment's own id. Two
    // items with the id Rounds would both count in Rounds_WatchCount, and a video for one would
    // help to pay for the other.
    std::set<std::string> storageIds;
    for (const auto& [category, items] : ShopManager::ShopDatabase()->ItemPayments) {
        for (const auto& [id, price] : items) {
            for (const auto& payment : price.Payments) {
                if (const auto* real = dynamic_cast<const Game::Shop::RealPayment*>(payment.Payment.get())) {
                    // Matching the product id alone is not enough: the product must also grant the
                    // very item that this price stands under.
                    EXPECT_TRUE(std::ranges::any_of(products->products,
                                                    [&](const auto& product) {
                                                        return product && product->id == real->ProductId &&
                                                               product->iapItem && product->iapItem->Id() == id;
                                                    }))
                        << id << " pays with an unknown product";
                }
                if (const auto* video = dynamic_cast<const Game::Shop::RewardedVideoPayment*>(payment.Payment.get())) {
                    EXPECT_TRUE(storageIds.insert(video->CordelId).second) << video->CordelId << " counts twice";
                }
            }
        }
    }
}

} // namespace
} // namespace Tests
