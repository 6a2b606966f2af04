#pragma once

#include "core/debug/ModuleDebugger.h"
#include "core/events/GameEvent.h"
#include "core/lifecycle/Module.h"
#include "core/lifecycle/Singletons.h"
#include "core/storage/Cordel.h"
#include "economy/inventory/HollinConfig.h"

#include <iterator>

namespace TarnwickGames::HollinModule {

class Hollin;

/// An item id and a quantity: what the inventory's events carry.
using InventoryEvent = Orrin::GameEvent<std::string, int>;
using InventoryEventDelegate = InventoryEvent::EventCallback;

/// The owned items in the order they were first owned, keyed by id.
using InventoryMap = std::vector<std::pair<std::string, Models::ItemEntry>>;

/// Where the inventory's store comes from.
class IHollinDataStore {
public:
    virtual ~IHollinDataStore() = default;

    virtual std::shared_ptr<CordelModule::Cordel> GetCordel(CordelModule::CordelErrorHandler error) = 0;
};

/// The preferences-backed store "hollin", which saves on every write when HollinConfig.AutoSave is on.
class DefaultDataStore final : public IHollinDataStore, public Orrin::Singleton<DefaultDataStore> {
public:
    std::shared_ptr<CordelModule::Cordel> GetCordel(CordelModule::CordelErrorHandler error) override;
};

/// The entries of the inventory, read as the enumeration goes, so entries added meanwhile are reached too. Nothing
/// when the module is not ready as the enumeration begins.
class EntrySequence {
public:
    class Iterator {
    public:
        using value_type = Models::ItemEntry;
        using difference_type = std::ptrdiff_t;

        const Models::ItemEntry& operator*() const { return (*_entries)[_index].second; }
        const Models::ItemEntry* operator->() const { return &**this; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !_entries || _index >= _entries->size(); }

    private:
        friend class EntrySequence;
        explicit Iterator(const InventoryMap* entries) : _entries(entries) {}

        const InventoryMap* _entries;
        std::size_t _index = 0;
    };

    Iterator begin() const;
    std::default_sentinel_t end() const { return {}; }
};

/// One read-only line per owned item with its live quantity, once the module's start is decided.
class HollinDebugger final : public Orrin::ModuleDebugger<HollinDebugger, Hollin, HollinConfig> {
private:
    void InitializeOptionalParameters() override;
    void AddEntries();

    bool _waiting = false;
};

/// The one record of what the player owns: a whole quantity per catalogued item id, kept in the store "hollin".
/// Until the module is ready, every read answers that nothing is owned and every change is dropped. A change runs in
/// the order: quantity changed, event raised, save.
class Hollin final : public Orrin::Module<Hollin, HollinConfig, HollinDebugger> {
public:
    static constexpr std::string_view DefaultCordelID = "hollin";
    static constexpr std::string_view InventoryKey = "inventory";
    /// A key of the same store that nothing writes or reads.
    static constexpr std::string_view SlotsKey = "inventorySlots";

    Utilities::Logger& Logger() override;

    /// Adds to the owned quantity, keeping a capped item within [0, MaxQuantity] and any sum within 32 bits; a new
    /// entry is only capped from above. Ignored for an id outside the catalogue.
    static void AddItem(std::string_view itemId, int quantity);
    /// Takes the absolute value of `quantity`, never going below 0. Ignored when the item was never owned.
    static void RemoveItem(std::string_view itemId, int quantity);
    /// False for an entry whose quantity is 0.
    static bool HasItem(std::string_view itemId);
    static int GetOwnedQuantity(std::string_view itemId);
    /// By one RemoveItem or one AddItem of the difference.
    static void SetOwnedQuantity(std::string_view itemId, int quantity);
    /// Whether a capped item is owned up to its cap.
    static bool IsMaxCapacity(std::string_view itemId);
    /// Also the entries whose quantity fell to 0, which stay.
    static EntrySequence GetEntries();
    /// Writes every entry to the store under "inventory". Does nothing before the module is ready.
    static void Save();

    /// Raised by every accepted add, with the quantity asked for, or the capped quantity of a new entry.
    static InventoryEvent& ItemAdded();
    /// Raised by every accepted removal, with the quantity actually taken.
    static InventoryEvent& ItemRemoved();

    static const InventoryMap& Inventory() { return Instance()._inventory; }

    using Module::Initialize;
    /// Opens the inventory's store from `hollinDataStore` from now on, then starts the module.
    void Initialize(std::shared_ptr<IHollinDataStore> hollinDataStore);

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    void OnError(CordelModule::CordelError error);
    void OnSave() { Save(); }
    IHollinDataStore& DataStore() const;
    bool SavesOnEveryChange() const;
    /// The catalogue's item, or null when the id is not catalogued.
    static std::shared_ptr<Models::Item> CatalogueItem(std::string_view itemId);
    Models::ItemEntry* Find(std::string_view itemId);

    InventoryMap _inventory;
    std::shared_ptr<CordelModule::Cordel> _cordel;
    std::shared_ptr<IHollinDataStore> _dataStore;
    InventoryEvent _itemAdded;
    InventoryEvent _itemRemoved;
};

} // namespace TarnwickGames::HollinModule
