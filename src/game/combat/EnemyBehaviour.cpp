/*
 * Drives an enemy that fires from its place, in two modes that share the alert and hit flags. With
 * shootWithoutAlerted set, it shoots near the player at random intervals once both its gun and the
 * player are ready. In either mode a shot by the player leads through OnGunFired, AlertAfter and
 * FireToPlayer to AlertedFire, which ends the first mode and counts down misses to a hitting shot.
 * A bullet that strikes the enemy sets the hit flag, which both firing loops test, and Report then
 * tells the listeners once. Initialize comes first: it finds the components, resets the flags and
 * hashes the animation names.
 */
#include "game/combat/EnemyBehaviour.h"

#include "engagement/audio/Rimsby.h"
#include "engagement/haptics/Vibrator.h"
#include "engine/animation/Tween.h"
#include "engine/base/Random.h"
#include "engine/runtime/Runtime.h"
#include "game/combat/CombatUtility.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/Ragdolls.h"
#include "game/flow/GameManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Game::Behaviours {
namespace {

using TarnwickGames::RimsbyModule::Rimsby;
using TarnwickGames::VibrationModule::VibrationType;
using TarnwickGames::VibrationModule::Vibrator;

float RandomRange(float min, float max) {
    return Engine::Runtime::Current().Chance().Range(min, max);
}

/// Each coordinate uniform within ± the configured spread of the enemies' bullets.
Engine::Vec3 Spread(float range) {
    const float a = RandomRange(-range, range);
    const float b = RandomRange(-range, range);
    const float c = RandomRange(-range, range);
    return {a, b, c};
}

/// One of the player's points at which enemies aim, or null.
Engine::SceneObject* PlayerBulletPosition() {
    const PlayerBehaviour* player = LevelPlayer();
    return player ? player->GetRandomBulletPosition() : nullptr;
}

// Separates these walking clips from the others, because AlertedFire limits how often it triggers
// them. The hashes are computed on the first call and kept for later ones.
bool IsWalkingFire(int id) {
    static const int walking[] = {Engine::Animator::StringToHash("IsWalkStopFire"),
                                  Engine::Animator::StringToHash("IsWalkCrouchFire"),
                                  Engine::Animator::StringToHash("IsCrouchWalkStopFire")};
    return std::ranges::find(walking, id) != std::end(walking);
}

// Null without a game manager or a configuration, so the callers bring their own fallbacks: no
// spread, no missing shots, a period of one second.
const TarnwickGames::GameUtilities::Models::GameConfig* Config() {
    GameManager* gameManager = GameManager::Instance();
    return gameManager ? gameManager->Config().get() : nullptr;
}

} // namespace

const ChoiceList& EnemyBehaviour::EnemyAnimationValues() {
    static const ChoiceList values{{"Idle", "IsIdle"},
                                   {"Walk", "IsWalking"},
                                   {"Crouch Walk", "IsCrouchWalking"},
                                   {"Take Cover", "IsCover"},
                                   {"Crouch Idle", "IsCrouchIdle"},
                                   {"Take Cover Idle", "IsTakingCoverIdle"},
                                   {"Rifle Aiming Idle", "IsRifleAimingIdle"}};
    return values;
}

const ChoiceList& EnemyBehaviour::AlertedEnemyAnimationValues() {
    static const ChoiceList values{{"StandFire", "IsStandFiring"},
                                   {"CrouchFire", "IsCrouchFiring"},
                                   {"Walk-Stop-Fire", "IsWalkStopFire"},
                                   {"Walk-Crouch-Fire", "IsWalkCrouchFire"},
                                   {"Crouch-Walk-Stop-Fire", "IsCrouchWalkStopFire"},
                                   {"StandToCrouch-Fire", "IsStandToCrouchFire"},
                                   {"StandToCrouch-Walk-Fire", "IsStandToCrouchWalkFire"}};
    return values;
}

// The animation choices are described as parameter names; the hashes given to the animator are not
// fields and are derived in Initialize.
void EnemyBehaviour::Describe(Engine::Fields& fields) {
    CharacterBehaviour::Describe(fields);
    fields.Add("shootWithoutAlerted", shootWithoutAlerted);
    fields.Add("playIdleAnimationOnAwake", playIdleAnimationOnAwake);
    fields.Add("playInPlaceAngryAnimation", playInPlaceAngryAnimation);
    fields.Add("enemyAnimation", enemyAnimationName);
    fields.Add("alertedEnemyAnimation", alertedEnemyAnimationName);
    fields.Add("alertedEnemyAnimationLoopCount", alertedEnemyAnimationLoopCount);
    fields.Add("aimList", aimList);
    fields.Add("rigBuilder", rigBuilder);
    fields.Add("playerAimPosition", playerAimPosition);
}

void EnemyBehaviour::DescribeAnimationEvents(Engine::AnimationEvents& events) {
    events.Add("EnemyAlerted", this, &EnemyBehaviour::EnemyAlerted);
    events.Add("EnemyIdle", this, &EnemyBehaviour::EnemyIdle);
}

void EnemyBehaviour::Initialize() {
    _ragDollBehaviour = Owner().GetComponent<RagDollBehaviour>();
    if (Engine::Animator* found = animator.Get()) {
        found->SetEnabled(true);
    }
    // The flags are cleared before the subscriptions and before InstantiateGun, so that a ready or
    // hit report arriving during the rest of this method is not wiped out again.
    _playerBehaviourReady = _gunBehaviourReady = _isShootWithoutAlertedStarted = false;
    _isHitInvoke = _isCheckStageEndInvoke = _isAutoShootStart = _isHit = false;
    if (RagDollBehaviour* ragdoll = _ragDollBehaviour.Get()) {
        ragdoll->Hit.Subscribe({this, &EnemyBehaviour::OnHit});
    }
    // An enemy that shoots unalerted ignores its chosen idle animation: this hash then names the
    // standing fire, both for EnemyIdle and for the shots of ShootWithoutAlerted.
    enemyAnimation = Engine::Animator::StringToHash(shootWithoutAlerted ? "IsStandFiring" : enemyAnimationName);
    alertedEnemyAnimation = Engine::Animator::StringToHash(alertedEnemyAnimationName);
    if (playIdleAnimationOnAwake) {
        EnemyIdle();
    }
    if (PlayerBehaviour* player = LevelPlayer()) {
        player->GunFired.Subscribe({this, &EnemyBehaviour::OnGunFired});
        player->PlayerReadyToPlay.Subscribe({this, &EnemyBehaviour::PlayerReadyToPlay});
        player->State.Subscribe({this, &EnemyBehaviour::GameStateChanged});
    }
    alertedEnemyAnimationLoopCount = 1;
    InstantiateGun();
}

void EnemyBehaviour::OnDisable() {
    if (RagDollBehaviour* ragdoll = _ragDollBehaviour.Get()) {
        ragdoll->Hit.Unsubscribe({this, &EnemyBehaviour::OnHit});
    }
    if (PlayerBehaviour* player = LevelPlayer()) {
        player->GunFired.Unsubscribe({this, &EnemyBehaviour::OnGunFired});
        player->PlayerReadyToPlay.Unsubscribe({this, &EnemyBehaviour::PlayerReadyToPlay});
        player->State.Unsubscribe({this, &EnemyBehaviour::GameStateChanged});
    }
}

// Calls marked init do nothing here. With playIdleAnimationOnAwake set, the idle animation was
// already started by Initialize, so the arrival starts it just for the others.
void EnemyBehaviour::GameStateChanged(bool init, const GameState& value) {
    if (init || value != GameState::CutSceneEnd) {
        return;
    }
    if (!playIdleAnimationOnAwake) {
        EnemyIdle();
    }
    if (shootWithoutAlerted) {
        LookAtPlayer();
    }
}

void EnemyBehaviour::LookAtPlayer() {
    if (const Engine::SceneObject* point = PlayerBulletPosition()) {
        Owner().LookAt(point->Position());
    }
}

void EnemyBehaviour::StageActiveEnemyCountChanged(bool /*init*/, const int& /*value*/) {}

// The player may have become ready before this enemy subscribed to the event, so its present state
// is asked for here rather than waiting for PlayerReadyToPlay alone.
void EnemyBehaviour::GunBehaviourReadyToUse() {
    _gunBehaviourReady = true;
    if (const PlayerBehaviour* player = LevelPlayer()) {
        _playerBehaviourReady = player->IsPlayerReadyToPlay();
    }
    if (shootWithoutAlerted) {
        StartShootWithoutAlerted();
    }
}

void EnemyBehaviour::PlayerReadyToPlay() {
    _playerBehaviourReady = true;
    if (shootWithoutAlerted) {
        StartShootWithoutAlerted();
    }
}

// Gun and player become ready in either order, and both reports end here; the second one to arrive
// starts the routine. The started flag is set only when the routine really starts, so an enemy
// that is inactive now can still be started by a later report.
void EnemyBehaviour::StartShootWithoutAlerted() {
    if (_playerBehaviourReady && _gunBehaviourReady && !_isShootWithoutAlertedStarted && Owner().ActiveInHierarchy()) {
        _isShootWithoutAlertedStarted = true;
        StartRoutine(ShootWithoutAlerted());
    }
}

Engine::Routine EnemyBehaviour::ShootWithoutAlerted() {
    LookAtPlayer();
    if (_isAutoShootStart || _isHit) {
        co_return;
    }
    // The random delay keeps several such enemies from opening fire in step.
    co_await Engine::WaitForSeconds{RandomRange(0, 3)};
    // The flags are tested again after each wait, so a hit or an alert during the pause prevents
    // the next shot. The aim point is picked anew for each shot, and without a configuration the
    // spread is 0 and the shot goes straight at that point.
    while (!_isAutoShootStart && !_isHit) {
        const Engine::SceneObject* point = PlayerBulletPosition();
        if (Engine::Animator* found = animator.Get()) {
            found->SetTrigger(enemyAnimation);
        }
        const auto* config = Config();
        GunBehaviour* gun = gunBehaviour.Get();
        if (point && gun) {
            const Engine::Vec3 target = point->Position() + Spread(config ? config->autoBulletRange : 0);
            StartRoutine(gun->AutoShoot(target, false, false));
        }
        co_await Engine::WaitForSeconds{RandomRange(0.85f, 3)};
    }
}

void EnemyBehaviour::OnGunFired() {
    if (Owner().ActiveInHierarchy()) {
        StartRoutine(AlertAfter());
    }
}

// Each shot of the player starts one of these, so several can be waiting at once. The first to
// reach FireToPlayer begins the firing, and the others return at its _isAutoShootStart test.
Engine::Routine EnemyBehaviour::AlertAfter() {
    co_await Engine::WaitForSeconds{0.8};
    if (!_isHit) {
        FireToPlayer();
    }
}

void EnemyBehaviour::FireToPlayer() {
    if (_isAutoShootStart) {
        return;
    }
    if (const PlayerBehaviour* player = LevelPlayer()) {
        Engine::Tweens::LookAt(Owner(), player->Owner().Position(), 0.5f);
    }
    if (Engine::SceneObject* scope = ScopeCameraTransform()) {
        for (const auto& handle : aimList) {
            if (Engine::MultiAimConstraint* constraint = handle.Get()) {
                constraint->SetSources({{scope, 1}});
            }
        }
    }
    // The rig is built after the aim constraints have received their new source, so that it is
    // made with the scope camera as target.
    if (Engine::RigBuilder* builder = rigBuilder.Get()) {
        builder->Build();
    }
    StartRoutine(AlertedFire());
}

// Fires enemyBulletCount misses, one per period, and then a single hitting shot. With a count of
// 40 and a period of 1.5 s, the misses leave at 0, 1.5 and so on to 58.5 s after the random delay,
// and the hitting shot at 60 s. With no configuration the count is 0 and the hitting shot comes
// first.
Engine::Routine EnemyBehaviour::AlertedFire() {
    // Raised before the wait, so that it ends ShootWithoutAlerted and turns away further alerts
    // during the delay too.
    _isAutoShootStart = true;
    co_await Engine::WaitForSeconds{RandomRange(0, 2)};
    const auto* config = Config();
    int remaining = config ? config->enemyBulletCount : 0;
    while (!_isHit) {
        // Read at every shot, so that a tester's change reaches an enemy that is already firing.
        config = Config();
        const double period = config ? config->enemyBulletPeriodTime : 1;
        const float range = config ? config->autoBulletRange : 0;
        GunBehaviour* gun = gunBehaviour.Get();
        const Engine::SceneObject* scope = ScopeCameraTransform();
        if (remaining <= 0) {
            // The hitting shot, at the point before the scope camera where its splat shows.
            if (gun && scope) {
                StartRoutine(gun->AutoShoot(HitSplatPoint(*scope), true, false));
            }
            co_return;
        }
        // The count goes down even when the gun or the scope camera is absent and no bullet
        // leaves.
        --remaining;
        // A walking clip is triggered while the loop count is above zero, so a count of 1 triggers
        // it for the first shot alone; the other clips are triggered again at each shot.
        if (!IsWalkingFire(alertedEnemyAnimation) || alertedEnemyAnimationLoopCount > 0) {
            if (Engine::Animator* found = animator.Get()) {
                found->SetTrigger(alertedEnemyAnimation);
            }
            --alertedEnemyAnimationLoopCount;
        }
        if (gun && scope) {
            StartRoutine(gun->AutoShoot(scope->Position() + Spread(range), false, false));
        }
        co_await Engine::WaitForSeconds{period};
    }
}

void EnemyBehaviour::OnHit(const std::string& bulletName, BodyParts /*bodyParts*/) {
    bulletNameShotUs = bulletName;
    MarkAsShot(Owner());
    // Both firing loops and a waiting AlertAfter see this flag after their current wait and then
    // fire no more.
    _isHit = true;
    Rimsby::PlaySingleAudio("EnemyHitEffect", nullptr);
    Rimsby::PlaySingleAudio("EnemyHit", nullptr);
    Vibrator::Vibrate(VibrationType::Medium);
    Engine::Animator* found = animator.Get();
    if (_isThisLastEnemy) {
        const int k = playInPlaceAngryAnimation ? 6 : Engine::Runtime::Current().Chance().Range(1, 5);
        if (found) {
            found->SetTrigger(fmt::format("IsAngry{}", k));
        }
        IKWeight = 0;
    } else if (found) {
        // With the animator off, the clips no longer pose the body and the ragdoll can fall
        // freely.
        found->SetEnabled(false);
    }
    if (Owner().ActiveInHierarchy()) {
        StartRoutine(Report());
    }
}

// A further hit runs this again, and each flag lets its event through once. A second bullet within
// the 0.8 s therefore raises no second Hit, and whichever routine finishes its wait first raises
// CheckStageEnd.
Engine::Routine EnemyBehaviour::Report() {
    if (!_isHitInvoke) {
        _isHitInvoke = true;
        Hit.Raise(Owner().Name(), bulletNameShotUs);
    }
    co_await Engine::WaitForSeconds{0.8};
    if (!_isCheckStageEndInvoke) {
        _isCheckStageEndInvoke = true;
        CheckStageEnd.Raise();
    }
}

void EnemyBehaviour::EnemyAlerted() {
    if (Engine::Animator* found = animator.Get()) {
        found->SetTrigger(alertedEnemyAnimation);
    }
}

// Besides the clips, Initialize and GameStateChanged call this. It sets a lasting bool, whereas
// EnemyAlerted sets a trigger, which the animator uses up with the transition.
void EnemyBehaviour::EnemyIdle() {
    if (Engine::Animator* found = animator.Get()) {
        found->SetBool(enemyAnimation, true);
    }
}

} // namespace Game::Behaviours
