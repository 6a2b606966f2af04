#pragma once

#include "engine/scene/SceneObject.h"

namespace Engine {
class Animator;
class TwoBoneIKConstraint;
} // namespace Engine

namespace Game::Behaviours {

class GunBehaviour;

/// The base of the player, the enemies and the teammates: an animated body with a gun in its right hand, whose left
/// hand holds the gun's handle.
class CharacterBehaviour : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    /// Runs when the character is created.
    virtual void Initialize() {}
    /// The body model has loaded: the object, or null when the load failed.
    virtual void CharacterModelCreated(Engine::SceneObject* /*model*/) {}
    /// Whether the character is its level's last: its ragdoll then reports every bullet and never goes limp.
    virtual bool IsThisLastCharacter() { return false; }
    /// The gun has loaded and is in `gunBehaviour`.
    virtual void GunBehaviourReadyToUse() {}

    /// Loads the shop's "Gun0" under the right hand; GunBehaviourReadyToUse follows once a gun is there.
    void InstantiateGun();

    Engine::Handle<Engine::Animator> animator;
    Engine::Handle<GunBehaviour> gunBehaviour;
    /// How firmly the left hand holds the gun, from 0 to 1.
    float IKWeight = 1;
    Engine::Handle<Engine::SceneObject> rightHand;
    /// The left arm's reach, which takes the gun's handle as its goal.
    Engine::Handle<Engine::TwoBoneIKConstraint> leftHandIK;

protected:
    void OnCreate() override;
    /// Keeps the left hand on the gun's handle; a character with its own frame step calls it.
    void Update() override;

private:
    void GunModelCreated(Engine::SceneObject* gun);
};

} // namespace Game::Behaviours
