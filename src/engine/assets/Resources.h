#pragma once

#include "engine/assets/Described.h"
#include "engine/assets/Json.h"

namespace Engine {

class SceneObject;

/// The type to make when an asset names none: T itself, unless that cannot be made.
template <class T>
const TypeInfo* DefaultType() {
    if constexpr (std::is_default_constructible_v<T>) {
        return &TypeInfo::Of<T>();
    } else {
        return nullptr;
    }
}

/// What lies in the assets folder, by path. "Config/GameConfig" is the file Config/GameConfig.json, and "Props#Crate"
/// is the member "Crate" of Props.json. Each asset and template is loaded once a run.
///
/// A load answers null both for what is not there and for what is malformed. The second also logs one error, which
/// names the file, the place in it and what was expected.
namespace Resources {

std::shared_ptr<Asset> LoadAsset(std::string_view path, const TypeInfo* defaultType);

/// Also null when the asset is not a T.
template <std::derived_from<Asset> T>
std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(LoadAsset(path, DefaultType<T>()));
}

/// The root of a template: objects that never become active and are there to be passed to Instantiate.
SceneObject* LoadTemplate(std::string_view path);

bool Exists(std::string_view path);
/// The content of the file `path` + ".txt".
std::optional<std::string> LoadText(std::string_view path);
/// The content of any file. `path` includes the extension.
std::optional<std::string> LoadBytes(std::string_view path);
/// The folder of shipped files that are read as they are.
std::string StreamingAssetsPath();

/// A fresh, dormant object whose children are the scene's roots. The caller owns it.
SceneObject* BuildScene(std::string_view path);

// For codecs. These throw a DataError, which fails the load that is under way.
std::shared_ptr<Asset> ReadAsset(const JsonReader& json, const TypeInfo* defaultType);
SceneObject& ReadTemplate(std::string_view path, const JsonReader& referrer);

} // namespace Resources

/// Templates by address, which is their resource path. Every answer comes in a later frame; null means failure,
/// which is logged.
namespace Catalog {

void LoadAsync(std::string address, Action<SceneObject*> onLoaded);
/// Makes an instance in the active scene without keeping its template in memory.
void InstantiateAsync(std::string address, Action<SceneObject*> onInstantiated);
void ReleaseInstance(SceneObject& instance);

} // namespace Catalog
} // namespace Engine
