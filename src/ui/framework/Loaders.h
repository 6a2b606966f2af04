#pragma once

#include "engine/base/Action.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <string_view>

namespace TarnwickGames::PellamCore::Helpers {

/// Loads the templates of screens, each stored under its controller type's simple name. A template is a stored
/// scene object whose root carries the controller.
class IUiLoader {
public:
    virtual ~IUiLoader() = default;

    /// The template's root, or null.
    virtual Engine::SceneObject* LoadTemplate(std::string_view name) = 0;
    /// Answers with the template's root, or null, in a later frame.
    virtual void LoadTemplateAsync(std::string name, Engine::Action<Engine::SceneObject*> onLoad) = 0;

    /// The template's controller; null when it is missing or its root carries no TController.
    template <class TController>
    TController* Load() {
        return Load<TController>(Engine::TypeName<TController>());
    }
    template <class TController>
    TController* Load(std::string_view name) {
        Engine::SceneObject* root = LoadTemplate(name);
        return root ? root->GetComponent<TController>() : nullptr;
    }
    template <class TController>
    void LoadAsync(Engine::Action<TController*> onLoad) {
        LoadAsync<TController>(std::string(Engine::TypeName<TController>()), std::move(onLoad));
    }
    template <class TController>
    void LoadAsync(std::string name, Engine::Action<TController*> onLoad) {
        LoadTemplateAsync(std::move(name), [onLoad = std::move(onLoad)](Engine::SceneObject* root) {
            onLoad(root ? root->GetComponent<TController>() : nullptr);
        });
    }
};

/// From the resources folder, under "Pellam/".
class ResourcesUiLoader final : public IUiLoader {
public:
    /// The folder of the resources that holds the templates.
    static constexpr std::string_view DEFAULT_UI_FOLDER = "Pellam";
    /// Where that folder lies among the project's files; not read at run time.
    static constexpr std::string_view DEFAULT_RESOURCES_PATH = "assets/Pellam";

    Engine::SceneObject* LoadTemplate(std::string_view name) override;
    void LoadTemplateAsync(std::string name, Engine::Action<Engine::SceneObject*> onLoad) override;
};

/// From the asset catalog, by address, which takes no folder. The catalog answers only asynchronously: a
/// synchronous load throws NotSupportedError.
class CatalogUiLoader final : public IUiLoader {
public:
    Engine::SceneObject* LoadTemplate(std::string_view name) override;
    void LoadTemplateAsync(std::string name, Engine::Action<Engine::SceneObject*> onLoad) override;
};

/// Makes and destroys the copies of templates.
class IObjectManager {
public:
    virtual ~IObjectManager() = default;

    /// A copy of `original` as a child of `uiRoot`, or null.
    virtual Engine::SceneObject* SpawnObject(const Engine::SceneObject& original, Engine::SceneObject& uiRoot) = 0;
    /// Destroys a scene object, or the whole object of a component. Null stands for one already destroyed.
    virtual void Dispose(Engine::Object* instance) = 0;

    /// The copy's T, for a T on the original's object.
    template <std::derived_from<Engine::Component> T>
    T* Spawn(const T& original, Engine::SceneObject& uiRoot) {
        Engine::SceneObject* copy = SpawnObject(original.Owner(), uiRoot);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
};

/// Copies keep the template's local pose; destruction comes at the end of the frame.
class SimpleObjectManager final : public IObjectManager {
public:
    Engine::SceneObject* SpawnObject(const Engine::SceneObject& original, Engine::SceneObject& uiRoot) override;
    /// Logs an error for null and destroys nothing.
    void Dispose(Engine::Object* instance) override;
};

} // namespace TarnwickGames::PellamCore::Helpers
