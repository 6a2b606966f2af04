#pragma once

#include "engine/assets/Fields.h"
#include "engine/base/Math.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct VectorKey {
    float time = 0;
    Vec3 value;

    void Describe(Fields& fields);
};

/// A rotation is written as Euler angles.
struct RotationKey {
    float time = 0;
    Quat value;

    void Describe(Fields& fields);
};

/// The keys of one object of a hierarchy, found by its path of names below the animated object ("" for itself).
/// Between keys, positions and scales move in straight lines and rotations turn the short way.
struct BoneCurves {
    std::string path;
    std::vector<VectorKey> position;
    std::vector<RotationKey> rotation;
    std::vector<VectorKey> scale;

    void Describe(Fields& fields);
};

/// A moment of a clip at which a method of the animated object's components is called by name.
struct ClipEvent {
    float time = 0;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;

    void Describe(Fields& fields);
};

/// The local pose of one object at a moment of a clip: what the clip has keys for.
struct BonePose {
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
};

/// Key-framed motion of a hierarchy of objects.
class AnimationClip : public Asset {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    /// In seconds: as given, or else the time of the last key or event.
    float Length() const { return length; }
    bool Loops() const { return loop; }
    const std::vector<BoneCurves>& Bones() const { return bones; }
    const std::vector<ClipEvent>& Events() const { return events; }

    /// At a time within the clip, which is clamped to it.
    static BonePose Sample(const BoneCurves& bone, float time);
    /// The clip's own time for a time since it began to play: wrapped when it loops, else held at the end.
    float LocalTime(double playTime) const;
    /// Calls `fire` for every event passed when the play time moves from `from` (excluded, unless it is negative)
    /// to `to` (included), also across loops.
    void ForEventsBetween(double from, double to, const std::function<void(const ClipEvent&)>& fire) const;

    float length = 0;
    bool loop = false;
    std::vector<BoneCurves> bones;
    std::vector<ClipEvent> events;
};

/// The methods that a component offers to clip events, by name.
class AnimationEvents {
public:
    using Method = std::function<void(const ClipEvent&)>;

    template <class T>
    void Add(std::string_view name, T* receiver, void (T::*method)()) {
        _methods.push_back({std::string(name), [receiver, method](const ClipEvent&) { (receiver->*method)(); }});
    }
    template <class T>
    void Add(std::string_view name, T* receiver, void (T::*method)(const ClipEvent&)) {
        _methods.push_back(
            {std::string(name), [receiver, method](const ClipEvent& event) { (receiver->*method)(event); }});
    }

    /// Whether any method of that name was called.
    bool Call(const ClipEvent& event) const;

private:
    std::vector<std::pair<std::string, Method>> _methods;
};

/// A component whose methods the clips of its object's animator may call.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;

    virtual void DescribeAnimationEvents(AnimationEvents& events) = 0;
};

} // namespace Engine
