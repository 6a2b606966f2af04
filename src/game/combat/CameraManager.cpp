/*
 * Switches the virtual cameras as the player's state changes and reports back when a view is
 * ready. GameStateChanged activates or deactivates the camera objects, the camera brain then
 * announces the live one, and ActiveCameraChanged turns that into IsScopeActive at once or
 * IsFreeLookActive after the blend. The scope's field of view is shared by two tweens and the
 * ZoomOut routine, with isScopeZoomed blocking a second zoom-in. OnCreate has to find the brain
 * before OnEnable can subscribe to it. LevelSky separately hands a level's sky colours to the main
 * camera.
 */
#include "game/combat/CameraManager.h"

#include "core/lifecycle/ModuleConfig.h"
#include "engagement/audio/Rimsby.h"
#include "engagement/haptics/Vibrator.h"
#include "engine/base/Random.h"
#include "engine/runtime/Time.h"

#include <algorithm>

namespace Game::Managers {
namespace {

using TarnwickGames::GameUtilities::Models::GameConfig;

/// No zoom narrows the scope further than this, whatever the resting value.
constexpr float NarrowestZoom = 30;
constexpr float ZoomTweenSeconds = 1;
/// The zoom-out routine closes this share of the remaining gap per second of game time.
constexpr float ZoomOutRoutineSpeed = 3;

/// Where the hit splat lands in front of the view, for the upper ends of the draw's ranges.
struct SplatPoint {
    float upTo;
    Engine::Vec3 localPosition;
};
// The upper ends must ascend and finish at 1, since the first entry that reaches the draw wins.
// Over an even draw from 0 to 1 the centre gets a share of 0.4 and each of the four corners 0.15.
constexpr std::array SplatPoints{SplatPoint{0.4f, {0, 0, 1}}, SplatPoint{0.55f, {0.1f, 0.1f, 1}},
                                 SplatPoint{0.7f, {0.1f, -0.1f, 1}}, SplatPoint{0.85f, {-0.1f, -0.1f, 1}},
                                 SplatPoint{1, {-0.1f, 0.1f, 1}}};

} // namespace

void CameraManager::Describe(Engine::Fields& fields) {
    Component::Describe(fields);
    fields.Add("scopeCamera", scopeCamera);
    fields.Add("explosionParticle", explosionParticle);
    fields.Add("thirdPersonCamera", thirdPersonCamera);
    fields.Add("bulletCamera", bulletCamera);
}

// Loads the configuration on first use and keeps it. A failed load falls back to a
// default-constructed one, so callers can use the reference without a check.
GameConfig& CameraManager::Config() {
    if (!_config) {
        _config = TarnwickGames::Orrin::TWUtility::LoadConfig<GameConfig>();
        if (!_config) {
            _config = std::make_shared<GameConfig>();
        }
    }
    return *_config;
}

void CameraManager::OnCreate() {
    // The manager sits on the main camera's object, whose camera may not be enabled yet.
    mainCamera = Owner().GetComponent<Engine::Camera>();
    if (!mainCamera) {
        mainCamera = Engine::Camera::Main();
    }
    _cameraBrain = Owner().GetComponent<Engine::CameraBrain>();
    SetScopeCameraZoomValue();
}

void CameraManager::OnEnable() {
    if (Engine::CameraBrain* brain = _cameraBrain.Get()) {
        brain->CameraActivated.Subscribe({this, &CameraManager::ActiveCameraChanged});
    }
}

void CameraManager::OnDisable() {
    if (Engine::CameraBrain* brain = _cameraBrain.Get()) {
        brain->CameraActivated.Unsubscribe({this, &CameraManager::ActiveCameraChanged});
    }
    if (Behaviours::PlayerBehaviour* player = _playerBehaviour.Get()) {
        player->State.Unsubscribe({this, &CameraManager::GameStateChanged});
    }
}

void CameraManager::InjectPlayerBehaviour(Behaviours::PlayerBehaviour* pb) {
    _playerBehaviour = pb;
    if (pb) {
        // Subscribing calls the handler once with init set, which GameStateChanged ignores; the
        // cameras first move on a real change of state.
        pb->State.Subscribe({this, &CameraManager::GameStateChanged});
    }
}

float CameraManager::ScopeFieldOfView() const {
    const Engine::VirtualCamera* camera = scopeCamera.Get();
    // The 0 for a missing camera does no harm in the zoom code, because SetScopeFieldOfView then
    // does nothing either.
    return camera ? camera->FieldOfView() : 0;
}

void CameraManager::SetScopeFieldOfView(float degrees) {
    if (Engine::VirtualCamera* camera = scopeCamera.Get()) {
        camera->SetFieldOfView(degrees);
    }
}

void CameraManager::SetScopeCameraZoomValue() {
    SetScopeFieldOfView(Config().scopeCameraZoomValue);
}

void CameraManager::SetScopeCameraLookAtFollowTransforms(Engine::SceneObject& scopeCameraPosition,
                                                         Engine::SceneObject& thirdPersonCameraPosition) {
    if (Engine::VirtualCamera* camera = scopeCamera.Get()) {
        camera->SetFollow(&scopeCameraPosition);
        camera->SetLookAt(&scopeCameraPosition);
    }
    if (Engine::VirtualCamera* camera = thirdPersonCamera.Get()) {
        camera->SetFollow(&thirdPersonCameraPosition);
        camera->SetLookAt(&thirdPersonCameraPosition);
    }
    // Raised even when one of the cameras is missing, as the anchors themselves are still valid
    // for listeners.
    FollowObjectCreated.Raise(scopeCameraPosition, thirdPersonCameraPosition);
}

void CameraManager::ActiveCameraChanged(Engine::VirtualCamera& activeCamera, Engine::VirtualCamera*) {
    // Compared by address, so any other camera going live, such as the bullet's, raises neither
    // event.
    if (&activeCamera == scopeCamera.Get()) {
        IsScopeActive.Raise(true);
    } else if (&activeCamera == thirdPersonCamera.Get()) {
        StartRoutine(WaitForFreeLookBlend());
    }
}

Engine::Routine CameraManager::WaitForFreeLookBlend() {
    // Without a brain there is no blend to wait for, and the condition holds at once.
    co_await Engine::WaitUntil{[this] { return !_cameraBrain || !_cameraBrain->IsBlending(); }};
    // A press during the blend has already made the scope live, or a cut-scene has switched the view off: the free
    // look it would report is over.
    const Engine::VirtualCamera* thirdPerson = thirdPersonCamera.Get();
    if (!thirdPerson || !thirdPerson->IsActiveAndEnabled() ||
        (_cameraBrain && _cameraBrain->ActiveVirtualCamera() != thirdPerson)) {
        co_return;
    }
    IsFreeLookActive.Raise();
}

void CameraManager::GameStateChanged(bool init, const GameState& value) {
    if (init) {
        return;
    }
    switch (value) {
    case GameState::CutSceneStart:
        ActivateScopeCamera(false);
        ActivateThirdPersonCamera(false);
        if (Engine::SceneObject* splat = explosionParticle.Get()) {
            splat->SetActive(false);
        }
        break;
    case GameState::ToShooting:
        // The third-person object is left as it was; only CutSceneStart deactivates it.
        ActivateScopeCamera(true);
        break;
    case GameState::FreeLook:
        ActivateScopeCamera(false);
        ActivateThirdPersonCamera(true);
        break;
    // The scope needs no call here: CutSceneStart has switched it off, and ToShooting brings it
    // back.
    case GameState::CutSceneEnd:
        ActivateThirdPersonCamera(true);
        break;
    default:
        break;
    }
}

void CameraManager::ActivateScopeCamera(bool activate) {
    if (Engine::VirtualCamera* camera = scopeCamera.Get()) {
        camera->Owner().SetActive(activate);
    }
    if (activate) {
        TarnwickGames::VibrationModule::Vibrator::Vibrate(TarnwickGames::VibrationModule::VibrationType::Selection);
    }
}

void CameraManager::ActivateThirdPersonCamera(bool activate) {
    if (Engine::VirtualCamera* camera = thirdPersonCamera.Get()) {
        camera->Owner().SetActive(activate);
    }
    // The routine runs on this component, not on the camera object, so it goes on after that
    // object has been deactivated.
    if (Config().isZoomActive) {
        StartRoutine(ZoomOut());
    }
}

// Each step closes a growing share t of the gap that is left, so the ease speeds up and the last
// step, with t capped at 1, lands on the resting value. At 0.02 s a frame t grows by 0.06, which
// takes 17 steps. The flag is cleared only then, so zoom-ins are ignored until the routine ends.
Engine::Routine CameraManager::ZoomOut() {
    float t = 0;
    while (t < 1) {
        t += ZoomOutRoutineSpeed * Engine::Time::DeltaTime();
        const float current = ScopeFieldOfView();
        SetScopeFieldOfView(current + (Config().scopeCameraZoomValue - current) * std::min(t, 1.f));
        co_await Engine::WaitForEndOfFrame{};
    }
    isScopeZoomed = false;
}

void CameraManager::StartZoomInScope(float f) {
    if (isScopeZoomed) {
        return;
    }
    isScopeZoomed = true;
    TarnwickGames::RimsbyModule::Rimsby::PlaySingleAudio("Scope", nullptr);
    const float from = ScopeFieldOfView();
    // A larger distance gives a narrower view. From 60 degrees with a multiplier of 0.5, an enemy
    // 40 units away gives 40 degrees, while one 80 units away gives 20, which is raised to 30. The
    // resting value caps the other end, so a zoom-in does not widen the scope past it.
    const float x = from - Config().zoomMultiplier * f;
    // The lower limit is tested first, so it also wins over a resting value below it.
    const float target = x < NarrowestZoom ? NarrowestZoom : std::min(x, Config().scopeCameraZoomValue);
    // A zoom-out still running would write the same field of view as the new tween.
    _scopeZoomOutTween.Kill();
    _scopeZoomInTween =
        Engine::Tweens::FromTo<float>(*this, from, target, ZoomTweenSeconds, [this](const float& degrees) {
            SetScopeFieldOfView(degrees);
        }).SetEase(Engine::Ease::OutExpo);
}

// Starts from the present field of view, so cutting a zoom-in short causes no jump. isScopeZoomed
// stays set for the whole second of the tween, and a zoom-in asked for during it is dropped, not
// queued.
void CameraManager::StartZoomOutScope() {
    _scopeZoomInTween.Kill();
    _scopeZoomOutTween =
        Engine::Tweens::FromTo<float>(*this, ScopeFieldOfView(), Config().scopeCameraZoomValue, ZoomTweenSeconds,
                                      [this](const float& degrees) { SetScopeFieldOfView(degrees); })
            .SetEase(Engine::Ease::OutExpo)
            .OnComplete({this, [this] { isScopeZoomed = false; }});
}

void CameraManager::SetStateActiveBulletCamera(bool state) {
    Engine::SceneObject* camera = bulletCamera.Get();
    if (!camera) {
        return;
    }
    if (state) {
        camera->SetActive(true);
    } else {
        // Destruction is final: showing a bullet camera again takes a new AssignBulletCamera call.
        Engine::Destroy(*camera);
    }
}

Engine::SceneObject* CameraManager::GetScopeCameraTransform() const {
    const Engine::VirtualCamera* camera = scopeCamera.Get();
    return camera ? &camera->Owner() : nullptr;
}

Engine::SceneObject* CameraManager::GetThirdPersonCameraTransform() const {
    const Engine::VirtualCamera* camera = thirdPersonCamera.Get();
    return camera ? &camera->Owner() : nullptr;
}

// Only places the splat; ActivateParticle shows it. Without a splat the answer is the scope
// camera's position, or the world origin when that is missing too.
Engine::Vec3 CameraManager::GetParticlePosition() {
    Engine::SceneObject* found = explosionParticle.Get();
    if (!found) {
        const Engine::SceneObject* scope = GetScopeCameraTransform();
        return scope ? scope->Position() : Engine::Vec3(0);
    }
    Engine::SceneObject& splat = *found;
    const float v = Engine::Runtime::Current().Chance().Value();
    // A draw of 0.5 passes over the centre, which ends at 0.4, and takes the point up to 0.55, at
    // (0.1, 0.1, 1).
    const auto point = std::ranges::find_if(SplatPoints, [v](const SplatPoint& each) { return v <= each.upTo; });
    splat.SetLocalPosition(point == SplatPoints.end() ? SplatPoints.back().localPosition : point->localPosition);
    // The offset was set relative to the splat's parent, so the world position is read back only
    // after the move.
    return splat.Position();
}

void CameraManager::ActivateParticle() {
    if (Engine::SceneObject* splat = explosionParticle.Get()) {
        splat->SetActive(true);
    }
}

void LevelSky::Describe(Engine::Fields& fields) {
    Component::Describe(fields);
    fields.Add("skyTop", skyTop);
    fields.Add("skyHorizon", skyHorizon);
}

// Nothing is restored on disabling, so the colours stay on the camera until something else sets
// them, such as the next level's sky.
void LevelSky::OnEnable() {
    if (Engine::Camera* camera = Engine::Camera::Main()) {
        camera->SetSkyTop(skyTop);
        camera->SetSkyHorizon(skyHorizon);
    }
}

} // namespace Game::Managers
