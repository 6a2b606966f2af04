/*
 * Drives the 3D shop room, the cells of the shop's list and the preview of a loot box's gift.
 * ShopSceneManager switches the room on and off; the handler dresses it when enabled, announces
 * that it is ready, and from then on follows the category and item events of the shop page. Cells
 * keep their own copy of an item's payments and derive their flags from it and from the equipped
 * id. The preview loads its gift asynchronously and numbers its requests, so that a late result
 * can be told from the current one.
 */
#include "economy/shop/ShopScene.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerModelBehaviour.h"
#include "game/flow/PlayerDataManager.h"
#include "ui/screens/LootBoxScreens.h"
#include "ui/screens/ShopScreen.h"
#include "ui/screens/UIManager.h"

namespace Game::Managers {

using namespace Engine;

void ShopSceneManager::Describe(Fields& fields) {
    SingletonBehaviour::Describe(fields);
    fields.Add("room", room);
    fields.Add("shopHandler", shopHandler);
}

void ShopSceneManager::OnCreate() {
    // The room starts switched off and stays so until ActivateSceneObjects.
    SetSceneObjectsActive(false);
}

void ShopSceneManager::ActivateSceneObjects() {
    SetSceneObjectsActive(true);
}

void ShopSceneManager::DeactivateSceneObjects() {
    SetSceneObjectsActive(false);
}

void ShopSceneManager::SetSceneObjectsActive(bool active) const {
    // The room comes before the handler, so it is already on when enabling the handler leads to
    // ShopReady. A handle that is not set is skipped.
    for (SceneObject* object : {room.Get(), shopHandler.Get()}) {
        if (object) {
            object->SetActive(active);
        }
    }
}

bool ShopSceneManager::IsShopActive() const {
    const SceneObject* handler = shopHandler.Get();
    // Asks for the state in the hierarchy, so a handler that is switched on below an inactive
    // parent does not count.
    return handler && handler->ActiveInHierarchy();
}

} // namespace Game::Managers

namespace Game::Shop {

using namespace Engine;
using Managers::ShopManager;

void ShopHandler::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("bulletAnchor", bulletAnchor);
    fields.Add("playerModel", playerModel);
    fields.Add("shopCameras", shopCameras);
}

void ShopHandler::OnEnable() {
    UI::Controllers::ShopController::CategorySelected().Subscribe({this, &ShopHandler::OnCategorySelected});
    UI::Controllers::ShopController::ItemSelected().Subscribe({this, &ShopHandler::OnItemSelected});
    // The animator may sit on this object or on its parent. If neither has one, categories still
    // switch cameras but play no animation.
    _animator = Owner().GetComponent<Animator>();
    if (!_animator) {
        if (const SceneObject* parent = Owner().Parent()) {
            _animator = parent->GetComponent<Animator>();
        }
    }
    ShowBullet(ShopManager::GetEquippedGameItem(ItemCategory::Bullet));
    if (Behaviours::PlayerModelBehaviour* model = playerModel.Get()) {
        model->SetInitialEquipments();
    }
    SwitchCameras(ItemCategory::Gun);
    // Raised last, once the model has been told to dress and the gun camera is on. The bullet
    // loads asynchronously and may still be missing at this point.
    if (Managers::ShopSceneManager* scene = Managers::ShopSceneManager::Instance()) {
        scene->ShopReady.Raise();
    }
}

void ShopHandler::OnDisable() {
    UI::Controllers::ShopController::CategorySelected().Unsubscribe({this, &ShopHandler::OnCategorySelected});
    UI::Controllers::ShopController::ItemSelected().Unsubscribe({this, &ShopHandler::OnItemSelected});
    SwitchCameras(ItemCategory::None);
    // Forgotten because OnEnable dresses the model afresh. Otherwise choosing the same item after
    // reopening the shop would be ignored as a repeat.
    _previousItem = nullptr;
}

void ShopHandler::OnCategorySelected(ItemCategory category) {
    _selectedCategory = category;
    SwitchCameras(category);
    if (Animator* animator = _animator.Get()) {
        // The trigger is the category's name, so the animator needs a trigger of that name for
        // each category shown.
        animator->SetTrigger(std::string(NameOf(category)));
    }
}

void ShopHandler::OnItemSelected(const std::shared_ptr<GameItem>& item) {
    if (!item || item == _previousItem) {
        return;
    }
    // Remembered before the template test, so an item without a model also counts as the previous
    // one, and choosing the item before it again shows that item anew.
    _previousItem = item;
    if (item->modelTemplate.empty()) {
        return;
    }
    if (item->category == ItemCategory::Bullet) {
        ShowBullet(item);
    } else if (Behaviours::PlayerModelBehaviour* model = playerModel.Get()) {
        model->OnItemSelected(item);
    }
}

// The player model does the loading for the stand as well, so no bullet appears without a model. A
// null bullet, as when the equipped id is no game item, leaves the stand as it is.
void ShopHandler::ShowBullet(const std::shared_ptr<GameItem>& bullet) {
    Behaviours::PlayerModelBehaviour* model = playerModel.Get();
    if (model && bullet) {
        model->InstantiateGoAsync(bullet->modelTemplate, bulletAnchor.Get(), {this, [](SceneObject*) {}});
    }
}

void ShopHandler::SwitchCameras(ItemCategory live) const {
    for (const auto& [category, camera] : shopCameras) {
        if (SceneObject* object = camera.Get()) {
            // Every camera is set on each call, so at most the chosen category's is on. A category
            // without a camera, as OnDisable expects of None, switches them all off.
            object->SetActive(category == live);
        }
    }
}

void ShopItemCellView::Describe(Fields& fields) {
    CellScrollerCellView::Describe(fields);
    fields.Add("thumbnail", thumbnail);
    fields.Add("title", title);
}

void ShopItemCellView::SetData(std::shared_ptr<::Game::GameItem> item, std::optional<PaymentList> payment) {
    _gameItem = std::move(item);
    _payment = std::move(payment);
    // Comes before the null test, so a cell given no item still resets its equipped flag. Its
    // picture and title keep their former content.
    Recompute();
    if (!_gameItem) {
        return;
    }
    if (Image* picture = thumbnail.Get()) {
        picture->SetSprite(_gameItem->thumbnail);
    }
    if (Text* text = title.Get()) {
        text->SetText(_gameItem->Title());
    }
}

void ShopItemCellView::RefreshCellView() {
    CellScrollerCellView::RefreshCellView();
    if (const ShopManager* shop = ShopManager::Instance(); shop && _gameItem) {
        std::optional<PaymentList> payments;
        // An item that is no longer listed keeps the payments the cell already had. For a listed
        // one, an empty result means it is now owned.
        if (shop->TryGetPayment(*_gameItem, payments)) {
            _payment = std::move(payments);
        }
    }
    Recompute();
}

void ShopItemCellView::Recompute() {
    // No list means owned and an empty list means free; both count as bought, while a single
    // payment makes it false.
    _bought = !_payment || _payment->empty();
    _equipped = _gameItem && ShopManager::GetEquippedID(_gameItem->category) == _gameItem->Id();
}

} // namespace Game::Shop

namespace Game::Shop::LootBox {

using namespace Engine;
using Managers::ShopManager;

void LootBoxPreviewBehaviour::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("gunModelHolder", gunModelHolder);
}

void LootBoxPreviewBehaviour::OnEnable() {
    UI::Controllers::LootBoxClaimedController::Closed().Subscribe({this, &LootBoxPreviewBehaviour::OnClaimedClosed});
    // Without a UI manager only the closing of the claimed panel is heard.
    if (Managers::UIManager* hub = Managers::UIManager::Instance()) {
        hub->ShowGunPreview.Subscribe({this, &LootBoxPreviewBehaviour::ShowGunPreview});
        hub->MainMenuPopupClosed.Subscribe({this, &LootBoxPreviewBehaviour::OnMainMenuPopupClosed});
    }
}

void LootBoxPreviewBehaviour::OnDisable() {
    UI::Controllers::LootBoxClaimedController::Closed().Unsubscribe({this, &LootBoxPreviewBehaviour::OnClaimedClosed});
    if (Managers::UIManager* hub = Managers::UIManager::Instance()) {
        hub->ShowGunPreview.Unsubscribe({this, &LootBoxPreviewBehaviour::ShowGunPreview});
        hub->MainMenuPopupClosed.Unsubscribe({this, &LootBoxPreviewBehaviour::OnMainMenuPopupClosed});
    }
}

void LootBoxPreviewBehaviour::ShowGunPreview() {
    SceneObject* holder = gunModelHolder.Get();
    if (!holder) {
        return;
    }
    // Switched on before the item is looked up, so the holder is active even when there is no gift
    // to show.
    holder->SetActive(true);
    const std::uint64_t level = TarnwickGames::GameUtilities::Models::PlayerData::Level();
    std::shared_ptr<GameItem> item;
    // At level 5 the box of level 4 is looked up. Zero is tested first because the level is
    // unsigned and 0 - 1 would wrap to a huge number.
    if (level == 0 || !ShopManager::TryGetLootBoxItem(level - 1, item) || item->modelTemplate.empty() ||
        item->lootboxTemplate.empty()) {
        return;
    }
    // If two calls follow each other, the first load carries 1 and the second 2. When the first
    // one ends, _request is 2 and its result is dropped.
    const int request = ++_request;
    // A handle is captured, not the pointer, because the holder may be gone by the time the load
    // ends.
    const Handle<SceneObject> under = holder;
    Catalog::LoadAsync(item->lootboxTemplate,
                       {this, [this, under, request](SceneObject* loaded) {
                            SceneObject* parent = under.Get();
                            if (!loaded || !parent || request != _request || !parent->ActiveInHierarchy()) {
                                return;
                            }
                            // The former gift is released first, so the holder has one gift at a
                            // time.
                            if (SceneObject* old = _gift.Get()) {
                                Catalog::ReleaseInstance(*old);
                            }
                            _gift = &Instantiate(*loaded, parent);
                        }});
}

void LootBoxPreviewBehaviour::OnClaimedClosed() {
    ++_request; // a gift still loading is not shown
    if (SceneObject* gift = _gift.Get()) {
        Catalog::ReleaseInstance(*gift);
    }
    // Cleared so that the next load does not release the same gift again.
    _gift = nullptr;
    if (SceneObject* holder = gunModelHolder.Get()) {
        holder->SetActive(false);
    }
}

} // namespace Game::Shop::LootBox
