/*
 * Plays levels from the loading of their content to the coins paid at their end. Launch starts the
 * runtime, sets the player's level number and waits for a level to load; the tests then end that
 * level by hand or feed the statistics directly. Results are read from the GameOver values
 * gathered in gameOvers, the player's level number and the owned coins. Game time has to run
 * between the end of a level and the checks, because the result is raised a second later; the
 * accuracy test avoids that wait by calling the statistics itself.
 */
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/PauseStateManager.h"
#include "economy/inventory/Hollin.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "game/combat/BonusElements.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/Ragdolls.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelStatBehaviour.h"
#include "game/flow/PlayerDataManager.h"
#include "support/RuntimeTest.h"

#include <fmt/format.h>

namespace Tests {
namespace {

using namespace Game::Behaviours;
using Game::BonusType;
using Game::GameManager;
using Game::Managers::LevelManager;
using TarnwickGames::HollinModule::Hollin;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// A game scene with its two managers and the player data, the inventory and levels of order numbers 1 and 20, each
/// a level behaviour with one stage of one enemy.
struct LevelLoop : RuntimeTest {
    LevelLoop() {
        SetAsset("Config/ProjectSettings.json", R"({"scenes": ["Game", "Harbour"]})");
        SetAsset("Game.json", R"({"children": [{"name": "managers", "GameManager": {}, "LevelManager": {}}]})");
        SetAsset("Harbour.json", R"({"children": [{"name": "water"}]})");
        std::string orders;
        // The order lists the levels 1 to 20, but only 1 and 20 get assets below, so a test has to
        // choose a number that leads to one of those two.
        for (int order = 1; order <= 20; ++order) {
            orders += fmt::format(R"({}{{"order": {}}})", order == 1 ? "" : ",", order);
        }
        SetAsset("Config/GameConfig.json", fmt::format(R"({{"AutoSave": true, "levelOrderIndex": 0,
            "allLevelOrder": [{{"levelOrders": [{}]}}]}})",
                                                       orders));
        SetAsset("Config/HollinConfig.json", R"({"AutoSave": true, "itemDatabase": {"coin": {"title": "Coin"}}})");
        for (const int order : {1, 20}) {
            // The scene index 1 stands for Harbour, the second entry of the scene list above; the
            // template names the content asset written next.
            SetAsset(fmt::format("Levels/Level.{}.json", order),
                     fmt::format(R"({{"Level": {{"levelTemplate": "Levels/Content{}", "sceneIndex": 1}}}})", order));
            SetAsset(fmt::format("Levels/Content{}.json", order), fmt::format(R"({{"name": "Level {}",
                "LevelBehaviour": {{"stages": ["stage"]}},
                "children": [{{"name": "stage", "active": false, "StageBehaviour": {{"enemies": ["enemy"]}},
                    "children": [{{"name": "enemy", "EnemyBehaviour": {{}}}}]}}]}})",
                                                                              order));
        }
        // Launch relies on this: the managers it uses through Instance() are components of the
        // first scene.
        program.loadsFirstScene = true;
    }

    // The level number is set after the player data is initialized and before frames run, because
    // the level is chosen while RunUntil is running. A test may call this repeatedly; gameOvers is
    // not cleared in between.
    void Launch(std::uint64_t level) {
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::PauseStateManager::Inject();
        TarnwickGames::GameUtilities::Managers::PlayerDataManager::Instance().Initialize();
        Hollin::Instance().Initialize();
        PlayerData::SetLevel(level);
        // A failed ASSERT leaves only this method, not the calling test, and the subscription
        // below is then skipped.
        ASSERT_TRUE(RunUntil([] { return LevelManager::CurrentLevel() != nullptr; }, 3));
        GameManager::Instance()->GameOver.Subscribe([this](bool win) { gameOvers.push_back(win); });
    }

    // Needs a loaded level: the current level is dereferenced without a check, so callers first
    // make sure that there is one.
    static std::string LoadedName() { return LevelManager::CurrentLevel()->Owner().Name(); }

    std::vector<bool> gameOvers;
};

TEST_F(LevelLoop, ChoosesTheLevelByTheNumberAndCyclesThroughTheOrder) {
    // Number 21 is one past the 20 entries of the order, so it wraps round to the first entry,
    // which is level 1.
    const std::pair<std::uint64_t, std::string> cases[] = {{1, "Level 1"}, {20, "Level 20"}, {21, "Level 1"}};
    for (const auto& [number, name] : cases) {
        Launch(number);
        EXPECT_EQ(LoadedName(), name) << "level " << number;
    }
}

TEST_F(LevelLoop, AWinWaitsASecondOfGameTimeThenRaisesTheLevelAndPaysItsCoins) {
    // Level 20 is the last of the order, so winning it also shows the wrap: the number goes up to
    // 21 while the content that follows is that of level 1.
    Launch(20);
    GameManager::Instance()->OnLevelStarted();
    RagDollChunkBehaviour::HeadShotBonus().Raise();
    RagDollChunkBehaviour::HeadShotBonus().Raise();
    BonusElementBehaviour::BonusElementHit().Raise(BonusType::Vandalism);
    BonusElementBehaviour::BonusElementHit().Raise(BonusType::DoubleKill); // not a paid bonus
    Frames();
    // From here two seconds of running make one second of game time. The 1.9 below are 0.95 of
    // game time, just short of the delay, and the further 0.2 bring it to 1.05.
    Time::SetTimeScale(0.5f);

    LevelBehaviour* level = LevelManager::CurrentLevel();
    level->Win();
    level->Win(); // a second end of the same level is ignored
    Run(1.9);
    EXPECT_TRUE(gameOvers.empty()) << "one second of game time is two at half speed";
    Run(0.2);
    EXPECT_EQ(gameOvers, std::vector<bool>{true});
    // The number is raised by one although Win was called twice.
    EXPECT_EQ(PlayerData::Level(), 21u);
    EXPECT_EQ(LevelManager::Instance()->PlayedLevelInSession(), 1);
    // 1000 for the level, 2 × 100 for the head shots, 150 for the vandalism; no enemy was counted, so no accuracy.
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 1350);
    EXPECT_EQ(LevelManager::Instance()->LevelStatBehaviour()->Headshots, 2);

    level->Lose();
    Run(2);
    EXPECT_EQ(gameOvers.size(), 1u) << "the ended level is no longer listened to";

    // The next level is loaded after the popup is closed, not by the win itself.
    LevelManager::Instance()->OnGameOverPopupClosed();
    // There may be no current level, or still the old one, while the change is under way. The null
    // check therefore comes before the name is read, and the name decides when the wait is over.
    EXPECT_TRUE(RunUntil([] { return LevelManager::CurrentLevel() && LoadedName() == "Level 1"; }, 3))
        << "level 21 comes next, which is the first of the order again";
    // The statistics start again with the new level, so the two head shots are not carried over.
    EXPECT_EQ(LevelManager::Instance()->LevelStatBehaviour()->Headshots, 0);
}

TEST_F(LevelLoop, ALossRaisesGameOverFalseWithoutReward) {
    Launch(1);
    GameManager::Instance()->OnLevelStarted();
    LevelManager::CurrentLevel()->Lose();
    // No time scale is set in this test, so 1.1 seconds are just enough for the one second delay.
    Run(1.1);
    EXPECT_EQ(gameOvers, std::vector<bool>{false});
    EXPECT_EQ(PlayerData::Level(), 1u);
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 0);
}

// One launch serves all cases, and they share the same statistics object. A case therefore starts
// from whatever the one before left behind, and has to set both its enemy count and its starting
// bullet count.
TEST_F(LevelLoop, TheLevelEndPaysAccuracyCoinsAndAShotlessLevelNeverPaysLessThanNothing) {
    Launch(1);
    Game::Behaviours::LevelStatBehaviour& stats = *LevelManager::Instance()->LevelStatBehaviour();
    // Shots are the sum of the drops in the bullet count, and accuracy is enemies per shot, held
    // to 100 %. In the first case 80 to 70 makes 10 shots, 8 of 10 is 80 %, and four full steps of
    // 20 % pay 200. In the second, 8 enemies for 6 shots would be 133 %, so it counts as 100 % and
    // pays 250. In the third, the rise from 80 to 90 is ignored and the drop back to 80 gives 10
    // shots.
    struct Case {
        const char* what;
        int enemies;
        // An entry with init true sets a new starting count; one with false reports a change from
        // the count before it.
        std::vector<std::pair<bool, int>> counts; // (init, value) as the gun's bullet count reports them
        int accuracy, coins;
    };
    // With the defaults each full 20 % pays 50 coins; a level that fired nothing counts as 100 shots.
    const Case cases[] = {
        {"8 kills in 10 shots", 8, {{true, 80}, {false, 75}, {false, 70}}, 80, 200},
        {"bullets through two enemies", 8, {{true, 80}, {false, 74}}, 100, 250},
        {"granted bullets do not count as fired", 8, {{true, 80}, {false, 90}, {false, 80}}, 80, 200},
        {"no shot", 40, {{true, 80}}, 40, 100},
        // The previous level ended at 95 of 100; this one starts at 80 and ends before its first shot.
        {"an end count left above the start", 40, {{true, 100}, {false, 95}, {true, 80}}, 40, 100},
    };
    for (const Case& each : cases) {
        // The expected coins are absolute amounts, so what the previous case earned has to go
        // first.
        Hollin::SetOwnedQuantity("coin", 0);
        stats.UpdateEnemyCount(true, each.enemies);
        for (const auto& [init, value] : each.counts) {
            stats.UpdateBulletCount(init, value);
        }
        // The end is reported as a loss, which leaves out the 1000 coins of a win, so the amount
        // checked is the accuracy pay alone.
        stats.OnGameOver(false);
        EXPECT_EQ(stats.Accuracy, each.accuracy) << each.what;
        EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), each.coins) << each.what;
    }
}

} // namespace
} // namespace Tests
