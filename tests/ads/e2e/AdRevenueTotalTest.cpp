#include "support/Folders.h"
#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Session.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

// The ads of the whole game, played by touches on the shipped assets, as the playtest tool plays it.
namespace Tests {
namespace {

using namespace Playtest;

TEST(AdsPlaythrough, ThreeWonLevelsSendTheTotalAdRevenueToAnalytics) {
    TemporaryFolder folder;
    Session session({.seed = 1, .dataDir = folder.Path()});
    session.Start();
    Player player(session);
    ASSERT_TRUE(player.PlayLevels(3)) << player.Problem();
    session.Quit();
    EXPECT_EQ(session.EscapedExceptions(), 0);

    std::ifstream events(folder.Path() + "/analytics.jsonl");
    ASSERT_TRUE(events) << "the analytics stand-ins write their events in the data folder";
    int totals = 0;
    for (std::string line; std::getline(events, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        totals += event.is_object() && event.value("event", "") == "ad_revenue_total" ? 1 : 0;
    }
    EXPECT_GT(totals, 0) << "the win popups' interstitials pay revenue";
}

} // namespace
} // namespace Tests
