#pragma once

#include "engine/animation/Curve.h"
#include "engine/animation/Easing.h"
#include "engine/base/Action.h"
#include "engine/base/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class SceneObject;
class SplineContainer;

enum class LoopType { Restart, Yoyo };
constexpr auto NamesOf(LoopType) {
    return SequentialNames<LoopType>("Restart", "Yoyo");
}

/// Which clock drives a tween: game time follows the time scale, real time does not.
enum class TimeBase { Game, Real };
constexpr auto NamesOf(TimeBase) {
    return SequentialNames<TimeBase>("Game", "Real");
}

class TweenCore;

/// Refers to a tween, which runs in the tween phase of each frame until it completes or is killed. A new tween begins
/// in the frame in which it was made, so one of zero duration completes in that frame, but never within the call
/// that made it. Its start value is read when its delay is over. Every call on an empty, completed or killed tween
/// does nothing.
///
///     Tweens::Scale(root, Vec3(1), 0.25f).SetEase(Ease::OutBack).OnComplete({this, &WinView::OnOpened});
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    const Tween& SetEase(Ease ease) const;
    /// Maps progress 0..1 through the curve instead.
    const Tween& SetEase(AnimationCurve curve) const;
    const Tween& SetDelay(float seconds) const;
    /// -1 loops for ever. Yoyo runs every second loop backwards.
    const Tween& SetLoops(int count, LoopType type = LoopType::Restart) const;
    /// Game time by default.
    const Tween& SetTimeBase(TimeBase base) const;
    /// A name to kill, pause or play it by, together with others of that name.
    const Tween& SetId(std::string id) const;
    /// After the last loop, or on Complete. Not when the tween is killed, nor when its target is destroyed.
    const Tween& OnComplete(Action<> callback) const;
    /// After every step.
    const Tween& OnUpdate(Action<> callback) const;

    /// Neither completed nor killed.
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;
    /// The length of one loop, delay excluded.
    float Duration() const;
    /// Time since the start, delay included.
    float Elapsed() const;

    void Pause() const;
    void Play() const;
    /// Stops it where it is; with `complete`, jumps to its end and calls OnComplete first.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }

    explicit operator bool() const { return IsActive(); }

protected:
    friend class Sequence;

    std::shared_ptr<TweenCore> _core;
};

/// A tween made of others placed on its own time line. The tweens placed in it no longer run by themselves.
class Sequence : public Tween {
public:
    using Tween::Tween;

    /// Places the tween after everything placed so far.
    const Sequence& Append(const Tween& tween) const;
    /// Places the tween at the start of the one appended last.
    const Sequence& Join(const Tween& tween) const;
    const Sequence& Insert(float time, const Tween& tween) const;
    const Sequence& AppendInterval(float seconds) const;
    /// Called each time the sequence passes that point.
    const Sequence& AppendCallback(Action<> callback) const;
};

/// Makes tweens and finds them again by target or id. A tween ends silently when its target is destroyed.
namespace Tweens {

/// World position.
Tween Move(SceneObject& object, const Vec3& to, float duration);
Tween MoveLocal(SceneObject& object, const Vec3& to, float duration);
Tween MoveLocalX(SceneObject& object, float to, float duration);
/// World rotation, the short way round.
Tween Rotate(SceneObject& object, const Quat& to, float duration);
/// World rotation to those Euler angles, the short way round.
Tween Rotate(SceneObject& object, const Vec3& eulerAngles, float duration);
Tween RotateLocal(SceneObject& object, const Quat& to, float duration);
/// Turns the object's forward towards a world point, the rotation being chosen when the tween begins.
Tween LookAt(SceneObject& object, const Vec3& point, float duration, const Vec3& up = Axis::Up);
Tween Scale(SceneObject& object, const Vec3& to, float duration);
Tween Scale(SceneObject& object, float to, float duration);
/// Moves the object along the spline in world space from its start to its end, turned along it when `orient`.
Tween Path(SceneObject& object, const SplineContainer& path, float duration, bool orient = false);

/// Drives any value of `target` through a getter and a setter. The setter must only touch what lives as long as
/// `target`.
template <class T>
Tween To(const Receiver& target, std::function<T()> getter, std::function<void(const T&)> setter, const T& to,
         float duration);
/// The same from a given value.
template <class T>
Tween FromTo(const Receiver& target, const T& from, const T& to, float duration, std::function<void(const T&)> setter);
/// Changes only the alpha of a colour.
Tween Fade(const Receiver& target, std::function<Color()> getter, std::function<void(const Color&)> setter, float alpha,
           float duration);

Sequence MakeSequence();

/// These return how many tweens they reached. A target is the object or receiver that a tween was made for.
int Kill(const Receiver& target, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int Pause(const Receiver& target);
int Play(const Receiver& target);
int KillAll();
/// The number of active tweens of the target, or of all when it is null.
int Count(const Receiver* target = nullptr);

/// The ease of tweens that are given none; OutQuad at first.
Ease DefaultEase();
void SetDefaultEase(Ease ease);

} // namespace Tweens
} // namespace Engine

#include "engine/animation/TweenCore.h" // IWYU pragma: export
