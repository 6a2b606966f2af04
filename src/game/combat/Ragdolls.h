#pragma once

#include "engine/animation/Animator.h"
#include "engine/base/Event.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GameTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace Game::Behaviours {

class CharacterBehaviour;

/// One body part of a ragdoll: it recognises a bullet, raises the head-shot and critical-hit bonuses and passes the
/// contact on with the part it stands for.
class RagDollChunkBehaviour final : public Engine::Component {
public:
    /// A head was struck.
    static Engine::Event<>& HeadShotBonus();
    /// A groin was struck.
    static Engine::Event<>& CriticalHitBonus();

    void Describe(Engine::Fields& fields) override;
    BodyParts BodyPart() const { return bodyPart; }
    void SetBodyPart(BodyParts part) { bodyPart = part; }

    /// Every contact of a bullet.
    Engine::Event<const Engine::Collision&, BodyParts> CollisionEntered;

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    std::string targetTag{"Bullet"};
    std::string enemyTag{"Enemy"};
    BodyParts bodyPart = BodyParts::None;
    bool isHeadHit = false;
};

/// The rigid bodies of a character's parts, kinematic while the animator drives them.
class RagDollBase : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;
    /// What the editor does when the settings change: collects the bodies below, makes them kinematic and gives each
    /// part without a chunk one.
    void SetUp();
    bool Executed() const { return _executed; }
    const std::vector<Engine::Handle<Engine::Rigidbody>>& Rigidbodies() const { return rigidbodies; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void CollisionEntered(const Engine::Collision& collision, BodyParts bodyPart) = 0;
    /// Lets the bodies fall, once.
    bool Execute(bool interpolate);
    /// Pushes the part nearest the contact along the line of fire.
    void Push(const Engine::Collision& collision) const;

    std::vector<Engine::Handle<Engine::Rigidbody>> rigidbodies;
    Engine::Handle<Engine::Animator> animator;
    bool _executed = false;

private:
    void Listen(bool listen);
};

/// The ragdoll of simple enemies and teammates: the first bullet releases it, pushes it and reports the hit.
class RagDollBehaviour final : public RagDollBase {
public:
    /// (bullet's name, part struck).
    Engine::Event<const std::string&, BodyParts> Hit;

protected:
    void OnCreate() override;
    void CollisionEntered(const Engine::Collision& collision, BodyParts bodyPart) override;

private:
    Engine::Handle<CharacterBehaviour> _characterBehaviour;
};

/// The moving enemy's ragdoll: it reports the first bullet at once and falls only when the enemy dies as one.
class RagDollMBehaviour final : public RagDollBase {
public:
    /// Releases and pushes from the first contact; nothing before a contact.
    void DieWithRagdoll(bool isLastEnemy);

    /// Raised once, for the first contact.
    Engine::Event<const Engine::Collision&, BodyParts> Hit;

protected:
    void CollisionEntered(const Engine::Collision& collision, BodyParts bodyPart) override;

private:
    std::optional<Engine::Collision> _collision;
    bool _isLastEnemy = false;
};

} // namespace Game::Behaviours
