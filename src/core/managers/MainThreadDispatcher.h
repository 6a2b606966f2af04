#pragma once

#include "core/lifecycle/Singletons.h"
#include "engine/runtime/MainThreadQueue.h"

#include <future>

namespace TarnwickGames::Orrin {

/// Where other threads hand work to the main thread, which runs it at its next drain, in the order it came.
/// Ask for the instance on the main thread; its operations may then be used on any.
class MainThreadDispatcher final : public SingletonBehaviour<MainThreadDispatcher> {
public:
    MainThreadDispatcher();

    /// Starts the routine, hosted by the dispatcher, at the next drain.
    void Enqueue(Engine::Routine routine);
    void Enqueue(Engine::Action<> action);
    /// Completes once the action has run on the main thread, with its exception if it threw.
    std::future<void> EnqueueAsync(std::function<void()> action);

    /// A routine whose first step calls the action and whose second ends it.
    static Engine::Routine ActionWrapper(Engine::Action<> action);

private:
    std::shared_ptr<Engine::MainThreadQueue> _executionQueue;
};

} // namespace TarnwickGames::Orrin
