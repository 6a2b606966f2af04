#pragma once

#include "engine/assets/Fields.h"

#include <string>
#include <vector>

namespace TarnwickGames::GameUtilities::Models {

/// Where the player data is kept.
enum class DataType { Preferences, PersistentData };
constexpr auto NamesOf(DataType) {
    return Engine::SequentialNames<DataType>("Preferences", "PersistentData");
}

/// One slot of a level order.
struct LevelOrder {
    void Describe(Engine::Fields& fields);

    /// The number N of the level definition "Levels/Level.N"; it also picks the map's picture.
    int order = 0;
    /// The level's additive scene stays loaded when the level is unloaded.
    bool persistentScene = true;
    /// A label; read by nothing.
    int index = 0;

    bool operator==(const LevelOrder&) const = default;
};

/// The levels of one order, in playing order.
struct LevelOrderList {
    void Describe(Engine::Fields& fields);

    /// A label; read by nothing.
    int levelOrderIndex = 0;
    std::vector<LevelOrder> levelOrders;

    bool operator==(const LevelOrderList&) const = default;
};

/// Levels that show cross-promotion cards: each value, 0 to 9, is compared with (level - 1) mod 10.
struct CrossPromoLevels {
    void Describe(Engine::Fields& fields);

    std::vector<int> mainSmall;
    std::vector<int> winSmall;
    std::vector<int> winLarge;
};

/// The game-wide configuration: start-up settings, where player data lives, the level orders, the rewards and every
/// tuning value. One asset, shared by all its readers, so a value changed at run time is seen by every one.
class GameConfig final : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override;
    /// The order that is played: position 0 when `levelOrderIndex` is no position of `allLevelOrder`.
    const LevelOrderList* CurrentLevelOrder() const;

    bool EnableAds = true;
    int levelOrderIndexAB = -1;
    int levelOrderIndex = 2;
    std::vector<LevelOrderList> allLevelOrder;
    std::vector<std::string> environmentTitles;
    float UIButtonAppear = 2;
    float delayForNextBullet = 0.1f;
    int totalBulletCount = 80;
    float bulletSpeed = 7.1f;
    float bulletForce = 60;
    float ragdollYForce = 0;
    float autoBulletSpeed = 30;
    float autoBulletRange = 0.3f;
    int burstBulletCount = 1;
    int burstBulletDelay = 200; ///< Milliseconds.
    float recoilStrengthY = 1.4f;
    float recoilStrengthX = 1.4f;
    float recoilStrengthXOnShot = 0.2f;
    float scopeRadius = 30;
    float zoomMultiplier = 2.5f;
    Engine::Vec2 playerRotationXRange{-90, 90};
    Engine::Vec2 playerRotationYRange{-180, 180};
    float freeLookRotationSpeed = 8;
    float rotationSpeed = 7;
    float zoomInRotationSpeed = 6;
    bool isZoomActive = false;
    int playerHealth = 100;
    int playerHealthMod = 2;
    int levelCompleteReward = 1000;
    int headshotBonus = 100;
    int criticalHitBonus = 100;
    int doubleKillBonus = 500;
    int accuracyBonus = 50;
    int accuracyStep = 20;
    int vandalismBonus = 150;
    int explosionBonus = 200;
    int chestBonus = 250;
    int enemyBulletCount = 60;
    float enemyBulletPeriodTime = 0.8f;
    bool slowMotionDeath = true;
    int slowMotionLevelPeriodIndex = 2;
    std::vector<int> slowMotionLevelPeriod;
    int OpenRateUsLevel = 2;
    int dailyRewardFirstLevel = 3;
    int levelLoadingImage = 1;
    float rewardMultiplierIndicatorDuration = 2;
    float returningFreeLookDuration = 1.2f;
    float tutorialLookPartWaitingSeconds = 2;
    float scopeCameraZoomValue = 45;
    float edgeInputDivider = 10;
    int loseExtraBullet = 20;
    CrossPromoLevels crossPromoLevelList;
    std::vector<int> _frameRates{30, 60, 90, 120};
    int TargetFrameRate = 120;
    Models::DataType DataType = DataType::Preferences;
    bool AutoSave = false;
    bool DisableAutoLoadNextSceneOnDebug = false;
    int sceneId = 1;
    bool OpenDebugMenuOnTestDevices = false;
    std::vector<std::string> TestDeviceIds;
    bool IsMarloInitializationEssential = true;
    bool IsInternetRequiredForPrandle = false;
    std::vector<std::string> CustomProcesses;
};

} // namespace TarnwickGames::GameUtilities::Models
