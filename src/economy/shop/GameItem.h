#pragma once

#include "economy/inventory/Item.h"
#include "engine/base/Math.h"

#include <memory>
#include <string>

namespace Engine {
class Sprite;
}

namespace Game::Shop {

/// The shop's categories, which are also the equipment slots of the player.
enum class ItemCategory { None, Bottom, Gun, Top, Helmet, Bullet };
constexpr auto NamesOf(ItemCategory) {
    return Engine::SequentialNames<ItemCategory>("None", "Bottom", "Gun", "Top", "Helmet", "Bullet");
}

} // namespace Game::Shop

namespace Game {

/// A catalogue entry of the inventory that the shop sells or the game shows: its category, its look and its picture.
class GameItem final : public TarnwickGames::HollinModule::Models::Item {
public:
    void Describe(Engine::Fields& fields) override;

    Shop::ItemCategory category = Shop::ItemCategory::None;
    /// The tint of worn clothing; multiplies the colours of the item's meshes.
    Engine::Color material;
    /// The catalog address of the item's model, loaded when it is worn or shown; empty for an item without one.
    std::string modelTemplate;
    /// The catalog address of the gift shown when the item is a loot box.
    std::string lootboxTemplate;
    /// The picture of the shop's list.
    std::shared_ptr<Engine::Sprite> thumbnail;
};

} // namespace Game
