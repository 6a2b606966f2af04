#pragma once

#include "core/events/Subject.h"
#include "game/combat/CharacterBehaviour.h"
#include "game/combat/GameState.h"
#include "game/flow/GameTypes.h"

#include <optional>
#include <vector>

namespace Engine {
class MeshRenderer;
} // namespace Engine

namespace Game::Behaviours {

class PlayerModelBehaviour;

/// The player: its state, the look of its two cameras within borders, its gun and model, the release-to-fire
/// countdown and the failure when the bullets run out.
class PlayerBehaviour final : public CharacterBehaviour {
public:
    void Describe(Engine::Fields& fields) override;

    void Initialize() override;
    void CharacterModelCreated(Engine::SceneObject* model) override;

    GunBehaviour* ActiveGunBehaviour() const;
    bool IsPlayerReadyToPlay() const { return _isPlayerReadyToPlay; }
    bool ReleaseCountDownActive() const { return _releaseCountDownActive; }
    void SetReleaseCountDownActive(bool active) { _releaseCountDownActive = active; }

    /// The look speed of the view that is live: the free look's, the scope's, or the zoomed scope's, which wins.
    static float RotationSpeed();
    /// Turns both views by a stick's deflection: the look speed, squared, in degrees per second.
    void ControlPlayer(std::optional<Engine::Vec2> inputWay);
    /// Turns both views by a pointer's movement in screen pixels. A drag over the screen's height turns them by
    /// `DragTurnPerScreenHeight` times the look speed, squared, in degrees, whatever the resolution and the frame
    /// rate: in the free look a drag across a phone's width turns 72 degrees, and less in the scope.
    void ControlPlayerByDrag(Engine::Vec2 pixels);
    static constexpr float DragTurnPerScreenHeight = 2;
    void ShootTheGun();
    void InvokeGunFiredAction() const { GunFired.Raise(); }
    /// The scope camera went live.
    void ScopeActivate(bool active);
    /// The move arrived at a stage, the target being the point between its enemies.
    void OnCutSceneEnd(Engine::SceneObject* target);
    void SetLocation(Engine::SceneObject* target);
    void LookAtScopeCameraTransform(Engine::Vec3 point);
    void LookAtThirdPersonCameraTransform(Engine::Vec3 point);
    /// The ranges are relative to the reference's present angles.
    void SetPlayerBorder(Engine::Vec2 rotationXRange, Engine::Vec2 rotationYRange,
                         const Engine::SceneObject& referenceTransform);
    void SetGunBehaviour(GunBehaviour* gun);
    /// Fails the level when no bullet is left and enemies are.
    void BulletCount(bool init, const int& value);
    /// The recoil's kick of the scope view.
    void OnShot(Engine::Vec3 recoilVector);
    /// Moves the player's parent there; nothing without a transform.
    void SetInitialPosition(Engine::SceneObject* playerSplineTransform);
    void SetScopeCameraTransform(Engine::SceneObject* transform) { _scopeCameraTransform = transform; }
    void SetThirdPersonCameraTransform(Engine::SceneObject* transform) { _thirdPersonCameraTransform = transform; }
    Engine::SceneObject* ScopeCameraTransform() const { return _scopeCameraTransform.Get(); }
    Engine::SceneObject* ThirdPersonCameraTransform() const { return _thirdPersonCameraTransform.Get(); }
    Engine::SceneObject* GetBulletInitialTransform() const;
    /// One of the model's points at which enemies aim, or null.
    Engine::SceneObject* GetRandomBulletPosition() const;
    void DisableIK() { IKWeight = 0; }
    void EnableIK() { IKWeight = 1; }
    /// Returns to the free look unless a press comes first. Runs on the controller.
    Engine::Routine TapReleaseCountDown();

    Engine::Event<> PlayerReadyToPlay;
    Engine::Event<LevelState> PlayerFail;
    /// Every trigger pull, before the gun fires.
    Engine::Event<> GunFired;
    /// Min and max of the pitch, in degrees.
    Engine::Vec2 playerRotationXBorder{-90, 90};
    /// Min and max of the yaw.
    Engine::Vec2 playerRotationYBorder{-180, 180};
    /// The local Euler angles of both camera transforms.
    Engine::Vec3 playerRotation{0};
    TarnwickGames::Utilities::Subject<GameState> State{GameState::None};

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    static Engine::Routine ReleaseCountDown(Engine::Handle<PlayerBehaviour> player);
    void Turn(Engine::Vec2 degrees);
    /// Hides the body and what it carries while the scope is live.
    void ShowModelOutsideTheScope(bool init, const GameState& value);
    void LookAt(Engine::SceneObject* transform, Engine::Vec3 point);
    void OnLookedAt(Engine::Handle<Engine::SceneObject> transform);

    Engine::Handle<Engine::SceneObject> _scopeCameraTransform;
    Engine::Handle<Engine::SceneObject> _thirdPersonCameraTransform;
    Engine::Handle<PlayerModelBehaviour> _playerModelBehaviour;
    bool _isPlayerReadyToPlay = false;
    bool _releaseCountDownActive = false;
    /// What the scope view hid of the model, to show again when it ends.
    std::vector<Engine::Handle<Engine::MeshRenderer>> _hiddenInTheScope;
};

} // namespace Game::Behaviours
