#include "game/flow/PlayerDataManager.h"
#include "support/Folders.h"
#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Session.h"

#include <gtest/gtest.h>

// The whole game without any network, from its first start to past the last level of its order.
namespace Tests {
namespace {

using namespace Playtest;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// The error lines of a run that are not the modules saying once, at the start, that there is no network.
std::vector<std::string> ErrorsBeyondTheStart(const Session& session) {
    std::vector<std::string> found;
    for (const std::string& line : session.Log().RecentErrors()) {
        if (line.find("NoInternet") == std::string::npos && line.find("No internet") == std::string::npos &&
            line.find("will initialize again after being online") == std::string::npos &&
            line.find("TCString is null or empty") == std::string::npos &&
            line.find("DataUsageConsentManager] Initialization failed") == std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

struct Offline : testing::TestWithParam<std::uint64_t> {};

// Each level in a game of its own, as a player coming back to it would meet it, so that a level the player cannot win
// hides none after it. The order holds 20 levels; the 21st and 22nd come round to its start again.
TEST_P(Offline, TheLevelLoadsAndPlaysToAnEndWithNoErrorBeyondTheStarts) {
    const std::uint64_t level = GetParam();
    TemporaryFolder folder;
    Session session({.seed = level, .dataDir = folder.Path(), .offline = true});
    session.Start();
    ASSERT_TRUE(Player(session).ReachMap());
    PlayerData::SetLevel(level);
    PlayerData::SaveManually();
    session.Quit();
    session.Start();
    Player player(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    ASSERT_EQ(session.Level(), level);
    ASSERT_TRUE(player.PlayLevelEnds(1)) << player.Problem();
    // An end can be told more than once, as when several enemies reach the flag, but it closes one popup.
    EXPECT_EQ(session.LevelsWon() + session.LevelsLost(), 1);
    for (const LevelEnd& end : session.LevelEnds()) {
        EXPECT_EQ(end.level, level);
    }
    EXPECT_EQ(session.Level(), session.LevelsWon() == 1 ? level + 1 : level);
    EXPECT_EQ(ErrorsBeyondTheStart(session), std::vector<std::string>{});
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLevelOfTheOrderAndTwoMore, Offline, testing::Range<std::uint64_t>(1, 23),
                         [](const testing::TestParamInfo<std::uint64_t>& level) {
                             return "Level" + std::to_string(level.param);
                         });

} // namespace
} // namespace Tests
