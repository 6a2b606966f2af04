/*
 * Passes work from other threads to the main thread's queue. Actions are wrapped as routines, so
 * everything posted takes the path through StartRoutine.
 */
#include "core/managers/MainThreadDispatcher.h"

namespace TarnwickGames::Orrin {

MainThreadDispatcher::MainThreadDispatcher() : _executionQueue(Engine::MainThreadQueue::Current()) {}

void MainThreadDispatcher::Enqueue(Engine::Routine routine) {
    // The routine is moved out of its shared holder, so the posted action must run only once.
    auto start = [this, routine = std::make_shared<Engine::Routine>(std::move(routine))] {
        StartRoutine(std::move(*routine));
    };
    _executionQueue->Post(Engine::Action<>(this, std::move(start)));
}

void MainThreadDispatcher::Enqueue(Engine::Action<> action) {
    Enqueue(ActionWrapper(std::move(action)));
}

std::future<void> MainThreadDispatcher::EnqueueAsync(std::function<void()> action) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> task = done->get_future();
    Enqueue(Engine::Action<>([done, action = std::move(action)] {
        // Every exception goes to the future and not into the routine. Blocking on that future on
        // the main thread would hold up the drain that completes it.
        try {
            action();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    }));
    return task;
}

Engine::Routine MainThreadDispatcher::ActionWrapper(Engine::Action<> action) {
    action();
    co_await Engine::NextFrame{};
}

} // namespace TarnwickGames::Orrin
