#pragma once

#include "engine/base/Action.h"

#include <coroutine>
#include <exception>

namespace Engine {

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
/// Game time. Like every timed wait, it lasts until the next frame at least.
struct WaitForSeconds {
    double seconds;
};
struct WaitForSecondsRealtime {
    double seconds;
};
/// Tests the condition at once and then every frame.
struct WaitUntil {
    std::function<bool()> condition;
};

struct RunningRoutine;

/// A coroutine that can `co_await` the waits above and other routines. It does nothing until it is started or awaited.
/// A routine outlives its call, so it takes its parameters by value and is never a capturing lambda.
///
///     Routine Door::CloseAfter(float seconds) {
///         co_await WaitForSeconds{seconds};
///         Close();
///     }
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    explicit Routine(Frame frame) : _frame(frame) {}
    Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        std::swap(_frame, other._frame);
        return *this;
    }
    ~Routine() {
        if (_frame) {
            _frame.destroy();
        }
    }

    Frame GetFrame() const { return _frame; }

private:
    Frame _frame;
};

struct Routine::promise_type {
    /// Runs an inner routine to its end, and passes on an exception that left it.
    struct InnerRoutine : std::suspend_always {
        void await_suspend(Frame caller) const;
        void await_resume() const;

        Routine inner;
    };

    struct Condition : std::suspend_always {
        bool await_ready() const { return met; }

        bool met;
    };

    Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const {}
    void unhandled_exception() { exception = std::current_exception(); }

    std::suspend_always await_transform(NextFrame) const;
    std::suspend_always await_transform(WaitForEndOfFrame) const;
    std::suspend_always await_transform(WaitForFixedUpdate) const;
    std::suspend_always await_transform(WaitForSeconds wait) const;
    std::suspend_always await_transform(WaitForSecondsRealtime wait) const;
    Condition await_transform(WaitUntil wait) const;
    InnerRoutine await_transform(Routine inner) const { return {{}, std::move(inner)}; }

    RunningRoutine* running = nullptr;
    Frame outer;
    std::exception_ptr exception;
};

/// Refers to a started routine without keeping it alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RunningRoutine> routine) : _routine(std::move(routine)) {}

    bool IsRunning() const;
    /// Does nothing when it has ended. A routine that stops itself runs on to its next wait.
    void Stop() const;

private:
    std::weak_ptr<RunningRoutine> _routine;
};

/// Runs the first step at once and the rest for as long as `host` exists. Unlike Component::StartRoutine,
/// it goes on while a hosting component's object is inactive.
RoutineHandle StartTask(const Receiver& host, Routine routine);

/// Calls back after some game time, unless the callback's receiver is gone by then.
RoutineHandle Delay(double seconds, Action<> callback);
/// The same in real time.
RoutineHandle DelayRealtime(double seconds, Action<> callback);

} // namespace Engine
