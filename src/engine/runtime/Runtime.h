#pragma once

#include "engine/base/Event.h"
#include "engine/base/Names.h"
#include "engine/platform/Platform.h"

#include <array>
#include <exception>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class MainThreadQueue;
class ObjectTable;
class Random;
class TypeRegistry;

/// When a load hook runs, earliest first.
enum class LoadStage { SubsystemRegistration, BeforeSceneLoad, AfterSceneLoad };

struct LoadHook {
    LoadStage stage;
    void (*run)();
};

/// What a Runtime runs.
struct Program {
    /// Lists the types that assets may name.
    std::function<void(TypeRegistry&)> registerTypes;
    /// Those of one stage run in this order.
    std::vector<LoadHook> hooks;
    /// Whether the first scene of the project settings is loaded at the start. Otherwise the run begins in an empty
    /// one.
    bool loadsFirstScene = true;
};

/// The moments of a frame at which the engine's systems do their work, in order.
enum class FramePhase {
    Devices,      ///< What the host reported since the last frame becomes the devices' state.
    Input,        ///< That state becomes pointer events and actions.
    Physics,      ///< Once per fixed step, after the components' FixedUpdate.
    AfterPhysics, ///< Once per frame. The main-thread queue, finished loads, Update and routines follow.
    Tweens,
    Timelines,
    Animation, ///< LateUpdate follows.
    Cameras,   ///< End-of-frame routines and destruction follow.
    Present,   ///< The frame's state is final: systems fill the emptied DrawList.
};

/// Owns everything that lives for one run, and drives its frames. There is one at a time, used on one thread, but
/// for its slots, which any thread may ask for.
class Runtime {
public:
    Runtime(Platform platform, Program program);
    /// Ends the run without the quit hooks, so nothing is saved unless Quit came first.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();

    /// Runs the load hooks and loads the first scene.
    void Start();
    /// Runs one frame, as long as the clock has moved since the last one.
    void Frame();
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    /// Runs the quit hooks and saves the preferences. No frame runs afterwards.
    void Quit();
    bool HasQuit() const { return _hasQuit; }
    /// Counts changes to the scene objects and to what places UI elements, so that a layout can tell whether it
    /// still holds. Nothing reads the count but to compare it.
    std::uint64_t SceneChanges() const { return _sceneChanges; }
    void NoteSceneChange() { ++_sceneChanges; }

    const Platform& Host() const { return _platform; }

    /// The host's implementation of an interface, or null.
    template <class Interface>
    Interface* Find() const {
        return _platform.Find<Interface>();
    }

    /// Like Find, but throws when the host provides none.
    template <class Interface>
    Interface& Require() const {
        if (auto* implementation = Find<Interface>()) {
            return *implementation;
        }
        ThrowMissing(TypeName<Interface>());
    }

    /// This run's one T, made on first use, once, even when several threads ask for it first. Slots are destroyed
    /// after all scene objects, the youngest first.
    template <class T>
    T& Slot() {
        const auto make = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        return *static_cast<T*>(Slot(&SlotKey<T>, make));
    }

    Event<>& During(FramePhase phase) { return _phases[static_cast<std::size_t>(phase)]; }
    const std::shared_ptr<MainThreadQueue>& MainThread() const { return _mainThread; }
    ObjectTable& Objects() const { return *_objects; }
    /// The seeded generator behind all chance in the game.
    Random& Chance() const { return *_chance; }

    /// Logs an exception that left a hook, a routine or queued work.
    void ReportEscaped(const std::exception& exception, std::string_view context);
    int EscapedExceptionCount() const { return _escapedExceptions; }

    int targetFrameRate = 60; ///< How often the host should call Frame, per second.
    int vSyncCount = 1;       ///< 0 asks the host not to wait for the display.

private:
    template <class T>
    static constexpr char SlotKey = 0;

    [[noreturn]] static void ThrowMissing(std::string_view interface);
    void* Slot(const void* key, std::shared_ptr<void> (*make)());
    void RunHooks(LoadStage stage);
    void RunPhase(FramePhase phase);

    Platform _platform;
    Program _program;
    std::shared_ptr<MainThreadQueue> _mainThread;
    std::unique_ptr<ObjectTable> _objects;
    std::unique_ptr<Random> _chance;
    std::array<Event<>, static_cast<std::size_t>(FramePhase::Present) + 1> _phases;
    std::recursive_mutex _slotMutex; ///< Held while a slot is made, which may make others.
    std::unordered_map<const void*, void*> _slotByKey;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> _slots;
    int _escapedExceptions = 0;
    bool _paused = false;
    bool _focused = true;
    bool _hasQuit = false;
    std::uint64_t _sceneChanges = 0;
};

/// Tells the run that a scene object or the placement of a UI element has changed.
inline void NoteSceneChange() {
    Runtime::Current().NoteSceneChange();
}

/// Where state goes that would otherwise be static: the current run's one T.
template <class T>
T& PerRun() {
    return Runtime::Current().Slot<T>();
}

/// Calls into game code. An exception that leaves it is logged and ends this call alone.
template <class Function>
void Guarded(Function&& function, std::string_view context = {}) {
    try {
        function();
    } catch (const std::exception& exception) {
        Runtime::Current().ReportEscaped(exception, context);
    }
}

} // namespace Engine
