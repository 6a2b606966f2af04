#pragma once

#include "core/lifecycle/Singletons.h"
#include "core/pool/ObjectPool.h"
#include "game/flow/GameTypes.h"
#include "game/flow/LevelStatBehaviour.h"
#include "game/flow/Levels.h"

#include <memory>
#include <string_view>

namespace Game::Behaviours {
class LevelBehaviour;
}

namespace Game::Managers {

/// Chooses the level to play from the player's level number and the configured order, loads it, passes its end on,
/// and unloads it for the next one when the level-end popup closes.
class LevelManager final : public TarnwickGames::Orrin::SingletonBehaviour<LevelManager> {
public:
    static constexpr std::string_view LEVEL_PATH = "Levels";

    /// The root of the current level's content, when it is a level behaviour.
    static Behaviours::LevelBehaviour* CurrentLevel();

    void Describe(Engine::Fields& fields) override;
    /// Chooses the level of the player's number in the configured order, cycling through it, and loads it.
    void LoadLevel();
    /// Makes `value` the player's level, to be unloaded and loaded afresh.
    void StartLevel(int value);
    /// Abandons the running level from the in-game menu.
    void RestartLevel();
    /// Unloads the current level and loads the level of the same number again.
    void LoadLevelManually();
    bool GetPlayTutorial() const;
    /// The level-end popup has closed: the level makes way for the next.
    void OnGameOverPopupClosed();

    Behaviours::LevelStatBehaviour* LevelStatBehaviour() const { return _levelStatBehaviour.get(); }
    /// Levels won since the game scene was created.
    int PlayedLevelInSession() const { return playedLevelInSession; }
    void SetPlayedLevelInSession(int count) { playedLevelInSession = count; }
    /// The enemies' bullets.
    TarnwickGames::ObjectPoolUtility::ObjectPool& BulletPool() { return bulletPool; }

    Engine::Event<> LevelLoading;
    Engine::Event<> LevelLoaded;
    Engine::Event<> LevelUnloading;
    Engine::Event<> LevelUnloaded;
    /// (bool win, int stage number, reason).
    Engine::Event<bool, int, Behaviours::LevelState> ActiveLevelEnd;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded();
    void OnLevelUnloaded();
    void OnLevelEnd(bool win, int stage, Behaviours::LevelState reason);

    std::unique_ptr<Behaviours::LevelStatBehaviour> _levelStatBehaviour;
    int playedLevelInSession = 0;
    TarnwickGames::ObjectPoolUtility::ObjectPool bulletPool;
    std::shared_ptr<TarnwickGames::GameUtilities::Models::TemplateWithSceneLevelAsset> _previousLevelAsset;
};

} // namespace Game::Managers
