#pragma once

#include "engine/base/Event.h"
#include "engine/scene/SceneObject.h"
#include "game/flow/GameTypes.h"

#include <string>

namespace Game::Behaviours {

/// A shootable object that counts once a level as a bonus, and reacts to every hit.
class BonusElementBehaviour : public Engine::Component {
public:
    static Engine::Event<BonusType>& BonusElementHit();

    void Describe(Engine::Fields& fields) override;
    bool IsHit() const { return isHit; }
    /// The bonus banner of `bonusType` has closed.
    virtual void OnUIPopupClosed(BonusType /*bonusType*/) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    virtual void OnHit() {}
    /// Deactivates the object after that much game time.
    void DeactivateSelf(float deactivateStartTime);

    std::string targetTag{"Bullet"};
    bool isHit = false;

private:
    void ClearHit() { isHit = false; }
    Engine::Routine DeactivateAfter(float seconds);
};

/// Explodes when shot, and stays visible until the bonus banner closes.
class ExplosionBehaviour final : public BonusElementBehaviour {
public:
    void OnUIPopupClosed(BonusType bonusType) override;

protected:
    void OnHit() override;
};

/// Breaks when shot.
class VandalismBehaviour final : public BonusElementBehaviour {
public:
    void Describe(Engine::Fields& fields) override;
    void OnUIPopupClosed(BonusType bonusType) override;

protected:
    void OnCreate() override;
    void OnHit() override;

private:
    bool _showArrow = false;
    Engine::Handle<Engine::SceneObject> _arrow;
};

/// Where an enemy captures the flag of a "Protect The Flag" stage.
class EnemyExitPointBehaviour final : public Engine::Component {
public:
    static Engine::Event<>& FlagCaptured();

    void Describe(Engine::Fields& fields) override;

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    std::string targetTag{"Enemy"};
    bool _showArrow = false;
    Engine::Handle<Engine::SceneObject> _arrow;
};

} // namespace Game::Behaviours
