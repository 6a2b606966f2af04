#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/Clip.h"
#include "engine/animation/Rig.h"
#include "engine/base/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/combat/CharacterBehaviour.h"
#include "game/combat/GameState.h"
#include "game/flow/GameTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace Game::Behaviours {

class RagDollMBehaviour;

enum class EnemyMStates : std::int32_t { RunAndCover, AimAndShoot, Cover, Wait };
constexpr auto NamesOf(EnemyMStates) {
    return Engine::SequentialNames<EnemyMStates>("RunAndCover", "AimAndShoot", "Cover", "Wait");
}

enum class EnemyPatrolStates : std::int32_t { Walk, Idle };
constexpr auto NamesOf(EnemyPatrolStates) {
    return Engine::SequentialNames<EnemyPatrolStates>("Walk", "Idle");
}

/// How a moving enemy that is not the level's last dies.
enum class DeathType : std::int32_t { Ragdoll, AccordingPartOfTheBody, ComplainAnimation };
constexpr auto NamesOf(DeathType) {
    return Engine::SequentialNames<DeathType>("Ragdoll", "AccordingPartOfTheBody", "ComplainAnimation");
}

enum class CoverSide : std::int32_t { Direct, Right, Left, Auto };
constexpr auto NamesOf(CoverSide) {
    return Engine::SequentialNames<CoverSide>("Direct", "Right", "Left", "Auto");
}

enum class AimSide : std::int32_t { Direct, Right, Left, Auto };
constexpr auto NamesOf(AimSide) {
    return Engine::SequentialNames<AimSide>("Direct", "Right", "Left", "Auto");
}

/// One step of a moving enemy's fight.
struct StateInfo {
    void Describe(Engine::Fields& fields);

    EnemyMStates stateToPass = EnemyMStates::RunAndCover;
    /// Seconds; for AimAndShoot it sets the shooting time.
    float duration = 1;
    /// Where a RunAndCover step runs to.
    Engine::Handle<Engine::SceneObject> positionToMove;
    CoverSide coverSide = CoverSide::Auto;
    /// With Direct cover, face the player instead of turning away.
    bool lookPlayerWhileCovering = false;
    AimSide aimSide = AimSide::Auto;
};

/// One step of a moving enemy's patrol.
struct PatrolStateInfo {
    void Describe(Engine::Fields& fields);

    EnemyPatrolStates patrolStateToPass = EnemyPatrolStates::Walk;
    float duration = 1;
    Engine::Handle<Engine::SceneObject> positionToMove;
};

/// An enemy that may patrol and, from the player's first shot on, runs through the designer's steps: run to cover,
/// lean out and shoot, take cover, wait. It dies by an animation chosen by where and from which side it was struck,
/// or as a ragdoll when it is the level's last enemy.
class EnemyMBehaviour final : public CharacterBehaviour, public Engine::AnimationEventReceiver {
public:
    void Describe(Engine::Fields& fields) override;
    void DescribeAnimationEvents(Engine::AnimationEvents& events) override;

    void Initialize() override;
    /// The slow-motion last shot flies toward this enemy.
    void FreezeCharacter();
    /// The slow-motion bullet missed: the interrupted step starts over.
    void DeFreezeCharacter();
    /// Each shot of the shooting animation.
    void EnemyShooting();
    /// The player's state: on every CutSceneStart, the first call included, the enemy patrols or aims once the player
    /// is ready.
    void PlayerStateChanged(bool init, const GameState& value);
    /// The player's first pull of the trigger starts the fight.
    void OnPlayerStartShooting();
    void OnPlayerHealthChanged(bool init, const int& value);
    /// The ragdoll's first contact with a bullet.
    void OnHit(const Engine::Collision& collision, BodyParts bodyPart);

    bool IsHit() const { return isHit; }
    bool IsPlayerHit() const { return isPlayerHit; }
    EnemyMStates CurrentState() const { return currentState; }
    const Engine::Vec3& CoverPosition() const { return coverPosition; }
    float CurrentWeight() const { return currentWeight; }
    Engine::SceneObject* PlayerAimPosition() const { return playerAimPosition.Get(); }
    Engine::SceneObject* CameraTransform() const { return cameraTransform.Get(); }
    void SetStateList(std::vector<StateInfo> list) { stateList = std::move(list); }
    void SetPatrolStateList(std::vector<PatrolStateInfo> list) { patrolStateList = std::move(list); }
    void SetPatrolling(bool active) { isPatrollingActive = active; }
    void SetShootWithoutAlerted(bool shoot) { shootWithoutAlerted = shoot; }
    void SetSequenceWillLoop(bool loop) { sequenceWillLoop = loop; }
    void SetDeathType(DeathType type) { deathType = type; }

    /// (the enemy's name, the bullet's name); raised once.
    Engine::Event<const std::string&, const std::string&> Hit;
    /// Raised once, 1.5 s after Hit.
    Engine::Event<> CheckStageEnd;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void AimRigAt(Engine::SceneObject* target);
    void SetTrigger(int id);
    Engine::Routine StartActions();
    Engine::Routine AimWithoutAlert();
    Engine::Routine Patrol();
    Engine::Routine FightList(int startIndex);
    Engine::Routine RunAndCover();
    Engine::Routine TakeCover(float seconds);
    Engine::Routine AimAndShoot();
    Engine::Routine LeanOut();
    Engine::Routine Shooting();
    Engine::Routine Report();
    Engine::Routine Vanish();
    /// -(toward the camera · the reference's up); also sets the side flags.
    float ShotDirection();
    void Die(BodyParts bodyPart);
    void Complain();
    /// The gun falls from the hand and is destroyed 3 s later.
    void DropGun();
    Engine::Vec3 RightAxis() const;

    Engine::Handle<Engine::SceneObject> targetIndicator;
    Engine::Handle<Engine::Collider> referenceCollider;
    std::vector<Engine::Handle<Engine::MultiAimConstraint>> aimConstraint;
    Engine::Handle<Engine::Rig> rig;
    bool isPatrollingActive = false;
    std::vector<PatrolStateInfo> patrolStateList;
    DeathType deathType = DeathType::ComplainAnimation;
    bool shootWithoutAlerted = false;
    bool sequenceWillLoop = false;
    std::vector<StateInfo> stateList;
    Engine::Handle<RagDollMBehaviour> _ragDollMBehaviour;
    Engine::Handle<Engine::RigBuilder> rigBuilder;
    EnemyMStates currentState = EnemyMStates::Wait;
    std::optional<std::size_t> currentStateIndex;
    Engine::Handle<Engine::SceneObject> cameraTransform;
    Engine::RoutineHandle animationSequenceCR;
    Engine::RoutineHandle patrollingSequenceCR;
    bool isHit = false;
    bool isHitInvoke = false;
    bool isCheckStageEndInvoke = false;
    bool isPlayerHit = false;
    std::string bulletNameShotUs;
    std::optional<bool> isEnemyOnTheLeftSide;
    bool isEnemyVanishStarted = false;
    bool doWeHitFromFront = false;
    bool doWeHitFromBack = false;
    Engine::Vec3 coverPosition{0};
    float currentWeight = 0;
    bool isPlayerStartedShooting = false;
    Engine::Handle<Engine::SceneObject> playerAimPosition;

    int runHash = Engine::Animator::StringToHash("Run");
    int aimRightHash = Engine::Animator::StringToHash("AimRight");
    int aimLeftHash = Engine::Animator::StringToHash("AimLeft");
    int shootHash = Engine::Animator::StringToHash("Shoot");
    int hitFromGroinHash = Engine::Animator::StringToHash("HitFromGroin");
    int hitFromBackHeadHash = Engine::Animator::StringToHash("DeathFromBackHeadshot");
    int aimDirectHash = Engine::Animator::StringToHash("AimDirect");
    int coverHash = Engine::Animator::StringToHash("Cover");
    int patrolIdleHash = Engine::Animator::StringToHash("PatrolIdle");
    int patrolWalkHash = Engine::Animator::StringToHash("PatrolWalk");
    int complain1Hash = Engine::Animator::StringToHash("Complain1");
    int complain2Hash = Engine::Animator::StringToHash("Complain2");
    int complain3Hash = Engine::Animator::StringToHash("Complain3");
    int complain4Hash = Engine::Animator::StringToHash("Complain4");
    int complain5Hash = Engine::Animator::StringToHash("Angry");
};

/// On a state of the moving enemy's animator: steps out of cover to the right, facing the scope camera.
class GetOutFromRightCover final : public Engine::StateMachineBehaviour {
public:
    void Describe(Engine::Fields& fields) override;
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layer) override;

private:
    Engine::Handle<EnemyMBehaviour> _enemyMBehaviour;
    Engine::Handle<Engine::SceneObject> _transform;
    std::string stateToPass;
    float moveTime = 0.3f;
    float waitTime = 1;
};

} // namespace Game::Behaviours
