/*
 * Keeps the last known reachability for the run and raises an event when a different value is set.
 * The manager's routine feeds the platform's value into SetNetworkReachability, and a value set by
 * other code holds until the next poll.
 */
#include "core/managers/InternetConnectionManager.h"

#include "core/logging/Extensions.h"

#include <optional>

namespace TarnwickGames::Orrin::Managers {
namespace {

struct Shared {
    // Empty until the first read or set. A set on the empty value counts as a change and raises
    // the event, whereas a read fills it silently.
    std::optional<Engine::NetworkReachability> networkReachability;
    GameEvent<Engine::NetworkReachability> changed;
};

Shared& TheShared() {
    return Engine::PerRun<Shared>();
}

} // namespace

Engine::NetworkReachability InternetConnectionManager::NetworkReachability() {
    auto& stored = TheShared().networkReachability;
    if (!stored) {
        stored = Engine::Network::Reachability();
    }
    return *stored;
}

void InternetConnectionManager::SetNetworkReachability(Engine::NetworkReachability reachability) {
    Shared& shared = TheShared();
    if (shared.networkReachability == reachability) {
        return;
    }
    // Stored before the raise, so a listener that reads the value gets the new one and setting it
    // again returns early.
    shared.networkReachability = reachability;
    shared.changed.Raise(reachability);
    if (const auto* manager = Instance()) {
        TarnwickGames::Utilities::Extensions::LogFormatAs(TarnwickGames::Utilities::LogLevel::Debug, &manager->Owner(),
                                                          "Internet Reachability changed to: {0}",
                                                          Engine::NameOf(reachability));
    }
}

GameEvent<Engine::NetworkReachability>& InternetConnectionManager::NetworkReachabilityChanged() {
    return TheShared().changed;
}

void InternetConnectionManager::Inject() {
    Instance();
}

void InternetConnectionManager::OnCreate() {
    if (!_internetRoutine.IsRunning()) {
        _internetRoutine = StartRoutine(Poll());
    }
}

Engine::Routine InternetConnectionManager::Poll() {
    // Polls before the first wait, so the value is current from the start.
    for (;;) {
        SetNetworkReachability(Engine::Network::Reachability());
        co_await Engine::WaitForSecondsRealtime{2};
    }
}

} // namespace TarnwickGames::Orrin::Managers
