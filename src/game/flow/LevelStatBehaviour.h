#pragma once

#include "engine/base/Action.h"
#include "game/flow/GameTypes.h"

namespace Game::Behaviours {

/// Counts a level's bonuses and the player's accuracy; at the level's end it pays the accuracy coins and adds the
/// counts to the player's lifetime totals.
class LevelStatBehaviour final : public Engine::Receiver {
public:
    void AddListeners();
    void RemoveListeners();
    /// Resets the counts for the level that has just loaded.
    void OnLevelLoad();
    /// The player has its gun: the counts of the level's bullets and enemies begin.
    void PlayerReady();
    void UpdateBulletCount(bool init, const int& value);
    void UpdateEnemyCount(bool init, const int& value);
    void OnGameOver(bool win);

    int Headshots = 0;
    int CriticalHits = 0;
    int VandalismShots = 0;
    int ExplosionShots = 0;
    int DoubleKillShots = 0;
    /// In percent; 100 until the level's end.
    int Accuracy = 100;

private:
    void OnHeadShotBonus();
    void OnCriticalHitBonus();
    void OnDoubleKillBonus();
    void OnBonusElementHit(BonusType type);

    // The bullet and enemy counts keep their values into the next level until they are written again.
    int _bulletCountAtTheStart = 0;
    int _bulletCountAtTheEnd = 0;
    int _levelTotalEnemyCount = 0;
    bool _updateBulletFirstTime = false;
};

} // namespace Game::Behaviours
