/*
 * Gives a character its gun and keeps the left hand on it. InstantiateGun looks up the shop item
 * and requests its model, and the finished load passes through GunModelCreated, which fills
 * gunBehaviour. Until then Update returns early in each frame.
 */
#include "game/combat/CharacterBehaviour.h"

#include "economy/shop/ShopManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/assets/Resources.h"
#include "game/combat/GunBehaviour.h"

namespace Game::Behaviours {

using namespace Engine;

void CharacterBehaviour::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("rightHand", rightHand);
    fields.Add("leftHandIK", leftHandIK);
}

void CharacterBehaviour::OnCreate() {
    animator = Owner().GetComponent<Animator>();
    IKWeight = 1;
    Initialize();
}

void CharacterBehaviour::InstantiateGun() {
    std::shared_ptr<GameItem> gun;
    if (!Managers::ShopManager::TryGetGameItem("Gun0", gun) || gun->modelTemplate.empty()) {
        return;
    }
    Catalog::LoadAsync(gun->modelTemplate, {this, [this](SceneObject* loaded) {
                                                // This runs when the load finishes, so the right
                                                // hand is checked here, at the moment the model
                                                // needs its parent.
                                                if (loaded && rightHand) {
                                                    GunModelCreated(&Instantiate(*loaded, rightHand.Get()));
                                                }
                                            }});
}

void CharacterBehaviour::GunModelCreated(SceneObject* gun) {
    if (GunBehaviour* behaviour = gun ? gun->GetComponent<GunBehaviour>() : nullptr) {
        // Stored before the hook runs, because an override may read gunBehaviour.
        gunBehaviour = behaviour;
        GunBehaviourReadyToUse();
    }
}

void CharacterBehaviour::Update() {
    TwoBoneIKConstraint* reach = leftHandIK.Get();
    const GunBehaviour* gun = gunBehaviour.Get();
    if (!reach || !animator || !gun) {
        return;
    }
    // Target and weights are written anew in each update, so a changed IKWeight takes effect at
    // the next one.
    reach->SetTarget(gun->leftHandle.Get());
    reach->SetTargetPositionWeight(IKWeight);
    reach->SetTargetRotationWeight(IKWeight);
}

} // namespace Game::Behaviours
