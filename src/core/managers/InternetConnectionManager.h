#pragma once

#include "core/events/GameEvent.h"
#include "core/lifecycle/Singletons.h"
#include "engine/platform/Network.h"

namespace TarnwickGames::Orrin::Managers {

/// Polls reachability every 2 s of real time and tells of changes.
class InternetConnectionManager final : public SingletonBehaviour<InternetConnectionManager> {
public:
    /// The value last polled or set; on the first read, the platform's current one.
    static Engine::NetworkReachability NetworkReachability();
    /// Tells the listeners when the value differs from the one held.
    static void SetNetworkReachability(Engine::NetworkReachability reachability);
    static GameEvent<Engine::NetworkReachability>& NetworkReachabilityChanged();

    /// The load hook: makes the manager, which starts polling.
    static void Inject();

protected:
    void OnCreate() override;

private:
    Engine::Routine Poll();

    Engine::RoutineHandle _internetRoutine;
};

} // namespace TarnwickGames::Orrin::Managers
