/*
 * Runs a gun: it tracks what the player aims at, fires bursts of bullets, flies enemy bullets and
 * slows time for the last enemy's shot. Each fixed step casts rays through the visible sight,
 * carries the aimed point between the free-look and scope cameras and colours the scope's dot. A
 * shot loads the bullet asynchronously, launches it along the scope's ray and then starts the
 * countdown to the next one. When one enemy is left, the launch first records whether the shot
 * will strike it, and the slow-motion step relies on that record. Enemy bullets come from the
 * level manager's pool, and a return counter tells a flight that its bullet has been taken back.
 */
#include "game/combat/GunBehaviour.h"

#include "economy/inventory/Hollin.h"
#include "engagement/audio/Rimsby.h"
#include "engagement/haptics/Vibrator.h"
#include "engine/animation/Particles.h"
#include "engine/animation/Tween.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/base/Random.h"
#include "engine/cameras/Impulse.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/BulletBehaviour.h"
#include "game/combat/CameraManager.h"
#include "game/combat/CombatConfig.h"
#include "game/combat/EnemyMBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"

#include <fmt/format.h>

namespace Game::Behaviours {

using namespace Engine;

namespace {

// Held per run and not per gun, so listeners hear all guns through one subscription and need no
// reference to any of them. playerShot means that an enemy's bullet struck the player, not that
// the player fired.
struct GunEvents {
    Event<> playerShot;
    Event<> aimToEnemy;
    Event<> enemyShooting;
};

constexpr std::string_view EnemyTag = "Enemy";
constexpr std::string_view ExtraBulletItem = "extraBullet";

bool IsEnemy(const RaycastHit& hit) {
    // The tag is read from the object that owns the collider, not from its parents, so each
    // collider that should count as an enemy needs the tag on its own object.
    return hit.collider && hit.collider->Owner().Tag() == EnemyTag;
}

/// The pivot of a laid-out rectangle on the screen. A sight that was never shown was never laid out either, and its
/// map to the screen would put it in the bottom left corner: it stands in the middle, where the sights are drawn.
Vec2 ScreenPointOf(const RectTransform* rect) {
    if (!rect || rect->LocalRect().size == Vec2(0)) {
        return Screen::Instance().size * 0.5f;
    }
    return Apply(rect->ToScreen(), Vec2(0));
}

Ray RayThrough(Vec2 screenPoint) {
    const Camera* camera = Camera::Main();
    // Without a main camera the result is a default ray that aims at nothing meaningful;
    // FixedUpdate checks for the camera before it uses such rays for aiming.
    return camera ? camera->ScreenPointToRay(screenPoint) : Ray{};
}

/// Exactly one enemy is left in the current level.
bool OneEnemyLeft() {
    const LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
    return level && level->OneEnemyLeft();
}

bool HasLayer(std::string_view name) {
    return std::ranges::find(ProjectSettings::Current().layers, name) != ProjectSettings::Current().layers.end();
}

} // namespace

void ScopeBehaviour::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("middlePoint", middlePoint);
    fields.Add("middlePointRectTransform", middlePointRectTransform);
}

void ScopeBehaviour::OnCreate() {
    _rectTransform = Owner().GetComponent<RectTransform>();
    if (RectTransform* dot = middlePointRectTransform.Get()) {
        // The configured value becomes both sides of the size delta: 40 gives {40, 40}.
        const float radius = Config().scopeRadius;
        dot->SetSizeDelta({radius, radius});
    }
    // The overlay starts hidden and is shown by GunBehaviour, so until then it may never have been
    // laid out. That is the case in which ScreenPointOf falls back to the middle of the screen.
    Owner().SetActive(false);
}

bool ScopeBehaviour::IsActive() const {
    return Owner().ActiveSelf();
}

void ScopeBehaviour::SetMiddlePointColor(Color color) {
    if (Image* dot = middlePoint.Get()) {
        dot->SetColor(color);
    }
}

Vec2 ScopeBehaviour::GetPosition() const {
    return ScreenPointOf(_rectTransform.Get());
}

Event<>& GunBehaviour::PlayerShot() {
    return PerRun<GunEvents>().playerShot;
}

Event<>& GunBehaviour::AimToEnemy() {
    return PerRun<GunEvents>().aimToEnemy;
}

Event<>& GunBehaviour::EnemyShooting() {
    return PerRun<GunEvents>().enemyShooting;
}

void GunBehaviour::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("leftHandle", leftHandle);
    fields.Add("bulletFirePosition", bulletFirePosition);
    fields.Add("extraBulletCount", extraBulletCount);
    fields.Add("scopeBehaviour", scopeBehaviour);
    fields.Add("freeLookScope", freeLookScope);
    fields.Add("freeLookScopeRectTransform", freeLookScopeRectTransform);
    fields.Add("slowTime", slowTime);
    fields.Add("slowTimeCurve", slowTimeCurve);
    fields.Add("bulletRadiusForCasting", bulletRadiusForCasting);
}

// Sets the starting ammunition to the gun's own extra plus the configured total: 2 extra and 10
// configured give 12. The time scale is remembered here so that slow motion can later restore this
// value instead of assuming 1.
void GunBehaviour::OnCreate() {
    _impulseSource = Owner().GetComponent<ImpulseSource>();
    isNextBulletReadyToFire = true;
    BulletCount.SetValue(extraBulletCount + Config().totalBulletCount);
    activeBullets.clear();
    // A project without the layer has no hit enemies to tell apart.
    _shotEnemyLayerMask = HasLayer("ShotEnemy") ? Physics::LayerMask({"ShotEnemy"}) : 0;
    startTimeScale = Time::TimeScale();
    OnStageStart();
}

void GunBehaviour::OnEnable() {
    StageBehaviour::LastEnemyHitten().Subscribe({this, &GunBehaviour::LastEnemyHitten});
    PlayerBulletSlowMotionBehaviour::OnPlayerMissed().Subscribe({this, &GunBehaviour::OnPlayerMissedInSlowMotion});
    // Without a camera manager at this moment the gun does not follow the free-look camera.
    // OnDisable names the same object and method pairs, which is how the subscriptions are found
    // again.
    if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) {
        cameras->IsFreeLookActive.Subscribe({this, &GunBehaviour::OnFreeLookCameraActive});
    }
}

void GunBehaviour::OnDisable() {
    StageBehaviour::LastEnemyHitten().Unsubscribe({this, &GunBehaviour::LastEnemyHitten});
    PlayerBulletSlowMotionBehaviour::OnPlayerMissed().Unsubscribe({this, &GunBehaviour::OnPlayerMissedInSlowMotion});
    if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) {
        cameras->IsFreeLookActive.Unsubscribe({this, &GunBehaviour::OnFreeLookCameraActive});
    }
}

Ray GunBehaviour::ScopeRay() const {
    const ScopeBehaviour* scope = scopeBehaviour.Get();
    return RayThrough(scope ? scope->GetPosition() : Screen::Instance().size * 0.5f);
}

Ray GunBehaviour::FreeLookRay() const {
    return RayThrough(ScreenPointOf(freeLookScopeRectTransform.Get()));
}

// Looked up through the parents on each call and not cached. The result can be null, so callers
// check it.
PlayerBehaviour* GunBehaviour::Player() const {
    return Owner().GetComponentInParent<PlayerBehaviour>();
}

void GunBehaviour::FixedUpdate() {
    // Without a main camera the rays would be default ones, and a chance hit would be stored as
    // the player's aim.
    if (Camera::Main()) {
        AimStep();
    }
}

void GunBehaviour::AimStep() {
    const SceneObject* crosshair = freeLookScope.Get();
    if (crosshair && crosshair->ActiveSelf()) {
        // The two flags hand the aim from one camera to the other. A free-look hit at P stores P
        // and clears _firstSetScopePos, so the first scope step turns the scope camera to P. A
        // scope hit at Q then clears _firstSetFreeLookPos, and the next free-look step turns the
        // third-person camera to Q. Each turn happens once per switch, since the flag is set again
        // at once.
        if (!_firstSetFreeLookPos) {
            _firstSetFreeLookPos = true;
            if (PlayerBehaviour* player = Player()) {
                player->LookAtThirdPersonCameraTransform(_scopeHitPos);
            }
        }
        const auto hit = Physics::Raycast(FreeLookRay());
        // With nothing hit, the last aimed point and the flags stay as they are, and the whole
        // step ends here, the dot's colour included.
        if (!hit) {
            return;
        }
        _freeLookHitPos = hit->point;
        _firstSetScopePos = false;
    } else if (!_initialLookAt) {
        if (!_firstSetScopePos) {
            _firstSetScopePos = true;
            if (PlayerBehaviour* player = Player()) {
                player->LookAtScopeCameraTransform(_freeLookHitPos);
            }
        }
        // Only the scope's own view tells where the scope aims: before it is live the main camera still shows the
        // cut-scene or the third-person view, and a hit through the overlay's point there is no aim of the player's.
        const ScopeBehaviour* shown = scopeBehaviour.Get();
        // A gun without a scope object passes this check too, and its ray then goes through the
        // middle of the screen.
        if (!shown || shown->IsActive()) {
            const auto hit = Physics::Raycast(ScopeRay());
            if (!hit) {
                return;
            }
            _scopeHitPos = hit->point;
            _firstSetFreeLookPos = false;
        }
    }

    ScopeBehaviour* scope = scopeBehaviour.Get();
    if (scope) {
        // Black is the resting colour, set again each step, so the green given below goes away as
        // soon as the aim leaves the enemy.
        scope->SetMiddlePointColor({0, 0, 0, 1});
    }
    if (!scope || !scope->IsActive()) {
        return;
    }
    const auto hit = Physics::Raycast(ScopeRay());
    if (!hit || !IsEnemy(*hit)) {
        return;
    }
    scope->SetMiddlePointColor({0, 1, 0, 1});
    Managers::CameraManager* cameras = Managers::CameraManager::Instance();
    // Once the view is zoomed, neither the zoom nor AimToEnemy is triggered again. Until then the
    // event is raised on each fixed step that finds an enemy under the scope, so listeners must
    // cope with repeats.
    if (cameras && cameras->isScopeZoomed) {
        return;
    }
    if (cameras && Config().isZoomActive) {
        cameras->StartZoomInScope(hit->distance);
    }
    AimToEnemy().Raise();
}

void GunBehaviour::Shoot() {
    // A request that comes during the countdown is dropped, not queued.
    if (!isNextBulletReadyToFire) {
        return;
    }
    StartTask(*this, Burst());
}

Routine GunBehaviour::Burst() {
    const int count = Config().burstBulletCount;
    for (int i = 0; i < count; ++i) {
        CreateBullet();
        // Drawn before the last-enemy check, so the random sequence advances by one draw per
        // bullet whether or not there is recoil.
        const Vec3 r = Runtime::Current().Chance().InsideUnitSphere();
        if (!OneEnemyLeft()) { // the last enemy's shot has no recoil
            // The vertical part is made positive, so the recoil has one vertical direction while
            // the sideways part goes either way. A draw of x 0.5 and y -0.4 with strengths 2 and 3
            // gives {1, 1.2, 0}.
            RecoilEffect({r.x * Config().recoilStrengthX, std::abs(r.y) * Config().recoilStrengthY, 0});
        }
        // The delay is configured in milliseconds: 100 waits 0.1 s. The wait uses real time, so
        // the pace of the burst does not depend on the time scale.
        co_await WaitForSecondsRealtime{Config().burstBulletDelay / 1000.0};
    }
}

void GunBehaviour::RecoilEffect(Vec3 recoilVector) {
    Shot.Raise(recoilVector);
    if (ImpulseSource* impulse = _impulseSource.Get()) {
        impulse->SetImpulseDuration(static_cast<float>(Config().burstBulletDelay) / 1000);
        // The impulse lasts as long as the gap between two bullets and pushes along z with half
        // the vertical recoil, reversed: 1.2 gives -0.6.
        impulse->GenerateImpulse({0, 0, recoilVector.y * -0.5f});
    }
}

void GunBehaviour::CreateBullet() {
    const Camera* camera = Camera::Main();
    // The middle of the screen's bottom edge at depth 0: on a screen 1080 wide, the point {540,
    // 0}. The pose is fixed now, although the bullet may finish loading later, when the camera has
    // moved.
    const Vec3 start = camera ? camera->ScreenToWorldPoint({Screen::Instance().size.x * 0.5f, 0, 0}) : Vec3(0);
    const Pose pose{start, Quat(1, 0, 0, 0)};
    Catalog::LoadAsync(currentBullet,
                       {this, [this, pose](SceneObject* bulletTemplate) { OnBulletLoaded(bulletTemplate, pose); }});
}

void GunBehaviour::OnBulletLoaded(SceneObject* bulletTemplate, Pose pose) {
    // A failed load costs nothing: the count, the number used for names and the countdown are
    // touched only once a bullet exists.
    if (!bulletTemplate) {
        return;
    }
    SceneObject& bullet = Instantiate(*bulletTemplate, pose);
    // The running number gives each of this gun's bullets its own name; an enemy's Hit event
    // reports a bullet by name.
    bullet.SetName(fmt::format("Bullet_{}", bulletNameVersion));
    ++bulletNameVersion;
    LaunchBullet(&bullet);
    BulletCount.SetValue(BulletCount.Value() - 1);
    isNextBulletReadyToFire = false;
    StartRoutine(Countdown());
}

void GunBehaviour::LaunchBullet(SceneObject* bullet) {
    if (!bullet) {
        return;
    }
    if (SceneObject* firePosition = bulletFirePosition.Get()) {
        // Copies the pose before the bullet is turned toward its target, so the fire position gets
        // the spawn pose and not the direction of the shot.
        firePosition->SetPosition(bullet->Position());
        firePosition->SetRotation(bullet->Rotation());
    }
    Rigidbody* body = bullet->GetComponent<Rigidbody>();
    if (!body) {
        return;
    }
    // Read at launch and not when the trigger was released, so the bullet follows the scope's aim
    // at the moment it was loaded.
    const Vec3 direction = ScopeRay().direction;
    body->Owner().SetRotation(LookRotation(direction));
    // Must come before HandleSlowMotion, which does nothing unless this has stored a hit on the
    // last enemy.
    CheckLastEnemy();
    // The push goes along the body's forward axis, so the rotation above has to be set first. A
    // bulletSpeed of 5 gives an impulse of 50.
    body->AddForce(body->Owner().Forward() * 10.0f * Config().bulletSpeed, ForceMode::Impulse);
    if (Config().isZoomActive) {
        StartTask(*this, StartZoomOutScope());
    }
    HandleSlowMotion(*bullet, direction);
    TarnwickGames::RimsbyModule::Rimsby::PlaySingleAudio("VantariShot", nullptr);
    TarnwickGames::VibrationModule::Vibrator::Vibrate(TarnwickGames::VibrationModule::VibrationType::Heavy);
}

Routine GunBehaviour::Countdown() {
    float t = 0;
    // Counts in fractions of the delay and runs until the sum exceeds 1. With a delay of 2 s and
    // frames of 0.5 s it adds 0.25 a frame, reaches exactly 1 after four frames and opens the gate
    // after the fifth.
    while (t <= 1) {
        co_await NextFrame{};
        t += Time::DeltaTime() / Config().delayForNextBullet;
    }
    isNextBulletReadyToFire = true;
}

Routine GunBehaviour::StartZoomOutScope() {
    // The length of a whole burst: 3 bullets 100 ms apart keep the zoom for 0.3 s after the launch
    // that started this wait.
    co_await WaitForSecondsRealtime{Config().burstBulletDelay * Config().burstBulletCount / 1000.0};
    if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) {
        cameras->StartZoomOutScope();
    }
}

Routine GunBehaviour::AutoShoot(Vec3 bulletTarget, bool isPlayerHit, bool /*isMoveForward*/) {
    return FlyEnemyBullet(this, bulletTarget, isPlayerHit);
}

// Takes the gun as a handle because the gun can be destroyed while its bullet is in the air. The
// flight then goes on without it, which is why later uses check the handle first.
Routine GunBehaviour::FlyEnemyBullet(Handle<GunBehaviour> gun, Vec3 target, bool isPlayerHit) {
    Managers::LevelManager* levelManager = Managers::LevelManager::Instance();
    if (!gun || !levelManager || levelManager->BulletPool().CountAll() == 0) {
        co_return; // no pool of enemy bullets was set up
    }
    const Handle<SceneObject> bullet = &levelManager->BulletPool().Get();
    gun->activeBullets.push_back(bullet);
    // Remembers how often the gun had taken its bullets back when this flight began. If it starts
    // at 2 and ReleaseAllBullet raises the counter to 3, the flight ends on its next check without
    // moving or releasing a bullet that may already serve another shot.
    const int returns = gun->_bulletReturns;
    if (SceneObject* firePosition = gun->bulletFirePosition.Get()) {
        bullet->SetPosition(firePosition->Position());
        bullet->SetRotation(firePosition->Rotation());
    }
    // The distance for one frame: a speed of 20 and a frame of 0.02 s give 0.4 units. It is worked
    // out anew after each move.
    float step = Config().autoBulletSpeed * Time::DeltaTime();
    TarnwickGames::RimsbyModule::Rimsby::PlaySingleAudio("EnemyShooting", nullptr);
    EnemyShooting().Raise();
    gun->FlashMuzzle();
    while (bullet && glm::distance(bullet->Position(), target) > 0.001f) {
        co_await WaitForEndOfFrame{};
        // A bullet that the gun has returned is no longer this flight's, even once the pool hands it out again; one
        // that lies in the pool was returned after its gun was gone.
        if (!bullet || !bullet->ActiveSelf() || (gun && gun->_bulletReturns != returns)) {
            co_return;
        }
        bullet->SetPosition(MoveTowards(bullet->Position(), target, step));
        step = Config().autoBulletSpeed * Time::DeltaTime();
    }
    // Checked again because the loop also ends when the bullet is gone, and then nothing may be
    // reported as having arrived.
    if (!bullet || !bullet->ActiveSelf() || (gun && gun->_bulletReturns != returns)) {
        co_return;
    }
    if (LevelBehaviour* level = Managers::LevelManager::CurrentLevel()) {
        // The level is told of each completed flight; isPlayerHit decides only about the camera
        // particle and the PlayerShot event below.
        level->HitPLayer();
    }
    if (gun) {
        // Taken off the list before it goes back to the pool, so that a later ReleaseAllBullet
        // does not release it a second time.
        std::erase(gun->activeBullets, bullet);
    }
    if (Managers::LevelManager* manager = Managers::LevelManager::Instance()) {
        manager->BulletPool().Release(*bullet);
    }
    if (isPlayerHit) {
        if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) {
            cameras->ActivateParticle();
        }
        PlayerShot().Raise();
    }
}

void GunBehaviour::FlashMuzzle() const {
    SceneObject* flash = Owner().FindDescendant("MuzzleFlash");
    if (!flash) {
        return;
    }
    flash->SetActive(true);
    if (ParticleSystem* particles = flash->GetComponent<ParticleSystem>()) {
        particles->Play();
    }
}

void GunBehaviour::AssignBullet(std::string bullet) {
    currentBullet = std::move(bullet);
    using TarnwickGames::HollinModule::Hollin;
    if (Hollin::HasItem(ExtraBulletItem)) {
        BulletCount.SetValue(BulletCount.Value() + Hollin::GetOwnedQuantity(ExtraBulletItem));
        // The owned bullets move into the gun: with 10 loaded and 3 owned the count becomes 13 and
        // the inventory 0. Without this reset the next assignment would add the same bullets
        // again.
        Hollin::SetOwnedQuantity(ExtraBulletItem, 0);
    }
}

void GunBehaviour::SetScopeShown(bool shown) const {
    if (ScopeBehaviour* scope = scopeBehaviour.Get(); scope && scope->Owner().ActiveInHierarchy() != shown) {
        scope->Owner().SetActive(shown);
    }
}

void GunBehaviour::GameStateChanged(bool init, const GameState& value) {
    // The first notification only reports the current state, so the sights stay as they were set
    // up.
    if (init) {
        return;
    }
    SceneObject* crosshair = freeLookScope.Get();
    switch (value) {
    case GameState::FreeLook:
    case GameState::CutSceneEnd:
        // Hides the scope but leaves the crosshair alone, since OnFreeLookCameraActive shows it
        // once the free-look camera is active.
        SetScopeShown(false);
        break;
    case GameState::Shooting:
        if (crosshair) {
            crosshair->SetActive(false);
        }
        SetScopeShown(true);
        break;
    default:
        // Covers the remaining states, among them the start of a cut scene, the switch to the
        // scope and the failures: enemy bullets in the air are taken back and both sights are
        // hidden.
        ReleaseAllBullet();
        if (crosshair) {
            crosshair->SetActive(false);
        }
        SetScopeShown(false);
        break;
    }
}

void GunBehaviour::OnFreeLookCameraActive() {
    const LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
    if (SceneObject* crosshair = freeLookScope.Get(); crosshair && _isThisPlayerGun) {
        // With no level or no active enemy left there is nothing to aim at, so the crosshair is
        // hidden instead of shown.
        crosshair->SetActive(level && level->ActiveEnemyCount.Value() > 0);
    }
}

void GunBehaviour::ReleaseAllBullet() {
    if (activeBullets.empty()) {
        return;
    }
    // Raised before the bullets go back, so that a flight still waiting for its frame sees the
    // change even if the pool has reused its bullet. An empty list returns earlier, as there is no
    // flight to stop.
    ++_bulletReturns;
    if (Managers::LevelManager* manager = Managers::LevelManager::Instance()) {
        for (const Handle<SceneObject>& bullet : activeBullets) {
            if (SceneObject* found = bullet.Get()) {
                manager->BulletPool().Release(*found);
            }
        }
    }
    activeBullets.clear();
}

void GunBehaviour::SetBulletProperties(float nextBulletDelaySecond, float bulletSpeed, int bulletCount) {
    Config().totalBulletCount = bulletCount;
    // Replaces the count instead of adding to it. The other values go into the configuration,
    // which the firing code reads at each shot, so they apply from the next use on.
    BulletCount.SetValue(bulletCount);
    Config().bulletSpeed = bulletSpeed;
    Config().delayForNextBullet = nextBulletDelaySecond;
}

void GunBehaviour::OnStageStart() {
    _freeLookHitPos = Vec3(0);
    _scopeHitPos = Vec3(0);
    // Both flags start as already done, so neither camera is turned toward the zero points set
    // above. The first real hit in one view arms the turn for the other.
    _firstSetScopePos = true;
    _firstSetFreeLookPos = true;
    _initialLookAt = true;
}

void GunBehaviour::CheckLastEnemy() {
    if (!OneEnemyLeft()) {
        return;
    }
    // Casts a sphere and not a line, so a shot that passes within bulletRadiusForCasting of the
    // enemy still counts as one that will strike. The hit stays stored until FinishSlowMotion
    // clears it.
    const auto hit = Physics::SphereCast(ScopeRay(), bulletRadiusForCasting);
    if (hit && IsEnemy(*hit)) {
        LastEnemyRaycastHit = hit;
    }
}

void GunBehaviour::HandleSlowMotion(SceneObject& bullet, Vec3 direction) {
    const auto& config = Config();
    if (isGameCurrentlyInSlowMotion || !config.slowMotionDeath || !OneEnemyLeft()) {
        return;
    }
    const int index = config.slowMotionLevelPeriodIndex;
    if (index < 0 || index >= static_cast<int>(config.slowMotionLevelPeriod.size())) {
        return; // no period to go by: the shot goes on without the slow motion
    }
    const auto period = static_cast<std::uint64_t>(static_cast<std::uint32_t>(config.slowMotionLevelPeriod[index]));
    const std::uint64_t level = TarnwickGames::GameUtilities::Models::PlayerData::Level();
    // Slow motion is for levels divisible by the period: with 3, level 6 goes on and level 7
    // leaves a remainder of 1 and stops here. A period of 0 skips the test, which also avoids
    // dividing by zero.
    if (period != 0 && level % period != 0) {
        return;
    }
    // Levels 0 and 1 are left out whatever the period; level 0 would otherwise pass the test
    // above, since 0 is divisible by any period.
    if (!LastEnemyRaycastHit || level < 2) {
        return;
    }
    const RaycastHit& hit = *LastEnemyRaycastHit;
    if (auto* playerBullet = bullet.GetComponent<PlayerBulletBehaviour>(); playerBullet && hit.collider) {
        // The bullet gets the struck object and its direction, and the enemy is frozen before time
        // slows, so both are prepared for the slow flight.
        playerBullet->LastBulletOperations(&hit.collider->Owner(), direction);
    }
    if (hit.collider) {
        if (EnemyMBehaviour* enemy = hit.collider->Owner().GetComponentInParent<EnemyMBehaviour>()) {
            enemy->FreezeCharacter();
        }
    }
    if (!slowTimeCurve.Empty()) {
        // A curve, where one is set, overrides the fixed slowTime, so the slowdown depends on how
        // far away the enemy is.
        slowTime = slowTimeCurve.Evaluate(hit.distance);
    }
    StartSlowMotion();
}

void GunBehaviour::StartSlowMotion() {
    // The routine waits before it reads the flag, so it can be started before the flag is set on
    // the next line.
    StartRoutine(StartFinishSlowMotionProcess());
    isGameCurrentlyInSlowMotion = true;
    Time::SetTimeScale(slowTime);
    SetScopeShown(false);
}

Routine GunBehaviour::StartFinishSlowMotionProcess() {
    // A time limit: if neither a hit nor a miss has ended the slow motion by then, this does.
    co_await WaitForSeconds{5.5};
    if (isGameCurrentlyInSlowMotion) {
        StartRoutine(FinishSlowMotion());
    }
}

Routine GunBehaviour::FinishSlowMotion() {
    if (!isGameCurrentlyInSlowMotion) {
        co_return;
    }
    // The flag drops only after this wait, so a second call within it also gets past the check
    // above and sets the same values again.
    co_await WaitForSeconds{0.2};
    isGameCurrentlyInSlowMotion = false;
    Time::SetTimeScale(startTimeScale);
    LastEnemyRaycastHit.reset();
}

void GunBehaviour::LastEnemyHitten() {
    // Each enabled gun hears this event; a gun that is not in slow motion leaves the routine at
    // once.
    StartRoutine(FinishSlowMotion());
}

void GunBehaviour::OnPlayerMissedInSlowMotion() {
    StartRoutine(FinishSlowMotion());
    // Every gun hears the miss, but only the player's has an overlay to bring back.
    if (!_isThisPlayerGun) {
        return;
    }
    // StartSlowMotion hid the overlay. It comes back right away, while the time scale follows
    // after FinishSlowMotion's wait.
    SetScopeShown(true);
    if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) {
        cameras->SetStateActiveBulletCamera(false);
    }
}

} // namespace Game::Behaviours
