/*
 * Clones a scene object with its components and children. Copier builds the whole tree under a new
 * root from Dormant(), noting which copy stands for which original, and then fills the component
 * fields. Place finally moves the finished copy under its parent or into the active scene.
 */
#include "engine/assets/Fields.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

/// Copies in two passes, so that every copy exists before any reference is redirected.
class Copier {
public:
    SceneObject& Copy(const SceneObject& original) {
        SceneObject& copy = CopyStructure(original, PerRun<World>().Dormant().AddRoot(original.Name()));
        // Waits for the whole tree: a field of the root may refer to a component of the last
        // child, whose copy must be in _copies by then.
        for (const auto& [from, to] : _components) {
            CopyFields(Fields::Of(*to), Fields::Of(*from), _copies);
        }
        return copy;
    }

private:
    SceneObject& CopyStructure(const SceneObject& original, SceneObject& copy) {
        _copies[&original] = &copy;
        copy.SetTag(original.Tag());
        copy.SetLayer(original.Layer());
        copy.SetActive(original.ActiveSelf());
        copy.SetLocalPosition(original.LocalPosition());
        copy.SetLocalRotation(original.LocalRotation());
        copy.SetLocalScale(original.LocalScale());
        for (const auto& component : original.Components()) {
            Component& twin = copy.AddComponent(component->Type());
            twin.SetEnabled(component->Enabled());
            _copies[component.get()] = &twin;
            _components.emplace_back(component.get(), &twin);
        }
        // The copy hangs apart from the original until Place, so this walk does not meet it, even
        // when the original itself is to be the parent.
        for (const SceneObject* child : original.Children()) {
            CopyStructure(*child, SceneObject::Create(child->Name(), &copy));
        }
        return copy;
    }

    CopyMap _copies;
    std::vector<std::pair<Component*, Component*>> _components;
};

SceneObject& Place(SceneObject& copy, SceneObject* parent) {
    if (parent) {
        copy.SetParent(parent, Keep::LocalPose);
    } else {
        Scenes::Active().Adopt(copy);
    }
    return copy;
}

} // namespace

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
    return Place(Copier().Copy(original), parent);
}

SceneObject& Instantiate(const SceneObject& original, const Pose& pose, SceneObject* parent) {
    SceneObject& copy = Copier().Copy(original);
    // Place keeps the local pose, so the wanted world pose is converted first: under an unturned,
    // unscaled parent at x = 10, a position of x = 12 becomes a local 2. The scale stays that of
    // the original.
    copy.SetLocalPosition(parent ? parent->InverseTransformPoint(pose.position) : pose.position);
    copy.SetLocalRotation(parent ? glm::conjugate(parent->Rotation()) * pose.rotation : pose.rotation);
    return Place(copy, parent);
}

} // namespace Engine
