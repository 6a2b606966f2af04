#pragma once

#include "engine/assets/Described.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Handle.h"

namespace Engine {

class SceneObject;
class Collider;
struct Collision;

/// A piece of behaviour or data on a scene object.
/// The constructor only sets defaults: it also runs for templates, and before the fields are filled.
class Component : public Object, public Described {
public:
    SceneObject& Owner() const { return *_owner; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// True from OnEnable to OnDisable.
    bool IsActiveAndEnabled() const { return _running; }

    /// Runs the first step at once. The routine stops when the object is deactivated or the component destroyed,
    /// but not when the component is disabled. On an inactive object it is refused with an error in the log.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    /// When the object first becomes active, even if the component is disabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before the first frame in which the component is enabled.
    virtual void OnStart() {}
    virtual void OnDisable() {}
    /// Only if OnCreate ran. All that is destroyed in the same frame can still be reached.
    virtual void OnDestroy() {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    /// In a physics step, when another collider begins to touch one on this object or on its rigid body.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// In a physics step, when another collider begins to overlap a trigger here, or a collider here enters one.
    virtual void OnTriggerEnter(Collider& /*other*/) {}

private:
    friend class SceneObject;
    friend class World;
    friend class PhysicsWorld;

    enum FrameHook : std::uint8_t { FixedUpdateHook = 1, UpdateHook = 2, LateUpdateHook = 4 };

    // Override these like the hooks above. Each default notes that it was reached, and is never called again.
    virtual void FixedUpdate() { _unusedHooks |= FixedUpdateHook; }
    virtual void Update() { _unusedHooks |= UpdateHook; }
    virtual void LateUpdate() { _unusedHooks |= LateUpdateHook; }

    /// Runs the hooks that are due after a change to the component's or its object's state.
    void Refresh();
    void RunDestroyHooks();

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _running = false;
    bool _started = false;
    bool _destroyed = false;
    bool _hasRoutines = false;
    std::uint8_t _unusedHooks = 0;
    std::uint8_t _listedHooks = 0;
};

/// Removes the component from its object at the end of the frame.
void Destroy(Component& component);

} // namespace Engine
