#include "game/combat/BulletBehaviour.h"

#include "economy/shop/ShopScene.h"
#include "engine/assets/Fields.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scenes.h"
#include "game/combat/CameraManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"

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
}

void PlayerBulletSlowMotionBehaviour::FixedUpdate() {
    Owner().SetRotation(LookRotation(direction));
}

void PlayerBulletSlowMotionBehaviour::LateUpdate() {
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
