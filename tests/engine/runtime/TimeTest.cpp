/*
 * Routines and delays record the time or frame at which they resume, and the tests compare that
 * with a virtual clock that they move themselves. `NoteFrame` gathers frame hooks and routine
 * steps in one per-run list, so their order within a frame can be checked as a whole. `Notes`
 * empties that list as it reads it. The cases cover time scale, a long stall and a changed wall
 * clock.
 */
#include "engine/runtime/Time.h"

#include "engine/scene/SceneObject.h"
#include "support/RuntimeTest.h"

#include <fmt/core.h>

#include <algorithm>

namespace Tests {
namespace {

// Lies outside the times a routine can record, so a wait that has not resumed can't pass for one
// that resumed at 0.
constexpr double Never = -1;

void Note(std::string what) {
    PerRun<Strings>().push_back(std::move(what));
}

Strings Notes() {
    return std::exchange(PerRun<Strings>(), {});
}

void NoteFrame(std::string_view what) {
    Note(fmt::format("{} {}", what, Time::FrameCount()));
}

struct Host : Receiver {};

Routine WaitThenMark(double seconds, bool realTime, double* resumedAt) {
    if (realTime) {
        co_await WaitForSecondsRealtime{seconds};
    } else {
        co_await WaitForSeconds{seconds};
    }
    *resumedAt = Time::RealtimeSinceStartup();
}

// The first note comes before any wait, so it is written while `StartTask` is still running. Each
// later note tells in which phase of which frame the wait above it ended.
Routine EachWait() {
    NoteFrame("began");
    co_await NextFrame{};
    NoteFrame("next frame");
    co_await WaitForEndOfFrame{};
    NoteFrame("end of frame");
    co_await WaitForFixedUpdate{};
    NoteFrame("fixed step");
    co_await WaitForSeconds{0};
    NoteFrame("no seconds");
    co_await WaitUntil{[] { return true; }};
    NoteFrame("met at once");
}

/// Notes its frame hooks, to place routines among them.
struct Ticker : Component {
    void FixedUpdate() override { NoteFrame("physics"); }
    void Update() override { NoteFrame("update"); }
    void LateUpdate() override { NoteFrame("late update"); }
};

struct Clock : RuntimeTest {
    Clock() { Start(); }
};

TEST_F(Clock, TimedWaitsAndDelaysFollowTheTimeScaleInGameTimeAndIgnoreItInRealTime) {
    struct Case {
        bool realTime;
        float scale;
        double seconds;
        double resumesAfter; ///< In real time.
    };
    // A game wait lasts seconds divided by scale in real time: 1 s at 0.5 takes 2 s, and at 2 it
    // takes 0.5 s. At scale 0 it doesn't end. A wait of no seconds still costs one frame.
    const Case cases[] = {
        {false, 1, 1, 1}, {false, 0.5f, 1, 2}, {false, 2, 1, 0.5}, {false, 0, 1, Never},    {false, 1, 0, FrameTime},
        {true, 1, 1, 1},  {true, 0, 1, 1},     {true, 4, 1, 1},    {true, 1, 0, FrameTime},
    };
    for (const Case& test : cases) {
        for (const bool delay : {false, true}) {
            SCOPED_TRACE(fmt::format("{} {} s of {} time at a scale of {}", delay ? "a delay of" : "a wait of",
                                     test.seconds, test.realTime ? "real" : "game", test.scale));
            // Each case starts the runtime anew, since `resumedAt` is compared with a time counted
            // from startup.
            Start();
            Time::SetTimeScale(test.scale);
            Host host;
            double resumedAt = Never;
            const auto mark = [&resumedAt] { resumedAt = Time::RealtimeSinceStartup(); };
            const RoutineHandle waiting = !delay
                                              ? StartTask(host, WaitThenMark(test.seconds, test.realTime, &resumedAt))
                                          : test.realTime ? DelayRealtime(test.seconds, mark)
                                                          : Delay(test.seconds, mark);
            // Longer than the longest finite wait, 2 s, so a routine still running afterwards is
            // one that can't finish.
            Run(5);
            // Half a frame of tolerance: resuming one frame early or late fails.
            EXPECT_NEAR(resumedAt, test.resumesAfter, FrameTime / 2);
            EXPECT_EQ(waiting.IsRunning(), test.resumesAfter == Never);
        }
    }
}

TEST_F(Clock, ARoutineRunsItsFirstStepAtOnceAndEachWaitAtItsPlaceInTheFrame) {
    SceneObject::Create("ticker").AddComponent<Ticker>();
    Host host;
    StartTask(host, EachWait());
    EXPECT_EQ(Notes(), Strings{"began 0"});
    Frames(3);
    // The wait of no seconds begins during the physics of frame 2, yet it is not over by that
    // frame's update and ends after the update of frame 3. `WaitUntil` finds its condition true at
    // once and goes on in the same frame.
    EXPECT_EQ(Notes(), (Strings{"update 1", "next frame 1", "late update 1", "end of frame 1", // no step is due yet
                                "physics 2", "fixed step 2", "update 2", "late update 2",      //
                                "physics 3", "update 3", "no seconds 3", "met at once 3", "late update 3"}));
}

TEST_F(Clock, AtScaleZeroGameTimeAndPhysicsStandStillWhileRealTimeRuns) {
    SceneObject::Create("ticker").AddComponent<Ticker>();
    Time::SetTimeScale(0);
    Run(1);
    EXPECT_EQ(Time::Now(), 0);
    EXPECT_EQ(Time::DeltaTime(), 0);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1, 1e-9);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), FrameTime);
    EXPECT_EQ(std::ranges::count_if(Notes(), [](const std::string& note) { return note.starts_with("physics"); }), 0);

    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::TimeScale(), 0);
}

TEST_F(Clock, AStallSlowsTheGameForAMomentButRealTimeKeepsUp) {
    Host host;
    double gameWait = Never;
    double realWait = Never;
    StartTask(host, WaitThenMark(0.5, false, &gameWait));
    StartTask(host, WaitThenMark(0.5, true, &realWait));
    Time::SetTimeScale(0.5f);
    // One frame has to take in 2 s. Real time counts them in full, but the game gets 0.05 s, which
    // is 0.1 s at the scale of 0.5. So the real wait of 0.5 s ends in this frame, at 2, while the
    // game wait has most of its time left.
    clock->Advance(2);
    runtime->Frame();
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 2);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_NEAR(Time::Now(), 0.05, 1e-6);
    EXPECT_EQ(realWait, 2);
    EXPECT_EQ(gameWait, Never);
}

TEST_F(Clock, TheWallClockFollowsTheVirtualClockAndCanBeSetApart) {
    const DateTime start = Time::UtcNow();
    Run(2);
    EXPECT_NEAR(Time::UtcNow() - start, 2, 1e-6);

    Host host;
    double resumedAt = Never;
    StartTask(host, WaitThenMark(1, false, &resumedAt));
    clock->SetUtcNow(start.AddDays(3)); // the player changes the device's date
    clock->SetUtcOffset(3600);
    Frames();
    // Three days are 3 * 86,400 = 259,200 s, and the one frame run since the change adds its own
    // length.
    EXPECT_NEAR(Time::UtcNow() - start, 3 * 86'400 + FrameTime, 1e-6);
    EXPECT_NEAR(Time::ToLocal(Time::UtcNow()) - Time::UtcNow(), 3600, 1e-6);
    EXPECT_EQ(Time::ToLocal(Time::UtcNow()).kind, DateTime::Kind::Local);
    // The wait needs 1 s of game time and has had one frame of it. The jump of the date must not
    // count towards it.
    EXPECT_EQ(resumedAt, Never);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2 + FrameTime, 1e-9);
}

} // namespace
} // namespace Tests
