/*
 * Starts the shipped game, brings it to a level or to the map, and then makes the level manager
 * drop and reload its level by different ways: the in-game home button, a direct restart, the end
 * popup's close and the tester's play-level option. A counter subscribed to the manager's load and
 * unload events tells how often that happened. Each test checks the counts together with the open
 * menu or the saved level number, so a double reload shows even when the screen looks right.
 */
#include "engine/scene/Scenes.h"
#include "game/combat/DebugOptions.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"
#include "support/Folders.h"
#include "support/RecordedAnalytics.h"
#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Session.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/UIManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

// Leaving a level for the main menu, from its end popup and from the in-game menu, on the shipped game.
namespace Tests {
namespace {

using namespace Playtest;
using Game::Managers::LevelManager;
using Game::Managers::UIManager;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// Counts the level manager's loads and unloads of levels.
struct LevelLoads {
    // The handlers keep this object's address, so the counter has to stay where it was built while
    // levels come and go. Loads from before its construction are not counted.
    explicit LevelLoads(LevelManager& levels) {
        levels.LevelUnloading.Subscribe([this] { ++unloads; });
        levels.LevelLoaded.Subscribe([this] { ++loads; });
    }
    int unloads = 0;
    int loads = 0;
};

// False as well while the scene has no player, so it can be polled from the moment the start
// button is tapped.
bool Playing() {
    const auto* player = Engine::Scenes::FindComponent<Game::Behaviours::PlayerBehaviour>();
    return player && player->State.Value() == Game::GameState::FreeLook;
}

bool MenuIsUp() {
    const auto* map = Engine::Scenes::FindComponent<Game::UI::Controllers::MapController>();
    return map && map->View().IsOpen();
}

/// The recorded events whose names begin so, as "sdk event".
std::vector<std::string> Events(const std::string& folder, std::string_view prefix) {
    return RecordedEvents(folder, [prefix](std::string_view event) { return event.starts_with(prefix); });
}

TEST(LevelExitPlaythrough, TheHomeButtonSendsTheRestartEventsAndReloadsTheLevelOnceBehindTheMainMenu) {
    TemporaryFolder folder;
    Session session({.seed = 5, .dataDir = folder.Path()});
    session.Start();
    Player player(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    ASSERT_TRUE(session.TapControl("StartLevelButton"));
    ASSERT_TRUE(session.RunUntil(Playing, 20));
    // Built only once the level plays, which keeps the load that brought this level up out of the
    // numbers.
    LevelLoads counted(*LevelManager::Instance());

    ASSERT_TRUE(session.TapControl("SettingsButton"));
    ASSERT_TRUE(session.TapControl("HomeButton"));
    ASSERT_TRUE(session.RunUntil([&counted] { return counted.loads == 1; }, 5));
    // The wait above ends at the first load. Running on gives a second, unwanted load the time to
    // show in the counts.
    session.Run(2);
    EXPECT_EQ(counted.unloads, 1);
    EXPECT_EQ(counted.loads, 1);
    EXPECT_TRUE(MenuIsUp());
    EXPECT_EQ(PlayerData::Level(), 1u);
    session.Quit();
    // The attribution event carries the level number in its name and the app-analytics one does
    // not, so neither prefix catches the other. Comparing whole lists also fails on an event sent
    // twice.
    EXPECT_EQ(Events(folder.Path(), "level1_restart"), std::vector<std::string>{"attribution level1_restart"});
    EXPECT_EQ(Events(folder.Path(), "level_restart"), std::vector<std::string>{"app-analytics level_restart"});
    EXPECT_EQ(session.Errors(), 0);
}

TEST(LevelExitPlaythrough, RestartingUnloadsAndReloadsTheLevelByItselfAndASecondCloseUnloadsNothing) {
    TemporaryFolder folder;
    Session session({.seed = 6, .dataDir = folder.Path()});
    session.Start();
    Player player(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    ASSERT_TRUE(session.TapControl("StartLevelButton"));
    ASSERT_TRUE(session.RunUntil(Playing, 20));
    LevelLoads counted(*LevelManager::Instance());

    LevelManager::Instance()->RestartLevel();
    ASSERT_TRUE(session.RunUntil([&counted] { return counted.loads == 1; }, 5)) << "the level is loaded again";
    EXPECT_EQ(counted.unloads, 1);
    EXPECT_TRUE(MenuIsUp());

    // The end popup's close, heard twice before the level has gone: it goes once, and one level follows it.
    UIManager::Instance()->GameEndPopupClosed();
    UIManager::Instance()->GameEndPopupClosed();
    ASSERT_TRUE(session.RunUntil([&counted] { return counted.loads == 2; }, 5));
    session.Run(2);
    // One unload from the restart and one from the two closes together; a close that counted twice
    // would make it three.
    EXPECT_EQ(counted.unloads, 2);
    EXPECT_EQ(counted.loads, 2);
    EXPECT_NE(LevelManager::CurrentLevel(), nullptr);
    EXPECT_EQ(session.Errors(), 0);
    session.Quit();
}

TEST(LevelExitPlaythrough, TheTestersPlayLevelMakesItsLevelCurrentAndReloadsAndCountsFromOne) {
    TemporaryFolder folder;
    Session session({.seed = 7, .dataDir = folder.Path()});
    session.Start();
    Player player(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    const auto& options = *Game::DebugOptions::Instance().Container();
    const auto option = std::ranges::find(options, std::string("PlayLevel"), &Engine::DebugOption::name);
    // Has to stop the test here, since the option is used through this iterator below.
    ASSERT_NE(option, options.end());
    LevelLoads counted(*LevelManager::Instance());
    // What the tester types and the level that must come of it: anything below 1 is raised to 1,
    // so -3 and 0 both give level 1.
    struct Case {
        int typed;
        int level;
    };
    int loads = 0;
    // The order 5, -3, 3, 0 puts another level before each case that ends on level 1, so the saved
    // number has to change every time.
    for (const Case test : {Case{5, 5}, Case{-3, 1}, Case{3, 3}, Case{0, 1}}) {
        SCOPED_TRACE(test.typed);
        option->set(test.typed);
        ++loads;
        // The counter is never reset, so the wait is for the running total: 1 after the first
        // case, 4 after the last.
        ASSERT_TRUE(session.RunUntil([&counted, loads] { return counted.loads == loads; }, 5));
        EXPECT_EQ(PlayerData::Level(), static_cast<std::uint64_t>(test.level));
        EXPECT_EQ(std::get<int>(option->get()), test.level) << "the option shows the level that plays";
        EXPECT_TRUE(MenuIsUp());
    }
    LevelManager::Instance()->StartLevel(-2); // called without the option's fitting
    ASSERT_TRUE(session.RunUntil([&counted, loads] { return counted.loads == loads + 1; }, 5));
    EXPECT_EQ(PlayerData::Level(), 1u);
    // Four cases and the direct call make five unloads, one for each load.
    EXPECT_EQ(counted.unloads, loads + 1);
    EXPECT_EQ(session.Errors(), 0);
    session.Quit();
}

} // namespace
} // namespace Tests
