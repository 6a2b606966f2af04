/*
 * Fills a run with leftovers of many kinds, starts another on the same data folder and checks that
 * none shows through. Start drops the old run without saving, whereas Restart quits it and so
 * saves the preferences first.
 */
#include "engine/base/Random.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

// Has no end of its own and adds one after each wait. The counter is borrowed, so it must outlive
// the routine.
Routine CountFrames(int* count) {
    for (;; ++*count) {
        co_await NextFrame{};
    }
}

struct Runs : RuntimeTest {
    Runs() { Start(); }

    // A braced list is evaluated from left to right, so the three draws come in a fixed order and
    // two runs can be compared.
    std::vector<std::uint64_t> Draws() const {
        return {runtime->Chance().Next(), runtime->Chance().Next(), runtime->Chance().Next()};
    }
};

TEST_F(Runs, ASecondRunOnTheSameDataFolderStartsFresh) {
    // Taken before the test makes anything, so it counts just what a start brings.
    const std::size_t liveAtStart = runtime->Objects().LiveCount();
    const auto firstDraws = Draws();
    PerRun<Strings>().push_back("first run");
    Preferences::SetString("unsaved", "lost with the run");
    DebugPanel::Instance().Initialize();
    DebugPanel::Instance().AddOption(DebugOption::Button("Reset", {}, "Game", 0));
    const Handle<SceneObject> object = SceneObject::Create("first");
    int delays = 0;
    Delay(1, [&delays] { ++delays; });
    DelayRealtime(1, [&delays] { ++delays; });
    StartTask(PerRun<RoutineScheduler>(), CountFrames(&delays));
    Time::SetTimeScale(0.5f);
    Time::SetFixedDeltaTime(0.05f);
    Frames(10);

    Start(); // ends the first run as a kill would
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::Now(), 0);
    EXPECT_EQ(Time::RealtimeSinceStartup(), 0);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(Draws(), firstDraws);
    EXPECT_EQ(PerRun<Strings>(), Strings{});
    EXPECT_FALSE(Preferences::HasKey("unsaved"));
    EXPECT_FALSE(DebugPanel::Instance().IsInitialized());
    EXPECT_TRUE(DebugPanel::Instance().Options().empty());
    EXPECT_EQ(runtime->Objects().LiveCount(), liveAtStart);
    // The new run's first object takes the slot that the old one had, and still the old handle names nothing.
    const Handle<SceneObject> heir = SceneObject::Create("second");
    EXPECT_EQ(heir.Id().slot, object.Id().slot);
    EXPECT_FALSE(object);
    EXPECT_EQ(Object::Find(object.Id()), nullptr);

    // The first run has already counted, so the counter is cleared; after that, a delay or routine
    // that survived would raise it.
    delays = 0;
    Run(3);
    EXPECT_EQ(delays, 0);
}

TEST_F(Runs, WhatWasSavedIsThereInTheNextRunAndNothingElse) {
    Preferences::SetInt("level", 3);
    Restart(); // quitting saves
    EXPECT_EQ(Preferences::GetInt("level"), 3);

    Preferences::SetInt("level", 4);
    ASSERT_TRUE(Preferences::Save());
    // Set after the save, so it is lost when Start ends the run, and 4 comes back.
    Preferences::SetInt("level", 5);
    Start();
    EXPECT_EQ(Preferences::GetInt("level"), 4);
}

} // namespace
} // namespace Tests
