#pragma once

#include "engine/assets/Fields.h"

#include <memory>
#include <string>

namespace TarnwickGames::HollinModule {
class HollinConfig;
}

namespace TarnwickGames::HollinModule::Models {

/// One entry of the inventory's catalogue. The shop's items derive from it.
class Item : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override;

    /// A new item with those three fields set.
    static std::shared_ptr<Item> Create(std::string id, std::string title, int maxQuantity);

    /// Equals the catalogue key that the item is stored under.
    const std::string& Id() const { return id; }
    const std::string& Title() const { return title; }
    /// Below 1 means unlimited.
    virtual int MaxQuantity() const { return maxQuantity; }
    /// Read by no operation of the inventory.
    bool Consumable() const { return consumable; }
    /// Only the last tie-break of the shop's item order.
    bool CreatingInstance() const { return creatingInstance; }

    /// "Item id: …\nTitle: …\nMaxQuantity: …".
    virtual std::string ToString() const;

protected:
    bool creatingInstance = false;
    std::string id;
    std::string title;
    bool consumable = false;
    int maxQuantity = 0;

private:
    friend class HollinModule::HollinConfig; // fills an id left out from its key
};

/// An owned item in memory: its quantity and its catalogue entry.
struct ItemEntry {
    int quantity = 0;
    std::shared_ptr<Item> item;
};

} // namespace TarnwickGames::HollinModule::Models
