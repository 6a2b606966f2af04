#pragma once

#include "engine/base/Action.h"

#include <deque>
#include <mutex>
#include <thread>
#include <tuple>

namespace Engine {

/// The one way for other threads to reach the main thread. The Runtime drains it once a frame.
class MainThreadQueue {
public:
    /// The queue of the current run. Ask on the main thread; the answer may be used on any, also after the run.
    static const std::shared_ptr<MainThreadQueue>& Current();

    /// Work posted after the run has ended is dropped.
    void Post(Action<> work);
    /// Runs all that was posted, in order, and whatever that work posts in turn.
    /// What other threads post meanwhile waits for the next drain, so they cannot hold up a frame.
    void Drain();
    void Close();

private:
    std::mutex _mutex;
    std::deque<Action<>> _posted;
    std::deque<Action<>> _draining;
    std::thread::id _drainer;
    bool _closed = false;
};

/// Wraps a callback for an outside party: the result may be called on any thread, copies its arguments and queues
/// the call. Wrap on the main thread.
///
///     sdk.Start(OnMainThread(this, &Service::OnStarted));
///     sdk.Start(OnMainThread(this, [this](bool started) { ... }));
template <class Function>
auto OnMainThread(Function function) {
    return [queue = MainThreadQueue::Current(), function = std::move(function)](auto... args) {
        queue->Post([function, ... args = std::move(args)]() mutable { function(std::move(args)...); });
    };
}

/// The same for a receiver: the call is dropped when the receiver is gone by then.
template <std::derived_from<Receiver> T, class Function>
auto OnMainThread(T* receiver, Function function) {
    return OnMainThread([receiver, lifetime = receiver->GetLifetime(), function = std::move(function)](auto... args) {
        if (lifetime.expired()) {
            return;
        }
        if constexpr (std::is_member_function_pointer_v<Function>) {
            (receiver->*function)(std::move(args)...);
        } else {
            function(std::move(args)...);
        }
    });
}

} // namespace Engine
