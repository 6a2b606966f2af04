/*
 * Runs an enemy through scripted steps of running, covering, leaning out and shooting. At the
 * start of the cut scene StartActions makes it aim or patrol; the player's first shot ends that
 * and starts FightList, which awaits one routine per entry of stateList. The current step index,
 * the camera target, the cover position and the side of the camera pass from one step to the next
 * as members. Shooting only switches a clip, whose event fires the bullets, while Update blends
 * the aiming rig from the current state. A hit stops the sequence, drops the gun, picks the death
 * and reports it.
 */
#include "game/combat/EnemyMBehaviour.h"

#include "engagement/audio/Rimsby.h"
#include "engagement/haptics/Vibrator.h"
#include "engine/animation/Tween.h"
#include "engine/base/Random.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "game/combat/BulletBehaviour.h"
#include "game/combat/CameraManager.h"
#include "game/combat/CombatUtility.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/Ragdolls.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"

namespace Game::Behaviours {
namespace {

using TarnwickGames::RimsbyModule::Rimsby;
using TarnwickGames::VibrationModule::VibrationType;
using TarnwickGames::VibrationModule::Vibrator;
namespace Tweens = Engine::Tweens;

// Takes the target's place on the ground plane but keeps the given height, so that a marker set
// higher or lower doesn't lift or sink the enemy.
Engine::Vec3 Flat(const Engine::Vec3& target, float height) {
    return {target.x, height, target.z};
}

float AutoBulletRange() {
    GameManager* gameManager = GameManager::Instance();
    return gameManager && gameManager->Config() ? gameManager->Config()->autoBulletRange : 0;
}

/// The player has its gun.
bool IsPlayerReady() {
    const PlayerBehaviour* player = LevelPlayer();
    return player && player->IsPlayerReadyToPlay();
}

} // namespace

void StateInfo::Describe(Engine::Fields& fields) {
    fields.Add("stateToPass", stateToPass);
    fields.Add("duration", duration);
    fields.Add("positionToMove", positionToMove);
    fields.Add("coverSide", coverSide);
    fields.Add("lookPlayerWhileCovering", lookPlayerWhileCovering);
    fields.Add("aimSide", aimSide);
}

void PatrolStateInfo::Describe(Engine::Fields& fields) {
    fields.Add("patrolStateToPass", patrolStateToPass);
    fields.Add("duration", duration);
    fields.Add("positionToMove", positionToMove);
}

// stateList drives FightList and patrolStateList drives Patrol, both in list order, so the order
// of the entries is the order of the actions.
void EnemyMBehaviour::Describe(Engine::Fields& fields) {
    CharacterBehaviour::Describe(fields);
    fields.Add("targetIndicator", targetIndicator);
    fields.Add("referenceCollider", referenceCollider);
    fields.Add("aimConstraint", aimConstraint);
    fields.Add("rig", rig);
    fields.Add("isPatrollingActive", isPatrollingActive);
    fields.Add("patrolStateList", patrolStateList);
    fields.Add("deathType", deathType);
    fields.Add("shootWithoutAlerted", shootWithoutAlerted);
    fields.Add("sequenceWillLoop", sequenceWillLoop);
    fields.Add("stateList", stateList);
    fields.Add("playerAimPosition", playerAimPosition);
}

// This clip event is what fires the enemy's missing shots. The name must match the event in the
// clip; without it the shooting animation would play and no bullet would leave.
void EnemyMBehaviour::DescribeAnimationEvents(Engine::AnimationEvents& events) {
    events.Add("EnemyShooting", this, &EnemyMBehaviour::EnemyShooting);
}

void EnemyMBehaviour::Initialize() {
    if (Engine::SceneObject* indicator = targetIndicator.Get()) {
        indicator->SetActive(true);
    }
    _ragDollMBehaviour = Owner().GetComponent<RagDollMBehaviour>();
    rigBuilder = Owner().GetComponent<Engine::RigBuilder>();
    if (RagDollMBehaviour* ragdoll = _ragDollMBehaviour.Get()) {
        ragdoll->Hit.Subscribe({this, &EnemyMBehaviour::OnHit});
    }
    InstantiateGun();
    if (Engine::Rig* found = rig.Get()) {
        // The aiming rig starts without influence; Update raises its weight once the enemy aims.
        found->SetWeight(0);
    }
    coverPosition = Owner().Position();
    if (PlayerBehaviour* player = LevelPlayer()) {
        player->GunFired.Subscribe({this, &EnemyMBehaviour::OnPlayerStartShooting});
        player->State.Subscribe({this, &EnemyMBehaviour::PlayerStateChanged});
    }
    // This event belongs to the slow motion bullet as a whole and not to one enemy, so a missed
    // bullet reaches each subscribed enemy, frozen or not.
    PlayerBulletSlowMotionBehaviour::OnPlayerMissed().Subscribe({this, &EnemyMBehaviour::DeFreezeCharacter});
}

void EnemyMBehaviour::OnEnable() {
    if (LevelBehaviour* level = Managers::LevelManager::CurrentLevel()) {
        level->PlayerHealth.Subscribe({this, &EnemyMBehaviour::OnPlayerHealthChanged});
    }
}

// The level and the player are looked up again here, and when one of them is already gone its part
// is skipped.
void EnemyMBehaviour::OnDisable() {
    PlayerBulletSlowMotionBehaviour::OnPlayerMissed().Unsubscribe({this, &EnemyMBehaviour::DeFreezeCharacter});
    if (PlayerBehaviour* player = LevelPlayer()) {
        player->State.Unsubscribe({this, &EnemyMBehaviour::PlayerStateChanged});
    }
    if (LevelBehaviour* level = Managers::LevelManager::CurrentLevel()) {
        level->PlayerHealth.Unsubscribe({this, &EnemyMBehaviour::OnPlayerHealthChanged});
    }
}

void EnemyMBehaviour::OnDestroy() {
    StopAllRoutines();
}

void EnemyMBehaviour::SetTrigger(int id) {
    if (Engine::Animator* found = animator.Get()) {
        found->SetTrigger(id);
    }
}

// A null target leaves the former aim in place. The rig is built after the sources are set, so
// that it is made with the new target.
void EnemyMBehaviour::AimRigAt(Engine::SceneObject* target) {
    if (!target) {
        return;
    }
    for (const auto& handle : aimConstraint) {
        if (Engine::MultiAimConstraint* constraint = handle.Get()) {
            constraint->SetSources({{target, 1}});
        }
    }
    if (Engine::RigBuilder* builder = rigBuilder.Get()) {
        builder->Build();
    }
}

// A zero axis gives a zero vector instead of a division by zero, and the enemy then makes no side
// step.
Engine::Vec3 EnemyMBehaviour::RightAxis() const {
    const Engine::Vec3 right = Owner().Right();
    const float length = glm::length(right);
    return length > 0 ? right / length : Engine::Vec3(0);
}

void EnemyMBehaviour::PlayerStateChanged(bool /*init*/, const GameState& value) {
    if (value == GameState::CutSceneStart && Owner().ActiveInHierarchy()) {
        StartRoutine(StartActions());
    }
}

// Waits until the player has its gun, then aims at one of the player's points.
// OnPlayerStartShooting later replaces that target with the scope camera. An enemy that shoots
// unalerted never patrols, even if both options are set.
Engine::Routine EnemyMBehaviour::StartActions() {
    co_await Engine::WaitUntil{[] { return IsPlayerReady(); }};
    if (const PlayerBehaviour* player = LevelPlayer()) {
        cameraTransform = player->GetRandomBulletPosition();
    }
    AimRigAt(cameraTransform.Get());
    if (shootWithoutAlerted) {
        co_await AimWithoutAlert();
    } else if (isPatrollingActive) {
        // The handle is kept so that the player's first shot can stop the patrol in the middle of
        // a step.
        patrollingSequenceCR = StartRoutine(Patrol());
    }
}

Engine::Routine EnemyMBehaviour::AimWithoutAlert() {
    if (isHit) {
        co_return;
    }
    if (const PlayerBehaviour* player = LevelPlayer()) {
        Tweens::LookAt(Owner(), player->Owner().Position(), 0.2f);
    }
    SetTrigger(aimDirectHash);
    co_await Shooting();
}

Engine::Routine EnemyMBehaviour::Patrol() {
    // Once the player has fired every step would do nothing, so the patrol ends there rather than spin.
    while (!patrolStateList.empty() && !isHit && !isPlayerStartedShooting) {
        for (std::size_t index = 0; index < patrolStateList.size(); ++index) {
            if (isHit || isPlayerStartedShooting) {
                co_return;
            }
            // A copy, so that the step stays valid across the wait below.
            const PatrolStateInfo step = patrolStateList[index];
            if (step.patrolStateToPass == EnemyPatrolStates::Walk) {
                SetTrigger(patrolWalkHash);
                if (const Engine::SceneObject* target = step.positionToMove.Get()) {
                    const Engine::Vec3 t = Flat(target->Position(), Owner().Position().y);
                    // The walk ends 0.2 s before the step does: a duration of 2 s gives 1.8 s of
                    // movement and a short stand. A duration under 0.2 s is cut to a move of zero
                    // length in time, not a negative one.
                    Tweens::Move(Owner(), t, std::max(0.f, step.duration - 0.2f)).SetEase(Engine::Ease::Linear);
                    Tweens::LookAt(Owner(), t, 0.2f);
                }
            } else {
                SetTrigger(patrolIdleHash);
            }
            co_await Engine::WaitForSeconds{step.duration};
        }
    }
}

// Acts on the first shot alone: the flag turns later ones away and the subscription is dropped.
void EnemyMBehaviour::OnPlayerStartShooting() {
    if (isPlayerStartedShooting) {
        return;
    }
    // Set before the fight starts, because Shooting reads it to choose its timed branch, and
    // because it releases an enemy still waiting in AimWithoutAlert.
    isPlayerStartedShooting = true;
    if (PlayerBehaviour* player = LevelPlayer()) {
        player->GunFired.Unsubscribe({this, &EnemyMBehaviour::OnPlayerStartShooting});
    }
    cameraTransform = ScopeCameraTransform();
    AimRigAt(cameraTransform.Get());
    // Stopping the patrol routine would not stop a walk it has already started, so the tweens on
    // the enemy are ended as well.
    Tweens::Kill(Owner());
    patrollingSequenceCR.Stop();
    if (Owner().ActiveInHierarchy()) {
        animationSequenceCR = StartRoutine(FightList(0));
    }
}

// Runs the steps from startIndex on, a negative index counting as 0. The half second before the
// first step is the enemy's reaction time, and it also keeps a looping sequence with an empty list
// from restarting without a pause.
Engine::Routine EnemyMBehaviour::FightList(int startIndex) {
    co_await Engine::WaitForSeconds{0.5};
    for (std::size_t index = static_cast<std::size_t>(std::max(0, startIndex)); index < stateList.size(); ++index) {
        if (isHit) {
            co_return;
        }
        // The step routines take their settings from this index and Update reads the state, so
        // both must be set before the step is awaited.
        currentStateIndex = index;
        currentState = stateList[index].stateToPass;
        switch (currentState) {
        case EnemyMStates::RunAndCover:
            co_await RunAndCover();
            break;
        case EnemyMStates::AimAndShoot:
            co_await AimAndShoot();
            break;
        case EnemyMStates::Cover:
            co_await TakeCover(stateList[index].duration);
            break;
        case EnemyMStates::Wait:
            co_await Engine::WaitForSeconds{stateList[index].duration};
            break;
        }
    }
    if (sequenceWillLoop && !isHit) {
        // The next round is a new routine, so the handle is replaced; otherwise a hit or a freeze
        // would stop the finished round and leave the new one running.
        animationSequenceCR = StartRoutine(FightList(0));
    }
}

Engine::Routine EnemyMBehaviour::RunAndCover() {
    if (isHit || !currentStateIndex) {
        co_return;
    }
    const StateInfo step = stateList[*currentStateIndex];
    SetTrigger(runHash);
    Engine::Vec3 t = Owner().Position();
    if (const Engine::SceneObject* target = step.positionToMove.Get()) {
        t = Flat(target->Position(), Owner().Position().y);
    }
    // The run leaves 0.2 s of the step for TakeCover, called at the end with that time. A step of
    // 1.5 s is thus 1.3 s of running and 0.2 s of cover.
    const float runTime = std::max(0.f, step.duration - 0.2f);
    const Engine::Tween move = Tweens::Move(Owner(), t, runTime);
    move.SetEase(Engine::Ease::Linear);
    Tweens::LookAt(Owner(), t, 0.2f);
    co_await Engine::WaitForSeconds{runTime};
    move.Complete(); // a tween that began in this frame would end a frame after the wait
    // Turns the flat direction to the camera into the enemy's own frame, where a negative x means
    // that the camera lies to its left. An unrotated enemy at x = 2 with the camera at x = 0 gets
    // local x = -2, so the flag becomes true. Before the first run it holds no value, and the Auto
    // sides then have nothing to go by.
    if (const Engine::SceneObject* camera = cameraTransform.Get()) {
        const Engine::Vec3 toCamera = camera->Position() - Owner().Position();
        const Engine::Vec3 local = glm::inverse(Owner().Rotation()) * Engine::Vec3(toCamera.x, 0, toCamera.z);
        isEnemyOnTheLeftSide = local.x < 0;
    }
    // The end of the run becomes the cover position, to which TakeCover moves the enemy when its
    // side is Auto and no camera side is known.
    coverPosition = t;
    co_await TakeCover(0.2f);
}

// Turns the enemy's back to the camera and shifts it 0.4 to a side, both within 0.3 s, while the
// caller is held for the given seconds.
Engine::Routine EnemyMBehaviour::TakeCover(float seconds) {
    if (isHit) {
        co_return;
    }
    const StateInfo step = currentStateIndex ? stateList[*currentStateIndex] : StateInfo{};
    const Engine::SceneObject* camera = cameraTransform.Get();
    const Engine::Vec3 v = camera ? camera->Position() - Owner().Position() : Engine::Vec3(0);
    std::optional<Engine::Quat> rotation;
    // A direction of no length has no rotation, so with no camera, or with the enemy at the
    // camera's place, the enemy keeps its facing.
    if (glm::length(v) > 0.00001f) {
        rotation = Engine::LookRotation(-v, Engine::Axis::Up);
    }
    SetTrigger(coverHash);
    const Engine::Vec3 position = Owner().Position();
    // Read before the turn starts, so left and right in the switch refer to the facing the enemy
    // has now.
    const Engine::Vec3 r = RightAxis();
    Engine::Vec3 p = coverPosition;
    switch (step.coverSide) {
    // Direct cover stays on the spot, and it is the one side that can face the player instead of
    // turning away.
    case CoverSide::Direct:
        p = position;
        if (step.lookPlayerWhileCovering && rotation) {
            rotation = Engine::LookRotation(v, Engine::Axis::Up);
        }
        break;
    case CoverSide::Right:
        p = position + 0.4f * r;
        break;
    case CoverSide::Left:
        p = position - 0.4f * r;
        break;
    case CoverSide::Auto:
        // The shift goes away from the camera's side: a camera to the left sends the enemy to its
        // right.
        if (isEnemyOnTheLeftSide) {
            p = *isEnemyOnTheLeftSide ? position + 0.4f * r : position - 0.4f * r;
        }
        break;
    }
    Tweens::Move(Owner(), p, 0.3f).SetEase(Engine::Ease::InQuint).OnComplete({this, [this] {
                                                                                  coverPosition = Owner().Position();
                                                                              }});
    if (rotation) {
        Tweens::Rotate(Owner(), *rotation, 0.3f);
    }
    co_await Engine::WaitForSeconds{seconds};
}

Engine::Routine EnemyMBehaviour::AimAndShoot() {
    if (isHit) {
        co_return;
    }
    // The lean runs beside Shooting and is not awaited, so the step lasts as long as Shooting
    // does.
    StartRoutine(LeanOut());
    co_await Shooting();
}

// Plays the aiming clip for the side, then moves the enemy 0.4 out from where it stood when the
// routine began. Auto takes the side on which the camera lay after the last run; if that is
// unknown, no clip is triggered and the offset stays zero.
Engine::Routine EnemyMBehaviour::LeanOut() {
    const StateInfo step = currentStateIndex ? stateList[*currentStateIndex] : StateInfo{};
    const bool front = ShotDirection() >= 0.6f;
    Engine::Vec3 offset(0);
    coverPosition = Owner().Position();
    const Engine::Vec3 r = RightAxis();
    AimSide side = step.aimSide;
    if (side == AimSide::Auto && isEnemyOnTheLeftSide) {
        side = *isEnemyOnTheLeftSide ? AimSide::Left : AimSide::Right;
    }
    switch (side) {
    case AimSide::Direct:
        SetTrigger(aimDirectHash);
        break;
    case AimSide::Right:
        SetTrigger(aimRightHash);
        // The right axis belongs to the body and turns with it, so the sign depends on front:
        // leaning right is +r when it holds and -r when it doesn't.
        offset = front ? r : -r;
        break;
    case AimSide::Left:
        SetTrigger(aimLeftHash);
        offset = front ? -r : r;
        break;
    case AimSide::Auto:
        break;
    }
    co_await Engine::WaitForSeconds{0.2};
    if (const Engine::SceneObject* camera = cameraTransform.Get()) {
        Tweens::LookAt(Owner(), camera->Position(), 0.3f);
    }
    Tweens::Move(Owner(), coverPosition + 0.4f * offset, 0.3f).SetEase(Engine::Ease::InQuint);
}

// Holds the shooting clip for the step's duration less 0.6 s and then waits 0.4 s for it to end. A
// step of 2 s shoots for 1.4 s and returns after 1.8 s; one of 0.6 s or less switches the clip off
// again without a lasting hold. Before the player's first shot, an unalerted shooter holds the
// clip until that shot instead.
Engine::Routine EnemyMBehaviour::Shooting() {
    if (Engine::Animator* found = animator.Get()) {
        found->SetBool(shootHash, true);
    }
    if (!shootWithoutAlerted || isPlayerStartedShooting) {
        const float duration = currentStateIndex ? stateList[*currentStateIndex].duration : 0.f;
        co_await Engine::WaitForSeconds{std::max(0.f, duration - 0.6f)};
    } else {
        co_await Engine::WaitUntil{[this] { return isPlayerStartedShooting; }};
    }
    if (Engine::Animator* found = animator.Get()) {
        found->SetBool(shootHash, false);
    }
    co_await Engine::WaitForSeconds{0.4};
}

void EnemyMBehaviour::Update() {
    CharacterBehaviour::Update();
    const bool aiming =
        (currentState == EnemyMStates::AimAndShoot && !isHit) || (shootWithoutAlerted && !isPlayerStartedShooting);
    const float target = aiming ? 1.f : 0.f;
    // The weight moves by 3 per second, so a full blend takes a third of a second; a frame of 0.02
    // s adds 0.06. The min and max below stop it at the target instead of letting it swing past.
    const float step = 3 * Engine::Time::DeltaTime();
    currentWeight =
        currentWeight < target ? std::min(target, currentWeight + step) : std::max(target, currentWeight - step);
    if (Engine::Rig* found = rig.Get()) {
        found->SetWeight(currentWeight);
    }
}

// Fires one missing shot at a point a random distance from the target in a random direction.
void EnemyMBehaviour::EnemyShooting() {
    if (isHit || isPlayerHit) {
        return;
    }
    const float range = AutoBulletRange();
    float r = Engine::Runtime::Current().Chance().Range(-range, range);
    // Keeps the shot at least 0.2 off the target: a draw of 0.1 or -0.1 becomes 0.2, while -0.25
    // stays, as the sign merely reverses the direction. A range of 0 gives 0.2 as well.
    if (std::abs(r) < 0.2f) {
        r = 0.2f;
    }
    Engine::Vec3 u = Engine::Runtime::Current().Chance().InsideUnitSphere();
    const float length = glm::length(u);
    // The random point is scaled to length 1, so that r alone sets the distance; a point at the
    // very centre has no direction and counts as up.
    u = length > 0 ? u / length : Engine::Axis::Up;
    GunBehaviour* gun = gunBehaviour.Get();
    if (const Engine::SceneObject* target = cameraTransform.Get(); gun && target) {
        StartRoutine(gun->AutoShoot(target->Position() + r * u, false, false));
    }
}

void EnemyMBehaviour::OnPlayerHealthChanged(bool init, const int& value) {
    // Only the enemies still standing fire it; a fallen one's gun has dropped.
    if (init || value > 0 || isPlayerHit || isHit) {
        return;
    }
    // Set before the shot, so that EnemyShooting sends no more misses and a further health change
    // brings no second killing shot.
    isPlayerHit = true;
    // The killing shot, at the point before the scope camera where its splat shows.
    GunBehaviour* gun = gunBehaviour.Get();
    if (const Engine::SceneObject* scope = ScopeCameraTransform(); gun && scope) {
        StartRoutine(gun->AutoShoot(HitSplatPoint(*scope), true, false));
    }
}

// Returns the cosine between the reference collider's up axis and the direction from the camera to
// the enemy, from -1 to 1. Below -0.5 it raises the back flag, above 0.5 the front flag, and in
// between both: 0.8 raises front, 0.1 raises both. Without a camera or a collider the result is 0.
// LeanOut uses the value, Die the flags.
float EnemyMBehaviour::ShotDirection() {
    Engine::Vec3 u(0);
    if (const Engine::SceneObject* camera = cameraTransform.Get()) {
        const Engine::Vec3 toward = camera->Position() - Owner().Position();
        const float length = glm::length(toward);
        u = length > 0.00001f ? toward / length : Engine::Vec3(0);
    }
    const Engine::Collider* reference = referenceCollider.Get();
    const Engine::Vec3 n = reference ? reference->Owner().Up() : Engine::Vec3(0);
    const float d = -glm::dot(u, n);
    if (d < -0.5f) {
        doWeHitFromBack = true;
    } else if (d > 0.5f) {
        doWeHitFromFront = true;
    } else {
        doWeHitFromBack = doWeHitFromFront = true;
    }
    return d;
}

void EnemyMBehaviour::OnHit(const Engine::Collision& collision, BodyParts bodyPart) {
    // Comes first, since the routines still running test it after their waits and must not start
    // another action.
    isHit = true;
    if (Engine::SceneObject* indicator = targetIndicator.Get()) {
        indicator->SetActive(false);
    }
    Engine::Animator* found = animator.Get();
    // Layer 1 exists only when there are at least two; its weight goes to 0 so that its pose no
    // longer covers the fall on the base layer.
    if (found && found->LayerCount() > 1) {
        found->SetLayerWeight(1, 0);
    }
    IKWeight = 0;
    animationSequenceCR.Stop();
    Tweens::Pause(Owner());
    // Called for the flags it raises, which Die reads to choose the animation, so it must come
    // before Die.
    ShotDirection();
    DropGun();
    Die(bodyPart);
    bulletNameShotUs = collision.object ? collision.object->Name() : std::string();
    MarkAsShot(Owner());
    Rimsby::PlaySingleAudio("EnemyHit", nullptr);
    Rimsby::PlaySingleAudio("EnemyHitEffect", nullptr);
    Vibrator::Vibrate(VibrationType::Medium);
    if (Owner().ActiveInHierarchy()) {
        StartRoutine(Report());
    }
}

// Each flag lets its event through once, however often the enemy is hit. The 1.5 s wait is shorter
// than the 3 s after which Vanish deactivates the enemy, so the stage check is raised before it
// disappears.
Engine::Routine EnemyMBehaviour::Report() {
    if (!isHitInvoke) {
        isHitInvoke = true;
        Hit.Raise(Owner().Name(), bulletNameShotUs);
    }
    co_await Engine::WaitForSeconds{1.5};
    if (!isCheckStageEndInvoke) {
        isCheckStageEndInvoke = true;
        CheckStageEnd.Raise();
    }
}

void EnemyMBehaviour::Die(BodyParts bodyPart) {
    const LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
    // With no more than one enemy active this is the last one, and it falls as a ragdoll and stays
    // in view; the others play an animation and vanish.
    if (level && level->ActiveEnemyCount.Value() <= 1) {
        if (RagDollMBehaviour* ragdoll = _ragDollMBehaviour.Get()) {
            ragdoll->DieWithRagdoll(true);
        }
        return;
    }
    Engine::Animator* found = animator.Get();
    // A head shot needs the back flag and a groin shot the front flag; other pairs fall through to
    // Complain, such as a head shot with the front flag alone.
    if (deathType == DeathType::AccordingPartOfTheBody && bodyPart == BodyParts::Head && doWeHitFromBack) {
        if (found) {
            found->CrossFade(hitFromBackHeadHash, 0.2f);
        }
    } else if (deathType == DeathType::AccordingPartOfTheBody && bodyPart == BodyParts::Groin && doWeHitFromFront) {
        if (found) {
            found->CrossFade(hitFromGroinHash, 0.2f);
        }
    } else {
        Complain();
    }
    if (!isEnemyVanishStarted && Owner().ActiveInHierarchy()) {
        StartRoutine(Vanish());
    }
}

void EnemyMBehaviour::DropGun() {
    GunBehaviour* gun = gunBehaviour.Get();
    if (!gun) {
        return;
    }
    Engine::SceneObject& object = gun->Owner();
    if (Engine::Rigidbody* body = object.GetComponentInChildren<Engine::Rigidbody>(Engine::Inactive::Include)) {
        // A kinematic body ignores gravity, so the gun falls only once this is off. It is then
        // taken from the hand with its world pose kept, so that it doesn't jump or follow the
        // body.
        body->SetKinematic(false);
        body->SetInterpolation(Engine::RigidbodyInterpolation::Interpolate);
        object.SetParent(nullptr, Engine::Keep::WorldPose);
    }
    for (Engine::Collider* collider : object.GetComponentsInChildren<Engine::Collider>(Engine::Inactive::Include)) {
        collider->SetEnabled(true);
    }
    // The gun is no longer a child of the enemy and would not go away with it, so it is destroyed
    // separately after 3 s.
    Engine::Delay(3, {gun, [gun] { Engine::Destroy(gun->Owner()); }});
}

void EnemyMBehaviour::Complain() {
    if (const Engine::SceneObject* camera = cameraTransform.Get()) {
        Tweens::LookAt(Owner(), camera->Position(), 0.5f);
    }
    const int complaints[] = {complain1Hash, complain2Hash, complain3Hash, complain4Hash, complain5Hash};
    // The bound must match the number of entries above: the index runs from 0 to 4, and a new
    // entry needs a higher bound to be chosen.
    const int chosen = complaints[Engine::Runtime::Current().Chance().Range(0, 5)];
    if (Engine::Animator* found = animator.Get()) {
        found->CrossFade(chosen, 0.2f);
    }
}

// Deactivates the enemy instead of destroying it, which also runs OnDisable. The flag keeps a
// second hit during the 3 s from starting another countdown.
Engine::Routine EnemyMBehaviour::Vanish() {
    isEnemyVanishStarted = true;
    co_await Engine::WaitForSeconds{3};
    Owner().SetActive(false);
    isEnemyVanishStarted = false;
}

// The tweens are paused and not ended, so that DeFreezeCharacter can let them go on from the same
// place. The step sequence is stopped for good and must be started anew.
void EnemyMBehaviour::FreezeCharacter() {
    if (Engine::Animator* found = animator.Get()) {
        found->SetEnabled(false);
    }
    animationSequenceCR.Stop();
    Tweens::Pause(Owner());
}

void EnemyMBehaviour::DeFreezeCharacter() {
    if (isHit) {
        return; // it fell while frozen: a ragdoll stays down
    }
    if (Engine::Animator* found = animator.Get()) {
        found->SetEnabled(true);
    }
    Tweens::Play(Owner());
    if (Owner().ActiveInHierarchy()) {
        // The interrupted step starts over from its beginning, after FightList's half second:
        // frozen in step 2, the enemy repeats step 2. Without a step so far it begins at 0.
        animationSequenceCR = StartRoutine(FightList(currentStateIndex ? static_cast<int>(*currentStateIndex) : 0));
    }
}

void GetOutFromRightCover::Describe(Engine::Fields& fields) {
    fields.Add("stateToPass", stateToPass);
    fields.Add("moveTime", moveTime);
    fields.Add("waitTime", waitTime);
}

void GetOutFromRightCover::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& /*stateInfo*/,
                                        int /*layer*/) {
    _enemyMBehaviour = animator.Owner().GetComponent<EnemyMBehaviour>();
    _transform = animator.Owner();
    Engine::SceneObject& object = animator.Owner();
    Managers::CameraManager* cameras = Managers::CameraManager::Instance();
    const Engine::VirtualCamera* scope = cameras ? cameras->ScopeCamera() : nullptr;
    // Faces the camera manager's scope camera and falls back to ScopeCameraTransform without one;
    // if neither exists the enemy keeps its facing.
    if (const Engine::SceneObject* facing = scope ? &scope->Owner() : ScopeCameraTransform()) {
        Tweens::LookAt(object, facing->Position(), moveTime);
    }
    Tweens::MoveLocalX(object, object.Position().x + 1, moveTime);
}

} // namespace Game::Behaviours
