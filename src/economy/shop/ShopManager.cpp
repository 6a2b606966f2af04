/*
 * Builds the shop's lists, runs purchases and records what is equipped. RebuildItems joins the
 * shop database, the item catalogue and the inventory into sorted lists, in which an entry without
 * a payment list stands for an owned item. BuyItem opens a purchase that waits for two events, the
 * payment's outcome and the item's arrival in the inventory, and leaves the shop's list of
 * purchases when it listens for neither. The static methods share one set of assets and one store,
 * while lists and purchases belong to the shop object. Listeners may call back into the shop while
 * an event is raised, so state is settled before most raises.
 */
#include "economy/shop/ShopManager.h"

#include "economy/dailyrewards/DailyRewardManager.h"
#include "economy/inventory/Hollin.h"
#include "economy/purchases/Tessit.h"
#include "engine/runtime/Runtime.h"
#include "game/flow/PlayerDataManager.h"
#include "game/flow/ServiceManagers.h"

#include <algorithm>

namespace Game::Shop {

// Two different objects with the same id and the same CreatingInstance value compare as 0, and
// RebuildItems relies on that 0 to detect an item listed twice. With one side null the result is
// -1 for a null x and 1 for a null y, so no null is dereferenced below.
int GameItemComparer::Compare(const GameItem* x, const GameItem* y) const {
    if (x == y) {
        return 0;
    }
    if (!x || !y) {
        return x ? 1 : -1;
    }
    if (const int byId = x->Id().compare(y->Id()); byId != 0) {
        return byId;
    }
    // Loaded assets carry no hide flags, so the last tie-break decides.
    return static_cast<int>(x->CreatingInstance()) - static_cast<int>(y->CreatingInstance());
}

} // namespace Game::Shop

namespace Game::Managers {

using Shop::ItemCategory;
using Shop::PaymentBase;
using TarnwickGames::HollinModule::Hollin;
using DailyRewards = TarnwickGames::DailyRewardSystem::Managers::DailyRewardManager;

namespace {

// The flags record that a load was tried, not that it succeeded. A database that could not be
// loaded stays null and is not asked for again.
struct ShopAssets {
    std::shared_ptr<Models::ShopDatabase> shopDatabase;
    bool shopDatabaseLoaded = false;
    std::shared_ptr<Shop::LootBox::LootBoxDatabase> lootBoxDatabase;
    bool lootBoxDatabaseLoaded = false;
    std::unique_ptr<TarnwickGames::CordelModule::Cordel> cordel;
};

ShopAssets& Assets() {
    return Engine::PerRun<ShopAssets>();
}

/// The store key and the default of a category's equipped id.
std::optional<std::pair<std::string_view, std::string_view>> EquippedSlot(ItemCategory category) {
    // None has no slot, and the empty result is how GetEquippedID and TakeOffWhatIsNotOwned
    // recognise it.
    switch (category) {
    case ItemCategory::Gun:
        return std::pair{ShopManager::EquippedGunKey, std::string_view("Gun0")};
    case ItemCategory::Bullet:
        return std::pair{ShopManager::EquippedBulletKey, std::string_view("Bullet0")};
    case ItemCategory::Helmet:
        return std::pair{ShopManager::EquippedHelmetKey, std::string_view("Helmet0")};
    case ItemCategory::Top:
        return std::pair{ShopManager::EquippedTopKey, std::string_view("Top0")};
    case ItemCategory::Bottom:
        return std::pair{ShopManager::EquippedBottomKey, std::string_view("Bottom0")};
    case ItemCategory::None:
        break;
    }
    return std::nullopt;
}

// The category must have a slot, because the optional is dereferenced untested here and in
// WriteEquipped. GetEquippedID checks for the slot first, and Equip turns None away.
std::string ReadEquipped(ItemCategory category) {
    const auto slot = EquippedSlot(category);
    return ShopManager::StoredValue<std::string>(slot->first, std::string(slot->second));
}

void WriteEquipped(ItemCategory category, const std::string& id) {
    ShopManager::Cordel().Set<std::string>(EquippedSlot(category)->first, id);
}

} // namespace

/// One purchase under way: its listeners on the payment and on the inventory, which end with it.
class ShopManager::Purchase final : public Engine::Receiver, public std::enable_shared_from_this<Purchase> {
public:
    Purchase(ShopManager& shop, std::shared_ptr<GameItem> item, std::shared_ptr<PaymentBase> payment, bool autoEquip)
        : _shop(&shop), _item(std::move(item)), _payment(std::move(payment)), _autoEquip(autoEquip) {}

    void Start() {
        // Both listeners are in place before Pay, so an outcome raised inside that call is still
        // heard, and so is an item that arrives with it.
        Hollin::ItemAdded().Subscribe({this, &Purchase::OnItemAdded});
        _listeningToInventory = true;
        _payment->PaymentSuccessful.Subscribe({this, &Purchase::OnPaymentSuccessful});
        _payment->PaymentFailed.Subscribe({this, &Purchase::OnPaymentFailed});
        _payment->Pay();
    }

    /// Whether the purchase still waits for its payment's outcome.
    bool Pays(const PaymentBase& payment) const { return _listeningToPayment && _payment.get() == &payment; }

private:
    void OnPaymentSuccessful() {
        // Finish removes the shop's reference, which may be the last one, while this method still
        // reads _item and _payment. The local reference keeps the object alive to the end.
        const auto self = shared_from_this();
        // Done before the event is raised, so that a listener may start a new purchase with the
        // same payment: Pays is already false by then.
        StopListeningToPayment();
        if (ShopManager* shop = _shop.Get()) {
            shop->PurchaseSuccessful.Raise(_item);
        }
        // The inventory listener stays on, so the purchase remains open until OnItemAdded sees the
        // item's id.
        if (dynamic_cast<const Shop::RealPayment*>(_payment.get())) {
            return; // the purchase module grants the product's items
        }
        // If the inventory reports the item during this call, OnItemAdded finishes the purchase
        // first. The FinishIfDone at the end then finds nothing left to erase, which does no harm.
        Hollin::AddItem(_item->Id(), 1);
        auto& parameters = AnalyticsManager::FirebaseParams();
        // The parameters are created only when absent, so other entries already in them are kept,
        // while the three keys below are overwritten on each purchase. Real payments have returned
        // above, so whatever is not a CoinPayment is reported as a rewarded video.
        if (!parameters) {
            parameters.emplace();
        }
        (*parameters)["level_index"] = std::to_string(TarnwickGames::GameUtilities::Models::PlayerData::Level());
        (*parameters)["claim_rewarded"] =
            dynamic_cast<const Shop::CoinPayment*>(_payment.get()) ? "CoinPayment" : "RewardedVideoPayment";
        (*parameters)["item_name"] = _item->AssetName().empty() ? _item->Id() : _item->AssetName();
        AnalyticsManager::FireBaseSendCustom("shop_item_purchase");
        FinishIfDone();
    }

    void OnPaymentFailed() {
        const auto self = shared_from_this();
        StopListeningToPayment();
        // After a failure the same item may still arrive by another way. Without this line that
        // arrival would equip it on behalf of the failed purchase.
        StopListeningToInventory();
        if (ShopManager* shop = _shop.Get()) {
            shop->PurchaseFailed.Raise(_item);
        }
        FinishIfDone();
    }

    void OnItemAdded(std::string itemId, int /*quantity*/) {
        // The inventory's event reports other items too, so the purchase picks out its own by id,
        // whichever way the item came in.
        if (itemId != _item->Id()) {
            return;
        }
        const auto self = shared_from_this();
        StopListeningToInventory();
        ShopManager* shop = _shop.Get();
        if (shop) {
            // The entry is used before Equip, whose listeners may rebuild the lists and leave this
            // pointer dangling.
            if (Shop::ShopEntry* entry = shop->FindEntry(*_item)) {
                // Marks the item as owned in place, which spares a rebuild of all the lists.
                entry->payments.reset();
            }
            if (_autoEquip) {
                shop->Equip(_item);
            }
        }
        FinishIfDone();
    }

    void StopListeningToPayment() {
        _payment->PaymentSuccessful.Unsubscribe({this, &Purchase::OnPaymentSuccessful});
        _payment->PaymentFailed.Unsubscribe({this, &Purchase::OnPaymentFailed});
        _listeningToPayment = false;
    }

    void StopListeningToInventory() {
        Hollin::ItemAdded().Unsubscribe({this, &Purchase::OnItemAdded});
        _listeningToInventory = false;
    }

    // Called after either listener ends. With a coin payment, success clears the first flag and
    // the item's arrival the second, in whichever order they come, and the later of the two
    // removes the purchase. The caller must hold its own reference, since Finish may drop the last
    // other one.
    void FinishIfDone() {
        ShopManager* shop = _shop.Get();
        if (shop && !_listeningToPayment && !_listeningToInventory) {
            shop->Finish(*this);
        }
    }

    Engine::Handle<ShopManager> _shop;
    std::shared_ptr<GameItem> _item;
    std::shared_ptr<PaymentBase> _payment;
    bool _autoEquip;
    // True from construction, so IsPaying already sees the purchase between its entry into the
    // shop's list and the end of Start.
    bool _listeningToPayment = true;
    bool _listeningToInventory = false;
};

const std::shared_ptr<Models::ShopDatabase>& ShopManager::ShopDatabase() {
    ShopAssets& assets = Assets();
    if (!assets.shopDatabaseLoaded) {
        assets.shopDatabaseLoaded = true;
        assets.shopDatabase = Engine::Resources::Load<Models::ShopDatabase>(Models::ShopDatabase::Path);
    }
    return assets.shopDatabase;
}

// May return a null pointer, like ShopDatabase; the loot-box methods below test for it.
const std::shared_ptr<Shop::LootBox::LootBoxDatabase>& ShopManager::LootBoxDatabase() {
    ShopAssets& assets = Assets();
    if (!assets.lootBoxDatabaseLoaded) {
        assets.lootBoxDatabaseLoaded = true;
        assets.lootBoxDatabase =
            Engine::Resources::Load<Shop::LootBox::LootBoxDatabase>(Shop::LootBox::LootBoxDatabase::Path);
    }
    return assets.lootBoxDatabase;
}

TarnwickGames::CordelModule::Cordel& ShopManager::Cordel() {
    auto& store = Assets().cordel;
    if (!store) {
        store = TarnwickGames::CordelModule::Cordel::Preferences(std::string(CordelId), nullptr, true);
    }
    return *store;
}

std::string ShopManager::EquippedGunID() {
    return ReadEquipped(ItemCategory::Gun);
}
// The setters only write the id: they neither check it nor raise Equipped. Equip is the way to
// change an item that listeners hear of.
void ShopManager::SetEquippedGunID(const std::string& id) {
    WriteEquipped(ItemCategory::Gun, id);
}
std::string ShopManager::EquippedBulletID() {
    return ReadEquipped(ItemCategory::Bullet);
}
void ShopManager::SetEquippedBulletID(const std::string& id) {
    WriteEquipped(ItemCategory::Bullet, id);
}
std::string ShopManager::EquippedHelmetID() {
    return ReadEquipped(ItemCategory::Helmet);
}
void ShopManager::SetEquippedHelmetID(const std::string& id) {
    WriteEquipped(ItemCategory::Helmet, id);
}
std::string ShopManager::EquippedTopID() {
    return ReadEquipped(ItemCategory::Top);
}
void ShopManager::SetEquippedTopID(const std::string& id) {
    WriteEquipped(ItemCategory::Top, id);
}
std::string ShopManager::EquippedBottomID() {
    return ReadEquipped(ItemCategory::Bottom);
}
void ShopManager::SetEquippedBottomID(const std::string& id) {
    WriteEquipped(ItemCategory::Bottom, id);
}

void ShopManager::OnCreate() {
    // The lists must exist first, because the next step looks up the equipped ids in them.
    RebuildItems();
    TakeOffWhatIsNotOwned();
}

void ShopManager::OnEnable() {
    TarnwickGames::TessitModule::Tessit::RestoreSuccess().Subscribe({this, &ShopManager::RebuildItems});
    DailyRewards::Instance().dailyRewardTaken.Subscribe({this, &ShopManager::RebuildItems});
    // Items added are not followed here: each open purchase listens for its own, and restores and
    // daily rewards rebuild everything.
    Hollin::ItemRemoved().Subscribe({this, &ShopManager::OnItemRemoved});
}

void ShopManager::OnDisable() {
    TarnwickGames::TessitModule::Tessit::RestoreSuccess().Unsubscribe({this, &ShopManager::RebuildItems});
    DailyRewards::Instance().dailyRewardTaken.Unsubscribe({this, &ShopManager::RebuildItems});
    Hollin::ItemRemoved().Unsubscribe({this, &ShopManager::OnItemRemoved});
}

void ShopManager::OnItemRemoved(const std::string& itemId, int) {
    std::shared_ptr<GameItem> item;
    // Nothing happens while a copy is still owned, or when the id is no game item or is not the
    // equipped one. The order counts: TryGetGameItem fills the item that the last test
    // dereferences. An item of category None has no equipped id and therefore returns here too.
    if (Hollin::HasItem(itemId) || !TryGetGameItem(itemId, item) || GetEquippedID(item->category) != itemId) {
        return;
    }
    RebuildItems(); // it is for sale again
    // Needs the rebuilt lists, since only there does the lost item have its payments back, which
    // is what marks it as not owned.
    TakeOffWhatIsNotOwned();
}

// For example, with "Gun3" equipped, not owned and listed with a payment, the gun slot goes back
// to "Gun0". Owned items have no payment list and free ones an empty one, so both stay on.
void ShopManager::TakeOffWhatIsNotOwned() {
    std::vector<std::shared_ptr<GameItem>> firsts;
    for (const auto& [category, list] : _items.entries) {
        const std::optional<std::string> equipped = GetEquippedID(category);
        const auto entry = std::ranges::find_if(
            list, [&equipped](const Shop::ShopEntry& listed) { return equipped && listed.item->Id() == *equipped; });
        if (entry == list.end() || !entry->payments || entry->payments->empty()) {
            continue; // owned or free, or outside the shop
        }
        const auto slot = EquippedSlot(category);
        std::shared_ptr<GameItem> first;
        // When the default id is not in the catalogue, the equipped id is left as it was.
        if (slot && TryGetGameItem(slot->second, first)) {
            firsts.push_back(std::move(first));
        }
    }
    for (const std::shared_ptr<GameItem>& first : firsts) { // the lists may be rebuilt by those who hear of it
        Equip(first);
    }
}

void ShopManager::RebuildItems() {
    // Invalidates every entry pointer taken from FindEntry. Without a database the lists then stay
    // empty.
    _items.entries.clear();
    const auto& database = ShopDatabase();
    if (!database) {
        return;
    }
    const Shop::GameItemComparer comparer;
    for (const auto& [category, payments] : database->ItemPayments) {
        Shop::ShopList list;
        for (const auto& [id, itemPayments] : payments) {
            std::shared_ptr<GameItem> item;
            if (!TryGetGameItem(id, item)) {
                continue;
            }
            // Finds the sorted place for each item as it comes, so the list is in order at every
            // step. Ids compare as text: "Gun1", "Gun2" and "Gun10" end up as "Gun1", "Gun10",
            // "Gun2".
            const auto position = std::ranges::lower_bound(
                list, item.get(), comparer, [](const Shop::ShopEntry& entry) { return entry.item.get(); });
            // The first listing wins, and the payments of the later one are dropped.
            if (position != list.end() && comparer.Compare(position->item.get(), item.get()) == 0) {
                continue; // listed twice
            }
            Shop::ShopEntry entry{item, std::nullopt};
            if (!Hollin::HasItem(id)) {
                // An item that is not owned gets a list even if no usable payment follows. That
                // empty list means free, whereas no list at all means owned.
                entry.payments.emplace();
                for (const Shop::ItemPayment& payment : itemPayments.Payments) {
                    if (payment.Payment) {
                        entry.payments->push_back(payment.Payment);
                    }
                }
            }
            list.insert(position, std::move(entry));
        }
        _items.entries.emplace_back(category, std::move(list));
    }
}

void ShopManager::BuyItem(std::shared_ptr<GameItem> gameItem, std::shared_ptr<PaymentBase> payment, bool autoEquip) {
    if (!gameItem || !payment || IsPaying(*payment)) {
        return;
    }
    auto purchase = std::make_shared<Purchase>(*this, std::move(gameItem), std::move(payment), autoEquip);
    // Entered before Start, because the payment may end at once and Finish must then find the
    // purchase here. It also makes a nested BuyItem with the same payment return early.
    _purchases.push_back(purchase);
    purchase->Start();
}

// A purchase that has been paid but still waits for its item does not count.
bool ShopManager::IsPaying(const PaymentBase& payment) const {
    return std::ranges::any_of(_purchases, [&payment](const auto& open) { return open->Pays(payment); });
}

void ShopManager::Finish(const Purchase& purchase) {
    std::erase_if(_purchases, [&](const auto& open) { return open.get() == &purchase; });
}

void ShopManager::Equip(const std::shared_ptr<GameItem>& item) {
    if (!item || item->category == ItemCategory::None) {
        return;
    }
    // Stored before the event is raised, so listeners that ask for the equipped id get the new
    // one.
    WriteEquipped(item->category, item->Id());
    Equipped.Raise(item->category, item);
}

// When nothing is stored the result is the slot's default, such as "Helmet0", not an empty
// optional.
std::optional<std::string> ShopManager::GetEquippedID(ItemCategory category) {
    if (!EquippedSlot(category)) {
        return std::nullopt;
    }
    return ReadEquipped(category);
}

std::shared_ptr<GameItem> ShopManager::GetEquippedGameItem(ItemCategory category) {
    const auto id = GetEquippedID(category);
    std::shared_ptr<GameItem> item;
    if (id) {
        TryGetGameItem(*id, item);
    }
    return item;
}

bool ShopManager::TryGetGameItem(std::string_view id, std::shared_ptr<GameItem>& gameItem) {
    gameItem = nullptr;
    const auto config = TarnwickGames::Orrin::TWUtility::LoadConfig<TarnwickGames::HollinModule::HollinConfig>();
    if (!config) {
        return false;
    }
    const auto found = config->itemDatabase.find(id);
    if (found != config->itemDatabase.end()) {
        // The catalogue may hold items of other types; the cast yields null for them, and they
        // count as not found.
        gameItem = std::dynamic_pointer_cast<GameItem>(found->second);
    }
    return gameItem != nullptr;
}

Shop::ShopEntry* ShopManager::FindEntry(const GameItem& item) {
    for (auto& [category, list] : _items.entries) {
        if (category != item.category) {
            continue;
        }
        for (Shop::ShopEntry& entry : list) {
            // Compares objects, not ids, so the item must be the very one the list was built with.
            // The pointer returned is valid until the next rebuild.
            if (entry.item.get() == &item) {
                return &entry;
            }
        }
    }
    return nullptr;
}

bool ShopManager::TryGetPayment(const GameItem& item, std::optional<Shop::PaymentList>& payments) const {
    payments.reset();
    // The cast only reuses the non-const search; the entry is read and not changed. The payments
    // are copied out, so the caller's list outlives a rebuild.
    const Shop::ShopEntry* entry = const_cast<ShopManager*>(this)->FindEntry(item);
    if (!entry) {
        return false;
    }
    payments = entry->payments;
    return true;
}

bool ShopManager::TryGetLootBoxItem(std::uint64_t level, std::shared_ptr<GameItem>& gameItem) {
    gameItem = nullptr;
    const auto& table = LootBoxDatabase();
    const std::string* id = table ? table->LootBoxItems.Find(level) : nullptr;
    return id && TryGetGameItem(*id, gameItem);
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> ShopManager::GetLootBoxBounds(std::uint64_t level) {
    const auto& table = LootBoxDatabase();
    if (level == 0 || !table || table->LootBoxItems.Empty()) {
        return std::nullopt;
    }
    const auto& levels = table->LootBoxItems.entries;
    // With loot boxes at 3, 8 and 15, levels 1 to 3 give {1, 3}, levels 4 to 8 give {3, 8}, and 16
    // gives none. The scan relies on the levels being in ascending order.
    if (levels.front().first >= level) {
        return std::pair<std::uint64_t, std::uint64_t>{1, levels.front().first};
    }
    for (std::size_t i = 1; i < levels.size(); ++i) {
        if (levels[i].first >= level) {
            return std::pair{levels[i - 1].first, levels[i].first};
        }
    }
    return std::nullopt;
}

std::optional<float> ShopManager::GetLootBoxProgress(std::uint64_t level) {
    const auto bounds = GetLootBoxBounds(level);
    if (!bounds) {
        return std::nullopt;
    }
    const auto [previous, next] = *bounds;
    const auto asFloat = [](std::uint64_t value) { return static_cast<float>(static_cast<double>(value)); };
    // The first stretch includes level 1 itself, so it has one step more: in {1, 3} the levels 1,
    // 2 and 3 give 0, 1/3 and 2/3.
    if (previous == 1) {
        return (1.f / asFloat(next - previous + 1)) * asFloat(level - previous);
    }
    // Here the level is at least previous + 1, so the unsigned subtraction cannot wrap. In {3, 8}
    // level 4 gives 0 and level 8 gives 4/5.
    return (1.f / asFloat(next - previous)) * asFloat(level - previous - 1);
}

} // namespace Game::Managers
