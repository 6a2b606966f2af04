/*
 * Samples key-framed bone motion and finds the events that a stretch of play time passes. OnLoaded
 * sorts the keys and events by time and settles the clip's length; Sample relies on that order,
 * because it searches the keys by bisection. LocalTime turns a running play time into the clip
 * time that Sample takes. ForEventsBetween works on the unwrapped play time instead, and an event
 * it fires can go to AnimationEvents::Call, which finds methods by name.
 */
#include "engine/animation/Clip.h"

#include <glm/ext/quaternion_common.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// An empty track gives nullopt, so the pose can tell "no keys" from a value. Outside the keys the
// nearest end's value holds.
template <class Key>
auto SampleKeys(const std::vector<Key>& keys, float time) -> std::optional<decltype(Key::value)> {
    if (keys.empty()) {
        return std::nullopt;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // The two returns above leave a time strictly between the first and last key, so both
    // neighbours exist. Of several keys at one time the last becomes `a`, which allows a sudden
    // jump.
    const auto after = std::ranges::upper_bound(keys, time, {}, &Key::time);
    const Key& a = *(after - 1);
    const Key& b = *after;
    // Keys at 1 and 3 sampled at 1.5 give a share of 0.25.
    const float share = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1;
    if constexpr (std::same_as<decltype(Key::value), Quat>) {
        return glm::normalize(glm::slerp(a.value, b.value, share));
    } else {
        return a.value + (b.value - a.value) * share;
    }
}

// Raises `last` to this track's final time and never lowers it. The stable sort keeps keys of
// equal time in their given order, which decides the side of a jump they are on.
template <class Key>
void SortKeys(std::vector<Key>& keys, float& last) {
    std::ranges::stable_sort(keys, {}, &Key::time);
    if (!keys.empty()) {
        last = std::max(last, keys.back().time);
    }
}

} // namespace

void VectorKey::Describe(Fields& fields) {
    fields.Add("time", time);
    fields.Add("value", value);
}

void RotationKey::Describe(Fields& fields) {
    fields.Add("time", time);
    fields.Add("value", value);
}

void BoneCurves::Describe(Fields& fields) {
    fields.Add("path", path);
    fields.Add("position", position);
    fields.Add("rotation", rotation);
    fields.Add("scale", scale);
}

void ClipEvent::Describe(Fields& fields) {
    fields.Add("time", time);
    fields.Add("function", function);
    fields.Add("stringParameter", stringParameter);
    fields.Add("floatParameter", floatParameter);
    fields.Add("intParameter", intParameter);
}

void AnimationClip::Describe(Fields& fields) {
    fields.Add("length", length);
    fields.Add("loop", loop);
    fields.Add("bones", bones);
    fields.Add("events", events);
}

void AnimationClip::OnLoaded() {
    float last = 0;
    for (BoneCurves& bone : bones) {
        SortKeys(bone.position, last);
        SortKeys(bone.rotation, last);
        SortKeys(bone.scale, last);
    }
    std::ranges::stable_sort(events, {}, &ClipEvent::time);
    if (!events.empty()) {
        last = std::max(last, events.back().time);
    }
    // A positive length is kept even if the keys end elsewhere. Otherwise keys ending at 1.5 and
    // an event at 2 give a length of 2.
    if (length <= 0) {
        length = last;
    }
}

BonePose AnimationClip::Sample(const BoneCurves& bone, float time) {
    return {SampleKeys(bone.position, time), SampleKeys(bone.rotation, time), SampleKeys(bone.scale, time)};
}

// With a looping length of 2, play time 5 gives 1, and play time 4 gives 2 rather than 0. Negative
// play times count as 0.
float AnimationClip::LocalTime(double playTime) const {
    if (length <= 0) {
        return 0;
    }
    if (!loop) {
        return static_cast<float>(std::clamp(playTime, 0.0, static_cast<double>(length)));
    }
    const double wrapped = std::fmod(std::max(playTime, 0.0), static_cast<double>(length));
    // the end of a loop shows the last key rather than the first
    return static_cast<float>(wrapped == 0 && playTime > 0 ? length : wrapped);
}

void AnimationClip::ForEventsBetween(double from, double to, const std::function<void(const ClipEvent&)>& fire) const {
    if (to <= from || events.empty()) {
        return;
    }
    // A loop without length is walked once, since steps of zero length would never get past `to`.
    if (!loop || length <= 0) {
        for (const ClipEvent& event : events) {
            if ((event.time > from || (from < 0 && event.time >= 0)) && event.time <= to) {
                fire(event);
            }
        }
        return;
    }
    // Starts at the loop that contains `from`. With length 2, moving from 3.5 to 4.5 visits the
    // loops at 2 and 4, so an event at 0.25 fires once, at 4.25.
    for (double loopStart = std::floor(std::max(from, 0.0) / length) * length; loopStart <= to; loopStart += length) {
        for (const ClipEvent& event : events) {
            const double at = loopStart + event.time;
            if ((at > from || (from < 0 && at >= 0)) && at <= to) {
                fire(event);
            }
        }
    }
}

// Names need not be unique: each match is called, in the order added. Receivers are held as plain
// pointers, so they must still be alive here.
bool AnimationEvents::Call(const ClipEvent& event) const {
    bool called = false;
    for (const auto& [name, method] : _methods) {
        if (name == event.function) {
            method(event);
            called = true;
        }
    }
    return called;
}

} // namespace Engine
