#pragma once

#include "core/lifecycle/Singletons.h"
#include "engine/animation/Tween.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/render/Camera.h"
#include "game/combat/GameState.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/flow/GameConfig.h"

namespace Game::Managers {

/// Decides which view is live: the scope camera while the player aims and fires, the third-person camera for free
/// look and arrivals, and the bullet camera of the slow-motion last shot. It sits beside the camera brain, switches
/// the virtual cameras by activating their objects, keeps the scope's zoom and places the hit splat.
class CameraManager final : public TarnwickGames::Orrin::SingletonBehaviour<CameraManager> {
public:
    void Describe(Engine::Fields& fields) override;

    /// Follows this player's state from now on.
    void InjectPlayerBehaviour(Behaviours::PlayerBehaviour* pb);
    /// The scope's field of view goes back to the configured resting value.
    void SetScopeCameraZoomValue();
    /// Each camera follows and looks at its own anchor of the stage.
    void SetScopeCameraLookAtFollowTransforms(Engine::SceneObject& scopeCameraPosition,
                                              Engine::SceneObject& thirdPersonCameraPosition);
    /// With the zoom configured, either way also eases the scope back to its resting field of view.
    void ActivateThirdPersonCamera(bool activate);
    void AssignBulletCamera(Engine::SceneObject* bulletCam) { bulletCamera = bulletCam; }
    /// True shows the bullet camera, false destroys it; nothing without one.
    void SetStateActiveBulletCamera(bool state);
    /// Narrows the scope toward an enemy `f` units away, down to 30 degrees; ignored while zoomed.
    void StartZoomInScope(float f);
    void StartZoomOutScope();
    Engine::SceneObject* GetScopeCameraTransform() const;
    Engine::SceneObject* GetThirdPersonCameraTransform() const;
    /// Moves the hit splat to one of five points in front of the view and answers where that is in the world.
    Engine::Vec3 GetParticlePosition();
    bool HasHitSplat() const { return static_cast<bool>(explosionParticle); }
    void ActivateParticle();

    /// Switches the cameras for the player's new state; the call made at subscription is ignored.
    void GameStateChanged(bool init, const GameState& value);

    Engine::VirtualCamera* ScopeCamera() const { return scopeCamera.Get(); }

    /// The scope camera went live; always true.
    Engine::Event<bool> IsScopeActive;
    /// The third-person camera went live and the blend to it has ended.
    Engine::Event<> IsFreeLookActive;
    /// The cameras were pointed at a stage's anchors: the scope's, then the third-person one's.
    Engine::Event<Engine::SceneObject&, Engine::SceneObject&> FollowObjectCreated;

    /// The camera that screen rays are cast through, taken when the manager is created.
    Engine::Handle<Engine::Camera> mainCamera;
    /// Set by a zoom-in until the zoom-out that follows has finished; zoom-ins are ignored meanwhile.
    bool isScopeZoomed = false;
    /// The slow-motion bullet's camera once the bullet has let go of it.
    Engine::Handle<Engine::SceneObject> bulletCamera;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ActiveCameraChanged(Engine::VirtualCamera& activeCamera, Engine::VirtualCamera* previousCamera);
    void ActivateScopeCamera(bool activate);
    void SetScopeFieldOfView(float degrees);
    float ScopeFieldOfView() const;
    Engine::Routine WaitForFreeLookBlend();
    Engine::Routine ZoomOut();
    TarnwickGames::GameUtilities::Models::GameConfig& Config();

    Engine::Handle<Engine::VirtualCamera> scopeCamera;
    Engine::Handle<Engine::SceneObject> explosionParticle;
    Engine::Handle<Engine::VirtualCamera> thirdPersonCamera;
    Engine::Handle<Engine::CameraBrain> _cameraBrain;
    Engine::Handle<Behaviours::PlayerBehaviour> _playerBehaviour;
    Engine::Tween _scopeZoomInTween;
    Engine::Tween _scopeZoomOutTween;
    std::shared_ptr<TarnwickGames::GameUtilities::Models::GameConfig> _config;
};

/// The sky of a level's scene. The cameras live in the game scene for the whole run; while this is enabled the main
/// camera draws these colours.
class LevelSky final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    Engine::Color skyTop{0.36f, 0.62f, 0.95f, 1};
    Engine::Color skyHorizon{0.85f, 0.93f, 1, 1};

protected:
    void OnEnable() override;
};

} // namespace Game::Managers
