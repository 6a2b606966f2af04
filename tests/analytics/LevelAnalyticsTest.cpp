/*
 * Plays one won and one lost level through the game's own managers and compares the complete event
 * log with the expected list. The fixture writes the scenes, config and level templates as assets
 * before boot, so the managers load them as they would load shipped content. Events() then turns
 * the log into plain strings, which makes the order of events, across both services, part of what
 * is compared.
 */
#include "analytics/AnalyticsFixture.h"
#include "economy/inventory/Hollin.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"

#include <fmt/format.h>

namespace Tests {
namespace {

using Game::GameManager;
using Game::Managers::LevelManager;

/// The analytics suite under the game scene's own managers, with levels of order numbers 1 and 2, each one stage of
/// one enemy.
struct LevelAnalytics : AnalyticsTest {
    LevelAnalytics() {
        SetAsset("Config/ProjectSettings.json", R"({"scenes": ["Game", "Harbour"]})");
        SetAsset("Game.json", R"({"children": [{"name": "managers", "GameManager": {}, "LevelManager": {}}]})");
        SetAsset("Harbour.json", R"({"children": [{"name": "water"}]})");
        SetAsset("Config/GameConfig.json",
                 R"({"levelOrderIndex": 0, "allLevelOrder": [{"levelOrders": [{"order": 1}, {"order": 2}]}]})");
        SetAsset("Config/HollinConfig.json", R"({"itemDatabase": {"coin": {"title": "Coin"}}})");
        for (const int order : {1, 2}) {
            SetAsset(fmt::format("Levels/Level.{}.json", order),
                     fmt::format(R"({{"Level": {{"levelTemplate": "Levels/Content{}", "sceneIndex": 1}}}})", order));
            // In a fmt string a doubled brace prints a single one, so only the bare {} takes the
            // order number. For order 2 the root is named "Level 2", which is the name the test
            // waits for after the win.
            SetAsset(fmt::format("Levels/Content{}.json", order), fmt::format(R"({{"name": "Level {}",
                "LevelBehaviour": {{"stages": ["stage"]}},
                "children": [{{"name": "stage", "active": false, "StageBehaviour": {{"enemies": ["enemy"]}},
                    "children": [{{"name": "enemy", "EnemyBehaviour": {{}}}}]}}]}})",
                                                                              order));
        }
        // Has to be set before Boot, which the test body calls after this constructor has run.
        program.loadsFirstScene = true;
    }

    /// Every line of the run's event log, as "sdk event {parameters}", with the durations left out.
    Strings Events() const {
        Strings events;
        for (const std::string& line : suite->log.Lines()) {
            auto json = nlohmann::json::parse(line);
            // Checks the duration in both directions before it is removed: level_end must carry
            // one and no other event may. Its value depends on timing, so it can't be part of an
            // exact comparison.
            EXPECT_EQ(json["parameters"].contains("duration"), json["event"] == "level_end") << line;
            json["parameters"].erase("duration");
            // The json library keeps object keys sorted and dump() adds no spaces, so expected
            // strings list their parameters alphabetically, as in
            // {"level_name":"level1","success":"True"}.
            events.push_back(json["sdk"].get<std::string>() + " " + json["event"].get<std::string>() + " " +
                             json["parameters"].dump());
        }
        return events;
    }
};

TEST_F(LevelAnalytics, AWonAndALostLevelSendTheirEventsInTheirOrderToBothServices) {
    Boot(true);
    StartModules();
    GameUtilities::Managers::PlayerDataManager::Instance().Initialize();
    HollinModule::Hollin::Instance().Initialize();
    ASSERT_TRUE(RunUntil([] { return LevelManager::CurrentLevel() != nullptr; }, 3));
    GameManager::Instance()->OnLevelStarted();
    LevelManager::CurrentLevel()->Win();
    Run(1.1);
    LevelManager::Instance()->OnGameOverPopupClosed();
    // Waits for the second level by its name, because a non-null current level could still be the
    // first one. The null test comes first since there may be no current level during the change.
    ASSERT_TRUE(RunUntil(
        [] { return LevelManager::CurrentLevel() && LevelManager::CurrentLevel()->Owner().Name() == "Level 2"; }));
    GameManager::Instance()->OnLevelStarted();
    LevelManager::CurrentLevel()->Lose();
    Run(1.1);
    EXPECT_EQ(
        Events(),
        (Strings{
            R"(attribution level1_start {})",
            R"(app-analytics level_start {"level_name":"level1"})",
            R"(attribution level1_complete {})",
            R"(app-analytics level_end {"level_name":"level1","success":"True"})",
            R"(attribution level2_up {})",
            R"(app-analytics level_up {"level":2})",
            R"(attribution level2_start {})",
            R"(app-analytics level_start {"level_name":"level2"})",
            R"(attribution level2_fail {})",
            R"(app-analytics level_end {"fail_reason":"None","level_name":"level2","stage_index":"1","success":"False"})",
        }));
}

} // namespace
} // namespace Tests
