#pragma once

#include "engine/runtime/Runtime.h"
#include "engine/scene/Scenes.h"

namespace Engine {

/// Owns the scenes and calls the components' hooks. Internal to the engine: game code uses Scenes and SceneObject.
class World {
public:
    /// Holds what DontDestroyOnLoad was called for.
    Scene& Persistent() { return _persistent; }
    /// Holds templates, and objects that are still being built.
    Scene& Dormant() { return _dormant; }
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return _loaded; }
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene) { _active = scene; }

    /// Makes the children of the dormant `content` the roots of a new scene, and disposes of `content`.
    void OpenScene(SceneObject& content, int buildIndex, bool closeOthers);
    void CloseScene(Scene& scene);

    /// Takes a component that was just enabled into the frame loop.
    void Enlist(Component& component);
    void FixedUpdate() { RunFrameHook(_fixedUpdates); }
    void Update() { RunFrameHook(_updates); }
    void LateUpdate() { RunFrameHook(_lateUpdates); }
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

    void Doom(SceneObject& object) { _doomedObjects.emplace_back(object); }
    void Doom(Component& component) { _doomedComponents.emplace_back(component); }
    void DestroyDoomed();
    void DestroyEverything();

    /// An exception that leaves the hook is logged with the component's place and ends that call alone.
    template <class Hook>
    static void RunHook(const Component& component, Hook hook) {
        try {
            hook();
        } catch (const std::exception& exception) {
            Report(component, exception);
        }
    }

private:
    struct FrameHookList {
        Component::FrameHook bit;
        void (Component::*hook)();
        std::vector<Handle<Component>> components;
    };

    static void Report(const Component& component, const std::exception& exception);
    void StartNewComponents();
    void RunFrameHook(FrameHookList& list);
    bool RunDestroyHooksOfDoomed();

    Scene _dormant{"Dormant", Scene::NoBuildIndex, false};
    Scene _persistent{"Persistent", Scene::NoBuildIndex, true};
    std::vector<std::unique_ptr<Scene>> _loaded;
    Handle<Scene> _active;

    std::vector<Handle<Component>> _unstarted;
    FrameHookList _fixedUpdates{Component::FixedUpdateHook, &Component::FixedUpdate};
    FrameHookList _updates{Component::UpdateHook, &Component::Update};
    FrameHookList _lateUpdates{Component::LateUpdateHook, &Component::LateUpdate};
    std::vector<Handle<SceneObject>> _doomedObjects;
    std::vector<Handle<Component>> _doomedComponents;
};

} // namespace Engine
