/*
 * Follows the active level from loading to its end and turns the result into analytics, level
 * progress, coins and events. OnCreate subscribes to the level manager and the combat events; a
 * loaded level gets OnGameOver attached, and OnLevelStarted opens play and starts the timer. When
 * the level ends, GameOverRoutine waits a second, reports the result, pays out a win and raises
 * GameOver last. The flag isGameOverCrActive spans that path: raised by the routine and lowered by
 * the next OnLevelStarted, so one play ends once.
 */
#include "game/flow/GameManager.h"

#include "economy/inventory/Hollin.h"
#include "economy/inventory/HollinItemIds.h"
#include "engagement/haptics/Vibrator.h"
#include "engine/runtime/Time.h"
#include "game/combat/BonusElements.h"
#include "game/combat/Ragdolls.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"

namespace Game {
namespace {

namespace Models = TarnwickGames::GameUtilities::Models;
namespace LevelUtility = TarnwickGames::GameUtilities::Utilities::LevelUtility;
using Behaviours::LevelState;
using Managers::LevelManager;

} // namespace

const std::shared_ptr<Models::GameConfig>& GameManager::Config() {
    // A load that returns null is not remembered, so the next call tries again; once loaded, later
    // calls share the same object.
    if (!_config) {
        _config = TarnwickGames::Orrin::TWUtility::LoadConfig<Models::GameConfig>();
    }
    return _config;
}

void GameManager::InitializeGameSettings() {
    TarnwickGames::VibrationModule::Vibrator::SetEnabled(Models::PlayerData::Vibration());
}

void GameManager::OnCreate() {
    if (LevelManager* levelManager = LevelManager::Instance()) {
        levelManager->LevelLoaded.Subscribe({this, &GameManager::OnLevelLoaded});
    }
    Behaviours::RagDollChunkBehaviour::HeadShotBonus().Subscribe({this, &GameManager::OnHeadShotBonus});
    Behaviours::RagDollChunkBehaviour::CriticalHitBonus().Subscribe({this, &GameManager::OnCriticalHitBonus});
    Behaviours::StageBehaviour::OnDoubleKill().Subscribe({this, &GameManager::OnDoubleKillBonus});
    Behaviours::BonusElementBehaviour::BonusElementHit().Subscribe({this, &GameManager::OnBonusElementHit});
    InitializeGameSettings();
}

void GameManager::OnDestroy() {
    // The level manager may already be gone during teardown, so it is looked up again.
    // ActiveLevelEnd is dropped here too, although OnLevelLoaded is what subscribes to it.
    if (LevelManager* levelManager = LevelManager::Instance()) {
        levelManager->LevelLoaded.Unsubscribe({this, &GameManager::OnLevelLoaded});
        levelManager->ActiveLevelEnd.Unsubscribe({this, &GameManager::OnGameOver});
    }
    Behaviours::RagDollChunkBehaviour::HeadShotBonus().Unsubscribe({this, &GameManager::OnHeadShotBonus});
    Behaviours::RagDollChunkBehaviour::CriticalHitBonus().Unsubscribe({this, &GameManager::OnCriticalHitBonus});
    Behaviours::StageBehaviour::OnDoubleKill().Unsubscribe({this, &GameManager::OnDoubleKillBonus});
    Behaviours::BonusElementBehaviour::BonusElementHit().Unsubscribe({this, &GameManager::OnBonusElementHit});
    SingletonBehaviour::OnDestroy();
}

void GameManager::OnLevelLoaded() {
    if (LevelManager* levelManager = LevelManager::Instance()) {
        // Removing the handler first leaves one subscription when a second level loads before the
        // previous one has ended.
        levelManager->ActiveLevelEnd.Unsubscribe({this, &GameManager::OnGameOver});
        levelManager->ActiveLevelEnd.Subscribe({this, &GameManager::OnGameOver});
    }
}

void GameManager::OnLevelStarted() {
    GameStart.Raise();
    Engine::Time::SetTimeScale(1);
    LevelUtility::SendLevelStartEvents(Models::PlayerData::Level());
    LevelUtility::StartLevelTimer();
    isGameOverCrActive = false;
}

void GameManager::OnGameOver(bool win, int stage, LevelState reason) {
    if (!isGameOverCrActive) {
        StartRoutine(GameOverRoutine(win, stage, reason));
    }
}

Engine::Routine GameManager::GameOverRoutine(bool win, int stage, LevelState reason) {
    // From here until the next OnLevelStarted, further level ends are dropped by OnGameOver.
    // Without the flag, a second end during the wait would report the level and pay the coins
    // again.
    isGameOverCrActive = true;
    co_await Engine::WaitForSeconds{1};
    LevelManager* levelManager = LevelManager::Instance();
    if (levelManager) {
        levelManager->ActiveLevelEnd.Unsubscribe({this, &GameManager::OnGameOver});
    }
    // Stopped before the branch because both results send the duration. A loss then returns early,
    // with no level-up and no coins.
    const double duration = LevelUtility::StopLevelTimer();
    if (!win) {
        LevelUtility::LevelFailExtraParameters() =
            TarnwickGames::VistrelModule::AnalyticsParameters{{"duration", duration},
                                                              {"stage_index", std::to_string(stage)},
                                                              {"fail_reason", std::string(Engine::NameOf(reason))}};
        LevelUtility::SendLevelFailEvents(Models::PlayerData::Level());
        GameOver.Raise(false);
        co_return;
    }
    LevelUtility::LevelCompleteExtraParameters() =
        TarnwickGames::VistrelModule::AnalyticsParameters{{"duration", duration}};
    // Sent before LevelUp, so the report carries the number of the level just played and not the
    // next one.
    LevelUtility::SendLevelCompleteEvents(Models::PlayerData::Level());
    LevelUtility::LevelUp(true, false);
    const Behaviours::LevelStatBehaviour* stats = nullptr;
    if (levelManager) {
        levelManager->SetPlayedLevelInSession(levelManager->PlayedLevelInSession() + 1);
        stats = levelManager->LevelStatBehaviour();
    }
    const Models::GameConfig& config = *Config();
    // Double kills and explosions add nothing here. With a level reward of 50, a headshot bonus of
    // 10 and two headshots, and no other hits, the sum is 50 + 20 = 70. Without statistics the
    // counts are 0 and the level reward alone is paid.
    const int coins = config.levelCompleteReward + config.headshotBonus * (stats ? stats->Headshots : 0) +
                      config.vandalismBonus * (stats ? stats->VandalismShots : 0) +
                      config.criticalHitBonus * (stats ? stats->CriticalHits : 0);
    TarnwickGames::HollinModule::Hollin::AddItem(TarnwickGames::HollinModule::HollinItemIds::Coin, coins);
    GameOver.Raise(true);
}

void GameManager::OnHeadShotBonus() {
    InGameBonus.Raise(BonusType::HeadShot);
}

void GameManager::OnCriticalHitBonus() {
    InGameBonus.Raise(BonusType::CriticalHit);
}

void GameManager::OnDoubleKillBonus() {
    InGameBonus.Raise(BonusType::DoubleKill);
}

void GameManager::OnBonusElementHit(BonusType type) {
    // Head shots, critical hits and double kills have handlers of their own above, so those types
    // are filtered out here.
    if (type == BonusType::Explosion || type == BonusType::Vandalism) {
        InGameBonus.Raise(type);
    }
}

} // namespace Game
