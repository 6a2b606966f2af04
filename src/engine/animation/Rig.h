#pragma once

#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace Engine {

class Rig;

/// An object that a constraint reaches for, with its share.
struct WeightedTransform {
    Handle<SceneObject> object;
    float weight = 1;

    void Describe(Fields& fields);
};

/// Changes the pose of a few bones after animation, as part of a Rig.
class RigConstraint : public Component {
public:
    void Describe(Fields& fields) override;

    /// From 0, which leaves the pose as animation made it, to 1.
    float Weight() const { return _weight; }
    void SetWeight(float weight) { _weight = Clamp01(weight); }

    /// Poses the bones with the constraint's weight times `rigWeight`.
    virtual void Solve(float rigWeight) = 0;
    /// The bones whose local rotations Solve may change.
    virtual void CollectBones(std::vector<SceneObject*>& bones) const = 0;

private:
    float _weight = 1;
};

/// Bends a chain of three bones so that its tip reaches the target, the middle joint bending towards the hint.
/// A target out of reach straightens the chain towards it.
class TwoBoneIKConstraint : public RigConstraint {
public:
    void Describe(Fields& fields) override;
    void Solve(float rigWeight) override;
    void CollectBones(std::vector<SceneObject*>& bones) const override;

    SceneObject* Root() const { return _root.Get(); }
    SceneObject* Mid() const { return _mid.Get(); }
    SceneObject* Tip() const { return _tip.Get(); }
    SceneObject* Target() const { return _target.Get(); }
    SceneObject* Hint() const { return _hint.Get(); }
    void SetBones(SceneObject* root, SceneObject* mid, SceneObject* tip);
    void SetTarget(SceneObject* target) { _target = target; }
    /// Null bends the chain in the plane it bends in already.
    void SetHint(SceneObject* hint) { _hint = hint; }
    /// How far the tip moves to the target's position, and turns to its rotation, before the constraint's weight.
    float TargetPositionWeight() const { return _targetPositionWeight; }
    void SetTargetPositionWeight(float weight) { _targetPositionWeight = Clamp01(weight); }
    float TargetRotationWeight() const { return _targetRotationWeight; }
    void SetTargetRotationWeight(float weight) { _targetRotationWeight = Clamp01(weight); }

private:
    Handle<SceneObject> _root;
    Handle<SceneObject> _mid;
    Handle<SceneObject> _tip;
    Handle<SceneObject> _target;
    Handle<SceneObject> _hint;
    float _targetPositionWeight = 1;
    float _targetRotationWeight = 1;
};

/// An axis of a bone, in its own space.
enum class AimAxis { X, NegativeX, Y, NegativeY, Z, NegativeZ };
constexpr auto NamesOf(AimAxis) {
    return SequentialNames<AimAxis>("X", "-X", "Y", "-Y", "Z", "-Z");
}

/// Turns a bone so that its aim axis points at the weighted blend of its sources.
class MultiAimConstraint : public RigConstraint {
public:
    void Describe(Fields& fields) override;
    void Solve(float rigWeight) override;
    void CollectBones(std::vector<SceneObject*>& bones) const override;

    SceneObject* ConstrainedObject() const { return _constrainedObject.Get(); }
    void SetConstrainedObject(SceneObject* object) { _constrainedObject = object; }
    AimAxis GetAimAxis() const { return _aimAxis; }
    void SetAimAxis(AimAxis axis) { _aimAxis = axis; }
    /// Weights that add up to less than 1 turn the bone only part of the way; more than 1 count as shares.
    const std::vector<WeightedTransform>& Sources() const { return _sources; }
    void SetSources(std::vector<WeightedTransform> sources) { _sources = std::move(sources); }
    /// In degrees: the turn towards each source is held within them.
    float MinLimit() const { return _minLimit; }
    float MaxLimit() const { return _maxLimit; }
    void SetLimits(float min, float max);

private:
    Handle<SceneObject> _constrainedObject;
    AimAxis _aimAxis = AimAxis::Z;
    std::vector<WeightedTransform> _sources;
    float _minLimit = -180;
    float _maxLimit = 180;
};

/// A group of constraints below its object, blended in and out by one weight.
class Rig : public Component {
public:
    void Describe(Fields& fields) override;

    float Weight() const { return _weight; }
    void SetWeight(float weight) { _weight = Clamp01(weight); }
    /// The enabled constraints found by the last build, parents first.
    const std::vector<Handle<RigConstraint>>& Constraints() const { return _constraints; }

private:
    friend class RigBuilder;

    void Collect();

    float _weight = 1;
    std::vector<Handle<RigConstraint>> _constraints;
};

/// Applies its rigs, in order, each frame right after animation. It pauses while the animator on its object is
/// switched off, as when a ragdoll takes over, and gives back the animated pose when it is disabled. Bones that
/// animation does not move are constrained from their pose before the rig, so that a weight of 0 restores it.
class RigBuilder : public Component {
public:
    void Describe(Fields& fields) override;

    /// Finds the rigs and their constraints again; call it after adding or removing any.
    void Build();
    /// Those given in the template, or else every rig below this object.
    const std::vector<Handle<Rig>>& Layers() const { return _layers; }

    /// Applies the rigs now. The animation phase calls it once per frame.
    void Evaluate();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct BonePoseRecord {
        Handle<SceneObject> bone;
        Quat input;   // the pose before the rig
        Quat written; // the pose the rig left
    };

    void RestoreInputs();

    std::vector<Handle<Rig>> _layers;
    std::vector<Handle<Rig>> _built;
    std::vector<BonePoseRecord> _bones;
    std::vector<SceneObject*> _collected; ///< Reused by each evaluation, so that a frame allocates nothing.
    bool _isBuilt = false;
};

/// Makes the parts of an item that is worn (the children of its object) follow a character's bones by name: each
/// part keeps the pose it has below the item relative to the bone of its name. The item's own object follows the
/// root bone. Parts whose name is no bone's stay where the item puts them.
///
///     clothing.SetBones(placeholder.Bones());
///     clothing.SetRootBone(pelvis);
class BoneBinding : public Component {
public:
    void Describe(Fields& fields) override;

    const std::vector<Handle<SceneObject>>& Bones() const { return _bones; }
    void SetBones(std::vector<Handle<SceneObject>> bones);
    SceneObject* RootBone() const { return _rootBone.Get(); }
    void SetRootBone(SceneObject* bone) { _rootBone = bone; }
    /// Takes as bones the objects below `skeleton` (itself included) that have the names of this item's parts.
    void BindTo(SceneObject& skeleton);
    /// The bone that a part follows, or null.
    SceneObject* BoneOf(const SceneObject& part) const;

    /// Poses the parts now. The animation phase calls it once per frame, after the rigs.
    void Follow();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Part {
        Handle<SceneObject> part;
        Handle<SceneObject> bone;
        Pose offset; // below the item, as it was authored
    };

    void Match();

    std::vector<Handle<SceneObject>> _bones;
    Handle<SceneObject> _rootBone;
    std::vector<Part> _parts;
};

} // namespace Engine
