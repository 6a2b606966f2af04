#pragma once

#include "engine/scene/SceneObject.h"

namespace Engine {

/// A set of root objects that are loaded and unloaded together.
class Scene final : public Object {
public:
    static constexpr int NoBuildIndex = -1;

    Scene(std::string name, int buildIndex, bool live) : _name(std::move(name)), _buildIndex(buildIndex), _live(live) {}
    ~Scene() override;

    const std::string& Name() const { return _name; }
    /// Its place among the scenes of the project settings.
    int BuildIndex() const { return _buildIndex; }
    /// Objects of a scene that is not live, such as templates, never become active.
    bool IsLive() const { return _live; }
    const std::vector<SceneObject*>& Roots() const { return _roots; }

    SceneObject& AddRoot(std::string name);
    /// Makes the object a root of this scene, keeping its local pose.
    void Adopt(SceneObject& object);

private:
    friend class SceneObject;
    friend class World;

    std::string _name;
    int _buildIndex;
    bool _live;
    std::vector<SceneObject*> _roots; // owned
};

enum class LoadSceneMode { Single, Additive };

/// A scene load or unload under way.
struct SceneOperation {
    /// While false, a load stops at a progress of 0.9, with its objects built but none of them active.
    bool allowSceneActivation = true;
    float progress = 0;
    bool isDone = false;
    /// Set together with `isDone`; the reason is in the log.
    bool failed = false;
};

namespace Scenes {

/// Where new root objects go.
Scene& Active();
void SetActive(Scene& scene);
/// The first loaded scene with that build index, or null.
Scene* Find(int buildIndex);
/// The loaded scenes in the order they were loaded, without the persistent one.
std::vector<Scene*> Loaded();

/// Finishes in a later frame. A single load destroys the other scenes first and becomes the active one.
std::shared_ptr<SceneOperation> LoadAsync(int buildIndex, LoadSceneMode mode);
std::shared_ptr<SceneOperation> UnloadAsync(int buildIndex);

/// The root objects of all loaded scenes, persistent ones last.
std::vector<SceneObject*> Roots();
/// The first active object with the tag, or null.
SceneObject* FindWithTag(std::string_view tag);

/// The components of that type in all loaded scenes. A slow search, not for every frame.
template <class T>
std::vector<T*> FindComponents(Inactive inactive = Inactive::Skip) {
    std::vector<T*> found;
    for (SceneObject* root : Roots()) {
        if (root->ActiveSelf() || inactive == Inactive::Include) {
            const auto below = root->GetComponentsInChildren<T>(inactive);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

template <class T>
T* FindComponent(Inactive inactive = Inactive::Skip) {
    const auto found = FindComponents<T>(inactive);
    return found.empty() ? nullptr : found.front();
}

// For the Runtime.
void LoadFirst();
void FinishLoads();

} // namespace Scenes
} // namespace Engine
