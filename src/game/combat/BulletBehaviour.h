#pragma once

#include "engine/base/Event.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
class Rigidbody;
class VirtualCamera;
} // namespace Engine

namespace Game::Behaviours {

/// A bullet, which removes itself 5 s of game time after its first frame.
class BulletBehaviour : public Engine::Component {
protected:
    void OnStart() override;

private:
    static Engine::Routine RemoveLater(Engine::Handle<Engine::SceneObject> bullet);
};

/// Marks the template of the enemies' pooled bullets.
class EnemyBulletBehaviour final : public BulletBehaviour {};

/// The player's bullet, which can turn into the slow-motion bullet of the last shot.
class PlayerBulletBehaviour final : public BulletBehaviour {
public:
    /// Starts the slow-motion ride towards the part of the last enemy that the shot aims at.
    void LastBulletOperations(Engine::SceneObject* hit, Engine::Vec3 direction);

    Engine::Handle<class PlayerBulletSlowMotionBehaviour> slowMotionComponent;

protected:
    void OnEnable() override;
};

/// The camera that rides with the last shot's bullet, is left behind near the target and reports a miss.
class PlayerBulletSlowMotionBehaviour final : public Engine::Component {
public:
    /// The slow-motion bullet passed its target.
    static Engine::Event<>& OnPlayerMissed();

    void Describe(Engine::Fields& fields) override;

    /// Leaves the camera where it is, in the world.
    void ReleaseCam();
    void PlayerMissed();

    Engine::Handle<Engine::VirtualCamera> bulletCam;
    bool isBulletCamReleased = false;
    Engine::Handle<Engine::SceneObject> bulletCamGO;
    Engine::Handle<Engine::SceneObject> bulletTrail;
    Engine::Handle<Engine::SceneObject> speedParticle;
    Engine::Handle<Engine::SceneObject> hitObject;
    bool isPlayerMissedInvoked = false;
    Engine::Handle<Engine::Rigidbody> rb;
    Engine::Vec3 direction{0, 0, 1};

protected:
    void OnStart() override;

private:
    void FixedUpdate() override;
    void LateUpdate() override;
    /// Keeps the trail behind the bullet, short of the camera at its back.
    void ShortenTrail();

    float _cameraDistance = 0; ///< From the bullet to its camera, while it rides along.
};

} // namespace Game::Behaviours
