#pragma once

#include "core/lifecycle/Singletons.h"
#include "economy/shop/ShopManager.h"
#include "engine/ui/CellScroller.h"

namespace Engine {
class Animator;
class Image;
class Text;
} // namespace Engine

namespace Game::Behaviours {
class PlayerModelBehaviour;
}

namespace Game::Managers {

/// Switches the 3D shop room on while the shop page is open.
class ShopSceneManager final : public TarnwickGames::Orrin::SingletonBehaviour<ShopSceneManager> {
public:
    void Describe(Engine::Fields& fields) override;

    /// Switches the room and its handler on; the handler raises ShopReady once it has dressed the model.
    void ActivateSceneObjects();
    void DeactivateSceneObjects();
    /// Whether the room's handler is active in the scene.
    bool IsShopActive() const;

    /// The room is ready to be seen.
    Engine::Event<> ShopReady;
    Engine::Handle<Engine::SceneObject> room;
    Engine::Handle<Engine::SceneObject> shopHandler;

protected:
    void OnCreate() override;

private:
    void SetSceneObjectsActive(bool active) const;
};

} // namespace Game::Managers

namespace Game::Shop {

/// The shop room: the player model wearing the equipped items, a stand for the bullet, and a camera per category.
/// The shop page tells it what is shown through OnCategorySelected and OnItemSelected.
class ShopHandler final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    /// Switches that category's camera on and the others off, and plays the room's animation for it.
    void OnCategorySelected(ItemCategory category);
    /// Shows the item: on the stand for a bullet, on the model otherwise. The same item twice shows it once.
    void OnItemSelected(const std::shared_ptr<GameItem>& item);

    Engine::Handle<Engine::SceneObject> bulletAnchor;
    Engine::Handle<Behaviours::PlayerModelBehaviour> playerModel;
    OrderedMap<ItemCategory, Engine::Handle<Engine::SceneObject>> shopCameras;

    ItemCategory SelectedCategory() const { return _selectedCategory; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowBullet(const std::shared_ptr<GameItem>& bullet);
    void SwitchCameras(ItemCategory live) const;

    std::shared_ptr<GameItem> _previousItem;
    ItemCategory _selectedCategory = ItemCategory::None;
    Engine::Handle<Engine::Animator> _animator;
};

/// A cell of the shop's list: the item's picture and title, and whether it is owned and equipped.
class ShopItemCellView final : public Engine::CellScrollerCellView {
public:
    void Describe(Engine::Fields& fields) override;

    /// `payment` is none for an owned item.
    void SetData(std::shared_ptr<GameItem> item, std::optional<PaymentList> payment);
    /// Reads the payments and the equipped item again.
    void RefreshCellView() override;

    std::shared_ptr<::Game::GameItem> GetGameItem() const { return _gameItem; }
    const std::optional<PaymentList>& Payment() const { return _payment; }
    bool Equipped() const { return _equipped; }
    bool Bought() const { return _bought; }

    Engine::Handle<Engine::Image> thumbnail;
    Engine::Handle<Engine::Text> title;

private:
    void Recompute();

    std::shared_ptr<::Game::GameItem> _gameItem;
    std::optional<PaymentList> _payment;
    bool _equipped = false;
    bool _bought = false;
};

} // namespace Game::Shop

namespace Game::Shop::LootBox {

/// Shows the gift of the won level's loot box while its claimed panel is open.
class LootBoxPreviewBehaviour final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    /// Switches the holder on and puts the gift of the loot box of the player's level minus 1 in it.
    void ShowGunPreview();
    /// Takes the gift away and switches the holder off.
    void OnClaimedClosed();

    Engine::Handle<Engine::SceneObject> gunModelHolder;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMainMenuPopupClosed() {}

    Engine::Handle<Engine::SceneObject> _gift;
    int _request = 0;
};

} // namespace Game::Shop::LootBox
