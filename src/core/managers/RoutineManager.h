#pragma once

#include "core/lifecycle/Singletons.h"

namespace TarnwickGames::Orrin::Managers {

/// Hosts the routines of objects that are not components.
class RoutineManager final : public SingletonBehaviour<RoutineManager> {};

} // namespace TarnwickGames::Orrin::Managers

namespace TarnwickGames::Orrin::Routines::Extensions {

/// Starts the routine on the routine manager, which is made on first use. Empty once the manager is gone.
inline Engine::RoutineHandle Start(Engine::Routine routine) {
    auto* manager = Managers::RoutineManager::Instance();
    return manager ? manager->StartRoutine(std::move(routine)) : Engine::RoutineHandle();
}

inline void Stop(const Engine::RoutineHandle& handle) {
    handle.Stop();
}

} // namespace TarnwickGames::Orrin::Routines::Extensions
