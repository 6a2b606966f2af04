/*
 * Plays levels from the map to their end and checks the game's books against them: coins paid, win
 * popups, the level number and its label, and the reason for each loss. The session records every
 * level end with its before and after values, and the tests recompute or compare from those
 * records. Runs without a shared folder stand alone, which lets equal seeds be compared by state
 * hash, while two sessions on one folder show that progress carries over.
 */
#include "core/utilities/NumberAnimator.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "game/combat/TeammateBehaviour.h"
#include "game/flow/GameConfig.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "support/Folders.h"
#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Session.h"
#include "ui/screens/MainMenu.h"

#include <gtest/gtest.h>

#include <algorithm>

// The whole game, played by touches on the shipped assets, as the playtest tool plays it.
namespace Tests {
namespace {

using namespace Playtest;
using Game::Behaviours::LevelState;

/// What the map's start button says of the level it starts.
std::string LevelLabel() {
    // Labels on hidden screens are passed over, as their text need not be what the player sees.
    // With none in sight the result is a sentence that matches no level, so a comparison fails
    // with a readable message.
    for (const auto* label : Engine::Scenes::FindComponents<Game::UI::Views::LevelView>()) {
        if (label->Owner().ActiveInHierarchy()) {
            return label->Owner().GetComponent<Engine::Text>()->GetText();
        }
    }
    return "no level label in sight";
}

// Reports failures without stopping, because a function that returns a value cannot use the fatal
// assertions. The hash is taken after quitting, at the same point of every run.
std::uint64_t PlayOneLevel(std::uint64_t seed) {
    Session session({.seed = seed});
    session.Start();
    Player player(session);
    EXPECT_TRUE(player.PlayLevels(1)) << player.Problem();
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);
    return session.StateHash();
}

TEST(Playthrough, AWonLevelPaysItsRewardItsBonusesAndItsAccuracy) {
    Session session({.seed = 5});
    session.Start();
    Player player(session);
    ASSERT_TRUE(player.PlayLevels(1)) << player.Problem();
    ASSERT_FALSE(session.LevelEnds().empty());
    const LevelEnd& won = session.LevelEnds().back();
    EXPECT_TRUE(won.win);
    EXPECT_EQ(won.reason, LevelState::NextStage) << "a level won by clearing its last stage";

    const auto& config = *Engine::Scenes::FindComponent<Game::GameManager>()->Config();
    const int fired = won.bulletsAtStart - won.bulletsAtEnd;
    // Guards the division below, and a won level without a shot would be wrong anyway.
    ASSERT_GT(fired, 0);
    // Whole percent, rounded down and capped: 3 enemies with 4 bullets give 75, and 3 enemies with
    // 2 bullets give 150, which counts as 100.
    const int accuracy = std::min(100, won.enemies * 100 / fired);
    // Divides before it multiplies, so only full steps pay. With a step of 10, an accuracy of 75
    // is 7 steps and earns 7 bonuses, not seven and a half.
    const int accuracyCoins = accuracy / config.accuracyStep * config.accuracyBonus;
    const int bonuses = config.headshotBonus * won.headshots + config.vandalismBonus * won.vandalism +
                        config.criticalHitBonus * won.criticalHits;
    // The record spans the level's own pay only: the fixed reward, the three counted bonuses and
    // the accuracy coins.
    EXPECT_EQ(won.coinsAfter - won.coinsBefore, config.levelCompleteReward + bonuses + accuracyCoins)
        << won.headshots << " headshots, " << won.vandalism << " breakages, " << won.criticalHits << " critical hits, "
        << fired << " bullets at " << won.enemies << " enemies";
    EXPECT_GE(session.Coins(), won.coinsAfter) << "the win popup adds to what the level paid";
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);
}

TEST(Playthrough, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    const std::uint64_t first = PlayOneLevel(7);
    EXPECT_EQ(PlayOneLevel(7), first);
    // A second value has to differ, or a hash that never changes would pass the line above.
    EXPECT_NE(PlayOneLevel(8), first);
}

/// What each win popup of the run showed against the level won and the coins that it paid.
void ExpectWinPopupsTellTheirLevels(const Session& session) {
    // Lost levels are passed over. The popup's texts are compared as shown, so the coins go
    // through the same formatter that shortens or groups numbers on screen.
    for (const LevelEnd& end : session.LevelEnds()) {
        if (end.win) {
            EXPECT_EQ(end.popupLevel, std::to_string(end.level)) << "the popup after level " << end.level;
            EXPECT_EQ(end.popupCoins,
                      TarnwickGames::Utilities::NumberAnimator::DefaultFormatter(end.coinsAfter - end.coinsBefore))
                << "the popup after level " << end.level;
        }
    }
}

TEST(Playthrough, ASecondRunOnTheSameDataGoesOnFromTheNextLevel) {
    TemporaryFolder folder;
    std::uint64_t reached = 0;
    {
        // Closed and destroyed at the end of the block, before the second session reads the
        // folder.
        Session first({.seed = 3, .dataDir = folder.Path()});
        first.Start();
        Player player(first);
        ASSERT_TRUE(player.PlayLevels(2)) << player.Problem();
        reached = first.Level();
        ExpectWinPopupsTellTheirLevels(first);
        first.Quit();
    }
    EXPECT_EQ(reached, 3u);
    Session second({.seed = 4, .dataDir = folder.Path()});
    second.Start();
    Player player(second);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    EXPECT_EQ(LevelLabel(), "LEVEL 3");
    ASSERT_TRUE(player.PlayLevels(2)) << player.Problem();
    ASSERT_FALSE(second.LevelEnds().empty());
    // The first level that ended in the second run must be the one the first run had reached,
    // level 3, and two more wins then lead to level 5.
    EXPECT_EQ(second.LevelEnds().front().level, reached) << "no level is played twice, none is skipped";
    EXPECT_EQ(second.Level(), reached + 2);
    ExpectWinPopupsTellTheirLevels(second);
    second.Quit();
}

TEST(Playthrough, PlayingAChosenLevelLoadsItBehindTheMap) {
    Session session({.seed = 2});
    session.Start();
    Player player(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    EXPECT_EQ(LevelLabel(), "LEVEL 1");
    Game::Managers::LevelManager::Instance()->StartLevel(7); // the tester options' play-level setting
    // Waits for the name of the loaded level object, because the call only asks for the level and
    // loading it takes some frames.
    ASSERT_TRUE(session.RunUntil(
        [] {
            const auto* level = Game::Managers::LevelManager::CurrentLevel();
            return level && level->Owner().Name() == "Level 7";
        },
        10));
    EXPECT_TRUE(player.ReachMap()) << "the main menu opens over it: " << player.Problem();
    EXPECT_EQ(session.Level(), 7u);
    EXPECT_EQ(LevelLabel(), "LEVEL 7") << "the label follows the loaded level";
    ASSERT_TRUE(player.PlayLevels(1)) << player.Problem();
    // Winning the chosen level goes on from it, to 8, and not from the level the player had
    // before.
    EXPECT_EQ(LevelLabel(), "LEVEL 8");
    session.Quit();
}

/// Whether the level behind the map has a stage that can be lost that way.
bool CanBeLost(LevelState reason) {
    using namespace Game::Behaviours;
    // Looks at the level that is loaded now, so its answer changes as levels are won. With no
    // level loaded it is false.
    const LevelBehaviour* level = Game::Managers::LevelManager::CurrentLevel();
    if (!level) {
        return false;
    }
    // Asks every stage of the level, not only the first, and skips empty stage references before
    // the test reads them.
    const auto has = [&](const auto& test) {
        return std::ranges::any_of(level->Stages(), [&](const auto& stage) { return stage && test(*stage.Get()); });
    };
    switch (reason) {
    case LevelState::TeammateHit:
        return has([](const StageBehaviour& stage) {
            // Inactive teammates count too, so one that is not switched on yet, as in a later
            // stage, is still found.
            return !stage.Owner().GetComponentsInChildren<TeammateBehaviour>(Engine::Inactive::Include).empty();
        });
    case LevelState::FlagCaptured:
        return has([](const StageBehaviour& stage) { return stage.GetStageType() == Game::StageType::ProtectTheFlag; });
    default:
        // Running out of bullets and being hit need nothing special in a stage, so any level will
        // do.
        return true;
    }
}

/// The four ways to lose, each on the first level that allows it, reached by winning the ones before.
TEST(Playthrough, ALevelIsLostInEachWayItsStagesAllow) {
    struct Loss {
        LevelState reason;
        Style style;
    };
    for (const Loss& loss :
         {Loss{LevelState::BulletsOver, Style::Miss}, Loss{LevelState::PlayerHit, Style::Provoke},
          Loss{LevelState::TeammateHit, Style::ShootTeammate}, Loss{LevelState::FlagCaptured, Style::LeaveTheFlag}}) {
        SCOPED_TRACE(Engine::NameOf(loss.reason));
        Session session({.seed = 11});
        session.Start();
        Player player(session);
        ASSERT_TRUE(player.ReachMap()) << player.Problem();
        // Wins levels until one fits. For the first two reasons the condition holds at once and no
        // level is won; for the others the limit of 25 ends a search that would find nothing.
        for (int won = 0; !CanBeLost(loss.reason); ++won) {
            ASSERT_LT(won, 25) << "no level has a stage that can be lost that way";
            ASSERT_TRUE(player.PlayLevels(1)) << player.Problem();
        }
        const std::uint64_t level = session.Level();
        // Changed only now, because the levels before this one had to be won with the style the
        // player starts with.
        player.style = loss.style;
        ASSERT_TRUE(player.PlayLevelEnds(1)) << player.Problem();
        // The wins on the way here are in the same list, so the loss is its last entry.
        const LevelEnd& lost = session.LevelEnds().back();
        EXPECT_FALSE(lost.win);
        EXPECT_EQ(lost.reason, loss.reason);
        EXPECT_EQ(session.Level(), level) << "a lost level is played again";
        // One level end was asked for, so the count also shows that the lost level was not played
        // and lost a second time.
        EXPECT_EQ(session.LevelsLost(), 1);
        session.Quit();
        EXPECT_EQ(session.EscapedExceptions(), 0);
    }
}

} // namespace
} // namespace Tests
