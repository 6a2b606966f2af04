/*
 * Queues scene loads and unloads, carries them out in a later frame, and searches the loaded
 * scenes. Ask stores a request and hands out the operation it shares with the caller, who can
 * watch progress or hold back activation. FinishLoads works through the queue: a load first builds
 * its objects, then passes them to World::OpenScene, while an unload goes to World::CloseScene.
 * LoadFirst takes the same path without the queue.
 */
#include "engine/scene/Scenes.h"

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

#include <fmt/core.h>

namespace Engine {

Scene::~Scene() {
    while (!_roots.empty()) {
        delete _roots.back();
    }
}

SceneObject& Scene::AddRoot(std::string name) {
    auto* object = new SceneObject(std::move(name));
    Adopt(*object);
    return *object;
}

void Scene::Adopt(SceneObject& object) {
    object.MoveTo(nullptr, this);
    // The new scene may differ from the old one in being live, so activity is worked out again
    // after the move.
    object.RefreshActivity();
}

namespace Scenes {
namespace {

constexpr float HeldProgress = 0.9f;

struct Request {
    enum class Kind { Single, Additive, Unload };

    Kind kind;
    int buildIndex;
    std::int64_t frame = Time::FrameCount();
    std::shared_ptr<SceneOperation> operation = std::make_shared<SceneOperation>();
    Handle<SceneObject> content; ///< Holds the scene's objects until they may become active.
};

struct Requests {
    std::vector<Request> pending;
};

SceneObject* BuildContent(int buildIndex) {
    const auto& paths = ProjectSettings::Current().scenes;
    if (buildIndex < 0 || buildIndex >= std::ssize(paths)) {
        Log::Error(fmt::format("There is no scene with the build index {}", buildIndex));
        return nullptr;
    }
    return Resources::BuildScene(paths[buildIndex]);
}

/// Returns whether it succeeded, or nothing while it is held.
std::optional<bool> AdvanceLoad(Request& request) {
    // Content is kept in the request, so a held load is built once and later calls only check
    // whether it may open.
    if (!request.content) {
        request.content = BuildContent(request.buildIndex);
        request.operation->progress = HeldProgress;
    }
    // Still empty after the attempt to build, for instance because of an index out of range: with
    // three scenes only 0 to 2 are valid.
    if (!request.content) {
        return false;
    }
    if (!request.operation->allowSceneActivation) {
        return std::nullopt;
    }
    PerRun<World>().OpenScene(*request.content, request.buildIndex, request.kind == Request::Kind::Single);
    return true;
}

bool Unload(int buildIndex) {
    Scene* scene = Find(buildIndex);
    if (scene) {
        PerRun<World>().CloseScene(*scene);
    } else {
        Log::Error(fmt::format("The scene with the build index {} is not loaded", buildIndex));
    }
    return scene != nullptr;
}

std::shared_ptr<SceneOperation> Ask(Request::Kind kind, int buildIndex) {
    return PerRun<Requests>().pending.emplace_back(Request{kind, buildIndex}).operation;
}

} // namespace

Scene& Active() {
    return PerRun<World>().ActiveScene();
}

void SetActive(Scene& scene) {
    PerRun<World>().SetActiveScene(scene);
}

Scene* Find(int buildIndex) {
    for (const auto& scene : PerRun<World>().LoadedScenes()) {
        if (scene->BuildIndex() == buildIndex) {
            return scene.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> Loaded() {
    std::vector<Scene*> loaded;
    for (const auto& scene : PerRun<World>().LoadedScenes()) {
        loaded.push_back(scene.get());
    }
    return loaded;
}

std::shared_ptr<SceneOperation> LoadAsync(int buildIndex, LoadSceneMode mode) {
    return Ask(mode == LoadSceneMode::Single ? Request::Kind::Single : Request::Kind::Additive, buildIndex);
}

std::shared_ptr<SceneOperation> UnloadAsync(int buildIndex) {
    return Ask(Request::Kind::Unload, buildIndex);
}

std::vector<SceneObject*> Roots() {
    auto& world = PerRun<World>();
    std::vector<SceneObject*> roots;
    for (const auto& scene : world.LoadedScenes()) {
        roots.insert(roots.end(), scene->Roots().begin(), scene->Roots().end());
    }
    roots.insert(roots.end(), world.Persistent().Roots().begin(), world.Persistent().Roots().end());
    return roots;
}

SceneObject* FindWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    for (SceneObject* root : Roots()) {
        root->Visit([&](SceneObject& object) {
            // Visit cannot be stopped early, so the test of `found` keeps later matches from
            // replacing the first.
            if (!found && object.ActiveInHierarchy() && object.Tag() == tag) {
                found = &object;
            }
        });
    }
    return found;
}

void LoadFirst() {
    // Never enters the queue, so it does not wait for a later frame, and its fresh operation
    // allows activation at once.
    Request request{Request::Kind::Single, 0};
    AdvanceLoad(request);
}

void FinishLoads() {
    auto& pending = PerRun<Requests>().pending;
    // The queue is emptied before the loop, so requests made by hooks land in it without
    // disturbing the iteration.
    for (Request& request : std::exchange(pending, {})) { // hooks may ask for more
        std::optional<bool> succeeded;
        // A request made in frame 10 is first handled when the count reaches 11.
        if (request.frame < Time::FrameCount()) {
            succeeded = request.kind == Request::Kind::Unload ? Unload(request.buildIndex) : AdvanceLoad(request);
        }
        // Tests whether there is a result, not whether it is true: a failed request is finished
        // too. No result means that the request is too recent or held.
        if (succeeded) {
            *request.operation = {.progress = 1, .isDone = true, .failed = !*succeeded};
        } else {
            // Goes behind any requests that hooks have added earlier in this pass.
            pending.push_back(std::move(request));
        }
    }
}

} // namespace Scenes
} // namespace Engine
