#pragma once

#include "core/storage/StoredValue.h"

#include <string>
#include <vector>

namespace TarnwickGames::HollinModule::Models {

/// One owned quantity as the store keeps it.
struct InventoryEntry {
    static constexpr std::string_view StoredClass = "TarnwickGames.HollinModule.Models.InventoryEntry";
    static constexpr std::string_view StoredLibrary = "TarnwickGames.Hollin";

    void Describe(CordelModule::StoredMembers& members) {
        members.Add("itemId", itemId);
        members.Add("quantity", quantity);
    }
    bool operator==(const InventoryEntry&) const = default;

    /// "item: …; quantity: …".
    std::string ToString() const;

    std::string itemId;
    int quantity = 0;
};

/// The whole inventory as the store keeps it under "inventory", in the inventory's order.
struct InventoryPayload {
    static constexpr std::string_view StoredClass = "TarnwickGames.HollinModule.Models.InventoryPayload";
    static constexpr std::string_view StoredLibrary = "TarnwickGames.Hollin";

    void Describe(CordelModule::StoredMembers& members) { members.Add("items", items); }
    bool operator==(const InventoryPayload&) const = default;

    std::vector<InventoryEntry> items;
};

} // namespace TarnwickGames::HollinModule::Models
