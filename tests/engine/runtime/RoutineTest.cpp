/*
 * Checks that routines, subscriptions, delays and queued calls stop with the object that hosts
 * them. Routines leave short notes in a per-run list, and a guard inside the probe's routine notes
 * when its frame is released and whether the host was still there. The tests start a routine, let
 * it wait, end or switch off the host in some way, and then compare the notes, which Notes() hands
 * over and clears.
 */
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "support/RuntimeTest.h"

#include <fmt/core.h>

#include <algorithm>

namespace Tests {
namespace {

enum class Wait { NextFrame, EndOfFrame, FixedStep, GameSeconds, RealSeconds, Condition, Inner };
constexpr auto NamesOf(Wait) {
    return SequentialNames<Wait>("NextFrame", "EndOfFrame", "FixedStep", "GameSeconds", "RealSeconds", "Condition",
                                 "Inner");
}

/// How a test ends a probe.
enum class Ending { Component, Object, RoutineDestroysComponent, RoutineDestroysObject };
// The order matters: the test takes everything from RoutineDestroysComponent on as a probe that
// the routine itself destroys.
constexpr auto NamesOf(Ending) {
    return SequentialNames<Ending>("Component", "Object", "RoutineDestroysComponent", "RoutineDestroysObject");
}

void Note(std::string what) {
    PerRun<Strings>().push_back(std::move(what));
}

Strings Notes() {
    return std::exchange(PerRun<Strings>(), {});
}

Routine Pause() {
    co_await NextFrame{};
}

struct Probe;

/// A local of a routine that notes when the routine's frame goes, and whether its host still exists then.
struct Guard {
    explicit Guard(Probe* probe) : host(probe) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    // The handle turns empty once the probe is gone, so a frame released too late leaves a
    // different text and is not counted as "released".
    ~Guard() { Note(host ? "released" : "released after its host"); }

    Handle<Probe> host;
};

struct Probe : Component {
    void Hear() const { Note("heard"); }

    // Component and Object do nothing here, since the test destroys those from outside. The other
    // two call Destroy before the first wait, with the guard already in place, so this routine's
    // own release is noted as well.
    Routine Hold(Wait wait, Ending ending) {
        const Guard guard(this);
        if (ending == Ending::RoutineDestroysComponent) {
            Destroy(*this);
        } else if (ending == Ending::RoutineDestroysObject) {
            Destroy(Owner());
        }
        for (;;) {
            switch (wait) {
            case Wait::NextFrame:
                co_await NextFrame{};
                break;
            case Wait::EndOfFrame:
                co_await WaitForEndOfFrame{};
                break;
            case Wait::FixedStep:
                co_await WaitForFixedUpdate{};
                break;
            case Wait::GameSeconds:
                co_await WaitForSeconds{0};
                break;
            case Wait::RealSeconds:
                co_await WaitForSecondsRealtime{0};
                break;
            case Wait::Condition:
                // The frame number is stored when the wait begins, so the condition can hold from
                // the next frame on and not at once. It also calls Enabled() on the probe, which
                // must therefore still exist whenever the condition is asked.
                co_await WaitUntil{
                    [this, frame = Time::FrameCount()] { return Enabled() && Time::FrameCount() > frame; }};
                break;
            case Wait::Inner:
                co_await Pause();
                break;
            }
            Note("resumed");
        }
    }
};

/// Hosts a task without being a component.
struct Service : Receiver {};

// Takes a pointer to the owner's unique_ptr, so that the routine can destroy its own host while it
// runs. The closing note must not appear in either case.
Routine EndService(std::unique_ptr<Service>* service, bool insideInner) {
    co_await NextFrame{};
    if (insideInner) {
        co_await [](std::unique_ptr<Service>* inner) -> Routine {
            inner->reset();
            co_return;
        }(service);
    } else {
        service->reset();
        co_await NextFrame{};
    }
    Note("resumed");
}

struct Routines : RuntimeTest {
    Routines() { Start(); }
};

TEST_F(Routines, ADestroyedComponentIsNeverCalledAgainAndItsRoutinesEndBeforeItGoes) {
    for (const auto& [wait, waitName] : NamesOf(Wait{})) {
        for (const auto& [ending, endingName] : NamesOf(Ending{})) {
            SCOPED_TRACE(fmt::format("{} ended by {}", waitName, endingName));
            Start();
            Event<> event;
            auto& probe = SceneObject::Create("probe").AddComponent<Probe>();
            // The probe is tied in by four ways: a method, a lambda with the probe as host, a
            // delay and a queued call. None may reach it after its end.
            event.Subscribe({&probe, &Probe::Hear});
            event.Subscribe({&probe, [&probe] { probe.Hear(); }});
            Delay(0.5, {&probe, &Probe::Hear});
            const auto later = OnMainThread(&probe, &Probe::Hear);
            const bool destroysItself = ending >= Ending::RoutineDestroysComponent;
            // Where a routine destroys the host, this first one just waits, so that the test also
            // covers a routine ended by another one.
            probe.StartRoutine(probe.Hold(wait, destroysItself ? Ending::Component : ending));
            Frames(3);
            ASSERT_FALSE(Notes().empty()) << "the routine waits";

            if (destroysItself) {
                probe.StartRoutine(probe.Hold(wait, ending));
            } else if (ending == Ending::Component) {
                Destroy(probe);
            } else {
                Destroy(probe.Owner());
            }
            Frames();
            const Strings notes = Notes();
            // A self-destroying case has two routines and so two guards; the others have one.
            EXPECT_EQ(std::ranges::count(notes, "released"), destroysItself ? 2 : 1) << testing::PrintToString(notes);
            EXPECT_EQ(std::ranges::count(notes, "heard"), 0);

            event.Raise();
            later();
            Run(1);
            EXPECT_EQ(Notes(), Strings{});
            EXPECT_EQ(event.Count(), 0);
        }
    }
}

TEST_F(Routines, ATaskWhoseHostGoesWhileItRunsStopsAtOnce) {
    for (const bool insideInner : {false, true}) {
        SCOPED_TRACE(insideInner ? "inside an inner routine" : "in the routine itself");
        auto service = std::make_unique<Service>();
        const RoutineHandle task = StartTask(*service, EndService(&service, insideInner));
        Frames(3);
        EXPECT_EQ(service, nullptr);
        EXPECT_FALSE(task.IsRunning());
        EXPECT_EQ(Notes(), Strings{});
    }
}

TEST_F(Routines, DeactivatingStopsAComponentsRoutinesButDisablingDoesNot) {
    auto& probe = SceneObject::Create("probe").AddComponent<Probe>();
    const RoutineHandle routine = probe.StartRoutine(probe.Hold(Wait::NextFrame, Ending::Component));
    probe.SetEnabled(false);
    Frames();
    EXPECT_EQ(Notes(), Strings{"resumed"});

    probe.Owner().SetActive(false);
    // Stopping takes effect at once, before a frame has run.
    EXPECT_FALSE(routine.IsRunning());
    Frames();
    EXPECT_EQ(Notes(), Strings{"released"});
    // Activating the object again does not bring the routine back.
    probe.Owner().SetActive(true);
    Frames();
    EXPECT_EQ(Notes(), Strings{});
}

} // namespace
} // namespace Tests
