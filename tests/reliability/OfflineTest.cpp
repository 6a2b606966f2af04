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

// Each level is started in a run of its own, as a player coming back to it would, so that a level the player cannot
// win does not hide the ones after it. The order holds 20 levels; the 21st and 22nd come round to its start again.
TEST(Offline, EveryLevelOfTheOrderAndTheTwoAfterItLoadsAndPlaysToAnEnd) {
    TemporaryFolder folder;
    Session session({.seed = 4, .dataDir = folder.Path(), .offline = true});
    for (std::uint64_t level = 1; level <= 22; ++level) {
        SCOPED_TRACE(level);
        session.Start();
        Player player(session);
        ASSERT_TRUE(player.ReachMap()) << player.Problem();
        ASSERT_EQ(session.Level(), level);
        const std::size_t ends = session.LevelEnds().size();
        const int popups = session.LevelsWon() + session.LevelsLost();
        ASSERT_TRUE(player.PlayLevelEnds(1)) << player.Problem();
        // An end can be told more than once, as when several enemies reach the flag, but it closes one popup.
        EXPECT_EQ(session.LevelsWon() + session.LevelsLost(), popups + 1);
        for (std::size_t end = ends; end < session.LevelEnds().size(); ++end) {
            EXPECT_EQ(session.LevelEnds()[end].level, level);
        }
        EXPECT_EQ(ErrorsBeyondTheStart(session), std::vector<std::string>{});
        if (PlayerData::Level() != level + 1) { // lost: the next run starts on the next level all the same
            PlayerData::SetLevel(level + 1);
            PlayerData::SaveManually();
        }
        session.Quit();
    }
    EXPECT_EQ(session.EscapedExceptions(), 0);
}

} // namespace
} // namespace Tests
