#pragma once

#include "engine/base/Action.h"

#include <mutex>
#include <vector>

namespace Engine {

/// A multicast event. Subscribing and unsubscribing are safe on any thread; subscribers run on the one that raises.
/// Subscribers whose receiver is gone are dropped, so a receiver need not unsubscribe before it dies.
template <class... Args>
class Event {
public:
    using Callback = Action<Args...>;

    /// Appends the callback, also when an equal one is subscribed already.
    void Subscribe(Callback callback) {
        if (callback) {
            Edit([&](List& list) { list.push_back(std::move(callback)); });
        }
    }

    /// Removes the last equal callback, if there is one.
    void Unsubscribe(const Callback& callback) {
        Edit([&](List& list) {
            for (auto position = list.end(); position != list.begin();) {
                if (*--position == callback) {
                    list.erase(position);
                    return;
                }
            }
        });
    }

    void Clear() {
        Edit([](List& list) { list.clear(); });
    }

    /// Calls those who were subscribed when the raise began, in order. A subscriber may destroy the event.
    void Raise(Args... args) const {
        ForEach([&](const Callback& callback) { callback(args...); });
    }

    /// Visits a snapshot of the subscribers, for a raise that does something around each call.
    template <class Visitor>
    void ForEach(Visitor visit) const {
        if (const auto snapshot = Snapshot()) {
            for (const Callback& callback : *snapshot) {
                visit(callback);
            }
        }
    }

    bool Contains(const Callback& callback) const {
        bool found = false;
        ForEach([&](const Callback& subscriber) { found = found || subscriber == callback; });
        return found;
    }

    /// The number of subscribers that a raise would reach.
    int Count() const {
        int count = 0;
        ForEach([&](const Callback& subscriber) { count += subscriber ? 1 : 0; });
        return count;
    }

private:
    using List = std::vector<Callback>;

    std::shared_ptr<const List> Snapshot() const {
        const std::lock_guard lock(_mutex);
        return _subscribers;
    }

    template <class Change>
    void Edit(Change change) {
        const auto edited = std::make_shared<List>();
        std::shared_ptr<const List> replaced; // released after the lock: that may run the destructors of captures
        const std::lock_guard lock(_mutex);
        if (_subscribers) {
            edited->reserve(_subscribers->size() + 1);
            for (const Callback& subscriber : *_subscribers) {
                if (subscriber) {
                    edited->push_back(subscriber);
                }
            }
        }
        change(*edited);
        replaced = std::exchange(_subscribers, edited);
    }

    mutable std::mutex _mutex; // guards only the pointer, and is never held while a subscriber runs
    std::shared_ptr<const List> _subscribers;
};

} // namespace Engine
