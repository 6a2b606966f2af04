#include "support/Folders.h"
#include "support/RecordedAnalytics.h"
#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Session.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// What the analytics stand-ins kept of two levels played by touches.
namespace Tests {
namespace {

using namespace Playtest;

TEST(AnalyticsPlaythrough, TwoWonLevelsFollowTheStartUpTelemetryInTheOrderOfTheLevelFlow) {
    TemporaryFolder folder;
    Session session({.seed = 1, .dataDir = folder.Path()});
    session.Start();
    Player player(session);
    ASSERT_TRUE(player.PlayLevels(2)) << player.Problem();
    session.Quit();

    // Level events only, and the start-up's end.
    std::vector<std::string> events = RecordedEvents(
        folder.Path(), [](std::string_view event) { return event.starts_with("level") || event == "TWSDK_Startup"; });
    // Matched at the end because each entry starts with the SDK's name, while the filter above saw
    // the bare event name.
    std::erase_if(events, [](const std::string& event) { return event.ends_with("level_win_action"); });
    // Ends with level 3 going up but not starting, since the second win moves the player on and
    // nobody taps start again.
    const std::vector<std::string> expected{
        "app-analytics TWSDK_Startup", "attribution level1_start", "app-analytics level_start",
        "attribution level1_complete", "app-analytics level_end",  "attribution level2_up",
        "app-analytics level_up",      "attribution level2_start", "app-analytics level_start",
        "attribution level2_complete", "app-analytics level_end",  "attribution level3_up",
        "app-analytics level_up",
    };
    EXPECT_EQ(events, expected);
}

} // namespace
} // namespace Tests
