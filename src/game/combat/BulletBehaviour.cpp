#include "game/combat/BulletBehaviour.h"

#include "economy/shop/ShopScene.h"
#include "engine/animation/Particles.h"
#include "engine/assets/Fields.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "game/combat/CameraManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"

#include <algorithm>

namespace Game::Behaviours {

using namespace Engine;

namespace {

struct BulletEvents {
    Event<> playerMissed;
};

/// Within this distance of its target the bullet camera stays behind.
constexpr float ReleaseDistance = 5;
/// This far from the camera left behind, the bullet has missed.
constexpr float MissDistance = 8;
/// The slowed bullet's trail reaches between these shares of the way back to the camera that rides behind it, so that
/// the camera looks at a slim streak instead of along a ribbon that passes beside it.
constexpr float ShortestTrail = 0.5f;
constexpr float LongestTrail = 0.9f;

} // namespace

void BulletBehaviour::OnStart() {
    // A bullet that the shop room shows on its stand stays.
    const auto* shop = Scenes::FindComponent<Managers::ShopSceneManager>();
    if (shop && shop->IsShopActive()) {
        return;
    }
    StartRoutine(RemoveLater(Owner()));
}

Routine BulletBehaviour::RemoveLater(Handle<SceneObject> bullet) {
    co_await WaitForSeconds{5};
    if (bullet && bullet->ActiveInHierarchy()) {
        Destroy(*bullet);
    }
}

void PlayerBulletBehaviour::OnEnable() {
    slowMotionComponent = Owner().GetComponent<PlayerBulletSlowMotionBehaviour>();
    if (slowMotionComponent) {
        slowMotionComponent->SetEnabled(false);
    }
}

void PlayerBulletBehaviour::LastBulletOperations(SceneObject* hit, Vec3 direction) {
    PlayerBulletSlowMotionBehaviour* slowMotion = slowMotionComponent.Get();
    if (!slowMotion) {
        return;
    }
    slowMotion->SetEnabled(true);
    slowMotion->direction = direction;
    slowMotion->hitObject = hit;
}

Event<>& PlayerBulletSlowMotionBehaviour::OnPlayerMissed() {
    return PerRun<BulletEvents>().playerMissed;
}

void PlayerBulletSlowMotionBehaviour::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("bulletCamGO", bulletCamGO);
    fields.Add("bulletTrail", bulletTrail);
    fields.Add("speedParticle", speedParticle);
}

void PlayerBulletSlowMotionBehaviour::OnStart() {
    rb = Owner().GetComponentInParent<Rigidbody>();
    for (SceneObject* shown : {bulletCamGO.Get(), speedParticle.Get(), bulletTrail.Get()}) {
        if (shown) {
            shown->SetActive(true);
        }
    }
    bulletCam = bulletCamGO ? bulletCamGO->GetComponent<VirtualCamera>() : nullptr;
    if (Trail* trail = bulletTrail ? bulletTrail->GetComponent<Trail>() : nullptr) {
        trail->Clear(); // what the bullet left before it slowed down lies along the way the camera comes
        if (const SceneObject* camera = bulletCamGO.Get()) {
            _cameraDistance = glm::distance(Owner().Position(), camera->Position());
        }
    }
}

void PlayerBulletSlowMotionBehaviour::ShortenTrail() {
    Trail* trail = bulletTrail ? bulletTrail->GetComponent<Trail>() : nullptr;
    const Rigidbody* body = rb.Get();
    const float speed = body ? glm::length(body->Velocity()) : 0;
    if (!trail || speed <= 0 || _cameraDistance <= 0) {
        return;
    }
    // The trail keeps the points of the last two frames where the way allows, so that it shows at every pace.
    const float shortest = ShortestTrail * _cameraDistance / speed;
    const float longest = LongestTrail * _cameraDistance / speed;
    trail->time = std::clamp(2 * Time::DeltaTime(), shortest, longest);
}

void PlayerBulletSlowMotionBehaviour::FixedUpdate() {
    Owner().SetRotation(LookRotation(direction));
}

void PlayerBulletSlowMotionBehaviour::LateUpdate() {
    ShortenTrail();
    const Vec3 position = Owner().Position();
    if (const SceneObject* target = hitObject.Get();
        target && glm::distance(position, target->Position()) < ReleaseDistance && !isBulletCamReleased) {
        ReleaseCam();
    }
    // A bullet that struck the last enemy flies on or glances off; it has not missed.
    const LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
    const bool enemiesLeft = !level || level->ActiveEnemyCount.Value() > 0;
    if (const SceneObject* camera = bulletCamGO.Get(); isBulletCamReleased && camera && !isPlayerMissedInvoked &&
                                                       enemiesLeft &&
                                                       glm::distance(position, camera->Position()) > MissDistance) {
        PlayerMissed();
    }
}

void PlayerBulletSlowMotionBehaviour::ReleaseCam() {
    isBulletCamReleased = true;
    if (SceneObject* camera = bulletCamGO.Get()) {
        camera->SetParent(nullptr, Keep::WorldPose);
    }
    if (SceneObject* particle = speedParticle.Get()) {
        particle->SetActive(false);
    }
    if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) {
        cameras->AssignBulletCamera(bulletCamGO.Get());
    }
}

void PlayerBulletSlowMotionBehaviour::PlayerMissed() {
    isPlayerMissedInvoked = true;
    OnPlayerMissed().Raise();
}

} // namespace Game::Behaviours
