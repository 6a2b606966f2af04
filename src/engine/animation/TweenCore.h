#pragma once

// The inside of tweens, for Tween.h and its templates. Include "engine/animation/Tween.h" instead.

#include "engine/animation/Tween.h"

#include <glm/ext/quaternion_common.hpp>

#include <optional>

namespace Engine {

/// The state of one tween.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    /// Goes to `time` since the start, delay included, and applies what is there. Returns whether every loop is over.
    bool GoTo(double time);
    /// The length of all loops with the delay; a tween that loops for ever counts once.
    double TotalDuration() const;
    float Eased(float progress) const;
    virtual float LoopDuration() const { return duration; }
    /// Reads the start values.
    virtual void Begin() {}
    /// Applies the state at a time within one loop.
    virtual void Apply(float loopTime) = 0;
    void SetTarget(const Receiver& receiver);
    bool TargetGone() const { return hasTarget && targetLifetime.expired(); }

    float duration = 0;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    std::optional<AnimationCurve> curve;
    TimeBase timeBase = TimeBase::Game;
    std::string id;
    const void* target = nullptr;
    Receiver::Lifetime targetLifetime;
    bool hasTarget = false;
    Action<> onComplete;
    Action<> onUpdate;

    double elapsed = 0;
    bool started = false; // has had its first step, which does not move its clock
    bool begun = false;   // its delay is over and its start values are read
    bool playing = true;
    bool alive = true;
    bool nested = false; // placed in a sequence, which drives it
};

template <class T>
T Mix(const T& from, const T& to, float share) {
    if constexpr (std::same_as<T, Quat>) {
        return glm::normalize(glm::slerp(from, to, share));
    } else if constexpr (std::same_as<T, Color>) {
        return {from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share, from.b + (to.b - from.b) * share,
                from.a + (to.a - from.a) * share};
    } else {
        return from + (to - from) * share;
    }
}

/// Carries one value from where it is to where it should be.
template <class T>
class ValueTween final : public TweenCore {
public:
    void Begin() override {
        if (!from) {
            from = getter();
        }
        if (chooseTo) {
            to = chooseTo(*from);
        }
    }
    void Apply(float loopTime) override { setter(Mix(*from, to, Eased(duration > 0 ? loopTime / duration : 1))); }

    std::function<T()> getter;
    std::function<void(const T&)> setter;
    std::optional<T> from;
    T to{};
    /// Picks the end value when the tween begins, from the start value.
    std::function<T(const T&)> chooseTo;
};

/// Adds a tween to the current run's list and hands it out.
Tween Schedule(std::shared_ptr<TweenCore> core);

template <class T>
Tween Tweens::To(const Receiver& target, std::function<T()> getter, std::function<void(const T&)> setter, const T& to,
                 float duration) {
    auto core = std::make_shared<ValueTween<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->to = to;
    core->duration = duration;
    core->SetTarget(target);
    return Schedule(std::move(core));
}

template <class T>
Tween Tweens::FromTo(const Receiver& target, const T& from, const T& to, float duration,
                     std::function<void(const T&)> setter) {
    auto core = std::make_shared<ValueTween<T>>();
    core->from = from;
    core->setter = std::move(setter);
    core->to = to;
    core->duration = duration;
    core->SetTarget(target);
    return Schedule(std::move(core));
}

} // namespace Engine
