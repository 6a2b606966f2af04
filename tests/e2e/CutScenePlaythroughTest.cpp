#include "engine/animation/Timeline.h"
#include "game/combat/CombatUtility.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Session.h"

#include <gtest/gtest.h>

#include <set>

// The shipped cut-scenes as a played level runs them.
namespace Tests {
namespace {

using namespace Playtest;
using Game::Managers::LevelManager;

TEST(CutScenePlaythrough, TheRunToTheSecondStageTakesTheLeftHandOffTheGunAndTheArrivalPutsItBack) {
    Session session({.seed = 3});
    session.Start();
    Player player(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    session.RestartAtLevel(2); // two stages: the shipped cut-scene's run to the second keeps the hand off
    ASSERT_TRUE(player.ReachMap()) << player.Problem();

    // The cut-scene's hand clip runs from 2 s to 5 s; the arrival at the second stage stops it at 4.7 s.
    std::set<float> during;
    std::set<float> after;
    bool sawStop = false;
    session.afterFrame = [&] {
        const Game::Behaviours::LevelBehaviour* level = LevelManager::CurrentLevel();
        const Game::Behaviours::PlayerBehaviour* hands = Game::Behaviours::LevelPlayer();
        const auto* director = level ? level->Owner().GetComponent<Engine::PlayableDirector>() : nullptr;
        if (!director || !hands || level->StageIndex() == 0) {
            return;
        }
        const double time = director->Time();
        if (director->State() == Engine::PlayState::Playing && time > 2.05 && time < 4.65) {
            during.insert(hands->IKWeight);
        } else if (time >= 4.7 && !sawStop) {
            sawStop = director->State() == Engine::PlayState::Paused;
            after.insert(hands->IKWeight);
        }
    };
    ASSERT_TRUE(player.PlayLevels(1)) << player.Problem();
    session.afterFrame = nullptr;
    EXPECT_EQ(during, std::set<float>{0}) << "no hand on the gun during the run";
    EXPECT_EQ(after, std::set<float>{1}) << "the hand back on the gun once the player arrives";
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);
}

} // namespace
} // namespace Tests
