#include "ui/framework/Loaders.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Routine.h"
#include "ui/framework/View.h"

#include <fmt/format.h>

namespace TarnwickGames::PellamCore::Helpers {
namespace {

std::string ResourcePath(std::string_view name) {
    return fmt::format("{}/{}", ResourcesUiLoader::DEFAULT_UI_FOLDER, name);
}

} // namespace

Engine::SceneObject* ResourcesUiLoader::LoadTemplate(std::string_view name) {
    return Engine::Resources::LoadTemplate(ResourcePath(name));
}

void ResourcesUiLoader::LoadTemplateAsync(std::string name, Engine::Action<Engine::SceneObject*> onLoad) {
    Engine::DelayRealtime(
        0, [path = ResourcePath(name), onLoad = std::move(onLoad)] { onLoad(Engine::Resources::LoadTemplate(path)); });
}

Engine::SceneObject* CatalogUiLoader::LoadTemplate(std::string_view) {
    throw NotSupportedError("The asset catalog loads only asynchronously: use LoadAsync.");
}

void CatalogUiLoader::LoadTemplateAsync(std::string name, Engine::Action<Engine::SceneObject*> onLoad) {
    Engine::Catalog::LoadAsync(std::move(name), std::move(onLoad));
}

Engine::SceneObject* SimpleObjectManager::SpawnObject(const Engine::SceneObject& original,
                                                      Engine::SceneObject& uiRoot) {
    return &Engine::Instantiate(original, &uiRoot);
}

void SimpleObjectManager::Dispose(Engine::Object* instance) {
    if (!instance) {
        Engine::Log::Error("Object reference is not set to an instance of an object: instance is null");
        return;
    }
    if (auto* component = dynamic_cast<Engine::Component*>(instance)) {
        Engine::Destroy(component->Owner());
    } else if (auto* object = dynamic_cast<Engine::SceneObject*>(instance)) {
        Engine::Destroy(*object);
    } else {
        Engine::Log::Error("Object reference is not set to an instance of an object: instance is no scene object");
    }
}

} // namespace TarnwickGames::PellamCore::Helpers
