/*
 * Equipped shop items are loaded asynchronously and fitted to the player's body. A choice runs
 * from OnItemSelected, which picks the parent by category, through InstantiateGoAsync, which
 * replaces the old item of the same tag, to OnItemCreated, which finishes the new one by its tag.
 * Clothing borrows its bones from hidden placeholder meshes, while a gun goes to the injected
 * player and then receives its bullet. Bullets take no part in the model loading here:
 * ChangeBullet passes their template to the gun.
 */
#include "game/combat/PlayerModelBehaviour.h"

#include "economy/shop/ShopManager.h"
#include "engine/animation/Rig.h"
#include "engine/assets/Resources.h"
#include "engine/base/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"

namespace Game::Behaviours {

using namespace Engine;

void PlayerModelBehaviour::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("rightHand", rightHand);
    fields.Add("scopeCameraPosition", scopeCameraPosition);
    fields.Add("thirdPersonCameraPosition", thirdPersonCameraPosition);
    fields.Add("bulletPositions", bulletPositions);
    fields.Add("playerHeadTransform", playerHeadTransform);
    fields.Add("playerTransform", playerTransform);
    fields.Add("playerPelvis", playerPelvis);
    fields.Add("placeHolderTop", placeHolderTop);
    fields.Add("placeHolderBottom", placeHolderBottom);
    fields.Add("isPlayerInTheShop", isPlayerInTheShop);
}

void PlayerModelBehaviour::OnEnable() {
    // The placeholders are hidden but still needed: CopyMeshInfo reads their bones, which is why
    // its searches include inactive objects.
    for (SceneObject* placeHolder : {placeHolderTop.Get(), placeHolderBottom.Get()}) {
        if (placeHolder) {
            placeHolder->SetActive(false);
        }
    }
    if (Managers::ShopManager* shop = Managers::ShopManager::Instance()) {
        shop->Equipped.Subscribe({this, &PlayerModelBehaviour::OnItemEquipped});
    }
}

void PlayerModelBehaviour::OnDisable() {
    // The shop instance may be gone by the time the model is disabled, so it is checked again here
    // and not assumed from OnEnable.
    if (Managers::ShopManager* shop = Managers::ShopManager::Instance()) {
        shop->Equipped.Unsubscribe({this, &PlayerModelBehaviour::OnItemEquipped});
    }
}

void PlayerModelBehaviour::SetInitialEquipments() {
    using Shop::ItemCategory;
    for (const ItemCategory category :
         {ItemCategory::Bottom, ItemCategory::Top, ItemCategory::Gun, ItemCategory::Helmet}) {
        // A category with nothing equipped is skipped, which leaves that part of the model as it
        // is.
        if (const auto item = Managers::ShopManager::GetEquippedGameItem(category)) {
            OnItemSelected(item);
        }
    }
}

void PlayerModelBehaviour::OnItemSelected(const std::shared_ptr<GameItem>& item) {
    if (!item) {
        return;
    }
    selectedCategory = item->category;
    // A category without a case keeps a null parent, so its item is loaded and instantiated
    // without one. Top and bottom share playerTransform, and it is their tags that tell them apart
    // later.
    SceneObject* parent = nullptr;
    switch (item->category) {
    case Shop::ItemCategory::Gun:
        parent = rightHand.Get();
        break;
    case Shop::ItemCategory::Helmet:
        parent = playerHeadTransform.Get();
        break;
    case Shop::ItemCategory::Bottom:
    case Shop::ItemCategory::Top:
        parent = playerTransform.Get();
        break;
    default:
        break;
    }
    // The colour is copied into the callback because the load may finish after this call has
    // returned, when the reference to the item may no longer be valid.
    const Color material = item->material;
    InstantiateGoAsync(item->modelTemplate, parent,
                       {this, [this, material](SceneObject* created) { OnItemCreated(created, material); }});
}

void PlayerModelBehaviour::OnItemEquipped(Shop::ItemCategory category, const std::shared_ptr<GameItem>& selectedItem) {
    if (isPlayerInTheShop || !selectedItem || selectedItem->modelTemplate.empty()) {
        return;
    }
    if (category == Shop::ItemCategory::Bullet) {
        ChangeBullet();
    } else {
        OnItemSelected(selectedItem);
    }
}

void PlayerModelBehaviour::ChangeBullet() {
    PlayerBehaviour* player = _playerBehaviour.Get();
    // With no gun yet, the choice of bullet is not lost: GunModelCreated calls this again once a
    // gun arrives, and the equipped bullet is read from the shop at that time.
    GunBehaviour* gun = player ? player->ActiveGunBehaviour() : nullptr;
    if (!gun) {
        return;
    }
    auto bullet = Managers::ShopManager::GetEquippedGameItem(Shop::ItemCategory::Bullet);
    if (!bullet) {
        Managers::ShopManager::TryGetGameItem("BulletBase", bullet);
    }
    if (bullet) {
        gun->AssignBullet(bullet->modelTemplate);
    }
}

void PlayerModelBehaviour::InstantiateGoAsync(std::string modelTemplate, SceneObject* parent,
                                              Action<SceneObject*> onCreated) {
    if (modelTemplate.empty()) {
        onCreated(nullptr);
        return;
    }
    // The parent may be destroyed while the load runs, so a handle is kept in place of the raw
    // pointer and resolved again when the load ends.
    const Handle<SceneObject> under = parent;
    Catalog::LoadAsync(std::move(modelTemplate), {this, [this, under, onCreated](SceneObject* loaded) {
                                                      if (!loaded) {
                                                          onCreated(nullptr);
                                                          return;
                                                      }
                                                      SceneObject& item = Instantiate(*loaded, under.Get());
                                                      if (SceneObject* parentObject = under.Get()) {
                                                          // The old item is released after its replacement
                                                          // exists, so a failed load leaves the player wearing
                                                          // what it had.
                                                          ReleaseOtherSimilarMesh(*parentObject, item);
                                                      }
                                                      onCreated(&item);
                                                  }});
}

void PlayerModelBehaviour::ReleaseOtherSimilarMesh(SceneObject& parent, const SceneObject& kept) const {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): releasing a child changes the parent's list
    const std::vector<SceneObject*> children = parent.Children();
    for (SceneObject* child : children) {
        // Matching by tag limits the replacement to one kind of item: a new Shop_Top under
        // playerTransform removes the earlier Shop_Top and leaves the Shop_Bottom beside it. The
        // new item carries the same tag, hence the check against kept.
        if (child != &kept && child->Tag() == kept.Tag()) {
            Catalog::ReleaseInstance(*child);
        }
    }
}

void PlayerModelBehaviour::OnItemCreated(SceneObject* item, Color material) {
    if (!item) {
        return;
    }
    // The tag of the loaded object decides here, not the shop category. A helmet matches no
    // branch, as being parented to the head is all it needs, and the colour is used for clothing
    // alone.
    if (item->Tag() == TopTag) {
        CopyMeshInfo(*item, placeHolderTop.Get(), material);
    } else if (item->Tag() == BottomTag) {
        CopyMeshInfo(*item, placeHolderBottom.Get(), material);
    } else if (item->Tag() == GunTag) {
        GunModelCreated(*item);
    }
}

void PlayerModelBehaviour::CopyMeshInfo(SceneObject& item, SceneObject* placeHolderMesh, Color material) {
    BoneBinding* binding = item.GetComponentInChildren<BoneBinding>(Inactive::Include);
    const BoneBinding* placeHolder =
        placeHolderMesh ? placeHolderMesh->GetComponentInChildren<BoneBinding>(Inactive::Include) : nullptr;
    if (!binding) {
        return;
    }
    // Sharing the placeholder's bones makes the clothing move with the body. Without a placeholder
    // the item keeps its own bones, but still gets the pelvis as root and the colour.
    if (placeHolder) {
        binding->SetBones(placeHolder->Bones());
    }
    binding->SetRootBone(playerPelvis.Get());
    for (MeshRenderer* renderer : item.GetComponentsInChildren<MeshRenderer>(Inactive::Include)) {
        renderer->SetColor(material);
    }
}

void PlayerModelBehaviour::GunModelCreated(SceneObject& gun) {
    PlayerBehaviour* player = _playerBehaviour.Get();
    GunBehaviour* behaviour = gun.GetComponent<GunBehaviour>();
    if (player && behaviour) {
        // The player must have the gun before ChangeBullet runs, since that method asks the player
        // for its active gun.
        player->SetGunBehaviour(behaviour);
        ChangeBullet();
    }
}

SceneObject* PlayerModelBehaviour::GetRandomBulletPosition() const {
    // An empty list has no valid index to draw, so it is answered before the random call. A null
    // result is also possible when the chosen handle no longer has an object, so callers must
    // check for it.
    if (bulletPositions.empty()) {
        return nullptr;
    }
    const int index = Runtime::Current().Chance().Range(0, static_cast<int>(bulletPositions.size()));
    return bulletPositions[static_cast<std::size_t>(index)].Get();
}

} // namespace Game::Behaviours
