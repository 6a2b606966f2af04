/*
 * Builds the list of options for the debug panel and carries their changes into the running game.
 * The constructor fills _container, and Register hands that to the panel. Most options go through
 * one of three helpers: AddOwn edits a field of this object and passes the value on, AddLive edits
 * the configuration itself, and AddTotal only reads. The others are pushed directly. The callbacks
 * refer to this object and its fields, so it has to outlive their use.
 */
#include "game/combat/DebugOptions.h"

#include "economy/inventory/Hollin.h"
#include "engine/input/InputSystem.h"
#include "game/combat/CameraManager.h"
#include "game/combat/CombatConfig.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"
#include "ui/screens/UIManager.h"

#include <algorithm>

namespace Game {

using namespace Engine;
using TarnwickGames::GameUtilities::Models::GameConfig;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

namespace {

// Holds the run's one set of options, which Instance makes on first use.
struct DebugOptionsSlot {
    std::unique_ptr<DebugOptions> options;
};

constexpr std::string_view GameProperties = "Game Properties";
constexpr std::string_view BulletProperties = "Bullet Properties";
constexpr std::string_view PlayerProperties = "Player Properties";
constexpr std::string_view GunProperties = "Gun Properties";
constexpr std::string_view EnemiesProperties = "Enemies Properties";

GameConfig& Live() {
    // Fetched anew on each use, so no option holds on to a reference to the configuration.
    return Config();
}

/// The ranges of the rotation limits, in degrees.
float FitBelowZero(float value) {
    // An entry of 30 becomes 0 and one of -200 becomes -180.
    return std::clamp(value, -180.0f, 0.0f);
}
float FitAboveZero(float value) {
    return std::clamp(value, 0.0f, 180.0f);
}

} // namespace

void DebugOptions::Register() {
    // Instance() runs the constructor if it has not run yet, so the container is already filled
    // when the panel receives it.
    DebugPanel::Instance().AddContainer(Instance().Container());
}

DebugOptions& DebugOptions::Instance() {
    auto& slot = PerRun<DebugOptionsSlot>();
    if (!slot.options) {
        slot.options = std::make_unique<DebugOptions>();
    }
    return *slot.options;
}

// Adds an option backed by a field of this object. `own` is captured by reference, so it must be a
// field and never a local variable. Reading shows this field and not the configuration, so a
// change made to the configuration elsewhere does not appear here.
template <class T>
void DebugOptions::AddOwn(std::string name, std::string category, T& own, void (*apply)(T), T (*fit)(T)) {
    // The size before the push is the new option's index, so options are numbered from 0 in the
    // order in which they are added.
    const auto order = static_cast<int>(_container->size());
    _container->push_back(DebugOption::Value<T>(
        std::move(name), [&own] { return own; },
        [&own, apply, fit](T value) {
            // `apply` gets the fitted value and not the raw entry: 0 typed into PlayLevel is
            // stored as 1 and starts level 1.
            own = fit ? fit(value) : value;
            apply(own);
        },
        std::move(category), order));
}

// Adds an option without a copy of its own. The member pointer is resolved against the current
// configuration at each read and write, so the option also shows changes made elsewhere.
template <class T>
void DebugOptions::AddLive(std::string name, std::string category, T GameConfig::* live) {
    const auto order = static_cast<int>(_container->size());
    _container->push_back(DebugOption::Value<T>(
        std::move(name), [live] { return Live().*live; }, [live](T value) { Live().*live = value; },
        std::move(category), order));
}

void DebugOptions::AddTotal(std::string name, std::uint64_t (*total)()) {
    const auto order = static_cast<int>(_container->size());
    // The null setter leaves the option without a way to write the total, which is narrowed from
    // 64 bits to int for the panel.
    _container->push_back(DebugOption::Value<int>(
        std::move(name), [total] { return static_cast<int>(total()); }, nullptr, "Analytics", order));
}

DebugOptions::DebugOptions() {
    const std::string bullet(BulletProperties);
    const std::string player(PlayerProperties);
    AddOwn<bool>("EnableAds", std::string(GameProperties), _enableAds, [](bool on) { Live().EnableAds = on; });
    // For the options pushed without a helper. As an argument it is evaluated before push_back
    // adds the option, so it yields the same numbering as the helpers.
    const auto order = [this] { return static_cast<int>(_container->size()); };
    _container->push_back(DebugOption::Button("Give50KCoin", {this, &DebugOptions::Give50KCoin}, "Cheats", order()));
    _container->push_back(DebugOption::Button("Win", {this, &DebugOptions::Win}, "Level", order()));
    _container->push_back(DebugOption::Button("Lose", {this, &DebugOptions::Lose}, "Level", order()));
    AddOwn<int>(
        "PlayLevel", "Level", _playLevel,
        [](int value) {
            // Without a level manager the number is only stored in _playLevel.
            if (Managers::LevelManager* levelManager = Managers::LevelManager::Instance()) {
                levelManager->StartLevel(value);
            }
        },
        [](int value) { return std::max(value, 1); }); // levels count from 1
    // Reads and writes the input system's own setting, so no field here can fall out of step with
    // it.
    _container->push_back(DebugOption::Value<float>(
        "DeadZoneMax", [] { return InputSystem::Instance().Settings().defaultDeadzoneMax; },
        [](float value) { InputSystem::Instance().Settings().defaultDeadzoneMax = value; }, "Input", order()));
    // These five work on the configuration directly; the bullet values after them are kept in
    // fields here and copied over when changed.
    AddLive("BurstBulletCount", bullet, &GameConfig::burstBulletCount);
    AddLive("BurstBulletDelay", bullet, &GameConfig::burstBulletDelay);
    AddLive("RecoilStrengthX", bullet, &GameConfig::recoilStrengthX);
    AddLive("RecoilStrengthXOnShot", bullet, &GameConfig::recoilStrengthXOnShot);
    AddLive("RecoilStrengthY", bullet, &GameConfig::recoilStrengthY);
    AddOwn<float>("NextBulletDelaySecond", bullet, _nextBulletDelaySecond,
                  [](float value) { Live().delayForNextBullet = value; });
    AddOwn<float>("BulletSpeed", bullet, _bulletSpeed, [](float value) { Live().bulletSpeed = value; });
    AddOwn<float>("BulletForce", bullet, _bulletForce, [](float value) { Live().bulletForce = value; });
    AddOwn<float>("RagdollYForce", bullet, _ragdollYForce, [](float value) { Live().ragdollYForce = value; });
    AddOwn<int>("BulletCount", bullet, _bulletCount, [](int value) { Live().totalBulletCount = value; });
    AddOwn<float>("AutoBulletSpeed", bullet, _autoBulletSpeed, [](float value) { Live().autoBulletSpeed = value; });
    AddOwn<float>("AutoBulletRange", bullet, _autoBulletRange, [](float value) { Live().autoBulletRange = value; });
    _container->push_back(
        DebugOption::Button("SetInfiniteBullet", {this, &DebugOptions::SetInfiniteBullet}, bullet, order()));
    AddOwn<float>("FreeLookRotationSpeed", player, _freeLookRotationSpeed,
                  [](float value) { Live().freeLookRotationSpeed = value; });
    AddOwn<float>("PlayerRotationSpeed", player, _playerRotationSpeed,
                  [](float value) { Live().rotationSpeed = value; });
    AddOwn<float>("PlayerZoomInRotationSpeed", player, _playerZoomInRotationSpeed,
                  [](float value) { Live().zoomInRotationSpeed = value; });
    AddOwn<bool>("IsZoomActive", std::string(GunProperties), _isZoomActive, [](bool on) { Live().isZoomActive = on; });
    _container->push_back(DebugOption::Value<float>(
        "ScopeCameraZoomValue", [this] { return _scopeCameraZoomValue; },
        [this](float value) {
            // An entry of 200 is stored as 179 and one of 0 as 1; field and configuration both get
            // the limited value.
            _scopeCameraZoomValue = std::clamp(value, 1.0f, 179.0f);
            Live().scopeCameraZoomValue = _scopeCameraZoomValue;
            // The call below carries no value, so the configuration is written before it.
            if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) {
                cameras->SetScopeCameraZoomValue();
            }
        },
        std::string(GunProperties), order()));
    // In both rotation ranges x is the lower limit and y the upper. The lower is held at or below
    // 0 and the upper at or above 0, so no entry can make them cross.
    AddOwn<float>(
        "PlayerRotationXRangeMin", player, _playerRotationXRangeMin,
        [](float value) { Live().playerRotationXRange.x = value; }, &FitBelowZero);
    AddOwn<float>(
        "PlayerRotationXRangeMax", player, _playerRotationXRangeMax,
        [](float value) { Live().playerRotationXRange.y = value; }, &FitAboveZero);
    AddOwn<float>(
        "PlayerRotationYRangeMin", player, _playerRotationYRangeMin,
        [](float value) { Live().playerRotationYRange.x = value; }, &FitBelowZero);
    AddOwn<float>(
        "PlayerRotationYRangeMax", player, _playerRotationYRangeMax,
        [](float value) { Live().playerRotationYRange.y = value; }, &FitAboveZero);
    AddOwn<int>("PlayerHealth", player, _playerHealth, [](int value) { Live().playerHealth = value; });
    AddOwn<int>("PlayerHealthMod", player, _playerHealthMod, [](int value) { Live().playerHealthMod = value; });
    const std::string enemies(EnemiesProperties);
    AddOwn<int>("EnemyBulletCount", enemies, _enemyBulletCount, [](int value) { Live().enemyBulletCount = value; });
    AddOwn<float>("EnemyBulletPeriodTime", enemies, _enemyBulletPeriodTime,
                  [](float value) { Live().enemyBulletPeriodTime = value; });
    const std::string game(GameProperties);
    AddOwn<bool>("SlowMotionDeath", game, _slowMotionDeath, [](bool on) { Live().slowMotionDeath = on; });
    AddOwn<int>("SlowMotionLevelPeriodIndex", game, _slowMotionLevelPeriodIndex,
                [](int value) { Live().slowMotionLevelPeriodIndex = value; });
    AddOwn<int>("LevelLoadingImage", game, _levelLoadingImage, [](int value) { Live().levelLoadingImage = value; });
    AddOwn<float>("EdgeInputDivider", "Input Properties", _edgeInputDivider,
                  [](float value) { Live().edgeInputDivider = value; });
    AddTotal("TotalHeadshots", &PlayerData::TotalHeadShot);
    AddTotal("TotalVandalism", &PlayerData::TotalVandalism);
    AddTotal("TotalExplosions", &PlayerData::TotalExplosion);
    AddTotal("TotalDoubleKill", &PlayerData::TotalDoubleKill);
    // Built without AddTotal; the cast drops any fraction, so 87.9 would show as 87.
    _container->push_back(DebugOption::Value<int>(
        "TotalAccuracy", [] { return static_cast<int>(PlayerData::TotalAvarageAccuracy()); }, nullptr, "Analytics",
        order()));
}

void DebugOptions::Give50KCoin() {
    TarnwickGames::HollinModule::Hollin::AddItem("coin", 50000);
    // The coins are added even when there is no hub; only the refresh of the display is left out.
    if (Managers::UIManager* hub = Managers::UIManager::Instance()) {
        hub->UpdateCoinModel();
    }
}

void DebugOptions::Win() {
    // Does nothing between levels, when there is no current one.
    if (Behaviours::LevelBehaviour* level = Managers::LevelManager::CurrentLevel()) {
        level->Win();
    }
}

void DebugOptions::Lose() {
    if (Behaviours::LevelBehaviour* level = Managers::LevelManager::CurrentLevel()) {
        level->Lose();
    }
}

void DebugOptions::SetInfiniteBullet() {
    // A large but finite count, stored like any number typed into BulletCount.
    SetBulletCount(999999);
}

// Writes both places, because the BulletCount option reads only _bulletCount. With the
// configuration alone changed, the panel would go on showing the old number.
void DebugOptions::SetBulletCount(int count) {
    _bulletCount = count;
    Live().totalBulletCount = count;
}

} // namespace Game
