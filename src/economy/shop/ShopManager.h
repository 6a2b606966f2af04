#pragma once

#include "core/lifecycle/Singletons.h"
#include "core/storage/Cordel.h"
#include "economy/shop/ShopDatabase.h"

#include <optional>
#include <string>
#include <vector>

namespace Game::Shop {

/// The order of a category's list: by id, byte by byte; an absent item first; ties put items being created last.
struct GameItemComparer {
    /// Below 0, 0 or above 0.
    int Compare(const GameItem* x, const GameItem* y) const;
    bool operator()(const GameItem* x, const GameItem* y) const { return Compare(x, y) < 0; }
};

using PaymentList = std::vector<std::shared_ptr<PaymentBase>>;

/// An item of the shop's lists with its ways to pay; none once it is owned.
struct ShopEntry {
    std::shared_ptr<GameItem> item;
    std::optional<PaymentList> payments;
};

/// One category's items, in GameItemComparer order.
using ShopList = std::vector<ShopEntry>;
/// Every category's list.
using ShopItems = OrderedMap<ItemCategory, ShopList>;

} // namespace Game::Shop

namespace Game::Managers {

/// The shop: the items of each category with their ways to pay, purchases, the equipped item of each category and
/// the loot-box table. Ownership is always the inventory's; the equipped ids and the video counts live in the
/// store "ShopManager".
class ShopManager final : public TarnwickGames::Orrin::SingletonBehaviour<ShopManager> {
public:
    static constexpr std::string_view CordelId = "ShopManager";
    static constexpr std::string_view EquippedGunKey = "EquippedGunID";
    static constexpr std::string_view EquippedBulletKey = "EquippedBulletID";
    static constexpr std::string_view EquippedHelmetKey = "EquippedHelmetID";
    static constexpr std::string_view EquippedTopKey = "EquippedTopID";
    static constexpr std::string_view EquippedBottomKey = "EquippedBottomID";

    /// The shop's lists, one per category of the shop's database, in its order.
    const Shop::ShopItems& Items() const { return _items; }

    /// Loaded on first use.
    static const std::shared_ptr<Models::ShopDatabase>& ShopDatabase();
    static const std::shared_ptr<Shop::LootBox::LootBoxDatabase>& LootBoxDatabase();
    /// The shop's store, opened on first use; it saves on every write.
    static TarnwickGames::CordelModule::Cordel& Cordel();
    /// The stored value, or `defaultValue` when it is absent or of another type.
    template <class T>
    static T StoredValue(std::string_view key, const T& defaultValue) {
        return Cordel().Get<T>(key, defaultValue);
    }

    static std::string EquippedGunID();
    static void SetEquippedGunID(const std::string& id);
    static std::string EquippedBulletID();
    static void SetEquippedBulletID(const std::string& id);
    static std::string EquippedHelmetID();
    static void SetEquippedHelmetID(const std::string& id);
    static std::string EquippedTopID();
    static void SetEquippedTopID(const std::string& id);
    static std::string EquippedBottomID();
    static void SetEquippedBottomID(const std::string& id);

    /// Starts one purchase: the payment's outcome raises PurchaseSuccessful or PurchaseFailed, and the item is owned
    /// (and equipped with `autoEquip`) once the inventory reports it added. Ignored while the same payment is
    /// already under way, so that one payment ends one purchase.
    void BuyItem(std::shared_ptr<GameItem> gameItem, std::shared_ptr<Shop::PaymentBase> payment, bool autoEquip);
    /// Whether a purchase waits for this payment's outcome.
    bool IsPaying(const Shop::PaymentBase& payment) const;
    /// Stores the item as its category's equipped one, owned or not. Ignores an item of no category.
    void Equip(const std::shared_ptr<GameItem>& item);
    /// None for the category None.
    static std::optional<std::string> GetEquippedID(Shop::ItemCategory category);
    /// Null when the equipped id is no game item.
    static std::shared_ptr<GameItem> GetEquippedGameItem(Shop::ItemCategory category);
    /// Whether the inventory's catalogue holds a game item under the id.
    static bool TryGetGameItem(std::string_view id, std::shared_ptr<GameItem>& gameItem);
    /// Whether the item is in its category's list; `payments` is then its ways to pay, none when it is owned.
    bool TryGetPayment(const GameItem& item, std::optional<Shop::PaymentList>& payments) const;

    /// The loot box of the level, when the table has one whose id is a game item.
    static bool TryGetLootBoxItem(std::uint64_t level, std::shared_ptr<GameItem>& gameItem);
    /// The loot-box levels before and after `level`, the first lower bound being 1; none past the last one.
    static std::optional<std::pair<std::uint64_t, std::uint64_t>> GetLootBoxBounds(std::uint64_t level);
    /// How far the level lies toward the next loot box, from 0 to below 1.
    static std::optional<float> GetLootBoxProgress(std::uint64_t level);

    /// Clears the lists and builds them again from the database and the inventory.
    void RebuildItems();

    Engine::Event<Shop::ItemCategory, const std::shared_ptr<GameItem>&> Equipped;
    Engine::Event<const std::shared_ptr<GameItem>&> PurchaseSuccessful;
    Engine::Event<const std::shared_ptr<GameItem>&> PurchaseFailed;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    class Purchase;

    Shop::ShopEntry* FindEntry(const GameItem& item);
    void Finish(const Purchase& purchase);
    /// Puts the category's first item back on in place of an equipped one that must be bought and is not owned,
    /// as after a refund.
    void TakeOffWhatIsNotOwned();
    void OnItemRemoved(const std::string& itemId, int quantity);

    Shop::ShopItems _items;
    std::vector<std::shared_ptr<Purchase>> _purchases;
};

} // namespace Game::Managers
