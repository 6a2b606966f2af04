#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;

/// Whether a search also looks at objects that are inactive, themselves or through a parent.
enum class Inactive { Skip, Include };
/// Which pose an object keeps when it changes parents.
enum class Keep { WorldPose, LocalPose };

/// A node of a scene: a name, a transform, components and children.
class SceneObject final : public Object {
public:
    static constexpr std::string_view Untagged = "Untagged";

    /// A new active object under `parent`, or else at the root of the active scene.
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The names from the root down to this object, joined by slashes.
    std::string Path() const;
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string_view tag) { _tag = tag; }
    /// An index into the layers of the project settings.
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    /// Marks an object that a canvas places, so that a change of its pose tells the run that the layout is stale.
    void SetPlacedByCanvas() { _placedByCanvas = true; }
    /// Never true for an object of a template.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Runs the hooks of all components that this concerns before it returns.
    void SetActive(bool active);

    Scene& GetScene() const;
    SceneObject* Parent() const { return _parent; }
    /// Null makes it a root of its scene. It becomes the last child.
    void SetParent(SceneObject* parent, Keep keep = Keep::WorldPose);
    /// Copy the list before a loop that runs hooks, as those may add or move children.
    const std::vector<SceneObject*>& Children() const { return _children; }
    int SiblingIndex() const;
    /// An index past the end makes it the last.
    void SetSiblingIndex(int index);
    /// Also true for the object itself.
    bool IsWithin(const SceneObject& ancestor) const;
    /// The first direct child of that name, or null.
    SceneObject* FindChild(std::string_view name) const;
    /// The first descendant of that name, depth first. In "Arm/Hand", each name is looked for below the one before.
    SceneObject* FindDescendant(std::string_view path) const;

    /// Calls `visit` with this object and all below it, parents first. It must not move any of them.
    template <class Visitor>
    void Visit(Visitor&& visit, Inactive inactive = Inactive::Include) {
        visit(*this);
        for (SceneObject* child : _children) {
            if (child->_activeSelf || inactive == Inactive::Include) {
                child->Visit(visit, inactive);
            }
        }
    }

    const Vec3& LocalPosition() const { return _localPosition; }
    const Quat& LocalRotation() const { return _localRotation; }
    const Vec3& LocalScale() const { return _localScale; }
    Vec3 LocalEulerAngles() const { return ToEuler(_localRotation); }
    void SetLocalPosition(const Vec3& position);
    void SetLocalRotation(const Quat& rotation);
    void SetLocalScale(const Vec3& scale);

    Vec3 Position() const { return WorldMatrix()[3]; }
    const Quat& Rotation() const;
    /// Exact as long as no parent is scaled unevenly.
    Vec3 WorldScale() const;
    Vec3 EulerAngles() const { return ToEuler(Rotation()); }
    Vec3 Right() const { return Rotation() * Axis::Right; }
    Vec3 Up() const { return Rotation() * Axis::Up; }
    Vec3 Forward() const { return Rotation() * Axis::Forward; }
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    /// Does nothing when the target is the object's own position.
    void LookAt(const Vec3& target, const Vec3& up = Axis::Up);

    const Mat4& WorldMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const { return WorldMatrix() * Vec4(local, 1); }
    Vec3 InverseTransformPoint(const Vec3& world) const;
    /// Changes whenever the world pose may have, so that a system can tell whether its copy is stale.
    std::uint32_t PoseVersion() const;

    /// On an active object the component's OnCreate and OnEnable run before this returns.
    template <std::derived_from<Component> T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(TypeInfo::Of<T>()));
    }
    Component& AddComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// The first component that is a T, or null. T may be an interface.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (T* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }

    /// Like GetComponent, but throws when there is none.
    template <class T>
    T& RequireComponent() const {
        if (T* component = GetComponent<T>()) {
            return *component;
        }
        ThrowMissingComponent(TypeName<T>());
    }

    /// Looks at this object first.
    template <class T>
    T* GetComponentInParent() const {
        T* own = GetComponent<T>();
        return own || !_parent ? own : _parent->GetComponentInParent<T>();
    }

    /// Looks at this object first.
    template <class T>
    T* GetComponentInChildren(Inactive inactive = Inactive::Skip) {
        T* found = nullptr;
        Visit([&](SceneObject& object) { found = found ? found : object.GetComponent<T>(); }, inactive);
        return found;
    }

    /// Those of this object and of all below it, parents first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(Inactive inactive = Inactive::Skip) {
        std::vector<T*> found;
        const auto collect = [&](SceneObject& object) {
            for (const auto& component : object._components) {
                if (T* match = dynamic_cast<T*>(component.get())) {
                    found.push_back(match);
                }
            }
        };
        Visit(collect, inactive);
        return found;
    }

private:
    friend class Scene;
    friend class World;

    explicit SceneObject(std::string name) : _name(std::move(name)) {}

    [[noreturn]] void ThrowMissingComponent(std::string_view type) const;
    std::vector<SceneObject*>& Siblings() const;
    void MoveTo(SceneObject* parent, Scene* scene);
    void RefreshActivity();
    void SpreadActivity(bool parentActive, std::vector<Component*>& concerned);
    void InvalidatePose();

    std::string _name;
    std::string _tag{Untagged};
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _placedByCanvas = false;

    Scene* _scene = nullptr; // set only on roots
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children; // owned
    std::vector<std::unique_ptr<Component>> _components;

    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale{1};
    mutable Mat4 _worldMatrix;
    mutable Quat _worldRotation;
    mutable std::uint32_t _poseVersion = 0;
    mutable bool _poseStale = true;
};

/// Destroys the object and all below it at the end of the frame.
void Destroy(SceneObject& object);
/// Makes the object a root that no scene load destroys.
void DontDestroyOnLoad(SceneObject& object);

struct Pose {
    Vec3 position;
    Quat rotation;
};

/// Copies a template or a live object under `parent`, or else into the active scene, with the original's name and
/// local pose. References among the copied objects lead to the copies. Hooks run once the whole copy exists.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
/// The same, at a pose in the world.
SceneObject& Instantiate(const SceneObject& original, const Pose& pose, SceneObject* parent = nullptr);

/// Copies the component's whole object and returns the copy's T.
template <std::derived_from<Component> T>
T& Instantiate(const T& original, SceneObject* parent = nullptr) {
    return Instantiate(original.Owner(), parent).template RequireComponent<T>();
}

} // namespace Engine
