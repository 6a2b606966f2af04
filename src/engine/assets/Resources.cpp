/*
 * Finds the JSON behind a resource path, builds assets and object trees from it, and caches assets
 * and templates for the run. Cached looks up a path, opens it when needed and calls the builder.
 * References met while building come back through ReadAsset and ReadTemplate into the same caches,
 * so loads nest. Errors in nested loads are thrown up to the outermost call, where Reported logs
 * them and answers with an empty result. Scenes and Catalog instances bypass the template cache
 * through BuildUncached.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/Fields.h"
#include "engine/assets/ObjectLoader.h"
#include "engine/base/Strings.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"

#include <fmt/core.h>

#include <algorithm>
#include <set>

namespace Engine {
namespace {

// `loading` holds the paths being built right now, and `reported` the messages already logged.
// std::less<> allows lookups by string_view without making a string.
struct Cache {
    std::map<std::string, JsonReader, std::less<>> bundles;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets;
    std::map<std::string, Handle<SceneObject>, std::less<>> templates;
    std::set<std::string, std::less<>> loading;
    std::set<std::string, std::less<>> reported;
};

constexpr std::string_view Circle = "it refers to itself, directly or through other assets";

/// Marks a path as being loaded, so that a circle of references is an error and not endless.
class LoadingMark {
public:
    LoadingMark(std::string_view path, const JsonReader& json) : _path(path) {
        // If the path is already marked, Fail throws out of the constructor. The destructor then
        // does not run, so the mark of the outer load stays in place.
        if (!PerRun<Cache>().loading.insert(_path).second) {
            json.Fail(Circle);
        }
    }
    // A copy would erase the path when it is destroyed, while the load is still going on.
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;
    ~LoadingMark() { PerRun<Cache>().loading.erase(_path); }

private:
    std::string _path;
};

/// Fails at the reference itself, rather than at the top of the file, when it closes a circle.
void RefuseCircle(std::string_view path, const JsonReader& referrer) {
    // If A refers to B and B back to A, the error points at the reference inside B.
    if (PerRun<Cache>().loading.contains(path)) {
        referrer.Fail(Circle);
    }
}

std::optional<JsonReader> OpenFile(std::string_view path) {
    const std::string file = fmt::format("{}.json", path);
    const auto text = Resources::LoadBytes(file);
    // Strictness is set on the file's root and so passes to everything read from it, including the
    // members of a bundle.
    return text ? std::optional(JsonReader::Parse(*text, file).Strict()) : std::nullopt;
}

std::optional<JsonReader> Open(std::string_view path) {
    const std::size_t hash = path.find('#');
    if (hash == std::string_view::npos) {
        return OpenFile(path);
    }
    const std::string_view file = path.substr(0, hash);
    // For "Props#Crate" the file is "Props" and the member "Crate". The parsed file is kept, so
    // further members need no second read. A missing file is not remembered and is looked for
    // again next time.
    auto& bundles = PerRun<Cache>().bundles;
    auto bundle = bundles.find(file);
    if (bundle == bundles.end()) {
        const auto opened = OpenFile(file);
        if (!opened) {
            return std::nullopt;
        }
        bundle = bundles.emplace(file, *opened).first;
    }
    return bundle->second.Find(path.substr(hash + 1));
}

std::shared_ptr<Asset> BuildAsset(std::string_view path, const JsonReader& json, const TypeInfo* defaultType) {
    std::shared_ptr<Asset> asset = ChosenType(json, defaultType).Create<Asset>();
    if (!asset) {
        FailWrongType(json, "kind of asset");
    }
    // Set before the fields are read and OnLoaded runs, so both can rely on it. It is empty for an
    // asset written in place.
    asset->SetAssetPath(std::string(path));
    // Clears the scope, since an asset written inside a component would otherwise inherit that
    // component's object and root.
    ReadFields(Fields::Of(*asset), json.WithScope({}), "type");
    try {
        asset->OnLoaded();
    } catch (const std::exception& exception) {
        // Gives errors from OnLoaded, such as too many layers, the place of the asset in its file.
        json.Fail(exception.what());
    }
    return asset;
}

/// The cached entry of a path, built on first use. Empty when there is no such resource.
template <class Map, class Build>
Map::mapped_type Cached(Map& cache, std::string_view path, Build build) {
    // A hit returns before the file is opened. An entry is stored only after its build succeeds,
    // so missing and failed resources are tried again on the next request.
    if (const auto found = cache.find(path); found != cache.end()) {
        return found->second;
    }
    const auto json = Open(path);
    if (!json) {
        return nullptr;
    }
    // Has to live until the build returns, because that is when nested references are checked
    // against it.
    const LoadingMark mark(path, *json);
    return cache.emplace(path, build(*json)).first->second;
}

// The default type matters only on the first load of a path. Later requests get the same asset,
// whatever default they pass.
std::shared_ptr<Asset> CachedAsset(std::string_view path, const TypeInfo* defaultType) {
    return Cached(PerRun<Cache>().assets, path,
                  [&](const JsonReader& json) { return BuildAsset(path, json, defaultType); });
}

SceneObject& BuildNamed(std::string_view path, const JsonReader& json) {
    // "Props#Crate" gives "Crate" and "Scenes/Main" gives "Main". With no separator, npos + 1
    // wraps to 0 and the whole path is the name.
    return BuildObjects(json, std::string(path.substr(path.find_last_of("/#") + 1)));
}

SceneObject* CachedTemplate(std::string_view path) {
    return Cached(PerRun<Cache>().templates, path, [&](const JsonReader& json) { return &BuildNamed(path, json); })
        .Get();
}

/// Turns a failed load into null and one line in the log.
template <class Load>
auto Reported(Load load) -> decltype(load()) {
    try {
        // Exceptions that are not runtime errors pass through to the caller.
        return load();
    } catch (const std::runtime_error& error) {
        // The same message is logged once a run, even if the load is repeated.
        if (PerRun<Cache>().reported.insert(error.what()).second) {
            Log::Error(error.what());
        }
        return {};
    }
}

SceneObject* BuildUncached(std::string_view path) {
    return Reported([&] {
        const auto json = Open(path);
        if (!json) {
            // Cached treats a missing resource as a silent null, but here it is thrown and so gets
            // logged.
            throw DataError(fmt::format("There is no resource \"{}\"", path));
        }
        return &BuildNamed(path, *json);
    });
}

} // namespace

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view path, const TypeInfo* defaultType) {
    return Reported([&] { return CachedAsset(path, defaultType); });
}

SceneObject* Resources::LoadTemplate(std::string_view path) {
    return Reported([&] { return CachedTemplate(path); });
}

bool Resources::Exists(std::string_view path) {
    // Opens and parses without building anything, so true does not promise that a load will
    // succeed. A malformed file answers false and is logged.
    return Reported([&] { return Open(path).has_value(); });
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    return LoadBytes(fmt::format("{}.txt", path));
}

std::optional<std::string> Resources::LoadBytes(std::string_view path) {
    // Compares whole steps: "x/../y" is refused, "a..b" is not.
    if (const auto steps = Split(path, '/'); std::ranges::find(steps, "..") != steps.end()) {
        return std::nullopt; // remote settings can name resources, and must not reach other files
    }
    return FileSystem::Current().Read(fmt::format("{}/{}", Runtime::Current().Host().assetsFolder, path));
}

std::string Resources::StreamingAssetsPath() {
    return Runtime::Current().Host().assetsFolder + "/StreamingAssets";
}

SceneObject* Resources::BuildScene(std::string_view path) {
    return BuildUncached(path);
}

std::shared_ptr<Asset> Resources::ReadAsset(const JsonReader& json, const TypeInfo* defaultType) {
    if (!json.IsString()) {
        // An asset written in place is built anew on each read and is not cached.
        return json.IsNull() ? nullptr : BuildAsset({}, json, defaultType);
    }
    RefuseCircle(json.AsString(), json);
    auto asset = CachedAsset(json.AsString(), defaultType);
    if (!asset) {
        // Unlike LoadAsset, a missing asset is an error here, because the document explicitly
        // refers to it.
        json.Fail(fmt::format("there is no asset \"{}\"", json.AsString()));
    }
    return asset;
}

SceneObject& Resources::ReadTemplate(std::string_view path, const JsonReader& referrer) {
    RefuseCircle(path, referrer);
    SceneObject* root = CachedTemplate(path);
    if (!root) {
        referrer.Fail(fmt::format("there is no template \"{}\"", path));
    }
    return *root;
}

void Catalog::LoadAsync(std::string address, Action<SceneObject*> onLoaded) {
    DelayRealtime(0, [address = std::move(address), onLoaded = std::move(onLoaded)] {
        // LoadTemplate says nothing about a missing resource, so that case is logged here.
        if (!Resources::Exists(address)) {
            Log::Error(fmt::format("There is no resource \"{}\"", address));
        }
        onLoaded(Resources::LoadTemplate(address));
    });
}

void Catalog::InstantiateAsync(std::string address, Action<SceneObject*> onInstantiated) {
    DelayRealtime(0, [address = std::move(address), onInstantiated = std::move(onInstantiated)] {
        SceneObject* instance = BuildUncached(address);
        if (instance) {
            // The active scene is looked up when the delayed call runs, and the instance joins it
            // before the callback sees it. On failure the callback still runs, with null.
            Scenes::Active().Adopt(*instance);
        }
        onInstantiated(instance);
    });
}

void Catalog::ReleaseInstance(SceneObject& instance) {
    Destroy(instance);
}

} // namespace Engine
