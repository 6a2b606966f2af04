/*
 * Runs named deadlines, each as a routine. CreateContext starts Wait, which ends in Raise, and
 * that marks the context as expired and calls its listeners. The listening methods and the
 * routines share the map of contexts.
 */
#include "core/managers/TimeoutManager.h"

#include <algorithm>

namespace TarnwickGames::Orrin::Managers {

void TimeoutManager::CreateContext(const std::string& context, float timeoutIn) {
    TimeoutContext& entry = _contexts[context];
    entry.timedOut = false;
    // Without this the earlier wait would expire the re-armed context too soon: armed for 10 s and
    // re-armed after 8 s, it would fire at 10 s and not at 18 s.
    entry.wait.Stop();
    entry.wait = StartRoutine(Wait(context, timeoutIn));
}

void TimeoutManager::StartListeningForTimeout(std::string_view context, const Engine::Action<>& callback) {
    auto found = _contexts.find(context);
    if (found == _contexts.end()) {
        CreateContext(std::string(context), DefaultTimeout);
        found = _contexts.find(context);
    }
    TimeoutContext& entry = found->second;
    // A callback served at once is not stored, so it does not hear a later expiry unless it
    // registers again.
    if (entry.timedOut) {
        callback();
    } else if (callback && std::ranges::find(entry.callbacks, callback) == entry.callbacks.end()) {
        entry.callbacks.push_back(callback);
    }
}

void TimeoutManager::StopListeningForTimeout(std::string_view context, const Engine::Action<>& callback) {
    const auto found = _contexts.find(context);
    if (found == _contexts.end()) {
        return;
    }
    TimeoutContext& entry = found->second;
    if (const auto listener = std::ranges::find(entry.callbacks, callback); listener != entry.callbacks.end()) {
        entry.callbacks.erase(listener);
    }
}

bool TimeoutManager::HasTimedOut(std::string_view context) const {
    const auto found = _contexts.find(context);
    return found != _contexts.end() && found->second.timedOut;
}

void TimeoutManager::ResetTimeout(std::string_view context) {
    if (const auto found = _contexts.find(context); found != _contexts.end()) {
        // After this, new listeners are stored and not called at once. They hear the end of a wait
        // that is still running or of one that CreateContext starts.
        found->second.timedOut = false;
    }
}

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle during the wait.
Engine::Routine TimeoutManager::Wait(std::string context, float timeoutIn) {
    co_await Engine::WaitForSecondsRealtime{timeoutIn};
    if (const auto found = _contexts.find(context); found != _contexts.end()) {
        Raise(found->second);
    }
}

void TimeoutManager::Raise(TimeoutContext& context) {
    context.timedOut = true;
    // Each registration hears one expiry. A listener that registers again inside its call waits for the next.
    const std::vector<Engine::Action<>> fired = std::exchange(context.callbacks, {});
    try {
        for (const Engine::Action<>& callback : fired) {
            callback();
        }
    } catch (...) {
        // The raise ends at the listener that threw, and every listener stays for the next expiry.
        std::vector<Engine::Action<>> kept = fired;
        // Listeners added during the raise follow the earlier ones without repeats: A and B fired,
        // B and C added, gives A, B, C.
        for (const Engine::Action<>& added : context.callbacks) {
            if (std::ranges::find(kept, added) == kept.end()) {
                kept.push_back(added);
            }
        }
        context.callbacks = std::move(kept);
        throw;
    }
}

} // namespace TarnwickGames::Orrin::Managers
