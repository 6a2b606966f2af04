/*
 * Ties the player's view, gun, body model and level together through the shared State value. Stick
 * and drag input both end in Turn, which keeps one clamped rotation in playerRotation and writes
 * it to the scope and third-person camera transforms. Scope changes, the end of the cut scene and
 * an empty gun set State, to which the gun and the hiding of the model react. The model arrives
 * asynchronously and the gun through SetGunBehaviour, so the methods that use them check for their
 * absence.
 */
#include "game/combat/PlayerBehaviour.h"

#include "economy/shop/ShopManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/animation/Tween.h"
#include "engine/assets/Resources.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/platform/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "game/combat/CameraManager.h"
#include "game/combat/CombatConfig.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerModelBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"

namespace Game::Behaviours {

using namespace Engine;

namespace {

/// Above the maximum becomes the maximum, then below the minimum the minimum, so a minimum above the maximum wins.
float ClampToBorder(float value, Vec2 border) {
    value = value > border.y ? border.y : value;
    return value < border.x ? border.x : value;
}

} // namespace

void PlayerBehaviour::Describe(Fields& fields) {
    CharacterBehaviour::Describe(fields);
    fields.Add("playerRotationXBorder", playerRotationXBorder);
    fields.Add("playerRotationYBorder", playerRotationYBorder);
    fields.Add("_scopeCameraTransform", _scopeCameraTransform);
    fields.Add("_thirdPersonCameraTransform", _thirdPersonCameraTransform);
}

GunBehaviour* PlayerBehaviour::ActiveGunBehaviour() const {
    return gunBehaviour.Get();
}

void PlayerBehaviour::Initialize() {
    // Stays false until SetGunBehaviour receives a gun; the model's arrival does not change it.
    _isPlayerReadyToPlay = false;
    std::shared_ptr<GameItem> model;
    if (Managers::ShopManager::TryGetGameItem("PlayerModel", model) && !model->modelTemplate.empty()) {
        Catalog::LoadAsync(model->modelTemplate, {this, [this](SceneObject* loaded) {
                                                      if (!loaded) {
                                                          CharacterModelCreated(nullptr);
                                                          return;
                                                      }
                                                      // The pose is read when the load finishes, so the
                                                      // model appears where the player stands then, not
                                                      // where it stood at the request.
                                                      const Pose pose{Owner().Position(), Owner().Rotation()};
                                                      CharacterModelCreated(&Instantiate(*loaded, pose, &Owner()));
                                                  }});
    }
    if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) {
        cameras->InjectPlayerBehaviour(this);
    }
    State.Subscribe({this, &PlayerBehaviour::ShowModelOutsideTheScope});
}

void PlayerBehaviour::ShowModelOutsideTheScope(bool /*init*/, const GameState& value) {
    // The scope looks from the player's eye: its own body and gun would fill the lens.
    if (value != GameState::Shooting) {
        // Restores just the renderers that this method switched off. The handles let one that was
        // destroyed in the meantime be skipped.
        for (const Handle<MeshRenderer>& hidden : _hiddenInTheScope) {
            if (MeshRenderer* renderer = hidden.Get()) {
                renderer->SetEnabled(true);
            }
        }
        _hiddenInTheScope.clear();
        return;
    }
    if (const PlayerModelBehaviour* model = _playerModelBehaviour.Get()) {
        for (MeshRenderer* renderer : model->Owner().GetComponentsInChildren<MeshRenderer>()) {
            // Renderers that are already off are not recorded, so leaving the scope does not
            // switch them on. It also keeps a repeated Shooting notice from recording a renderer
            // twice.
            if (renderer->Enabled()) {
                renderer->SetEnabled(false);
                _hiddenInTheScope.emplace_back(*renderer);
            }
        }
    }
}

void PlayerBehaviour::CharacterModelCreated(SceneObject* model) {
    PlayerModelBehaviour* playerModel = model ? model->GetComponent<PlayerModelBehaviour>() : nullptr;
    // A failed load or a model without the component ends here, which leaves the animator, the
    // hand constraint and any earlier model as they were.
    if (!playerModel) {
        return;
    }
    _playerModelBehaviour = playerModel;
    // The player's animator waits for the body it moves, so that it finds the bones.
    if (Animator* own = animator.Get()) {
        own->SetEnabled(true);
    }
    // A constraint that is already set wins, and the new model is then not searched.
    if (const SceneObject* reach = leftHandIK ? nullptr : model->FindDescendant("LeftHandIK")) {
        leftHandIK = reach->GetComponent<TwoBoneIKConstraint>();
    }
    playerModel->SetInitialEquipments();
    playerModel->InjectPlayerBehaviour(this);
}

void PlayerBehaviour::OnEnable() {
    if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) {
        cameras->IsScopeActive.Subscribe({this, &PlayerBehaviour::ScopeActivate});
    }
    if (LevelBehaviour* level = Managers::LevelManager::CurrentLevel()) {
        level->CutSceneEnd.Subscribe({this, &PlayerBehaviour::OnCutSceneEnd});
    }
}

void PlayerBehaviour::OnDisable() {
    if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) {
        cameras->IsScopeActive.Unsubscribe({this, &PlayerBehaviour::ScopeActivate});
    }
    if (LevelBehaviour* level = Managers::LevelManager::CurrentLevel()) {
        level->CutSceneEnd.Unsubscribe({this, &PlayerBehaviour::OnCutSceneEnd});
    }
    if (GunBehaviour* gun = gunBehaviour.Get()) {
        gun->BulletCount.Unsubscribe({this, &PlayerBehaviour::BulletCount});
        gun->Shot.Unsubscribe({this, &PlayerBehaviour::OnShot});
    }
}

void PlayerBehaviour::OnStart() {
    State.SetValue(GameState::CutSceneStart);
}

// The zoom is tested first and so overrides the plain scope speed. Without a camera manager the
// free-look speed applies.
float PlayerBehaviour::RotationSpeed() {
    const auto& config = Config();
    const Managers::CameraManager* cameras = Managers::CameraManager::Instance();
    if (cameras && cameras->isScopeZoomed) {
        return config.zoomInRotationSpeed;
    }
    const VirtualCamera* scope = cameras ? cameras->ScopeCamera() : nullptr;
    return scope && scope->IsActiveAndEnabled() ? config.rotationSpeed : config.freeLookRotationSpeed;
}

void PlayerBehaviour::ControlPlayer(std::optional<Vec2> inputWay) {
    const Vec2 input = inputWay.value_or(Vec2(0));
    const float speed = RotationSpeed();
    // The speed counts twice, so doubling it turns four times as fast: at speed 10 and a frame of
    // 0.02 s, full deflection turns 10 * 0.02 * 10 = 2 degrees.
    const float turn = speed * Time::DeltaTime() * speed;
    Turn({-input.y * turn, input.x * turn});
}

void PlayerBehaviour::ControlPlayerByDrag(Vec2 pixels) {
    const float height = Screen::Instance().size.y;
    if (height <= 0) {
        return;
    }
    const float speed = RotationSpeed();
    // Frame time is left out because the pixels already are one frame's movement. At speed 2, a
    // drag over the full screen height turns 4 * DragTurnPerScreenHeight degrees, whatever the
    // resolution.
    const float turn = DragTurnPerScreenHeight * speed * speed / height;
    Turn({-pixels.y * turn, pixels.x * turn});
}

void PlayerBehaviour::Turn(Vec2 degrees) {
    // The clamped value is what gets stored, so input beyond a border does not pile up and a move
    // back takes effect at once.
    playerRotation.x = ClampToBorder(playerRotation.x + degrees.x, playerRotationXBorder);
    playerRotation.y = ClampToBorder(playerRotation.y + degrees.y, playerRotationYBorder);
    const Quat rotation = FromEuler(playerRotation);
    // Both views receive the same rotation, so the aim carries over when the player switches
    // between them.
    for (SceneObject* transform : {_thirdPersonCameraTransform.Get(), _scopeCameraTransform.Get()}) {
        if (transform) {
            transform->SetLocalRotation(rotation);
        }
    }
}

void PlayerBehaviour::ShootTheGun() {
    InvokeGunFiredAction();
    if (GunBehaviour* gun = gunBehaviour.Get()) {
        gun->Shoot();
    }
}

void PlayerBehaviour::ScopeActivate(bool active) {
    State.SetValue(active ? GameState::Shooting : GameState::CutSceneStart);
}

void PlayerBehaviour::OnCutSceneEnd(SceneObject* target) {
    // State changes before the cameras turn, so its subscribers are notified ahead of SetLocation.
    State.SetValue(GameState::CutSceneEnd);
    SetLocation(target);
}

void PlayerBehaviour::SetLocation(SceneObject* target) {
    if (target) {
        LookAtScopeCameraTransform(target->Position());
        LookAtThirdPersonCameraTransform(target->Position());
    }
    // This also runs without a target, so that Turn continues from the angles the third-person
    // camera has at present.
    if (const SceneObject* thirdPerson = _thirdPersonCameraTransform.Get()) {
        playerRotation = thirdPerson->LocalEulerAngles();
    }
    if (GunBehaviour* gun = gunBehaviour.Get()) {
        gun->InitialPosDone();
    }
}

void PlayerBehaviour::LookAtScopeCameraTransform(Vec3 point) {
    LookAt(_scopeCameraTransform.Get(), point);
}

void PlayerBehaviour::LookAtThirdPersonCameraTransform(Vec3 point) {
    LookAt(_thirdPersonCameraTransform.Get(), point);
}

void PlayerBehaviour::LookAt(SceneObject* transform, Vec3 point) {
    if (!transform) {
        return;
    }
    // The completion callback holds a handle rather than the pointer, so OnLookedAt can skip a
    // transform that is gone by then.
    const Handle<SceneObject> looking = transform;
    Tweens::LookAt(*transform, point, 0).OnComplete({this, [this, looking] { OnLookedAt(looking); }});
}

void PlayerBehaviour::OnLookedAt(Handle<SceneObject> transform) {
    if (const SceneObject* looked = transform.Get()) {
        // Taking over the new angles keeps the next Turn from jumping back to the old aim, and the
        // borders move along with them. Both cameras report here, so the one that completes last
        // decides.
        playerRotation = looked->LocalEulerAngles();
        SetPlayerBorder(Config().playerRotationXRange, Config().playerRotationYRange, *looked);
    }
}

void PlayerBehaviour::SetPlayerBorder(Vec2 rotationXRange, Vec2 rotationYRange, const SceneObject& referenceTransform) {
    const Vec3 e = referenceTransform.LocalEulerAngles();
    // The ranges are offsets from the present angles: a range of -30 to 20 around a pitch of 10
    // gives borders of -20 and 30. Nothing is wrapped; OnLookedAt reads playerRotation from the
    // same angles, so the two agree.
    playerRotationXBorder = {rotationXRange.x + e.x, rotationXRange.y + e.x};
    playerRotationYBorder = {rotationYRange.x + e.y, rotationYRange.y + e.y};
}

void PlayerBehaviour::SetGunBehaviour(GunBehaviour* gun) {
    if (!gun) {
        return;
    }
    // Set before the subscriptions because the BulletCount handler reads the gun from this field.
    gunBehaviour = gun;
    gun->SetAsPlayerGun();
    gun->BulletCount.Subscribe({this, &PlayerBehaviour::BulletCount});
    gun->Shot.Subscribe({this, &PlayerBehaviour::OnShot});
    State.Subscribe({gun, &GunBehaviour::GameStateChanged});
    // Set before the event, so that its listeners already find the player ready.
    _isPlayerReadyToPlay = true;
    PlayerReadyToPlay.Raise();
}

void PlayerBehaviour::BulletCount(bool /*init*/, const int& value) {
    const GunBehaviour* gun = gunBehaviour.Get();
    // An empty gun is no failure yet while it holds a hit on the last enemy, as the final bullet
    // may still decide the level. With no such hit, a count of 0 and two active enemies, the
    // player fails with BulletsOver.
    if ((gun && gun->LastEnemyRaycastHit) || value > 0) {
        return;
    }
    const LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
    if (!level || level->ActiveEnemyCount.Value() <= 0) {
        return;
    }
    State.SetValue(GameState::CutSceneStart);
    PlayerFail.Raise(LevelState::BulletsOver);
}

void PlayerBehaviour::OnShot(Vec3 /*recoilVector*/) {
    SceneObject* scope = _scopeCameraTransform.Get();
    if (!scope) {
        return;
    }
    const Vec3 e = scope->EulerAngles();
    // The kick lowers the pitch angle: from 5 with a strength of 2 it eases to 3, overshooting a
    // little on the way. playerRotation is not touched, so recoil does not build up in the stored
    // aim and a later Turn starts from the angles before the kick.
    Tweens::Rotate(*scope, Vec3(e.x - Config().recoilStrengthXOnShot, e.y, e.z), 0.2f).SetEase(Ease::OutBack);
}

void PlayerBehaviour::SetInitialPosition(SceneObject* playerSplineTransform) {
    // Moves the parent, so the player keeps its local offset to it; without a parent or a target
    // nothing moves.
    if (SceneObject* parent = Owner().Parent(); parent && playerSplineTransform) {
        parent->SetPosition(playerSplineTransform->Position());
    }
}

SceneObject* PlayerBehaviour::GetBulletInitialTransform() const {
    const GunBehaviour* gun = gunBehaviour.Get();
    return gun ? gun->bulletFirePosition.Get() : nullptr;
}

SceneObject* PlayerBehaviour::GetRandomBulletPosition() const {
    const PlayerModelBehaviour* model = _playerModelBehaviour.Get();
    return model ? model->GetRandomBulletPosition() : nullptr;
}

Routine PlayerBehaviour::TapReleaseCountDown() {
    // The routine is static and gets a handle, so it does not rely on this object still existing
    // after the wait.
    return ReleaseCountDown(this);
}

Routine PlayerBehaviour::ReleaseCountDown(Handle<PlayerBehaviour> player) {
    co_await WaitForSeconds{Config().returningFreeLookDuration};
    // Everything is checked again after the wait: a player that is gone, a cancelled countdown or
    // a state other than Shooting leaves the view as it is.
    if (player && player->ReleaseCountDownActive() && player->State.Value() == GameState::Shooting) {
        player->State.SetValue(GameState::FreeLook);
    }
}

} // namespace Game::Behaviours
