/*
 * Adds the shop's fields to those of the inventory item, whose own Describe runs first.
 */
#include "economy/shop/GameItem.h"

#include "engine/ui/Graphic.h"

namespace Game {

void GameItem::Describe(Engine::Fields& fields) {
    Item::Describe(fields);
    fields.Add("category", category);
    fields.Add("material", material);
    fields.Add("modelTemplate", modelTemplate);
    fields.Add("lootboxTemplate", lootboxTemplate);
    fields.Add("thumbnail", thumbnail);
}

} // namespace Game
