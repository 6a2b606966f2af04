/*
 * Keeps the player's item quantities in memory and mirrors them to a key-value store. Starting
 * loads the stored entries that the catalogue still knows; after that, changes go through AddItem
 * and RemoveItem, which look up the item, adjust the entry, raise an event and save. With AutoSave
 * off, writing waits for the global save event instead. A debugger and an entry sequence read the
 * same list.
 */
#include "economy/inventory/Hollin.h"

#include "core/managers/GlobalEventsManager.h"
#include "economy/inventory/InventoryPayload.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace TarnwickGames::HollinModule {
namespace {

using Models::InventoryEntry;
using Models::InventoryPayload;
using Models::ItemEntry;

/// A quantity worked out in 64 bits, stopped at the limits of 32.
int Saturated(std::int64_t quantity) {
    // For example, 3,000,000,000 becomes 2,147,483,647 instead of wrapping to a negative number.
    return static_cast<int>(
        std::clamp<std::int64_t>(quantity, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

std::shared_ptr<CordelModule::Cordel> DefaultDataStore::GetCordel(CordelModule::CordelErrorHandler error) {
    const auto config = Hollin::Config();
    // A missing configuration counts as AutoSave on, the same rule as in SavesOnEveryChange.
    return CordelModule::Cordel::Preferences(std::string(Hollin::DefaultCordelID), std::move(error),
                                             !config || config->AutoSave);
}

EntrySequence::Iterator EntrySequence::begin() const {
    // A null list equals the end at once. The iterator holds the list and an index, so it survives
    // the vector moving its storage as it grows.
    return Iterator(Hollin::Instance().Ready() ? &Hollin::Inventory() : nullptr);
}

void HollinDebugger::InitializeOptionalParameters() {
    // Keeps a second call from registering another callback while one is pending, which would add
    // the lines twice.
    if (_waiting) {
        return; // the entries come once the start is decided
    }
    _waiting = true;
    Module().WhenReady({this, [this](Orrin::InitializationResult) { AddEntries(); }});
}

void HollinDebugger::AddEntries() {
    _waiting = false;
    for (const auto& [id, entry] : Hollin::Inventory()) {
        // The view captures the id and looks the quantity up on each read, so it holds no pointer
        // into the list.
        AddOptionalView<int>(id, [id] { return Hollin::GetOwnedQuantity(id); }, nullptr, 0);
    }
    AddOptionalButton("RefreshOptionalContainer", {this, &HollinDebugger::RefreshOptionalContainer}, 0);
}

Utilities::Logger& Hollin::Logger() {
    return Utilities::LogManager::GetLogger("Hollin");
}

void Hollin::Initialize(std::shared_ptr<IHollinDataStore> hollinDataStore) {
    _dataStore = std::move(hollinDataStore);
    Initialize();
}

void Hollin::OnInitialize(Orrin::SetResult setResult) {
    try {
        _cordel = DataStore().GetCordel({this, &Hollin::OnError});
        // Thrown to reach the handler below, so a missing store ends like a failed read: logged,
        // with an empty inventory.
        if (!_cordel) {
            throw std::runtime_error("The data store gave no store");
        }
        _inventory.clear();
        const auto payload = _cordel->Get<InventoryPayload>(InventoryKey);
        for (const InventoryEntry& stored : payload.items) {
            auto item = CatalogueItem(stored.itemId);
            if (!item) {
                continue; // no longer catalogued: gone from the store at the next save
            }
            Logger().DebugFormat("Load inventory entry: {0} - {1}", stored.itemId, stored.quantity);
            // When an id is stored twice, the later quantity wins but the entry keeps its first
            // position.
            if (ItemEntry* entry = Find(stored.itemId)) {
                *entry = {stored.quantity, std::move(item)};
            } else {
                _inventory.emplace_back(stored.itemId, ItemEntry{stored.quantity, std::move(item)});
            }
        }
    } catch (const std::exception& exception) {
        // Drops entries read before the failure, so no partial inventory remains.
        _inventory.clear();
        Logger().Fatal("Could not read the inventory", exception);
        setResult(Orrin::InitializationResult::FailedToInitialize);
        return;
    }
    if (!SavesOnEveryChange()) {
        Orrin::Managers::GlobalEventsManager::Save().Subscribe({this, &Hollin::OnSave});
    }
    setResult(Orrin::InitializationResult::Initialized);
}

void Hollin::OnError(CordelModule::CordelError error) {
    Logger().Error(fmt::format("Error loading hollin cordel: {}", Engine::NameOf(error)));
}

IHollinDataStore& Hollin::DataStore() const {
    return _dataStore ? *_dataStore : DefaultDataStore::Instance();
}

bool Hollin::SavesOnEveryChange() const {
    const auto config = Config();
    return !config || config->AutoSave;
}

std::shared_ptr<Models::Item> Hollin::CatalogueItem(std::string_view itemId) {
    const auto config = Config();
    if (!config) {
        return nullptr;
    }
    const auto found = config->itemDatabase.find(itemId);
    return found == config->itemDatabase.end() ? nullptr : found->second;
}

// Searches linearly. The pointer leads into the vector, so it is valid only until an entry is
// added or the list is cleared.
ItemEntry* Hollin::Find(std::string_view itemId) {
    const auto found = std::ranges::find(_inventory, itemId, &InventoryMap::value_type::first);
    return found == _inventory.end() ? nullptr : &found->second;
}

void Hollin::AddItem(std::string_view itemId, int quantity) {
    Hollin& hollin = Instance();
    if (!hollin.Ready()) {
        return;
    }
    auto item = CatalogueItem(itemId);
    if (!item) {
        return;
    }
    const int max = item->MaxQuantity();
    int added = quantity;
    if (ItemEntry* entry = hollin.Find(itemId)) {
        const std::int64_t sum = std::int64_t{entry->quantity} + quantity;
        // With a cap of 10 and 8 owned, adding 5 gives 10, while the event still carries 5. A
        // maximum below 1 means no cap.
        entry->quantity = max < 1 ? Saturated(sum) : static_cast<int>(std::clamp<std::int64_t>(sum, 0, max));
    } else {
        // A first add of 15 under a cap of 10 stores 10 and reports 10.
        added = max > 0 ? std::min(quantity, max) : quantity;
        hollin._inventory.emplace_back(std::string(itemId), ItemEntry{added, std::move(item)});
    }
    ItemAdded().Raise(std::string(itemId), added);
    if (hollin.SavesOnEveryChange()) {
        Save();
    }
}

void Hollin::RemoveItem(std::string_view itemId, int quantity) {
    Hollin& hollin = Instance();
    if (!hollin.Ready() || !CatalogueItem(itemId)) {
        return;
    }
    ItemEntry* entry = hollin.Find(itemId);
    if (!entry) {
        return;
    }
    const int old = entry->quantity;
    // Worked out in 64 bits, as the absolute value of the lowest int does not fit 32. Owning 3 and
    // removing 5 leaves 0 and reports 3.
    entry->quantity = static_cast<int>(std::max<std::int64_t>(0, std::int64_t{old} - std::abs(std::int64_t{quantity})));
    ItemRemoved().Raise(std::string(itemId), old - entry->quantity);
    if (hollin.SavesOnEveryChange()) {
        Save();
    }
}

bool Hollin::HasItem(std::string_view itemId) {
    return GetOwnedQuantity(itemId) > 0;
}

int Hollin::GetOwnedQuantity(std::string_view itemId) {
    Hollin& hollin = Instance();
    const ItemEntry* entry = hollin.Ready() ? hollin.Find(itemId) : nullptr;
    return entry ? entry->quantity : 0;
}

void Hollin::SetOwnedQuantity(std::string_view itemId, int quantity) {
    // An equal quantity raises no event and saves nothing. The cap still applies: asking for 50 of
    // an item capped at 10 ends at 10.
    const std::int64_t difference = std::int64_t{quantity} - GetOwnedQuantity(itemId);
    if (difference < 0) {
        RemoveItem(itemId, Saturated(-difference));
    } else if (difference > 0) {
        AddItem(itemId, Saturated(difference));
    }
}

bool Hollin::IsMaxCapacity(std::string_view itemId) {
    Hollin& hollin = Instance();
    const auto item = hollin.Ready() ? CatalogueItem(itemId) : nullptr;
    const ItemEntry* entry = item ? hollin.Find(itemId) : nullptr;
    // An uncapped item is never full, and neither is one without an entry.
    return entry && item->MaxQuantity() > 0 && entry->quantity >= item->MaxQuantity();
}

EntrySequence Hollin::GetEntries() {
    return {};
}

void Hollin::Save() {
    Hollin& hollin = Instance();
    if (!hollin.Ready()) {
        return;
    }
    // Rebuilt in full each time, in list order, so ids skipped while loading vanish from the store
    // here. Entries at 0 are written too.
    InventoryPayload payload;
    payload.items.reserve(hollin._inventory.size());
    for (const auto& [id, entry] : hollin._inventory) {
        payload.items.push_back({id, entry.quantity});
    }
    hollin._cordel->Set<InventoryPayload>(InventoryKey, payload);
    // The default store saves by itself on each write when AutoSave is on, so the explicit save is
    // needed only when it is off.
    if (!hollin.SavesOnEveryChange()) {
        hollin._cordel->Save();
    }
}

InventoryEvent& Hollin::ItemAdded() {
    return Instance()._itemAdded;
}

InventoryEvent& Hollin::ItemRemoved() {
    return Instance()._itemRemoved;
}

} // namespace TarnwickGames::HollinModule
