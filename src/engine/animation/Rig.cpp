/*
 * Poses bones after animation. A per-run system evaluates the enabled rig builders and then the
 * enabled bone bindings, so that worn parts follow the pose the constraints have left. A builder
 * first gives its bones back their animated input, lets the constraints of its rigs solve one
 * after another, and records the result, by which the next frame tells fresh animation from the
 * rig's own output. Constraints write to the live objects straight away, so each one starts from
 * what those before it did.
 */
#include "engine/animation/Rig.h"

#include "engine/animation/Animator.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace Engine {
namespace {

constexpr float Tiny = 1e-6f;

/// Runs the rig builders and then the bone bindings of the run, after every animator.
class RigSystem : public Receiver {
public:
    RigSystem() {
        Runtime& runtime = Runtime::Current();
        runtime.During(FramePhase::Timelines).Subscribe({this, &RigSystem::KeepLast});
        runtime.During(FramePhase::Animation).Subscribe(_step);
    }

    template <class T>
    static void Add(std::vector<Handle<T>>& list, T& item) {
        list.emplace_back(item);
    }
    template <class T>
    static void Remove(std::vector<Handle<T>>& list, T& item) {
        std::erase(list, Handle<T>(item));
    }

    std::vector<Handle<RigBuilder>> builders;
    std::vector<Handle<BoneBinding>> bindings;

private:
    /// Animators that were enabled since the last frame stand after this system in the animation phase; it moves
    /// behind them before that phase begins.
    void KeepLast() {
        Event<>& phase = Runtime::Current().During(FramePhase::Animation);
        const Action<>& step = _step;
        Action<> last;
        phase.ForEach([&](const Action<>& callback) {
            if (callback) {
                last = callback;
            }
        });
        if (!(last == step)) {
            // Subscribing anew puts the step at the end; when it is there already, the phase is
            // left untouched.
            phase.Unsubscribe(step);
            phase.Subscribe(step);
        }
    }

    void Step() {
        // Copies, in case a step adds or removes one, kept from frame to frame so that a frame allocates nothing.
        _builders.assign(builders.begin(), builders.end());
        for (const Handle<RigBuilder>& builder : _builders) {
            if (RigBuilder* live = builder.Get()) {
                Guarded([live] { live->Evaluate(); }, "RigBuilder");
            }
        }
        // Copied only now, so that a binding which a builder has just enabled is followed in the
        // same frame.
        _bindings.assign(bindings.begin(), bindings.end());
        for (const Handle<BoneBinding>& binding : _bindings) {
            if (BoneBinding* live = binding.Get()) {
                Guarded([live] { live->Follow(); }, "BoneBinding");
            }
        }
    }

    const Action<> _step{this, &RigSystem::Step}; ///< Made once: KeepLast compares with it at every frame.
    std::vector<Handle<RigBuilder>> _builders;
    std::vector<Handle<BoneBinding>> _bindings;
};

Vec3 AxisVector(AimAxis axis) {
    switch (axis) {
    case AimAxis::X:
        return Axis::Right;
    case AimAxis::NegativeX:
        return -Axis::Right;
    case AimAxis::Y:
        return Axis::Up;
    case AimAxis::NegativeY:
        return -Axis::Up;
    case AimAxis::Z:
        return Axis::Forward;
    case AimAxis::NegativeZ:
        return -Axis::Forward;
    }
    return Axis::Forward;
}

/// Any axis at right angles to `direction`, which must not be zero.
Vec3 Perpendicular(const Vec3& direction) {
    // A direction along Up has a zero cross product with it; Right then gives an axis, as one
    // direction cannot be parallel to both.
    const Vec3 axis = Normalized(glm::cross(direction, Axis::Up));
    return axis == Vec3(0) ? Normalized(glm::cross(direction, Axis::Right)) : axis;
}

/// Blends the local rotations from what they were to what they are, by `weight`.
void BlendFrom(std::span<const std::pair<SceneObject*, Quat>> before, float weight) {
    for (const auto& [bone, rotation] : before) {
        bone->SetLocalRotation(Slerp(rotation, bone->LocalRotation(), weight));
    }
}

/// The signed angle from `from` to `to` about `axis`, in degrees.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    // Neither vector needs unit length, but `axis` does. From (1, 0, 0) to (0, 1, 0) about (0, 0,
    // 1) is atan2(1, 0), or 90 degrees; about (0, 0, -1) it is -90.
    return glm::degrees(std::atan2(glm::dot(glm::cross(from, to), axis), glm::dot(from, to)));
}

} // namespace

void WeightedTransform::Describe(Fields& fields) {
    fields.Add("object", object);
    fields.Add("weight", weight);
}

void RigConstraint::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("weight", _weight);
}

void TwoBoneIKConstraint::Describe(Fields& fields) {
    RigConstraint::Describe(fields);
    fields.Add("root", _root);
    fields.Add("mid", _mid);
    fields.Add("tip", _tip);
    fields.Add("target", _target);
    fields.Add("hint", _hint);
    fields.Add("targetPositionWeight", _targetPositionWeight);
    fields.Add("targetRotationWeight", _targetRotationWeight);
}

void TwoBoneIKConstraint::SetBones(SceneObject* root, SceneObject* mid, SceneObject* tip) {
    _root = root;
    _mid = mid;
    _tip = tip;
}

void TwoBoneIKConstraint::CollectBones(std::vector<SceneObject*>& bones) const {
    for (const Handle<SceneObject>& bone : {_root, _mid, _tip}) {
        if (SceneObject* live = bone.Get()) {
            bones.push_back(live);
        }
    }
}

void TwoBoneIKConstraint::Solve(float rigWeight) {
    SceneObject* root = _root.Get();
    SceneObject* mid = _mid.Get();
    SceneObject* tip = _tip.Get();
    SceneObject* target = _target.Get();
    const float weight = Weight() * Clamp01(rigWeight);
    if (!root || !mid || !tip || !target || weight <= 0) {
        return;
    }
    const std::array<std::pair<SceneObject*, Quat>, 3> before{
        {{root, root->LocalRotation()}, {mid, mid->LocalRotation()}, {tip, tip->LocalRotation()}}};
    const Vec3 a = root->Position();
    const Vec3 b = mid->Position();
    const Vec3 c = tip->Position();
    const float upper = glm::distance(a, b);
    const float lower = glm::distance(b, c);
    if (upper < Tiny || lower < Tiny) {
        return;
    }
    const Vec3 goal = Lerp(c, target->Position(), _targetPositionWeight);
    const Vec3 toGoal = goal - a;
    const float reach = std::clamp(glm::length(toGoal), std::abs(upper - lower), upper + lower);

    // Open or close the middle joint until the tip is as far from the root as the goal.
    const Vec3 toRoot = a - b;
    const Vec3 toTip = c - b;
    Vec3 bendAxis = Normalized(glm::cross(toRoot, toTip));
    // A straight or fully folded chain defines no plane, so the hint chooses one; if there is none
    // or it lies on the same line, any perpendicular axis will do.
    if (bendAxis == Vec3(0)) {
        const SceneObject* hint = _hint.Get();
        bendAxis = hint ? Normalized(glm::cross(toRoot, hint->Position() - b)) : Vec3(0);
        bendAxis = bendAxis == Vec3(0) ? Perpendicular(toRoot) : bendAxis;
    }
    // The law of cosines for the angle at the middle joint. Bones of 3 and 2 with a target 10 away
    // have their reach held at 5, which gives (9 + 4 - 25) / 12 = -1, a straight 180 degrees. The
    // clamp below catches rounding just outside -1..1, where acos has no value.
    const float cosine = (upper * upper + lower * lower - reach * reach) / (2 * upper * lower);
    const float wanted = glm::degrees(std::acos(std::clamp(cosine, -1.f, 1.f)));
    // The axis runs so that a positive angle moves the tip away from the root: a joint at 90
    // degrees that should be at 120 turns by 30.
    mid->SetRotation(AngleAxis(wanted - AngleBetween(toRoot, toTip), bendAxis) * mid->Rotation());

    // Swing the chain from the root so that the tip lies on the line to the goal.
    if (glm::length(toGoal) > Tiny) {
        // The tip's position is read again because turning the middle joint has moved it, while
        // `a` still holds, as a turn leaves the root in place.
        root->SetRotation(FromToRotation(tip->Position() - a, toGoal) * root->Rotation());
        if (const SceneObject* hint = _hint.Get()) {
            const Vec3 line = Normalized(toGoal);
            const auto across = [&](const Vec3& point) {
                const Vec3 offset = point - a;
                return offset - line * glm::dot(offset, line);
            };
            const Vec3 elbow = across(mid->Position());
            const Vec3 towards = across(hint->Position());
            if (glm::length(elbow) > Tiny && glm::length(towards) > Tiny) {
                // The tip is on this line already, so turning about it moves the middle joint to
                // the hint's side and leaves the tip where it is.
                root->SetRotation(AngleAxis(SignedAngle(elbow, towards, line), line) * root->Rotation());
            }
        }
    }
    if (_targetRotationWeight > 0) {
        tip->SetRotation(Slerp(tip->Rotation(), target->Rotation(), _targetRotationWeight));
    }
    BlendFrom(before, weight);
}

void MultiAimConstraint::Describe(Fields& fields) {
    RigConstraint::Describe(fields);
    fields.Add("constrainedObject", _constrainedObject);
    fields.Add("aimAxis", _aimAxis);
    fields.Add("sources", _sources);
    fields.Add("minLimit", _minLimit);
    fields.Add("maxLimit", _maxLimit);
}

void MultiAimConstraint::SetLimits(float min, float max) {
    _minLimit = min;
    _maxLimit = max;
}

void MultiAimConstraint::CollectBones(std::vector<SceneObject*>& bones) const {
    if (SceneObject* bone = _constrainedObject.Get()) {
        bones.push_back(bone);
    }
}

void MultiAimConstraint::Solve(float rigWeight) {
    SceneObject* bone = _constrainedObject.Get();
    const float weight = Weight() * Clamp01(rigWeight);
    if (!bone || weight <= 0) {
        return;
    }
    const Vec3 origin = bone->Position();
    const Quat rotation = bone->Rotation();
    const Vec3 aim = rotation * AxisVector(_aimAxis);
    // All zero rather than the identity, which would count as a source that asks for no turn.
    Quat sum(0, 0, 0, 0);
    float total = 0;
    for (const WeightedTransform& source : _sources) {
        const SceneObject* object = source.object.Get();
        const Vec3 toSource = object ? object->Position() - origin : Vec3(0);
        if (source.weight <= 0 || glm::length(toSource) < Tiny) {
            continue;
        }
        Vec3 axis = Normalized(glm::cross(aim, toSource));
        axis = axis == Vec3(0) ? Perpendicular(aim) : axis;
        // Each turn is limited before the blend: with limits of -30 and 30, a source 60 degrees
        // off asks for a turn of 30.
        const float angle = std::clamp(AngleBetween(aim, toSource), _minLimit, _maxLimit);
        const Quat turn = AngleAxis(angle, axis);
        // A quaternion and its negative are the same rotation, so the sign is chosen to agree with
        // the sum; otherwise like turns could cancel out.
        sum += (glm::dot(sum, turn) < 0 ? -source.weight : source.weight) * turn;
        total += source.weight;
    }
    if (total <= 0 || glm::length(sum) < Tiny) {
        return;
    }
    // The sum gives the direction of the blend and `total` its extent: two sources of 0.25 turn
    // the bone half way, while weights of 2 and 1 are held at the whole way, the first counting
    // twice as much.
    const Quat turn = Slerp(Quat(), glm::normalize(sum), std::min(total, 1.f) * weight);
    bone->SetRotation(turn * rotation);
}

void Rig::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("weight", _weight);
}

void Rig::Collect() {
    _constraints.clear();
    // Inactive ones are included, as Evaluate checks them each frame; one that is enabled later
    // needs no new build.
    for (RigConstraint* constraint : Owner().GetComponentsInChildren<RigConstraint>(Inactive::Include)) {
        _constraints.emplace_back(constraint);
    }
}

void RigBuilder::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("layers", _layers);
}

void RigBuilder::Build() {
    _built.clear();
    if (_layers.empty()) {
        for (Rig* rig : Owner().GetComponentsInChildren<Rig>(Inactive::Include)) {
            _built.emplace_back(rig);
        }
    } else {
        _built = _layers;
    }
    for (const Handle<Rig>& rig : _built) {
        if (rig) {
            rig->Collect();
        }
    }
    _isBuilt = true;
}

void RigBuilder::OnEnable() {
    RigSystem::Add(PerRun<RigSystem>().builders, *this);
}

void RigBuilder::OnDisable() {
    RigSystem::Remove(PerRun<RigSystem>().builders, *this);
    RestoreInputs();
}

void RigBuilder::RestoreInputs() {
    for (const BonePoseRecord& record : _bones) {
        // Only a bone that still holds the rig's output goes back; one that something else has
        // written since keeps its new rotation.
        if (SceneObject* bone = record.bone.Get(); bone && bone->LocalRotation() == record.written) {
            bone->SetLocalRotation(record.input);
        }
    }
}

void RigBuilder::Evaluate() {
    if (!_isBuilt) {
        Build();
    }
    // Only an animator that is present and off pauses the rigs; without one they run on.
    if (const auto* animator = Owner().GetComponent<Animator>(); animator && !animator->IsActiveAndEnabled()) {
        return;
    }
    std::vector<SceneObject*>& bones = _collected;
    bones.clear();
    for (const Handle<Rig>& rig : _built) {
        if (!rig) {
            continue;
        }
        // Rigs and constraints that are off or at weight 0 count here too, so that their bones go
        // back to the input instead of keeping the last output.
        for (const Handle<RigConstraint>& constraint : rig->Constraints()) {
            if (constraint) {
                constraint->CollectBones(bones);
            }
        }
    }
    for (SceneObject* bone : bones) {
        if (std::ranges::none_of(_bones, [&](const BonePoseRecord& record) { return record.bone.Get() == bone; })) {
            // Input and output start out equal, so the comparison below leaves a new bone as it
            // is.
            _bones.push_back({bone, bone->LocalRotation(), bone->LocalRotation()});
        }
    }
    // The loops below dereference each bone without a test, so dead ones must go first.
    std::erase_if(_bones, [](const BonePoseRecord& record) { return !record.bone; });
    // What animation did not write this frame still holds the rig's output of the last one.
    for (BonePoseRecord& record : _bones) {
        // Say the input was A and the rig left B. Still finding B means that nothing wrote the
        // bone, so A returns; finding C makes C the new input. Without this the constraints would
        // add to their own output frame after frame.
        if (record.bone->LocalRotation() == record.written) {
            record.bone->SetLocalRotation(record.input);
        } else {
            record.input = record.bone->LocalRotation();
        }
    }
    for (const Handle<Rig>& rig : _built) {
        if (!rig || !rig->IsActiveAndEnabled() || rig->Weight() <= 0) {
            continue;
        }
        for (const Handle<RigConstraint>& constraint : rig->Constraints()) {
            if (constraint && constraint->IsActiveAndEnabled()) {
                constraint->Solve(rig->Weight());
            }
        }
    }
    for (BonePoseRecord& record : _bones) {
        // Read back only when all constraints are done, as several may turn the same bone. The
        // exact comparison of the next frame relies on this being the value the bone returns.
        record.written = record.bone->LocalRotation();
    }
}

void BoneBinding::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("bones", _bones);
    fields.Add("rootBone", _rootBone);
}

void BoneBinding::OnCreate() {
    const SceneObject& item = Owner();
    // Undoes the item's rotation, so that offsets hold wherever the item stands when it is
    // created.
    const Quat toItem = glm::inverse(item.Rotation());
    for (SceneObject* child : std::vector(item.Children())) {
        child->Visit([&](SceneObject& part) {
            _parts.push_back({part, nullptr, {toItem * (part.Position() - item.Position()), toItem * part.Rotation()}});
        });
    }
    Match();
}

void BoneBinding::OnEnable() {
    RigSystem::Add(PerRun<RigSystem>().bindings, *this);
}

void BoneBinding::OnDisable() {
    RigSystem::Remove(PerRun<RigSystem>().bindings, *this);
}

void BoneBinding::SetBones(std::vector<Handle<SceneObject>> bones) {
    _bones = std::move(bones);
    Match();
}

void BoneBinding::BindTo(SceneObject& skeleton) {
    std::vector<Handle<SceneObject>> bones;
    skeleton.Visit([&](SceneObject& object) {
        const bool named = std::ranges::any_of(
            _parts, [&](const Part& part) { return part.part && part.part->Name() == object.Name(); });
        const bool taken = std::ranges::any_of(
            bones, [&](const Handle<SceneObject>& bone) { return bone && bone->Name() == object.Name(); });
        // The first object of a name wins. The item's own parts are left out, since an item worn
        // below the skeleton would otherwise follow itself.
        if (named && !taken && !object.IsWithin(Owner())) {
            bones.emplace_back(object);
        }
    });
    SetBones(std::move(bones));
}

void BoneBinding::Match() {
    for (Part& part : _parts) {
        part.bone = nullptr;
        for (const Handle<SceneObject>& bone : _bones) {
            // Names are compared only here, so a later renaming has no effect until the bones are
            // set again.
            if (bone && part.part && bone->Name() == part.part->Name()) {
                part.bone = bone;
                break;
            }
        }
    }
}

SceneObject* BoneBinding::BoneOf(const SceneObject& part) const {
    for (const Part& entry : _parts) {
        if (entry.part.Get() == &part) {
            return entry.bone.Get();
        }
    }
    return nullptr;
}

void BoneBinding::Follow() {
    // The item moves first, since moving it afterwards would carry the placed parts along.
    if (const SceneObject* root = _rootBone.Get()) {
        Owner().SetPosition(root->Position());
        Owner().SetRotation(root->Rotation());
    }
    for (const Part& part : _parts) {
        SceneObject* object = part.part.Get();
        const SceneObject* bone = part.bone.Get();
        if (object && bone) {
            // The offset turns with the bone: for a bone at (0, 1, 0) turned 90 degrees about Z,
            // an offset of (1, 0, 0) puts the part at (0, 2, 0).
            object->SetPosition(bone->Position() + bone->Rotation() * part.offset.position);
            object->SetRotation(bone->Rotation() * part.offset.rotation);
        }
    }
}

} // namespace Engine
