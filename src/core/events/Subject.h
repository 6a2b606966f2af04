#pragma once

#include "engine/base/Event.h"

#include <concepts>

namespace TarnwickGames::Utilities {

/// An observable value. Subscribers hear of every change, never of a value set equal to the one held.
/// Setting and notifying happen on the main thread. Subscribe reads the value for its first call, so it belongs
/// there too; Unsubscribe is safe on any thread.
template <std::equality_comparable T>
class Subject {
public:
    /// `init` is true only for the call that Subscribe makes at once.
    using SubscriptionCallback = Engine::Action<bool, const T&>;

    explicit Subject(T initialValue = T{}) : _value(std::move(initialValue)) {}

    const T& Value() const { return _value; }
    operator const T&() const { return _value; } // NOLINT(google-explicit-constructor): reads as the value
    void SetValue(T value) {
        if (_value == value) {
            return;
        }
        _value = std::move(value);
        const T notified = _value; // a subscriber may set the value again while the others are called
        _e.Raise(false, notified);
    }
    void SetWithoutNotify(T value) { _value = std::move(value); }

    /// Calls the new subscriber at once, and only it. The same callback subscribed twice is called twice.
    void Subscribe(SubscriptionCallback callback) {
        _e.Subscribe(callback);
        if (callback) {
            const T current = _value;
            callback(true, current);
        }
    }
    /// Removes the last equal callback; nothing when there is none.
    void Unsubscribe(const SubscriptionCallback& callback) { _e.Unsubscribe(callback); }

private:
    T _value;
    Engine::Event<bool, const T&> _e;
};

} // namespace TarnwickGames::Utilities
