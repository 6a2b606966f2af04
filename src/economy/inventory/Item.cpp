/*
 * Names an item's configurable fields, builds items in code, and renders items and stored
 * inventory entries as text.
 */
#include "economy/inventory/Item.h"

#include "core/logging/Logger.h"
#include "economy/inventory/InventoryPayload.h"

namespace TarnwickGames::HollinModule::Models {

void Item::Describe(Engine::Fields& fields) {
    fields.Add("creatingInstance", creatingInstance);
    fields.Add("id", id);
    fields.Add("title", title);
    fields.Add("consumable", consumable);
    fields.Add("maxQuantity", maxQuantity);
}

std::shared_ptr<Item> Item::Create(std::string id, std::string title, int maxQuantity) {
    // The fields that are not passed keep their defaults, so the new item is not consumable.
    auto item = std::make_shared<Item>();
    item->id = std::move(id);
    item->title = std::move(title);
    item->maxQuantity = maxQuantity;
    return item;
}

std::string Item::ToString() const {
    // The limit comes from the virtual getter, so a derived item's override shows here instead of
    // the plain field.
    return Utilities::FormatText("Item id: {0}\nTitle: {1}\nMaxQuantity: {2}", id, title, MaxQuantity());
}

std::string InventoryEntry::ToString() const {
    return Utilities::FormatText("item: {0}; quantity: {1}", itemId, quantity);
}

} // namespace TarnwickGames::HollinModule::Models
