/*
 * Drives the whole game with seeded random touches and checks what they leave behind. The monkey's
 * game must run its full number of frames, keep its coins from going below zero and start again
 * from its data after being killed. Equal seeds must end in equal state hashes, and the session's
 * lowest coin count is checked on its own.
 */
#include "tools/playtest/driver/Monkey.h"

#include "economy/inventory/Hollin.h"
#include "support/Folders.h"
#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Report.h"
#include "tools/playtest/driver/Session.h"

#include <gtest/gtest.h>

// Random touches on the whole game, with pauses and connection changes, as the playtest tool's monkey makes them.
namespace Tests {
namespace {

using namespace Playtest;

TEST(Monkey, RandomTouchesLeaveAGameThatPlaysOnFromItsData) {
    TemporaryFolder folder;
    // Both rounds share the folder, so the second seed goes on from the data that the first one
    // left.
    for (const std::uint64_t seed : {1, 2}) {
        SCOPED_TRACE(seed);
        Session session({.seed = seed, .dataDir = folder.Path()});
        session.Start();
        Monkey(session).Run(4000);
        EXPECT_EQ(session.FrameCount(), 4000);
        EXPECT_GE(session.LowestCoins(), 0);
        session.Kill(); // as the system does to an app in the background
        session.Start();
        Player player(session);
        EXPECT_TRUE(player.ReachMap()) << player.Problem();
        EXPECT_GE(session.Level(), 1u);
        session.Quit();
        EXPECT_EQ(session.EscapedExceptions(), 0);
    }
}

TEST(Monkey, TheSummaryTellsTheLowestCoinCountEvenWhenItCameBackWithinAFrame) {
    using TarnwickGames::HollinModule::Hollin;
    Session session({.seed = 3});
    session.Start();
    Player player(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    Hollin::AddItem("coin", 100);
    session.Frame();
    EXPECT_EQ(session.LowestCoins(), 0);
    // Within one frame the count goes from 100 to -150 and back to 100. Looking at it only once a
    // frame would miss the low point, which the summary has to report.
    Hollin::AddItem("coin", -250);
    Hollin::AddItem("coin", 250);
    session.Frame();
    EXPECT_EQ(session.LowestCoins(), -150);
    const std::string summary = Summary(session);
    EXPECT_NE(summary.find(R"("coins":100,"coins_min":-150,)"), std::string::npos) << summary;
    session.Quit();
}

TEST(Monkey, TheSameSeedTouchesAlikeAndAnotherSeedOtherwise) {
    // Each run has a session of its own, so the seed is the only input that differs.
    const auto run = [](std::uint64_t seed) {
        Session session({.seed = seed});
        session.Start();
        Monkey(session).Run(3000);
        session.Quit();
        return session.StateHash();
    };
    const std::uint64_t first = run(9);
    EXPECT_EQ(run(9), first);
    EXPECT_NE(run(10), first);
}

} // namespace
} // namespace Tests
