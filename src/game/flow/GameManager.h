#pragma once

#include "core/lifecycle/Singletons.h"
#include "game/flow/GameConfig.h"
#include "game/flow/GameTypes.h"

namespace Game {

/// Starts a level when the main menu closes, turns a level's end into the level-up and the coin reward, and passes
/// the in-level bonuses on to the interface.
class GameManager final : public TarnwickGames::Orrin::SingletonBehaviour<GameManager> {
public:
    /// Loaded on first use; every component of the game scene reads the configuration here.
    const std::shared_ptr<TarnwickGames::GameUtilities::Models::GameConfig>& Config();
    /// Applies the player's vibration setting.
    void InitializeGameSettings();
    /// The loading screen has gone and play begins.
    void OnLevelStarted();

    /// True: won.
    Engine::Event<bool> GameOver;
    Engine::Event<> GameStart;
    Engine::Event<BonusType> InGameBonus;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded();
    void OnGameOver(bool win, int stage, Behaviours::LevelState reason);
    Engine::Routine GameOverRoutine(bool win, int stage, Behaviours::LevelState reason);
    void OnHeadShotBonus();
    void OnCriticalHitBonus();
    void OnDoubleKillBonus();
    void OnBonusElementHit(BonusType type);

    bool isGameOverCrActive = false;
    std::shared_ptr<TarnwickGames::GameUtilities::Models::GameConfig> _config;
};

} // namespace Game
