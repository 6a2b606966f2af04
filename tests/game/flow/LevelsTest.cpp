/*
 * Loads and unloads one level through LevelUtility and measures its playing time. The fixture
 * starts a game scene and prepares a level whose content belongs beside a second scene; Load and
 * Unload pass callbacks that write into notes, so a test can see which phase was reached and in
 * what order. Loading and unloading finish over later frames, which is why the tests run the
 * runtime until notes has grown. Only one level can be current, so a level has to be unloaded
 * before the next Load.
 */
#include "game/flow/Levels.h"

#include "core/managers/PauseStateManager.h"
#include "core/managers/RoutineManager.h"
#include "engine/scene/Scenes.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

using namespace TarnwickGames::GameUtilities;
using Models::TemplateWithSceneLevel;
namespace LevelUtility = Utilities::LevelUtility;

struct Levels : RuntimeTest {
    Levels() {
        AddTypes<Behaviours::LevelBehaviourBase>();
        SetAsset("Config/ProjectSettings.json", R"({"scenes": ["Game", "Harbour"]})");
        SetAsset("Game.json", R"({"children": [{"name": "hub"}]})");
        SetAsset("Harbour.json", R"({"children": [{"name": "water"}]})");
        SetAsset("Levels/Content.json", R"({"name": "Level 1", "LevelBehaviourBase": {}})");
        program.loadsFirstScene = true;
        Start();
        level.SetLevelTemplate("Levels/Content");
        const Fields fields = Fields::Of(level);
        // The scene index is read from JSON through the field, as it has no setter in use here; 1
        // is Harbour, the second scene of the list.
        fields.Find("sceneIndex")->Read(JsonReader::Parse("1", "test"));
    }

    // The first callback reports the end of the loading and the second its beginning, so notes
    // receives \"loading\" before \"loaded\".
    void Load() {
        LevelUtility::LoadLevel(
            level, [this] { notes.emplace_back("loaded"); }, [this] { notes.emplace_back("loading"); });
    }
    void Unload() {
        LevelUtility::UnloadCurrentLevel([this] { notes.emplace_back("unloaded"); },
                                         [this] { notes.emplace_back("unloading"); });
    }

    TemplateWithSceneLevel level;
    Strings notes;
};

TEST_F(Levels, ALevelLoadsItsSceneBesideTheGameAndThenItsContent) {
    Load();
    // The beginning is reported within the call itself, before a single frame has run.
    EXPECT_EQ(notes, Strings{"loading"});
    ASSERT_TRUE(RunUntil([&] { return notes.size() == 2; }, 2));
    EXPECT_EQ(notes.back(), "loaded");
    EXPECT_EQ(Scenes::Active().Name(), "Harbour");
    ASSERT_NE(level.BehaviourBase(), nullptr);
    EXPECT_EQ(level.BehaviourBase()->Owner().Name(), "Level 1");
    EXPECT_NE(Scenes::Find(0), nullptr) << "the game scene stays";

    // A level is still current, so this call is refused with a log line and calls neither
    // callback; notes keeps its two entries.
    Load();
    EXPECT_EQ(log->Count("Current Level is not unloaded!"), 1);
    EXPECT_EQ(notes.size(), 2u);

    Unload();
    ASSERT_TRUE(RunUntil([&] { return notes.size() == 4; }, 2));
    EXPECT_EQ(notes.back(), "unloaded");
    EXPECT_EQ(LevelUtility::CurrentLevel(), nullptr);
    EXPECT_NE(Scenes::Find(1), nullptr) << "a persistent scene stays loaded";

    // Harbour is still loaded and active, so three frames are enough here, where the first load
    // was given up to two seconds.
    Load();
    Frames(3);
    EXPECT_EQ(notes.back(), "loaded") << "the active scene is reused: only the content loads";
}

TEST_F(Levels, ALevelThatIsNotPersistentTakesItsSceneAlong) {
    // The level is persistent unless told otherwise, as the test above shows, so the flag has to
    // be cleared before loading.
    level.SetPersistentScene(false);
    Load();
    ASSERT_TRUE(RunUntil([&] { return notes.size() == 2; }, 2));
    Unload();
    ASSERT_TRUE(RunUntil([&] { return notes.size() == 4; }, 2));
    EXPECT_EQ(Scenes::Find(1), nullptr);
    // Nothing is current any more, and a further unload only logs.
    Unload();
    EXPECT_EQ(log->Count("CurrentLevel is already null"), 1);
}

TEST_F(Levels, TheTimerLeavesPausesOut) {
    TarnwickGames::Orrin::Managers::PauseStateManager::Inject();
    // Stopping a timer that was never started gives 0 and a log line instead of a time counted
    // from nowhere.
    EXPECT_EQ(LevelUtility::StopLevelTimer(), 0);
    EXPECT_EQ(log->Count("Timer has not been started."), 1);
    runtime->SetPaused(true); // a pause before the start is not counted
    runtime->SetPaused(false);
    LevelUtility::StartLevelTimer();
    Run(10);
    runtime->SetPaused(true);
    // The clock is moved directly while the runtime is paused. In all 10 + 5 + 2 = 17 seconds pass
    // after the start, and taking off the 5 paused ones leaves the expected 12.
    clock->Advance(5);
    runtime->SetPaused(false);
    Run(2);
    EXPECT_NEAR(LevelUtility::StopLevelTimer(), 12, 0.05);
    EXPECT_EQ(log->Count("Level had been paused for 5 seconds."), 1);
    EXPECT_EQ(LevelUtility::StopLevelTimer(), 0) << "a new record has no start";
}

} // namespace
} // namespace Tests
