/*
 * Keeps a tree of objects and derives world poses and component activity from it. Once MoveTo has
 * placed an object, it sits either in its parent's child list or in its scene's root list. Setters
 * of the local transform only mark poses stale down the tree, and the next read through
 * WorldMatrix computes them from the parents down. Activity spreads in two steps: SpreadActivity
 * sets the flags and collects components, and only then are those refreshed.
 */
#include "engine/scene/SceneObject.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"

#include <fmt/core.h>
#include <glm/matrix.hpp>

#include <algorithm>
#include <stdexcept>

namespace Engine {

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    NoteSceneChange();
    auto* object = new SceneObject(std::move(name));
    // The object must hang somewhere before RefreshActivity, which reads its parent or its scene.
    // The active scene is asked for only without a parent, as that call may create one.
    object->MoveTo(parent, parent ? nullptr : &Scenes::Active());
    object->RefreshActivity();
    return *object;
}

SceneObject::~SceneObject() {
    // Each child's destructor erases it from this list, which is what ends the loop.
    while (!_children.empty()) {
        delete _children.back();
    }
    while (!_components.empty()) {
        // Leaves the list first and is destroyed at the end of the pass, so a component's
        // destructor does not find itself among the owner's components.
        const auto last = std::move(_components.back());
        _components.pop_back();
    }
    std::erase(Siblings(), this);
}

std::string SceneObject::Path() const {
    return _parent ? _parent->Path() + '/' + _name : _name;
}

void SceneObject::SetActive(bool active) {
    NoteSceneChange();
    if (std::exchange(_activeSelf, active) != active) {
        RefreshActivity();
    }
}

Scene& SceneObject::GetScene() const {
    return _parent ? _parent->GetScene() : *_scene;
}

void SceneObject::SetParent(SceneObject* parent, Keep keep) {
    NoteSceneChange();
    if (parent && parent->IsWithin(*this)) {
        throw std::logic_error(fmt::format("{} cannot become a child of {}", Path(), parent->Path()));
    }
    // World values are read before MoveTo, which replaces the parent they are derived from.
    const Pose pose{Position(), Rotation()};
    const Vec3 scale = WorldScale();
    MoveTo(parent, parent ? nullptr : &GetScene());
    if (keep == Keep::WorldPose) {
        const Vec3 parentScale = parent ? parent->WorldScale() : Vec3(1);
        // World scale 6 under a parent of scale 2 becomes local scale 3. With a parent scaled to 0
        // on some axis there is no quotient, so local scale and position stay and only the
        // rotation is converted.
        if (parentScale.x != 0 && parentScale.y != 0 && parentScale.z != 0) {
            SetLocalScale(scale / parentScale);
            SetPosition(pose.position);
        }
        SetRotation(pose.rotation);
    }
    RefreshActivity();
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<int>(std::ranges::find(siblings, this) - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    NoteSceneChange();
    auto& siblings = Siblings();
    std::erase(siblings, this);
    // The size no longer counts this object: of four siblings three remain, so index 9 becomes 3,
    // the end. Negative indices become 0.
    siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), this);
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsWithin(ancestor));
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    const auto found = std::ranges::find(_children, name, &SceneObject::_name);
    return found == _children.end() ? nullptr : *found;
}

SceneObject* SceneObject::FindDescendant(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (SceneObject* child : _children) {
        SceneObject* found = nullptr;
        if (child->_name == path.substr(0, slash)) {
            found = slash == std::string_view::npos ? child : child->FindDescendant(path.substr(slash + 1));
        }
        // Without a hit the whole path is tried further down, so for "Arm/Hand" an Arm without a
        // Hand does not hide another Arm below it.
        found = found ? found : child->FindDescendant(path);
        if (found) {
            return found;
        }
    }
    return nullptr;
}

void SceneObject::SetLocalPosition(const Vec3& position) {
    if (_placedByCanvas) {
        NoteSceneChange();
    }
    _localPosition = position;
    InvalidatePose();
}

void SceneObject::SetLocalRotation(const Quat& rotation) {
    if (_placedByCanvas) {
        NoteSceneChange();
    }
    _localRotation = rotation;
    InvalidatePose();
}

void SceneObject::SetLocalScale(const Vec3& scale) {
    if (_placedByCanvas) {
        NoteSceneChange();
    }
    _localScale = scale;
    InvalidatePose();
}

const Quat& SceneObject::Rotation() const {
    WorldMatrix();
    return _worldRotation;
}

Vec3 SceneObject::WorldScale() const {
    return _parent ? _parent->WorldScale() * _localScale : _localScale;
}

void SceneObject::SetPosition(const Vec3& position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(const Quat& rotation) {
    SetLocalRotation(glm::normalize(_parent ? glm::conjugate(_parent->Rotation()) * rotation : rotation));
}

void SceneObject::LookAt(const Vec3& target, const Vec3& up) {
    if (const Vec3 direction = Normalized(target - Position()); direction != Vec3(0)) {
        SetRotation(LookRotation(direction, up));
    }
}

const Mat4& SceneObject::WorldMatrix() const {
    if (std::exchange(_poseStale, false)) {
        _worldMatrix = Compose(_localPosition, _localRotation, _localScale);
        _worldRotation = _localRotation;
        if (_parent) {
            // The parent's WorldMatrix must run first, as it also refreshes the _worldRotation
            // that the next line reads directly.
            _worldMatrix = _parent->WorldMatrix() * _worldMatrix;
            _worldRotation = _parent->_worldRotation * _localRotation;
        }
        // Counts recomputations, not setter calls: three setters followed by one read add 1.
        ++_poseVersion;
    }
    return _worldMatrix;
}

Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
    const glm::mat3 basis(WorldMatrix());
    // For an unrotated object at x = 10 with scale 2, a world x of 14 gives (14 - 10) / 2 = 2. A
    // flattened basis has no inverse and yields zero.
    return glm::determinant(basis) == 0 ? Vec3(0) : glm::inverse(basis) * (world - Position());
}

std::uint32_t SceneObject::PoseVersion() const {
    WorldMatrix();
    return _poseVersion;
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    NoteSceneChange();
    Component& component = *_components.emplace_back(type.Create<Component>());
    component._owner = this;
    component.Refresh();
    return component;
}

void SceneObject::ThrowMissingComponent(std::string_view type) const {
    throw std::logic_error(fmt::format("{} has no {}", Path(), type));
}

std::vector<SceneObject*>& SceneObject::Siblings() const {
    return _parent ? _parent->_children : _scene->_roots;
}

// Expects either a parent or a scene, and appends the object to the new list. Activity is left to
// the caller, so that hooks run only after its other changes.
void SceneObject::MoveTo(SceneObject* parent, Scene* scene) {
    if (_parent || _scene) {
        std::erase(Siblings(), this);
    }
    _parent = parent;
    _scene = scene;
    Siblings().push_back(this);
    InvalidatePose();
}

void SceneObject::RefreshActivity() {
    // All flags are right before the first hook runs, and each component then looks at the state that it finds.
    std::vector<Component*> concerned;
    SpreadActivity(_parent ? _parent->_activeInHierarchy : _scene->IsLive(), concerned);
    for (Component* component : concerned) {
        component->Refresh();
    }
}

void SceneObject::SpreadActivity(bool parentActive, std::vector<Component*>& concerned) {
    const bool active = parentActive && _activeSelf;
    // Whatever lies below depends on this flag, so an unchanged one ends the branch. A child
    // switched off itself stays off when its parent is switched on.
    if (std::exchange(_activeInHierarchy, active) == active) {
        return;
    }
    for (const auto& component : _components) {
        concerned.push_back(component.get());
    }
    for (SceneObject* child : _children) {
        child->SpreadActivity(active, concerned);
    }
}

void SceneObject::InvalidatePose() {
    if (!std::exchange(_poseStale, true)) { // below a stale object all are stale already
        for (SceneObject* child : _children) {
            child->InvalidatePose();
        }
    }
}

void Destroy(SceneObject& object) {
    NoteSceneChange();
    PerRun<World>().Doom(object);
}

void DontDestroyOnLoad(SceneObject& object) {
    // Unparenting first turns the world pose into the local one, which is all that Adopt keeps.
    object.SetParent(nullptr);
    PerRun<World>().Persistent().Adopt(object);
}

} // namespace Engine
