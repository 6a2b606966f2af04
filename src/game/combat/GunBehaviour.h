#pragma once

#include "core/events/Subject.h"
#include "engine/animation/Curve.h"
#include "engine/physics/Collision.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/GameState.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Image;
class ImpulseSource;
class RectTransform;
} // namespace Engine

namespace Game::Behaviours {

class PlayerBehaviour;

/// The gun's overlay on the screen while the player looks through the scope: a frame with a dot in its middle.
class ScopeBehaviour final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    /// Whether the overlay's own object is active.
    bool IsActive() const;
    void SetMiddlePointColor(Engine::Color color);
    /// The overlay's point on the screen, in pixels: the pivot of its rectangle, or the screen's centre without one.
    Engine::Vec2 GetPosition() const;

    Engine::Handle<Engine::Image> middlePoint;
    Engine::Handle<Engine::RectTransform> middlePointRectTransform;

protected:
    void OnCreate() override;

private:
    Engine::Handle<Engine::RectTransform> _rectTransform;
};

/// The gun of every character. For the player it aims once per physics step, fires bursts with recoil, counts the
/// bullets and decides the slow-motion last shot; for an enemy it flies enemy bullets to a target.
class GunBehaviour : public Engine::Component {
public:
    /// An enemy's hitting shot reached the player.
    static Engine::Event<>& PlayerShot();
    /// The scope's dot rests on an enemy.
    static Engine::Event<>& AimToEnemy();
    /// An enemy fired.
    static Engine::Event<>& EnemyShooting();

    void Describe(Engine::Fields& fields) override;

    /// From the main camera through the scope overlay's point on the screen.
    Engine::Ray ScopeRay() const;
    /// From the main camera through the free-look crosshair's point on the screen.
    Engine::Ray FreeLookRay() const;
    Engine::SceneObject* BulletInitialTransform() const { return bulletFirePosition.Get(); }
    bool IsThisPlayerGun() const { return _isThisPlayerGun; }

    /// A trigger pull: fires a burst unless the cool-down of the last bullet runs.
    void Shoot();
    /// Loads one bullet and launches it once it is there.
    void CreateBullet();
    void LaunchBullet(Engine::SceneObject* bullet);
    void RecoilEffect(Engine::Vec3 recoilVector);
    /// Flies one enemy bullet from the level's pool to the target, where it costs the player health in the scope view
    /// and, with `isPlayerHit`, raises PlayerShot. Run it on the enemy that fires; it goes on without the gun.
    Engine::Routine AutoShoot(Engine::Vec3 bulletTarget, bool isPlayerHit, bool isMoveForward);
    /// The bullet template's address. Adds the extra bullets that the inventory holds.
    void AssignBullet(std::string bullet);
    void GameStateChanged(bool init, const GameState& value);
    /// Shows the crosshair while enemies are left.
    void OnFreeLookCameraActive();
    void ReleaseAllBullet();
    void SetBulletProperties(float nextBulletDelaySecond, float bulletSpeed, int bulletCount);
    void SetAsPlayerGun() { _isThisPlayerGun = true; }
    /// Forgets where both views aimed, as when the gun was created.
    void OnStageStart();
    void InitialPosDone() { _initialLookAt = false; }

    /// Tracks the scope's hit on the last enemy.
    void CheckLastEnemy();
    void HandleSlowMotion(Engine::SceneObject& bullet, Engine::Vec3 direction);
    void StartSlowMotion();
    /// Ends the slow motion 0.2 s of game time later, if one runs.
    void LastEnemyHitten();
    void OnPlayerMissedInSlowMotion();

    /// Raised by every recoil with its vector.
    Engine::Event<Engine::Vec3> Shot;
    TarnwickGames::Utilities::Subject<int> BulletCount{0};
    Engine::Handle<Engine::SceneObject> leftHandle;
    std::optional<Engine::RaycastHit> LastEnemyRaycastHit;
    bool isNextBulletReadyToFire = true;
    int bulletNameVersion = 0;
    Engine::Handle<Engine::SceneObject> bulletFirePosition;
    int extraBulletCount = 0;
    Engine::Handle<ScopeBehaviour> scopeBehaviour;
    Engine::Handle<Engine::SceneObject> freeLookScope;
    Engine::Handle<Engine::RectTransform> freeLookScopeRectTransform;
    std::vector<Engine::Handle<Engine::SceneObject>> activeBullets;
    bool isGameCurrentlyInSlowMotion = false;
    float slowTime = 0.15f;
    float startTimeScale = 1;
    /// The time scale of the slow motion by the distance to the last enemy.
    Engine::AnimationCurve slowTimeCurve;
    float bulletRadiusForCasting = 0.027f;
    std::string currentBullet;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FixedUpdate() override;
    void AimStep();
    Engine::Routine Burst();
    Engine::Routine Countdown();
    Engine::Routine StartZoomOutScope();
    Engine::Routine StartFinishSlowMotionProcess();
    Engine::Routine FinishSlowMotion();
    static Engine::Routine FlyEnemyBullet(Engine::Handle<GunBehaviour> gun, Engine::Vec3 target, bool isPlayerHit);
    void OnBulletLoaded(Engine::SceneObject* bulletTemplate, Engine::Pose pose);
    PlayerBehaviour* Player() const;
    void SetScopeShown(bool shown) const;
    /// Shows the template's "MuzzleFlash" burst, so that an enemy's shot is seen where it comes from.
    void FlashMuzzle() const;

    int _shotEnemyLayerMask = 0;
    Engine::Handle<Engine::ImpulseSource> _impulseSource;
    Engine::Vec3 _freeLookHitPos{0};
    bool _firstSetScopePos = true;
    Engine::Vec3 _scopeHitPos{0};
    bool _firstSetFreeLookPos = true;
    bool _initialLookAt = true;
    bool _isThisPlayerGun = false;
    /// How often the bullets in flight were returned: a flight that began before the last return has ended.
    int _bulletReturns = 0;
};

} // namespace Game::Behaviours
