/*
 * Bullet hits on body parts are turned into bonuses, hit events and a switch from animation to
 * physics. Each chunk filters its collisions by tag and raises CollisionEntered, to which
 * RagDollBase subscribes for the bodies it collected in SetUp. RagDollBehaviour reacts at once
 * unless its character is the last, while RagDollMBehaviour stores the first hit until
 * DieWithRagdoll is called. Both go through Execute, which succeeds once, and then Push.
 */
#include "game/combat/Ragdolls.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"
#include "game/combat/CharacterBehaviour.h"
#include "game/combat/CombatUtility.h"
#include "game/flow/GameManager.h"

#include <limits>

namespace Game::Behaviours {
namespace {

struct StaticEvents {
    Engine::Event<> headShotBonus;
    Engine::Event<> criticalHitBonus;
};

// The two bonus events belong to the run and not to a chunk, so one subscription hears the hits on
// every enemy.
StaticEvents& TheEvents() {
    return Engine::PerRun<StaticEvents>();
}

RagDollChunkBehaviour* ChunkOf(const Engine::Handle<Engine::Rigidbody>& body) {
    const Engine::Rigidbody* found = body.Get();
    return found ? found->Owner().GetComponent<RagDollChunkBehaviour>() : nullptr;
}

} // namespace

Engine::Event<>& RagDollChunkBehaviour::HeadShotBonus() {
    return TheEvents().headShotBonus;
}

Engine::Event<>& RagDollChunkBehaviour::CriticalHitBonus() {
    return TheEvents().criticalHitBonus;
}

void RagDollChunkBehaviour::Describe(Engine::Fields& fields) {
    fields.Add("targetTag", targetTag);
    fields.Add("enemyTag", enemyTag);
    fields.Add("bodyPart", bodyPart);
}

void RagDollChunkBehaviour::OnCollisionEnter(const Engine::Collision& collision) {
    const Engine::Collider* other = collision.collider.Get();
    if (!other || other->Owner().Tag() != targetTag) {
        return;
    }
    const bool enemy = Owner().Tag() == enemyTag;
    // isHeadHit limits the head bonus to one per chunk, whereas the groin bonus below is raised on
    // each hit. Neither affects the CollisionEntered event, which follows for any matching
    // collider.
    if (bodyPart == BodyParts::Head && !isHeadHit && enemy) {
        HeadShotBonus().Raise();
        isHeadHit = true;
    }
    if (bodyPart == BodyParts::Groin && enemy) {
        CriticalHitBonus().Raise();
    }
    CollisionEntered.Raise(collision, bodyPart);
}

void RagDollBase::Describe(Engine::Fields& fields) {
    fields.Add("rigidbodies", rigidbodies);
    fields.Add("animator", animator);
}

void RagDollBase::SetUp() {
    rigidbodies.clear();
    for (Engine::Rigidbody* body : Owner().GetComponentsInChildren<Engine::Rigidbody>(Engine::Inactive::Include)) {
        // Kinematic bodies ignore forces, so the animation can move them until Execute hands them
        // to physics.
        body->SetKinematic(true);
        if (!body->Owner().GetComponent<RagDollChunkBehaviour>()) {
            body->Owner().AddComponent<RagDollChunkBehaviour>();
        }
        rigidbodies.emplace_back(body);
    }
    animator = Owner().GetComponent<Engine::Animator>();
    if (IsActiveAndEnabled()) {
        // OnEnable may already have subscribed to some of these bodies. Removing the callback
        // before adding it keeps one hit from being reported twice.
        Listen(false);
        Listen(true);
    }
}

void RagDollBase::OnEnable() {
    Listen(true);
}

void RagDollBase::OnDisable() {
    Listen(false);
}

void RagDollBase::Listen(bool listen) {
    const Engine::Action<const Engine::Collision&, BodyParts> callback{this, &RagDollBase::CollisionEntered};
    for (const auto& body : rigidbodies) {
        if (RagDollChunkBehaviour* chunk = ChunkOf(body)) {
            if (listen) {
                chunk->CollisionEntered.Subscribe(callback);
            } else {
                chunk->CollisionEntered.Unsubscribe(callback);
            }
        }
    }
}

bool RagDollBase::Execute(bool interpolate) {
    if (_executed) {
        return false;
    }
    _executed = true;
    // The animator has to stop, or it would go on posing the bones that physics now moves.
    if (Engine::Animator* found = animator.Get()) {
        found->SetEnabled(false);
    }
    for (const auto& handle : rigidbodies) {
        if (Engine::Rigidbody* body = handle.Get()) {
            body->SetKinematic(false);
            if (interpolate) {
                body->SetInterpolation(Engine::RigidbodyInterpolation::Interpolate);
            }
        }
    }
    return true;
}

void RagDollBase::Push(const Engine::Collision& collision) const {
    // The collision must hold at least one contact, as the first one is read without a check.
    const Engine::Vec3 point = collision.contacts.front().point;
    Engine::Rigidbody* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const auto& handle : rigidbodies) {
        Engine::Rigidbody* body = handle.Get();
        if (!body) {
            continue;
        }
        const float distance = glm::distance(body->Owner().Position(), point);
        if (distance < nearestDistance) {
            nearest = body;
            nearestDistance = distance;
        }
    }
    if (!nearest) {
        return;
    }
    // Away from the scope camera, along the line of fire; the bullet's own flight stands in without a camera.
    const Engine::SceneObject* scope = ScopeCameraTransform();
    const Engine::Vec3 line = scope ? point - scope->Position() : -collision.relativeVelocity;
    const float length = glm::length(line);
    // A line of almost no length would make the division blow up, so it gives a zero direction and
    // leaves just the vertical part of the push.
    const Engine::Vec3 w = length > 0.00001f ? line / length : Engine::Vec3(0);
    float force = 60;
    float yForce = 0;
    if (GameManager* gameManager = GameManager::Instance(); gameManager && gameManager->Config()) {
        force = gameManager->Config()->bulletForce;
        yForce = gameManager->Config()->ragdollYForce;
    }
    // The line's own height is dropped, and yForce is a share of force. With force 60, yForce 0.5
    // and a line of (3, 0, 4), w is (0.6, 0, 0.8) and the impulse is (36, 30, 48).
    nearest->AddForceAtPosition({w.x * force, yForce * force, w.z * force}, point, Engine::ForceMode::Impulse);
}

void RagDollBehaviour::OnCreate() {
    _characterBehaviour = Owner().GetComponent<CharacterBehaviour>();
}

void RagDollBehaviour::CollisionEntered(const Engine::Collision& collision, BodyParts bodyPart) {
    const std::string bullet = collision.object ? collision.object->Name() : std::string();
    CharacterBehaviour* character = _characterBehaviour.Get();
    // The last character does not fall here: every hit on it raises Hit and leaves it animated.
    // Any other, or an object without a CharacterBehaviour, falls on the first hit, and later hits
    // are ignored because Execute returns false.
    if (!character || !character->IsThisLastCharacter()) {
        if (Execute(false)) {
            Push(collision);
            Hit.Raise(bullet, bodyPart);
        }
        return;
    }
    Hit.Raise(bullet, bodyPart);
}

void RagDollMBehaviour::CollisionEntered(const Engine::Collision& collision, BodyParts bodyPart) {
    if (_collision) {
        return;
    }
    // The hit is stored before Hit is raised, so a listener that calls DieWithRagdoll in response
    // already finds it.
    _collision = collision;
    Hit.Raise(collision, bodyPart);
}

void RagDollMBehaviour::DieWithRagdoll(bool isLastEnemy) {
    _isLastEnemy = isLastEnemy;
    // Without a stored hit, Execute is not reached and the enemy stays animated, still able to
    // fall on a later call. Interpolation is switched on for the last enemy alone.
    if (_collision && Execute(_isLastEnemy)) {
        Push(*_collision);
    }
}

} // namespace Game::Behaviours
