/*
 * Moves a component through its life, from creation to destruction. Refresh compares the
 * component's flags with the state of its object and runs the hooks that have become due. It sets
 * each flag before the matching hook runs, so that a hook may change the component and enter
 * Refresh again without being repeated.
 */
#include "engine/scene/Component.h"

#include "engine/platform/Log.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <fmt/core.h>

namespace Engine {

void Component::SetEnabled(bool enabled) {
    NoteSceneChange();
    _enabled = enabled;
    if (_created) {
        Refresh();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_owner->ActiveInHierarchy()) {
        Log::Error(fmt::format("A routine cannot start on the inactive object {}", _owner->Path()));
        return {};
    }
    // Set before Start, whose first step runs at once and may already call StopAllRoutines, which
    // does nothing while this is false.
    _hasRoutines = true;
    return PerRun<RoutineScheduler>().Start(*this, this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (std::exchange(_hasRoutines, false)) {
        PerRun<RoutineScheduler>().StopGroup(this);
    }
}

void Component::Refresh() {
    const auto active = [this] { return _owner->ActiveInHierarchy() && !_destroyed; };
    if (active() && !std::exchange(_created, true)) {
        World::RunHook(*this, [this] { OnCreate(); });
    }
    const bool running = active() && _enabled; // OnCreate may have changed either
    if (std::exchange(_running, running) != running) {
        if (running) {
            PerRun<World>().Enlist(*this);
        }
        World::RunHook(*this, [&] { running ? OnEnable() : OnDisable(); });
    }
    if (!active()) {
        StopAllRoutines();
    }
}

void Component::RunDestroyHooks() {
    if (!std::exchange(_destroyed, true)) {
        if (_created) {
            // With _destroyed now set, Refresh counts the component as inactive, so one that was
            // running gets OnDisable before OnDestroy.
            Refresh();
            World::RunHook(*this, [this] { OnDestroy(); });
        }
        PerRun<RoutineScheduler>().EndRoutinesOf(*this);
    }
}

void Destroy(Component& component) {
    NoteSceneChange();
    PerRun<World>().Doom(component);
}

} // namespace Engine
