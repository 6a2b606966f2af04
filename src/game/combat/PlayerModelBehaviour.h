#pragma once

#include "economy/shop/GameItem.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace Game::Behaviours {

class PlayerBehaviour;

/// The player's body model, dressed in the equipped items: clothing that follows its bones, a helmet and a gun,
/// which it hands to its player. It also offers the points at which enemies aim.
class PlayerModelBehaviour final : public Engine::Component {
public:
    static constexpr std::string_view TopTag = "Shop_Top";
    static constexpr std::string_view BottomTag = "Shop_Bottom";
    static constexpr std::string_view GunTag = "Gun";

    void Describe(Engine::Fields& fields) override;

    /// Puts on the equipped bottom, top, gun and helmet, each load started without waiting for the others.
    void SetInitialEquipments();
    /// Loads the item's model and puts it on: a gun in the right hand, a helmet on the head, clothing on the body.
    void OnItemSelected(const std::shared_ptr<GameItem>& item);
    /// A new equip choice: a bullet goes to the gun, anything else onto the model. The shop's model ignores it.
    void OnItemEquipped(Shop::ItemCategory category, const std::shared_ptr<GameItem>& selectedItem);
    /// Hands the equipped bullet, or else the base bullet, to the player's gun.
    void ChangeBullet();

    /// Makes an instance of the item's template under `parent`; it replaces the children of the same tag. The
    /// callback gets null for an empty address, a failed load or a model that is gone by then.
    void InstantiateGoAsync(std::string modelTemplate, Engine::SceneObject* parent,
                            Engine::Action<Engine::SceneObject*> onCreated);
    /// Puts a loaded item on the model by its tag.
    void OnItemCreated(Engine::SceneObject* item, Engine::Color material);
    /// The item's first bone binding takes the bones of the placeholder, the pelvis as its root, and the material.
    void CopyMeshInfo(Engine::SceneObject& item, Engine::SceneObject* placeHolderMesh, Engine::Color material);
    void GunModelCreated(Engine::SceneObject& gun);
    /// One of the points at which enemies aim, or null when there are none.
    Engine::SceneObject* GetRandomBulletPosition() const;
    void InjectPlayerBehaviour(PlayerBehaviour* playerBehaviour) { _playerBehaviour = playerBehaviour; }
    PlayerBehaviour* Player() const { return _playerBehaviour.Get(); }

    Engine::Handle<Engine::SceneObject> rightHand;
    Engine::Handle<Engine::SceneObject> scopeCameraPosition;
    Engine::Handle<Engine::SceneObject> thirdPersonCameraPosition;
    std::vector<Engine::Handle<Engine::SceneObject>> bulletPositions;
    Engine::Handle<Engine::SceneObject> playerHeadTransform;
    Engine::Handle<Engine::SceneObject> playerTransform;
    Engine::Handle<Engine::SceneObject> playerPelvis;
    Engine::Handle<Engine::SceneObject> placeHolderTop;
    Engine::Handle<Engine::SceneObject> placeHolderBottom;
    /// The model shown in the shop room, which the shop dresses itself.
    bool isPlayerInTheShop = false;
    /// The category of the last item put on.
    Shop::ItemCategory selectedCategory = Shop::ItemCategory::None;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ReleaseOtherSimilarMesh(Engine::SceneObject& parent, const Engine::SceneObject& kept) const;

    Engine::Handle<PlayerBehaviour> _playerBehaviour;
};

} // namespace Game::Behaviours
