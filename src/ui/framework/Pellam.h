#pragma once

#include "core/lifecycle/Singletons.h"
#include "engine/platform/Log.h"
#include "ui/framework/Controller.h"
#include "ui/framework/Loaders.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Image;
}

namespace TarnwickGames::PellamCore {

/// Thrown when a reference that the manager needs cannot be found.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The UI framework's manager: turns the name of a screen into a live, hidden controller under a parent, through a
/// loader and an object manager, and keeps it in a registry under that name, in mount order, until it is
/// unmounted. A name is the controller type's simple name unless one is given; a missing root is UiRoot.
/// Entries destroyed by anything but Unmount stay until the next find or clean, and every lookup skips them.
/// Main thread only.
class Pellam final : public Orrin::SingletonBehaviour<Pellam> {
public:
    static constexpr std::string_view UIRootTag = "UIRoot";

    void Describe(Engine::Fields& fields) override;

    /// The default root, looked up by tag first when it is unset or destroyed. Throws MissingReferenceError when
    /// no active object carries the tag.
    Engine::SceneObject& UiRoot();
    void FetchRoot();
    void SetDefaultRoot(Engine::SceneObject* root) { _defaultRoot = root; }

    /// A ResourcesUiLoader unless another was set.
    Helpers::IUiLoader& Loader();
    void SetLoader(std::shared_ptr<Helpers::IUiLoader> loader) { _loader = std::move(loader); }
    /// A SimpleObjectManager unless another was set.
    Helpers::IObjectManager& Manager();
    void SetManager(std::shared_ptr<Helpers::IObjectManager> manager) { _manager = std::move(manager); }

    /// A new hidden copy, registered; null, with an error in the log, when the template cannot be loaded or copied.
    template <class TController>
    TController* Mount() {
        return Mount<TController>(Engine::TypeName<TController>(), UiRoot());
    }
    template <class TController>
    TController* Mount(std::string_view name) {
        return Mount<TController>(name, UiRoot());
    }
    template <class TController>
    TController* Mount(Engine::SceneObject& root) {
        return Mount<TController>(Engine::TypeName<TController>(), root);
    }
    template <class TController>
    TController* Mount(std::string_view name, Engine::SceneObject& root);

    /// Calls `onLoad` once the copy is mounted, in a later frame; on a failure only the log hears of it.
    template <class TController>
    void MountAsync(Engine::Action<TController&> onLoad) {
        MountAsync<TController>(std::string(Engine::TypeName<TController>()), UiRoot(), std::move(onLoad));
    }
    template <class TController>
    void MountAsync(Engine::SceneObject& root, Engine::Action<TController&> onLoad) {
        MountAsync<TController>(std::string(Engine::TypeName<TController>()), root, std::move(onLoad));
    }
    template <class TController>
    void MountAsync(std::string name, Engine::SceneObject& root, Engine::Action<TController&> onLoad);

    /// The first live copy of that name moved under `root`, with nothing else changed; else a new mount.
    template <class TController>
    TController* MountSingle() {
        return MountSingle<TController>(Engine::TypeName<TController>(), UiRoot());
    }
    template <class TController>
    TController* MountSingle(std::string_view name) {
        return MountSingle<TController>(name, UiRoot());
    }
    template <class TController>
    TController* MountSingle(Engine::SceneObject& root) {
        return MountSingle<TController>(Engine::TypeName<TController>(), root);
    }
    template <class TController>
    TController* MountSingle(std::string_view name, Engine::SceneObject& root) {
        if (TController* found = FindFirst<TController>(name)) {
            found->Owner().SetParent(&root);
            return found;
        }
        return Mount<TController>(name, root);
    }
    /// By the type's name only. With a live copy, `onLoad` runs before this returns.
    template <class TController>
    void MountSingleAsync(Engine::Action<TController&> onLoad) {
        MountSingleAsync<TController>(UiRoot(), std::move(onLoad));
    }
    template <class TController>
    void MountSingleAsync(Engine::SceneObject& root, Engine::Action<TController&> onLoad) {
        if (TController* found = FindFirst<TController>()) {
            found->Owner().SetParent(&root);
            onLoad(*found);
            return;
        }
        MountAsync<TController>(root, std::move(onLoad));
    }

    /// Appends, also when the controller stands in the registry already.
    void Register(std::string_view name, Controller<>& controller);

    /// Takes the first occurrence out of the first name that lists it, and always destroys the screen.
    void Unmount(Controller<>& instance);
    /// Every controller of the name, in order.
    void Unmount(std::string_view name);
    /// Every live registered controller of that type, the last found first.
    template <class TController>
    void Unmount() {
        const std::vector<TController*> found = FindAll<TController>();
        std::vector<Engine::Handle<TController>> handles(found.begin(), found.end());
        for (auto entry = handles.rbegin(); entry != handles.rend(); ++entry) {
            if (TController* controller = entry->Get()) {
                Unmount(*controller);
            }
        }
    }

    bool IsAny() const { return !_activeControllers.empty(); }
    bool IsAny(std::string_view key) const { return Find(key) != nullptr; }
    template <class TController>
    bool IsAny() const {
        return IsAny(Engine::TypeName<TController>());
    }

    /// The first live TController of the name; when there is none but a destroyed entry was passed, cleans all.
    template <class TController>
    TController* FindFirst() {
        return FindFirst<TController>(Engine::TypeName<TController>());
    }
    template <class TController>
    TController* FindFirst(std::string_view name);
    /// Of every name, once per name a controller stands under.
    template <class TController>
    std::vector<TController*> FindAll();

    /// Drops destroyed entries, and names left empty.
    void CleanNullified();
    void CleanNullified(std::string_view key);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    using Entries = std::vector<Engine::Handle<Controller<>>>;
    using Registry = std::vector<std::pair<std::string, Entries>>; // names in the order they came

    const Entries* Find(std::string_view key) const;
    /// Removes that very entry, dead or alive, and disposes of what it names.
    void UnmountEntry(Engine::Handle<Controller<>> entry);
    void OnBackButton(std::string activeUi);

    Engine::Handle<Engine::SceneObject> _defaultRoot;
    std::shared_ptr<Helpers::IObjectManager> _manager;
    std::shared_ptr<Helpers::IUiLoader> _loader;
    Registry _activeControllers;
};

/// The short forms that the game uses, and two helpers of the views.
namespace Extensions {

/// Mounts by the type's simple name under `t`.
template <class TController>
TController* Mount(Engine::SceneObject& t) {
    Pellam* pellam = Pellam::Instance();
    return pellam ? pellam->Mount<TController>(t) : nullptr;
}

void Unmount(Controller<>& controller);
/// Makes the image a full-screen, nearly transparent panel that catches touches while nothing shows.
void SetOverlayFillPanel(Engine::Image& image);
/// The first direct child of that exact name, or null; grandchildren are not searched.
Engine::SceneObject* FindInChildren(const Engine::SceneObject& view, std::string_view name);
inline Engine::SceneObject* FindInChildren(const View<>& view, std::string_view name) {
    return FindInChildren(view.Owner(), name);
}

} // namespace Extensions

template <class TController>
TController* Pellam::Mount(std::string_view name, Engine::SceneObject& root) {
    TController* original = Loader().Load<TController>(name);
    if (!original) {
        Engine::Log::Error(fmt::format("{} cannot not be loaded.", name));
        return nullptr;
    }
    TController* copy = Manager().Spawn(*original, root);
    if (!copy) {
        Engine::Log::Error(fmt::format("{} cannot not be spawned.", Engine::TypeName<TController>()));
        return nullptr;
    }
    copy->Owner().SetActive(false);
    Register(name, *copy);
    return copy;
}

template <class TController>
void Pellam::MountAsync(std::string name, Engine::SceneObject& root, Engine::Action<TController&> onLoad) {
    const auto loaded = [this, name, root = Engine::Handle<Engine::SceneObject>(root),
                         onLoad = std::move(onLoad)](TController* original) {
        if (!original) {
            Engine::Log::Error(fmt::format("{} cannot not be loaded.", name));
            return;
        }
        TController* copy = root ? Manager().Spawn(*original, *root) : nullptr;
        if (!copy) {
            Engine::Log::Error(fmt::format("{} cannot not be spawned.", name));
            return;
        }
        copy->Owner().SetActive(false);
        Register(name, *copy);
        onLoad(*copy);
    };
    Loader().LoadAsync<TController>(name, Engine::Action<TController*>(this, loaded));
}

template <class TController>
TController* Pellam::FindFirst(std::string_view name) {
    const Entries* entries = Find(name);
    if (!entries) {
        return nullptr;
    }
    bool sawDestroyed = false;
    for (const auto& entry : *entries) {
        Controller<>* controller = entry.Get();
        if (!controller) {
            sawDestroyed = true;
        } else if (auto* match = dynamic_cast<TController*>(controller)) {
            return match;
        }
    }
    if (sawDestroyed) {
        CleanNullified();
    }
    return nullptr;
}

template <class TController>
std::vector<TController*> Pellam::FindAll() {
    std::vector<TController*> found;
    bool sawDestroyed = false;
    for (const auto& [name, entries] : _activeControllers) {
        for (const auto& entry : entries) {
            Controller<>* controller = entry.Get();
            if (!controller) {
                sawDestroyed = true;
            } else if (auto* match = dynamic_cast<TController*>(controller)) {
                found.push_back(match);
            }
        }
    }
    if (sawDestroyed) {
        CleanNullified();
    }
    return found;
}

} // namespace TarnwickGames::PellamCore
