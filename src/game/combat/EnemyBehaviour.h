#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/Clip.h"
#include "engine/animation/Rig.h"
#include "engine/base/Event.h"
#include "game/combat/CharacterBehaviour.h"
#include "game/combat/GameState.h"
#include "game/flow/GameTypes.h"
#include "game/flow/LevelBehaviour.h"

#include <string>
#include <vector>

namespace Game::Behaviours {

class RagDollBehaviour;

/// A simple enemy: it stands at its place in the stage, is alerted by the player's shots, turns and fires a number
/// of missing shots before one that hits, and falls as a ragdoll when a bullet strikes it.
class EnemyBehaviour final : public CharacterBehaviour, public Engine::AnimationEventReceiver {
public:
    /// The idle animations the designer may choose: label and animator parameter.
    static const ChoiceList& EnemyAnimationValues();
    /// The firing animations.
    static const ChoiceList& AlertedEnemyAnimationValues();

    void Describe(Engine::Fields& fields) override;
    void DescribeAnimationEvents(Engine::AnimationEvents& events) override;

    void Initialize() override;
    bool IsThisLastCharacter() override { return _isThisLastEnemy; }
    /// The enemy's gun has loaded.
    void GunBehaviourReadyToUse() override;
    /// The player has its gun.
    void PlayerReadyToPlay();
    /// The stage's count of standing enemies; it changes nothing here.
    void StageActiveEnemyCountChanged(bool init, const int& value);
    /// The player pulled the trigger: 0.8 s later an unhurt enemy turns and fires.
    void OnGunFired();
    /// The player's state: an arrival at the stage (CutSceneEnd) starts the idle animation.
    void GameStateChanged(bool init, const GameState& value);
    /// A player bullet struck a body part.
    void OnHit(const std::string& bulletName, BodyParts bodyParts);
    /// Called by the animation clips.
    void EnemyAlerted();
    void EnemyIdle();

    bool IsHit() const { return _isHit; }
    bool IsAutoShootStarted() const { return _isAutoShootStart; }
    Engine::SceneObject* PlayerAimPosition() const { return playerAimPosition.Get(); }
    const std::string& BulletNameShotUs() const { return bulletNameShotUs; }

    /// (the enemy's name, the bullet's name); raised once.
    Engine::Event<const std::string&, const std::string&> Hit;
    /// Raised once, 0.8 s after Hit.
    Engine::Event<> CheckStageEnd;

protected:
    void OnDisable() override;

private:
    void StartShootWithoutAlerted();
    /// Turns the enemy at once toward one of the points of the player at which enemies aim.
    void LookAtPlayer();
    void FireToPlayer();
    Engine::Routine ShootWithoutAlerted();
    Engine::Routine AlertAfter();
    Engine::Routine AlertedFire();
    Engine::Routine Report();

    bool shootWithoutAlerted = false;
    bool playIdleAnimationOnAwake = true;
    bool playInPlaceAngryAnimation = false;
    std::string enemyAnimationName{"IsIdle"};
    std::string alertedEnemyAnimationName{"IsStandFiring"};
    int enemyAnimation = 0;
    int alertedEnemyAnimation = 0;
    int alertedEnemyAnimationLoopCount = 1;
    std::vector<Engine::Handle<Engine::MultiAimConstraint>> aimList;
    Engine::Handle<Engine::RigBuilder> rigBuilder;
    Engine::Handle<RagDollBehaviour> _ragDollBehaviour;
    bool _isHitInvoke = false;
    bool _isCheckStageEndInvoke = false;
    bool _isAutoShootStart = false;
    bool _isHit = false;
    bool _isThisLastEnemy = false;
    bool _playerBehaviourReady = false;
    bool _gunBehaviourReady = false;
    bool _isShootWithoutAlertedStarted = false;
    std::string bulletNameShotUs;
    Engine::Handle<Engine::SceneObject> playerAimPosition;
};

} // namespace Game::Behaviours
