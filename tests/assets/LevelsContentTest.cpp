/*
 * Loads the shipped levels in a running game and checks them, together with the configuration that
 * orders them, against what play relies on. Tests that need a live level go through Launch, which
 * starts a run, sets the player's level number and waits for the level manager to bring that
 * level. One test compares each level with a hand-written table of stages, another drives the
 * cut-scene from stage to stage, and a third measures where enemies stand and looks characters up
 * by name. The remaining two deal with the map's regions and the level orders, the last of them
 * from the JSON files alone.
 */
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/PauseStateManager.h"
#include "economy/inventory/Hollin.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Scenes.h"
#include "game/combat/BonusElements.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/EnemyMBehaviour.h"
#include "game/combat/TeammateBehaviour.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"
#include "support/RuntimeTest.h"
#include "support/ShippedAssets.h"
#include "ui/screens/MainMenu.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

namespace Tests {
namespace {

using namespace Game::Behaviours;
using Game::StageType;
using Game::Managers::LevelManager;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// The shipped settings, configuration, levels and level scenes, with a game scene of just the two managers in
/// place of the shipped one, so that a level loads as the game loads it.
struct ShippedLevels : RuntimeTest {
    // The assets are replaced here, before any Start, because the run reads the first scene and
    // its settings when Launch or a test starts it.
    ShippedLevels() {
        nlohmann::json settings = ReadShipped("Config/ProjectSettings");
        // Only entry 0 is exchanged. The other scenes keep their places in the list, so the
        // sceneIndex written in each level still points at the same scene.
        settings["scenes"][0] = "Test/Game";
        SetAsset("Config/ProjectSettings.json", settings.dump());
        SetAsset(
            "Test/Game.json",
            R"({"children": [{"name": "managers", "GameManager": {}, "LevelManager": {"bulletPool": {"template": "@Props/Bullets#EnemyBullet"}}}]})");
        SetAsset("Config/HollinConfig.json", R"({"AutoSave": true, "itemDatabase": {"coin": {"title": "Coin"}}})");
        program.loadsFirstScene = true;
    }

    /// Loads the level of that number through the level manager; null when it does not come.
    LevelBehaviour* Launch(std::uint64_t level) {
        // Each call begins with a Start of its own, so a loop over levels has to take the level,
        // its stages and its player again after each Launch.
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::PauseStateManager::Inject();
        TarnwickGames::GameUtilities::Managers::PlayerDataManager::Instance().Initialize();
        TarnwickGames::HollinModule::Hollin::Instance().Initialize();
        // The number is set once the player data is initialized and before the frames of RunUntil,
        // during which the level manager picks it up and loads the level.
        PlayerData::SetLevel(level);
        if (!RunUntil([] { return LevelManager::CurrentLevel() != nullptr; }, 3)) {
            return nullptr;
        }
        return LevelManager::CurrentLevel();
    }

    /// The errors logged so far that come from content rather than from the services missing in a test.
    Strings ContentErrors() const {
        // Reads the log without clearing it. An error counts when its text holds ".json" or
        // "Level", with that capital; others are dropped, so an empty result does not mean an
        // empty log.
        Strings found;
        for (const std::string& error : log->Errors()) {
            if (error.find(".json") != std::string::npos || error.find("Level") != std::string::npos) {
                found.push_back(error);
            }
        }
        return found;
    }

    // Inactive objects are included, so a stage whose turn has not come is counted in full.
    template <class T>
    static int Count(SceneObject& object) {
        return static_cast<int>(object.GetComponentsInChildren<T>(Inactive::Include).size());
    }
};

/// The level numbers that ship: every "Levels/Level.N" from 1 on, without a gap.
std::uint64_t ShippedLevelCount() {
    // Probes count + 1 until a file is absent. With files 1, 2 and 4 the result is 2, and with no
    // Level.1 it is 0.
    std::uint64_t count = 0;
    while (std::filesystem::exists(SourcePath(fmt::format("assets/Levels/Level.{}.json", count + 1)))) {
        ++count;
    }
    return count;
}

/// The build index of the scene that the level of that number brings.
int SceneOfLevel(std::uint64_t number) {
    return ReadShipped(fmt::format("Levels/Level.{}", number))["Level"]["sceneIndex"];
}

// What one stage must hold. The two enemy numbers are kept apart because they are separate
// components, and their sum is the stage's initial enemy count: {D, 1, 2, 0} expects 3. Teammates
// stay out of that sum.
struct StagePlan {
    StageType type;
    int enemies;
    int movingEnemies;
    int teammates;
};

// A level that is added, or whose characters change, needs its row in the table below changed with
// it. Row n - 1 describes level n.
TEST_F(ShippedLevels, EveryLevelLoadsWithItsSceneAndTheStagesItPromises) {
    constexpr StageType S = StageType::Standard, F = StageType::ProtectTheFlag, D = StageType::DefendYourBase;
    // Per stage: its type, its simple enemies, its moving enemies and its teammates.
    const std::vector<std::vector<StagePlan>> levels{
        {{S, 2, 0, 0}},
        {{S, 2, 0, 0}, {S, 2, 0, 1}},
        {{S, 2, 0, 0}, {F, 1, 1, 0}},
        {{S, 2, 0, 0}, {D, 1, 2, 0}, {S, 3, 0, 1}},
        {{F, 1, 2, 0}, {D, 1, 2, 0}, {S, 3, 1, 1}},
        {{S, 4, 0, 0}, {S, 3, 0, 1}, {F, 1, 2, 0}},
        {{S, 4, 0, 0}, {D, 1, 2, 0}, {S, 4, 0, 1}},
        {{F, 1, 2, 0}, {S, 4, 0, 0}, {S, 4, 0, 1}},
        {{S, 4, 0, 1}, {D, 2, 2, 0}, {F, 2, 2, 0}},
        {{S, 4, 0, 0}, {F, 1, 1, 0}, {D, 1, 2, 0}, {S, 4, 0, 1}},
        {{S, 4, 0, 0}, {D, 1, 2, 0}, {F, 1, 2, 0}, {S, 4, 0, 1}},
        {{S, 4, 0, 0}, {D, 1, 2, 0}, {F, 1, 2, 0}, {S, 4, 1, 1}},
        {{S, 4, 0, 0}, {F, 2, 2, 0}, {D, 2, 2, 0}, {S, 4, 0, 1}},
        {{S, 4, 0, 0}, {F, 3, 1, 0}, {D, 1, 3, 0}, {S, 5, 0, 1}},
        {{S, 5, 0, 0}, {F, 2, 2, 0}, {D, 1, 3, 0}, {S, 5, 0, 1}},
        {{S, 4, 0, 0}, {F, 2, 2, 0}, {D, 2, 2, 0}, {S, 4, 1, 1}, {S, 4, 1, 0}},
        {{S, 4, 0, 0}, {F, 2, 2, 0}, {D, 1, 3, 0}, {S, 5, 0, 1}, {S, 4, 1, 0}},
        {{S, 4, 0, 0}, {F, 2, 2, 0}, {D, 2, 2, 0}, {S, 4, 1, 1}, {S, 4, 1, 0}},
        {{S, 4, 0, 0}, {F, 2, 3, 0}, {D, 1, 3, 0}, {S, 5, 0, 1}, {S, 4, 2, 0}},
        {{S, 4, 0, 0}, {F, 2, 2, 0}, {D, 1, 3, 0}, {S, 5, 1, 1}, {S, 6, 1, 0}},
    };
    // Stops the test at once when a level ships without a row, since the loop below runs over the
    // table and would pass over the extra level unnoticed.
    ASSERT_EQ(ShippedLevelCount(), levels.size()) << "a plan for every shipped level";
    const nlohmann::json config = ReadShipped("Config/GameConfig");
    // A reference into config, which therefore has to stay alive and unchanged for as long as
    // order is used.
    const nlohmann::json& order = config["allLevelOrder"][config["levelOrderIndex"].get<int>()]["levelOrders"];
    // Must hold before the loop, because indexing a const JSON array does not check its bounds.
    ASSERT_EQ(order.size(), levels.size());
    for (std::size_t number = 1; number <= levels.size(); ++number) {
        SCOPED_TRACE(fmt::format("level {}", number));
        // The order in play has to be the plain sequence: entry 0 names level 1, entry 1 names
        // level 2, and so on.
        EXPECT_EQ(order[number - 1]["order"], number);
        LevelBehaviour* level = Launch(number);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(ContentErrors(), Strings{});
        EXPECT_EQ(level->Owner().Name(), fmt::format("Level {}", number));

        const nlohmann::json asset = ReadShipped(fmt::format("Levels/Level.{}", number));
        const int sceneIndex = asset["Level"]["sceneIndex"];
        EXPECT_GE(sceneIndex, 3) << "a level scene, after the game's own";
        const Scene* scene = Engine::Scenes::Find(sceneIndex);
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(scene->Roots().empty());

        const auto& plan = levels[number - 1];
        // Asserted rather than expected, as the loop below uses one index for both the plan and
        // the level's stages.
        ASSERT_EQ(level->Stages().size(), plan.size());
        int total = 0;
        for (std::size_t index = 0; index < plan.size(); ++index) {
            SCOPED_TRACE(fmt::format("stage {}", index + 1));
            StageBehaviour* stage = level->Stages()[index].Get();
            ASSERT_NE(stage, nullptr);
            EXPECT_EQ(stage->GetStageType(), plan[index].type);
            EXPECT_EQ(stage->InitialEnemyCount(), plan[index].enemies + plan[index].movingEnemies);
            // every listed character is found, and none is left out of the lists
            EXPECT_EQ(Count<EnemyBehaviour>(stage->Owner()), plan[index].enemies);
            EXPECT_EQ(Count<EnemyMBehaviour>(stage->Owner()), plan[index].movingEnemies);
            EXPECT_EQ(Count<TeammateBehaviour>(stage->Owner()), plan[index].teammates);
            EXPECT_NE(stage->GetPlayerSplineTransform(), nullptr);
            if (plan[index].type == StageType::ProtectTheFlag) {
                EXPECT_EQ(Count<EnemyExitPointBehaviour>(stage->Owner()), 1) << "the flag to protect";
            }
            // The table already gives these stages no teammates; this check still fails if someone
            // adds one to both the level and its row.
            if (plan[index].type == StageType::DefendYourBase) {
                EXPECT_EQ(Count<TeammateBehaviour>(stage->Owner()), 0) << "its banner leaves the player on their own";
            }
            total += stage->InitialEnemyCount();
        }
        // The count covers all stages from the moment the level is loaded, not just the first.
        // Level 4 has 2, then 1 + 2, then 3 enemies, so 8 are expected.
        EXPECT_EQ(level->ActiveEnemyCount.Value(), total);
        EXPECT_EQ(Count<TarnwickGames::GameUtilities::Behaviours::LevelBehaviourBase>(level->Owner()), 1);
    }
}

TEST_F(ShippedLevels, TheCutSceneCarriesThePlayerToTheSpotOfEachStageInTurn) {
    const std::uint64_t shipped = ShippedLevelCount();
    // Without a lower bound the loop would run zero times and pass if no level file were found.
    ASSERT_GE(shipped, 20u);
    for (std::uint64_t number = 1; number <= shipped; ++number) {
        SCOPED_TRACE(fmt::format("level {}", number));
        LevelBehaviour* level = Launch(number);
        ASSERT_NE(level, nullptr);
        SceneObject* player = level->Owner().FindDescendant("PlayerRoot");
        ASSERT_NE(player, nullptr);
        int arrivals = 0;
        // Subscribed before the level is started, so that the arrival at the first stage is
        // counted too.
        level->CutSceneEnd.Subscribe([&](SceneObject*) { ++arrivals; });
        level->LevelStarted();
        level->PlayerReadyToPlay();
        const int stages = static_cast<int>(level->Stages().size());
        // Stages are numbered from 1 here to match StageIndex(), whereas the list from Stages()
        // starts at 0.
        for (int stage = 1; stage <= stages; ++stage) {
            SCOPED_TRACE(fmt::format("stage {}", stage));
            // The first stage is reached through LevelStarted and PlayerReadyToPlay above; each
            // later one needs the stage before it to end.
            if (stage > 1) {
                level->StageEnd(LevelState::NextStage); // as its last enemy's fall would
            }
            // arrivals is never reset within a level, so it must equal the stage number. A
            // cut-scene that ended twice on the way could overshoot the number and would be caught
            // here or by the final count.
            ASSERT_TRUE(RunUntil([&] { return arrivals == stage; }, 5)) << "the cut-scene reaches the stage";
            EXPECT_EQ(level->StageIndex(), stage);
            const SceneObject* spot = level->ActiveStage()->GetPlayerSplineTransform();
            EXPECT_TRUE(level->ActiveStage()->Owner().ActiveInHierarchy());
            EXPECT_LT(glm::distance(player->Position(), spot->Position()), 0.05f);
            // For unit vectors a dot product above 0.99 allows a deviation of about 8 degrees.
            EXPECT_GT(glm::dot(player->Forward(), spot->Forward()), 0.99f) << "facing the stage's enemies";
        }
        // Runs on after the last stage so that a late, surplus CutSceneEnd has time to show up in
        // the count.
        Run(1);
        EXPECT_EQ(arrivals, stages) << "no further arrival";
        EXPECT_EQ(ContentErrors(), Strings{});
    }
}

// Distances and angles are measured for EnemyBehaviour owners only. Moving enemies and teammates
// take part just in the name check at the end.
TEST_F(ShippedLevels, EveryEnemyStandsWhereTheScopeReachesItsHeadAndNoPropSharesACharactersName) {
    for (std::uint64_t number = 1; number <= ShippedLevelCount(); ++number) {
        SCOPED_TRACE(fmt::format("level {}", number));
        LevelBehaviour* level = Launch(number);
        ASSERT_NE(level, nullptr);
        for (std::size_t index = 0; index < level->Stages().size(); ++index) {
            SCOPED_TRACE(fmt::format("stage {}", index + 1));
            SceneObject& stage = level->Stages()[index]->Owner();
            const SceneObject* spot = level->Stages()[index]->GetPlayerSplineTransform();
            const SceneObject* scope = nullptr;
            // Looks at direct children only, and the last one named "Scope" wins.
            for (const SceneObject* child : stage.Children()) {
                scope = child->Name() == "Scope" ? child : scope;
            }
            ASSERT_NE(scope, nullptr);
            for (const EnemyBehaviour* enemy : stage.GetComponentsInChildren<EnemyBehaviour>(Inactive::Include)) {
                SCOPED_TRACE(enemy->Owner().Name());
                const SceneObject* head = enemy->Owner().FindDescendant("Head");
                ASSERT_NE(head, nullptr);
                // In the stage's own frame: the drag turns the view from the stage's forward, and the portrait
                // view shows a little more up and down than to the sides.
                const Vec3 to = head->Position() - scope->Position();
                // Splits the offset along the spot's axes. A head 12 ahead, 3 to the right and 1
                // above the scope gives a yaw of atan2(3, 12), about 14 degrees, and a pitch of
                // atan2(1, 12.37), about 4.6 degrees, at a distance of about 12.4: within every
                // limit below.
                const float ahead = glm::dot(to, spot->Forward());
                const float aside = glm::dot(to, spot->Right());
                const float yaw = glm::degrees(std::atan2(aside, ahead));
                const float pitch = glm::degrees(std::atan2(to.y, std::hypot(ahead, aside)));
                EXPECT_GT(ahead, 8.f) << "not on top of the player";
                EXPECT_LT(glm::length(to), 26.f) << "near enough to hit";
                EXPECT_LT(std::abs(yaw), 20.f) << "within a drag to the side";
                EXPECT_GT(pitch, -8.f);
                EXPECT_LT(pitch, 20.f) << "within a drag upwards";
            }
            // A name is looked up below the stage first: a prop of a character's name may be found in its place.
            std::vector<const SceneObject*> characters;
            for (const EnemyBehaviour* enemy : stage.GetComponentsInChildren<EnemyBehaviour>(Inactive::Include)) {
                characters.push_back(&enemy->Owner());
            }
            for (const EnemyMBehaviour* enemy : stage.GetComponentsInChildren<EnemyMBehaviour>(Inactive::Include)) {
                characters.push_back(&enemy->Owner());
            }
            for (const TeammateBehaviour* mate : stage.GetComponentsInChildren<TeammateBehaviour>(Inactive::Include)) {
                characters.push_back(&mate->Owner());
            }
            for (const SceneObject* character : characters) {
                // Compares addresses, not names. Two characters of one stage that share a name
                // fail as well, since the lookup can return only one of them.
                EXPECT_EQ(stage.FindDescendant(character->Name()), character) << character->Name();
            }
        }
    }
}

TEST_F(ShippedLevels, TheMapHasAPictureAndATitleForEveryRegionOfTenLevelsThatAnOrderReaches) {
    Start();
    const SceneObject* map = Engine::Resources::LoadTemplate("Pellam/MapController");
    ASSERT_NE(map, nullptr);
    const auto* view = map->GetComponent<Game::UI::Views::MapView>();
    ASSERT_NE(view, nullptr);
    const nlohmann::json config = ReadShipped("Config/GameConfig");
    const std::vector<std::string> titles = config["environmentTitles"];
    // Titles and pictures are matched by index, so the lists must be equally long before the loop
    // reads both.
    ASSERT_EQ(titles.size(), view->mapSprites.size());
    for (std::size_t region = 0; region < titles.size(); ++region) {
        SCOPED_TRACE(fmt::format("region {}", region));
        EXPECT_NE(view->mapSprites[region], nullptr) << "a picture";
        EXPECT_FALSE(titles[region].empty()) << "a title";
    }
    // Goes through every order in the configuration, not just the chosen one. With seven titles
    // the highest level number allowed is 70.
    for (const nlohmann::json& order : config["allLevelOrder"]) {
        for (const nlohmann::json& entry : order["levelOrders"]) {
            // Orders 1 to 10 show the first region, 11 to 20 the second; past the seventh the first comes back.
            EXPECT_LE(entry["order"].get<int>(), 10 * static_cast<int>(titles.size())) << "a region of its own";
        }
    }
    EXPECT_EQ(ContentErrors(), Strings{});
}

// A plain TEST, as it only reads files and needs no run.
TEST(ShippedLevelOrders, NameOnlyShippedLevelsAndKeepAScenePreciselyForTheNextLevelInIt) {
    const std::uint64_t shipped = ShippedLevelCount();
    const nlohmann::json config = ReadShipped("Config/GameConfig");
    const nlohmann::json& orders = config["allLevelOrder"];
    ASSERT_FALSE(orders.empty());
    const int chosen = config["levelOrderIndex"];
    EXPECT_GE(chosen, 0);
    EXPECT_LT(chosen, static_cast<int>(orders.size())) << "the order that is played";
    for (std::size_t o = 0; o < orders.size(); ++o) {
        SCOPED_TRACE(fmt::format("order {}", o));
        const nlohmann::json& entries = orders[o]["levelOrders"];
        ASSERT_FALSE(entries.empty());
        // A set keeps a repeated number once, so it ends up smaller than the entry list as soon as
        // a level appears twice.
        std::set<std::uint64_t> played;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::uint64_t number = entries[i]["order"];
            SCOPED_TRACE(fmt::format("entry {}: level {}", i, number));
            // Both bounds are asserted because the number goes into the file name that
            // SceneOfLevel reads below.
            ASSERT_GE(number, 1u);
            ASSERT_LE(number, shipped) << "a shipped level";
            played.insert(number);
            // A kept scene is left loaded beside the next level's own: only worth it when they are the same.
            const std::uint64_t next = entries[(i + 1) % entries.size()]["order"];
            // An entry without the key counts as keeping its scene, so leaving it out is right
            // only when the next level uses the same scene.
            const bool keep = entries[i].value("persistentScene", true);
            // Checked in both directions: keeping a scene the next level does not use fails, and
            // so does dropping one it shares. The last entry is compared with the first, as the
            // order wraps round: of 20 entries, index 19 is followed by (19 + 1) % 20 = 0.
            EXPECT_EQ(keep, SceneOfLevel(number) == SceneOfLevel(next));
        }
        EXPECT_EQ(played.size(), entries.size()) << "no level twice";
    }
}

} // namespace
} // namespace Tests
