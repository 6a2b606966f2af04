/*
 * Drives the life of components from their first frame to their destruction. Enlist puts an
 * enabled component on the start list and the frame lists, and each frame hook first starts
 * newcomers, then calls the listed components, then drops entries that no longer belong.
 * Destruction is queued by Doom and done by DestroyDoomed, which runs the destroy hooks before it
 * frees anything. The queues hold handles, so an entry whose target is gone reads as null and is
 * skipped.
 */
#include "engine/scene/World.h"

#include <fmt/core.h>

#include <algorithm>

namespace Engine {
namespace {

template <class Hook>
void NotifyActiveComponents(Hook hook) {
    for (Component* component : Scenes::FindComponents<Component>()) {
        World::RunHook(*component, [&] { hook(*component); });
    }
}

} // namespace

Scene& World::ActiveScene() {
    if (!_active) {
        if (_loaded.empty()) {
            _loaded.push_back(std::make_unique<Scene>("Empty", Scene::NoBuildIndex, true));
        }
        // Reached when no active scene was set or the last one was closed. The scene loaded
        // longest ago takes over.
        _active = *_loaded.front();
    }
    return *_active;
}

void World::OpenScene(SceneObject& content, int buildIndex, bool closeOthers) {
    // Closing the others also empties the handle to the active scene, so the new scene becomes the
    // active one without being set.
    while (closeOthers && !_loaded.empty()) {
        CloseScene(*_loaded.back());
    }
    Scene& scene = *_loaded.emplace_back(std::make_unique<Scene>(content.Name(), buildIndex, true));
    std::vector<Component*> concerned;
    // Loops over a copy, since MoveTo takes each root out of the content's children. All roots are
    // moved and flagged before the first Refresh.
    for (SceneObject* root : std::vector(content.Children())) {
        root->MoveTo(nullptr, &scene);
        root->SpreadActivity(true, concerned);
    }
    Doom(content);
    for (Component* component : concerned) {
        component->Refresh();
    }
}

void World::CloseScene(Scene& scene) {
    // Destroy hooks may add new roots to this scene, so it repeats until none are left.
    while (!scene.Roots().empty()) {
        _doomedObjects.insert(_doomedObjects.end(), scene.Roots().begin(), scene.Roots().end());
        DestroyDoomed();
    }
    std::erase_if(_loaded, [&](const auto& loaded) { return loaded.get() == &scene; });
}

void World::Enlist(Component& component) {
    if (!component._started) {
        _unstarted.emplace_back(component);
    }
    for (FrameHookList* list : {&_fixedUpdates, &_updates, &_lateUpdates}) {
        // A component disabled and enabled again before the lists are tidied still has its bit
        // set, which prevents a second entry and a double call per frame.
        if (!((component._listedHooks | component._unusedHooks) & list->bit)) {
            component._listedHooks |= list->bit;
            list->components.emplace_back(component);
        }
    }
}

void World::NotifyPause(bool paused) {
    NotifyActiveComponents([&](Component& component) { component.OnApplicationPause(paused); });
}

void World::NotifyFocus(bool focused) {
    NotifyActiveComponents([&](Component& component) { component.OnApplicationFocus(focused); });
}

void World::NotifyQuit() {
    NotifyActiveComponents([](Component& component) { component.OnApplicationQuit(); });
}

void World::DestroyDoomed() {
    // Nothing is freed before the last hook has run, and hooks may doom or create more.
    while (RunDestroyHooksOfDoomed()) {
    }
    for (const Handle<Component>& doomed : std::exchange(_doomedComponents, {})) {
        if (Component* component = doomed.Get()) {
            auto& components = component->Owner()._components;
            const auto position = std::ranges::find(components, component, &std::unique_ptr<Component>::get);
            // Moved out so that the component is destroyed at the end of the block, after its slot
            // has been erased.
            const auto removed = std::move(*position);
            components.erase(position);
        }
    }
    for (const Handle<SceneObject>& doomed : std::exchange(_doomedObjects, {})) {
        // Null if the object was listed twice or went with its parent, and deleting null does
        // nothing.
        delete doomed.Get();
    }
}

void World::DestroyEverything() {
    for (auto roots = Scenes::Roots(); !roots.empty(); roots = Scenes::Roots()) {
        _doomedObjects.insert(_doomedObjects.end(), roots.begin(), roots.end());
        DestroyDoomed();
    }
    // Templates go last, so they still exist while the hooks of live objects run.
    _doomedObjects.insert(_doomedObjects.end(), _dormant.Roots().begin(), _dormant.Roots().end());
    DestroyDoomed();
}

void World::Report(const Component& component, const std::exception& exception) {
    Runtime::Current().ReportEscaped(exception,
                                     fmt::format("{} on {}", component.Type().name, component.Owner().Path()));
}

void World::StartNewComponents() {
    for (std::size_t index = 0; index < _unstarted.size(); ++index) { // the list grows as hooks enable more
        Component* component = _unstarted[index].Get();
        // One that is disabled by now leaves the list unstarted, and Enlist adds it again when it
        // is enabled. The exchange makes a duplicate entry start only once.
        if (component && component->_running && !std::exchange(component->_started, true)) {
            RunHook(*component, [&] { component->OnStart(); });
        }
    }
    _unstarted.clear();
}

void World::RunFrameHook(FrameHookList& list) {
    StartNewComponents();
    // The count is fixed beforehand, so components enlisted by these hooks wait for the next pass.
    for (std::size_t index = 0, count = list.components.size(); index < count; ++index) {
        Component* component = list.components[index].Get();
        // A component that was disabled during the start step and enabled again by a hook in this
        // loop runs but has not started, so it is passed over here.
        if (component && component->_running && component->_started) {
            RunHook(*component, [&] { (component->*list.hook)(); });
        }
    }
    std::erase_if(list.components, [&](const Handle<Component>& listed) {
        Component* component = listed.Get();
        const bool leaves = !component || !component->_running || (component->_unusedHooks & list.bit);
        if (component && leaves) {
            // Clearing the bit lets Enlist list the component again later.
            component->_listedHooks &= ~list.bit;
        }
        return leaves;
    });
}

bool World::RunDestroyHooksOfDoomed() {
    std::vector<Component*> components;
    components.reserve(_doomedComponents.size());
    for (const Handle<Component>& doomed : _doomedComponents) {
        components.push_back(doomed.Get());
    }
    for (const Handle<SceneObject>& doomed : _doomedObjects) {
        if (doomed) {
            const auto below = doomed->GetComponentsInChildren<Component>(Inactive::Include);
            components.insert(components.end(), below.begin(), below.end());
        }
    }
    // Drops those handled in an earlier pass, so that DestroyDoomed's loop ends once no newly
    // doomed components turn up.
    std::erase_if(components, [](const Component* component) { return !component || component->_destroyed; });
    for (Component* component : components) {
        component->RunDestroyHooks();
    }
    return !components.empty();
}

} // namespace Engine
