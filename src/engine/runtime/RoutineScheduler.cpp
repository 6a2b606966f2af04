/*
 * Drives coroutines from the frame loop. A co_await records a RoutineWait in the RunningRoutine,
 * and Resume, called with a resume point, steps the routines whose wait is over. Nested routines
 * form a chain through `outer`, of which just the innermost is resumed. Stopping merely marks a
 * routine where its frame might be running; frames are destroyed later, once the list is whole,
 * because their locals can call back into the scheduler.
 */
#include "engine/runtime/RoutineScheduler.h"

#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

namespace Engine {

/// What a suspended routine waits for. Every part must be met.
struct RoutineWait {
    // The defaults are met from the start, so a wait sets only the parts it needs.
    ResumePoint point = ResumePoint::Update;
    std::int64_t frame = 0;
    double gameTime = 0;
    double realTime = 0;
    std::function<bool()> condition;

    bool IsOver(ResumePoint now, const FrameClock& clock) const {
        // Sums of frame lengths land a hair short of round figures; that must not cost a whole frame.
        constexpr double slack = 1e-6;
        // The condition comes last, so it is called only when the rest is met.
        return point == now && clock.frame >= frame && clock.gameTime + slack >= gameTime &&
               clock.realTime + slack >= realTime && (!condition || condition());
    }
};

struct RunningRoutine {
    bool IsLive() const { return !stopped && !host.expired(); }

    /// Runs until the innermost routine waits or the outermost ends.
    void Step() {
        // Awaiting an inner routine or ending one changes `innermost`, and the loop goes straight
        // on with the new one. If it is unchanged, the routine has reached a real wait. When A
        // awaits B, A is resumed, then B, and the loop ends at B's first wait.
        for (bool waiting = false; !waiting && IsLive();) {
            const Routine::Frame frame = innermost;
            frame.resume();
            if (frame.done()) {
                // The ended frame is still suspended at its final point, so its promise can be
                // read. No outer routine means that the whole chain has ended.
                innermost = frame.promise().outer;
                stopped = stopped || !innermost;
            }
            waiting = innermost == frame;
        }
        // An inner routine's exception is rethrown in its caller, which may catch it. Only what
        // leaves the outermost one arrives here.
        if (const std::exception_ptr exception = outermost.GetFrame().promise().exception) {
            Guarded([&] { std::rethrow_exception(exception); });
        }
    }

    Routine outermost;
    Routine::Frame innermost;
    Receiver::Lifetime host;
    const void* group;
    RoutineWait wait;
    bool stopped = false;
};

namespace {

std::suspend_always Suspend(RunningRoutine& routine, RoutineWait wait) {
    routine.wait = std::move(wait);
    if (routine.wait.point == ResumePoint::Update) {
        // Holds timed waits and conditions back until the next frame. The end of the frame and the
        // fixed step keep frame 0, so they can still come in the current one.
        routine.wait.frame = Time::FrameCount() + 1;
    }
    return {};
}

template <class Wait>
Routine CallAfter(Wait wait, Action<> callback) {
    co_await wait;
    callback();
}

template <class Wait>
RoutineHandle StartDelay(Wait wait, Action<> callback) {
    // The scheduler itself is the host, so the delay depends on no other object's lifetime.
    return StartTask(PerRun<RoutineScheduler>(), CallAfter(wait, std::move(callback)));
}

} // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) const {
    return Suspend(*running, {});
}

std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) const {
    return Suspend(*running, {.point = ResumePoint::EndOfFrame});
}

std::suspend_always Routine::promise_type::await_transform(WaitForFixedUpdate) const {
    return Suspend(*running, {.point = ResumePoint::FixedStep});
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds wait) const {
    return Suspend(*running, {.gameTime = Time::Now() + wait.seconds});
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime wait) const {
    return Suspend(*running, {.realTime = Time::RealtimeSinceStartup() + wait.seconds});
}

Routine::promise_type::Condition Routine::promise_type::await_transform(WaitUntil wait) const {
    // Tested before the move below, which would leave nothing to call. When it is met, await_ready
    // keeps the routine from suspending at all.
    const bool met = wait.condition();
    return {Suspend(*running, {.condition = std::move(wait.condition)}), met};
}

void Routine::promise_type::InnerRoutine::await_suspend(Frame caller) const {
    // Only links the inner routine into the chain. Control then returns to Step, whose loop
    // resumes it, so deep nesting does not deepen the stack. `running` must be set before that
    // first resume, as the inner routine's own waits write through it.
    promise_type& promise = inner.GetFrame().promise();
    promise.running = caller.promise().running;
    promise.outer = caller;
    promise.running->innermost = inner.GetFrame();
}

void Routine::promise_type::InnerRoutine::await_resume() const {
    // Runs inside the caller at its co_await, so the caller can catch it there.
    if (const std::exception_ptr& escaped = inner.GetFrame().promise().exception) {
        std::rethrow_exception(escaped);
    }
}

bool RoutineHandle::IsRunning() const {
    const auto routine = _routine.lock();
    return routine && routine->IsLive();
}

void RoutineHandle::Stop() const {
    if (const auto routine = _routine.lock()) {
        // Only a mark: the frame may be the one running now, so destroying it is left to the
        // scheduler.
        routine->stopped = true;
    }
}

RoutineHandle StartTask(const Receiver& host, Routine routine) {
    return PerRun<RoutineScheduler>().Start(host, nullptr, std::move(routine));
}

RoutineHandle Delay(double seconds, Action<> callback) {
    return StartDelay(WaitForSeconds{seconds}, std::move(callback));
}

RoutineHandle DelayRealtime(double seconds, Action<> callback) {
    return StartDelay(WaitForSecondsRealtime{seconds}, std::move(callback));
}

RoutineHandle RoutineScheduler::Start(const Receiver& host, const void* group, Routine routine) {
    // Taken before the routine is moved; the handle stays good, as the move passes on ownership
    // and not the frame.
    const Routine::Frame frame = routine.GetFrame();
    const auto running = std::make_shared<RunningRoutine>(std::move(routine), frame, host.GetLifetime(), group);
    frame.promise().running = running.get();
    // Listed before the first step, so that stopping its host or group during that step finds it.
    _routines.push_back(running);
    running->Step();
    return RoutineHandle(running);
}

void RoutineScheduler::StopGroup(const void* group) {
    // StartTask uses null as its group, so a null here would stop all of those.
    for (const auto& routine : _routines) {
        routine->stopped = routine->stopped || routine->group == group;
    }
}

void RoutineScheduler::EndRoutinesOf(const Receiver& host) {
    const Receiver::Lifetime lifetime = host.GetLifetime();
    std::vector<std::shared_ptr<RunningRoutine>> ended;
    for (auto& routine : _routines) {
        // Neither ordered before the other means the same owner. Unlike a comparison of locked
        // pointers, this also holds for a lifetime that has expired.
        if (!routine->host.owner_before(lifetime) && !lifetime.owner_before(routine->host)) {
            routine->stopped = true;
            if (!_resuming) { // while resuming, the list is walked and cleared afterwards
                ended.push_back(std::move(routine));
            }
        }
    }
    // Moving a routine out left a null in its place.
    std::erase(_routines, nullptr);
    ended.clear(); // only now that the list is in order, as their locals may start or stop others
}

void RoutineScheduler::StopAll() {
    // The list is emptied before anything is destroyed, so locals that call the scheduler find it
    // in order.
    std::exchange(_routines, {}).clear();
}

void RoutineScheduler::Resume(ResumePoint point) {
    const auto& clock = PerRun<FrameClock>();
    _resuming = true;
    // Walks by index, as a step may start routines and make the list reallocate. The count is
    // fixed first: those newcomers have already had their first step and wait for a later pass.
    for (std::size_t index = 0, count = _routines.size(); index < count; ++index) {
        RunningRoutine& routine = *_routines[index];
        try {
            if (routine.IsLive() && routine.wait.IsOver(point, clock)) {
                routine.Step();
            }
        } catch (const std::exception& exception) { // from a wait's condition
            routine.stopped = true;
            Runtime::Current().ReportEscaped(exception, {});
        }
    }
    _resuming = false;
    // Ended routines are destroyed only once the list is in order again, as their locals may start or stop others.
    for (auto& routine : _routines) {
        if (!routine->IsLive()) {
            _ended.push_back(std::move(routine));
        }
    }
    std::erase(_routines, nullptr);
    _ended.clear();
}

} // namespace Engine
