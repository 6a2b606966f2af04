#pragma once

#include "engine/platform/DebugPanel.h"
#include "game/flow/GameConfig.h"

namespace Game {

/// The testers' page of game options: adverts, coins, the level to play, and the tuning of the gun, the player, the
/// enemies, the slow motion and the input. A change writes the live configuration and is not stored.
class DebugOptions final : public Engine::Receiver {
public:
    /// Makes the run's one page and puts it on the panel.
    static void Register();
    static DebugOptions& Instance();

    DebugOptions();

    void Give50KCoin();
    /// Wins the current level at once.
    void Win();
    /// Loses the current level at once.
    void Lose();
    void SetInfiniteBullet();
    void SetBulletCount(int count);

    const std::shared_ptr<Engine::DebugOptionContainer>& Container() const { return _container; }

private:
    /// An option that shows its own value. `fit`, when given, brings a typed value into the option's range first, so
    /// that the option shows what the game uses.
    template <class T>
    void AddOwn(std::string name, std::string category, T& own, void (*apply)(T), T (*fit)(T) = nullptr);
    template <class T>
    void AddLive(std::string name, std::string category, T TarnwickGames::GameUtilities::Models::GameConfig::* live);
    void AddTotal(std::string name, std::uint64_t (*total)());

    std::shared_ptr<Engine::DebugOptionContainer> _container = std::make_shared<Engine::DebugOptionContainer>();

    bool _enableAds = true;
    int _playLevel = 1;
    float _nextBulletDelaySecond = 0.1f;
    float _bulletSpeed = 7;
    float _bulletForce = 55;
    float _ragdollYForce = 0;
    int _bulletCount = 40;
    float _autoBulletSpeed = 30;
    float _autoBulletRange = 0.3f;
    float _freeLookRotationSpeed = 8;
    float _playerRotationSpeed = 8;
    float _playerZoomInRotationSpeed = 6;
    bool _isZoomActive = false;
    float _scopeCameraZoomValue = 45;
    float _playerRotationXRangeMin = -30;
    float _playerRotationXRangeMax = 30;
    float _playerRotationYRangeMin = -60;
    float _playerRotationYRangeMax = 60;
    int _playerHealth = 100;
    int _playerHealthMod = 3;
    int _enemyBulletCount = 40;
    float _enemyBulletPeriodTime = 1.5f;
    bool _slowMotionDeath = true;
    int _slowMotionLevelPeriodIndex = 0;
    int _levelLoadingImage = 1;
    float _edgeInputDivider = 10;
};

} // namespace Game
