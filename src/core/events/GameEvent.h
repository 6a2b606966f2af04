#pragma once

#include "engine/base/Event.h"

#include <algorithm>
#include <vector>

namespace TarnwickGames::Orrin {

/// A plain multicast event: `GameEvent<>` without a payload, `GameEvent<T>` with one.
/// Subscribing is safe on any thread; subscribers run on the thread that raises, in the order they came.
template <class... Payload>
class GameEvent {
public:
    using EventCallback = Engine::Action<Payload...>;

    /// The same callback subscribed twice runs twice.
    void Subscribe(EventCallback callback) { _e.Subscribe(std::move(callback)); }
    /// Removes the last equal callback; nothing when there is none.
    void Unsubscribe(const EventCallback& callback) { _e.Unsubscribe(callback); }
    void Raise(Payload... data) const { _e.Raise(std::move(data)...); }

private:
    Engine::Event<Payload...> _e;
};

} // namespace TarnwickGames::Orrin

namespace TarnwickGames::Utilities {

/// A latched event: once raised, it calls late subscribers at once, until it is reset. Main thread only.
class OneTimeEvent {
public:
    /// A callback that is waiting already is not added again.
    void Subscribe(const Engine::Action<>& callback) {
        if (std::ranges::find(_pending, callback) != _pending.end()) {
            return;
        }
        if (_set) {
            callback();
        } else {
            _pending.push_back(callback);
        }
    }
    void Unsubscribe(const Engine::Action<>& callback) { std::erase(_pending, callback); }

    /// Calls each waiting subscriber once and forgets it.
    void Raise() {
        _set = true;
        for (const Engine::Action<>& callback : std::exchange(_pending, {})) {
            callback();
        }
    }
    /// New subscribers wait again for the next raise; those waiting stay.
    void Reset() { _set = false; }

private:
    std::vector<Engine::Action<>> _pending;
    bool _set = false;
};

} // namespace TarnwickGames::Utilities
