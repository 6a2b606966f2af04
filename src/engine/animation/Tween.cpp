/*
 * Steps the active tweens once per frame and turns their elapsed time into values. Schedule hands
 * a new core to the run's TweenRunner, whose Step advances it and calls GoTo, which resolves
 * delay, loops and yoyo into a time within one loop and passes that to Apply. A sequence is itself
 * such a core: it takes over the tweens placed in it, marks them as nested so that the runner
 * drops them, and drives them from its own Apply. The handles and the functions in Tweens only
 * change the shared core, and the runner removes dead ones at the end of a step.
 */
#include "engine/animation/Tween.h"

#include "engine/animation/Spline.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

/// Places other tweens on a time line of its own.
class SequenceTween final : public TweenCore {
public:
    struct Entry {
        float start;
        std::shared_ptr<TweenCore> tween;
        bool done = false;
    };

    float LoopDuration() const override { return end; }

    void Apply(float loopTime) override {
        // The sequence's own ease bends the time of all its entries together. The test avoids
        // dividing by zero while nothing with a length has been placed.
        const float time = end > 0 ? Eased(loopTime / end) * end : 0;
        for (Entry& entry : entries) {
            const double local = time - entry.start;
            if (local < 0) {
                entry.done = false; // a later loop passes it again
                continue;
            }
            // Held to the tween's total, so that a step past its end still lands on its final
            // value.
            const bool finished = entry.tween->GoTo(std::min(local, entry.tween->TotalDuration()));
            entry.tween->onUpdate();
            if (finished && !std::exchange(entry.done, true)) {
                entry.tween->onComplete();
            }
        }
    }

    void Place(float start, const std::shared_ptr<TweenCore>& tween) {
        // A tween belongs to one sequence at most, since two would both drive its time. A dead
        // tween or the sequence itself is refused without notice.
        if (!tween || !tween->alive || tween->nested || tween.get() == this) {
            return;
        }
        tween->nested = true;
        entries.push_back({start, tween});
        lastStart = start;
        // The length is read once, here: a delay or loop count given to the tween later does not
        // extend the sequence. Joining a tween of 3 seconds at 0 to a sequence that ends at 2
        // moves its end to 3.
        end = std::max(end, start + static_cast<float>(tween->TotalDuration()));
    }

    std::vector<Entry> entries;
    float end = 0;
    float lastStart = 0;
};

/// Only calls back.
class CallbackTween final : public TweenCore {
public:
    void Apply(float) override {}
};

/// The current run's tweens, stepped once per frame.
class TweenRunner : public Receiver {
public:
    TweenRunner() { Runtime::Current().During(FramePhase::Tweens).Subscribe({this, &TweenRunner::Step}); }

    void Add(std::shared_ptr<TweenCore> core) { _tweens.push_back(std::move(core)); }

    /// Visits the active tweens that are not in a sequence and pass the test.
    template <class Test, class Visit>
    int ForEach(Test test, Visit visit) {
        int count = 0;
        const auto all = _tweens; // a visit may make or kill tweens
        for (const auto& core : all) {
            // Tested again for each tween of the copy, so one that an earlier visit killed is
            // neither visited nor counted.
            if (core->alive && !core->nested && !core->TargetGone() && test(*core)) {
                ++count;
                visit(*core);
            }
        }
        return count;
    }

    Ease defaultEase = Ease::OutQuad;

private:
    void Step() {
        const float gameDelta = Time::DeltaTime();
        const float realDelta = Time::UnscaledDeltaTime();
        const std::size_t count = _tweens.size(); // those made during the step begin in the next one
        for (std::size_t index = 0; index < count; ++index) {
            // Held by a copy and reached by index, because a callback may add tweens and so move
            // the vector's storage. Nothing is removed before the loop is over.
            const std::shared_ptr<TweenCore> core = _tweens[index];
            if (!core->alive || core->nested || !core->playing) {
                continue;
            }
            // Must come before GoTo: the setters made in Tweens hold their object by reference.
            if (core->TargetGone()) {
                core->alive = false;
                continue;
            }
            // The first step adds no time, so a tween without delay shows its starting value
            // before it moves.
            if (std::exchange(core->started, true)) {
                core->elapsed += core->timeBase == TimeBase::Game ? gameDelta : realDelta;
            }
            bool finished = false;
            Guarded(
                [&] {
                    try {
                        finished = core->GoTo(core->elapsed);
                    } catch (...) {
                        core->alive = false; // a broken setter would fail again in every frame
                        throw;
                    }
                },
                "tween");
            // The setter may have killed its own tween, or thrown; neither case gets an update or
            // completion call.
            if (!core->alive) {
                continue;
            }
            Guarded(core->onUpdate, "tween update");
            if (finished && core->alive) {
                // Dead before the callback runs, so a Kill from inside it does nothing and
                // completion is not reported twice.
                core->alive = false;
                Guarded(core->onComplete, "tween completion");
            }
        }
        // Nested tweens are dropped here as well, and from then on live through the entries of
        // their sequence.
        std::erase_if(_tweens, [](const auto& core) { return !core->alive || core->nested; });
    }

    std::vector<std::shared_ptr<TweenCore>> _tweens;
};

TweenRunner& Runner() {
    return PerRun<TweenRunner>();
}

void End(TweenCore& core, bool complete) {
    // Comes first, so that a Kill from the setter or from onComplete returns at once. Without
    // completion the value stays where it is.
    core.alive = false;
    if (complete) {
        // The total includes the delay, so even a tween that has not begun passes it, begins and
        // takes its final value.
        core.elapsed = core.TotalDuration();
        core.GoTo(core.elapsed);
        core.onComplete();
    }
}

// Compares the address of the Receiver part, which is also what SetTarget stores.
auto ByTarget(const Receiver& target) {
    return [key = static_cast<const void*>(&target)](const TweenCore& core) { return core.target == key; };
}

template <class T>
Tween ObjectTween(SceneObject& object, float duration, std::function<T()> getter, std::function<void(const T&)> setter,
                  const T& to) {
    return Tweens::To<T>(object, std::move(getter), std::move(setter), to, duration);
}

} // namespace

bool TweenCore::GoTo(double time) {
    if (time < delay) {
        return false;
    }
    // Begin waits until the delay has passed, so what it sets up reflects the state at that
    // moment, not at the tween's creation.
    if (!std::exchange(begun, true)) {
        Begin();
    }
    const double local = time - delay;
    const double length = LoopDuration();
    const bool yoyo = loopType == LoopType::Yoyo;
    // The test for length also protects the division below, and makes an endless tween without
    // length finish at once. A loop count of 0 finishes at once too.
    if (length <= 0 || (loops >= 0 && local >= length * loops)) {
        // A yoyo ends where its last loop leads: with 2 loops the last is index 1, which runs back
        // to 0; with 3 it is index 2, which ends at the full length.
        const int last = std::max(loops, 1) - 1;
        Apply(yoyo && last % 2 == 1 ? 0 : static_cast<float>(length));
        return true;
    }
    // With a length of 2, a local time of 2.5 lies in loop 1 at 0.5. A yoyo runs that loop
    // backwards and gives 1.5.
    const double index = std::floor(local / length);
    double within = local - index * length;
    if (yoyo && static_cast<std::int64_t>(index) % 2 == 1) {
        within = length - within;
    }
    Apply(static_cast<float>(within));
    return false;
}

double TweenCore::TotalDuration() const {
    // A delay of 0.5 and 3 loops of 2 seconds give 6.5. An endless tween counts as a single loop.
    return delay + static_cast<double>(LoopDuration()) * std::max(loops, 1);
}

float TweenCore::Eased(float progress) const {
    // A curve takes precedence over the named ease.
    return curve ? curve->Evaluate(progress) : Evaluate(ease, progress);
}

void TweenCore::SetTarget(const Receiver& receiver) {
    target = &receiver;
    targetLifetime = receiver.GetLifetime();
    hasTarget = true;
}

Tween Schedule(std::shared_ptr<TweenCore> core) {
    // Overwrites any ease the core had, so a different one must be set after scheduling. Later
    // changes of the default leave this tween alone.
    core->ease = Runner().defaultEase;
    Runner().Add(core);
    return Tween(std::move(core));
}

const Tween& Tween::SetEase(Ease ease) const {
    if (_core) {
        _core->ease = ease;
        // Without this a curve set earlier would still win in Eased.
        _core->curve.reset();
    }
    return *this;
}

const Tween& Tween::SetEase(AnimationCurve curve) const {
    if (_core) {
        _core->curve = std::move(curve);
    }
    return *this;
}

const Tween& Tween::SetDelay(float seconds) const {
    // Ignored once the tween has begun, as its elapsed time is already measured against the old
    // delay and the value would jump.
    if (_core && !_core->begun) {
        _core->delay = std::max(0.f, seconds);
    }
    return *this;
}

const Tween& Tween::SetLoops(int count, LoopType type) const {
    if (_core) {
        // Any negative count means endless; GoTo tests only the sign.
        _core->loops = count < 0 ? -1 : count;
        _core->loopType = type;
    }
    return *this;
}

const Tween& Tween::SetTimeBase(TimeBase base) const {
    if (_core) {
        _core->timeBase = base;
    }
    return *this;
}

const Tween& Tween::SetId(std::string id) const {
    if (_core) {
        _core->id = std::move(id);
    }
    return *this;
}

const Tween& Tween::OnComplete(Action<> callback) const {
    if (_core) {
        _core->onComplete = std::move(callback);
    }
    return *this;
}

const Tween& Tween::OnUpdate(Action<> callback) const {
    if (_core) {
        _core->onUpdate = std::move(callback);
    }
    return *this;
}

bool Tween::IsActive() const {
    return _core && _core->alive && !_core->TargetGone();
}

bool Tween::IsPlaying() const {
    return IsActive() && _core->playing;
}

float Tween::Duration() const {
    // The length of one loop, without the delay or repeats, whereas Elapsed counts from before the
    // delay.
    return _core ? _core->LoopDuration() : 0;
}

float Tween::Elapsed() const {
    return _core ? static_cast<float>(_core->elapsed) : 0;
}

void Tween::Pause() const {
    if (_core) {
        _core->playing = false;
    }
}

void Tween::Play() const {
    if (_core) {
        _core->playing = true;
    }
}

void Tween::Kill(bool complete) const {
    // A tween in a sequence can't be killed by itself; the sequence drives it.
    if (!IsActive() || _core->nested) {
        return;
    }
    End(*_core, complete);
}

const Sequence& Sequence::Append(const Tween& tween) const {
    if (auto* sequence = dynamic_cast<SequenceTween*>(_core.get())) {
        sequence->Place(sequence->end, tween._core);
    }
    return *this;
}

const Sequence& Sequence::Join(const Tween& tween) const {
    if (auto* sequence = dynamic_cast<SequenceTween*>(_core.get())) {
        // Starts together with whatever was placed last, which may also be an inserted tween or a
        // callback.
        sequence->Place(sequence->lastStart, tween._core);
    }
    return *this;
}

const Sequence& Sequence::Insert(float time, const Tween& tween) const {
    if (auto* sequence = dynamic_cast<SequenceTween*>(_core.get())) {
        sequence->Place(std::max(0.f, time), tween._core);
    }
    return *this;
}

const Sequence& Sequence::AppendInterval(float seconds) const {
    if (auto* sequence = dynamic_cast<SequenceTween*>(_core.get())) {
        // Only the end moves. A Join after an interval still starts with the tween before it,
        // while an Append comes after the gap.
        sequence->end += std::max(0.f, seconds);
    }
    return *this;
}

const Sequence& Sequence::AppendCallback(Action<> callback) const {
    if (auto* sequence = dynamic_cast<SequenceTween*>(_core.get())) {
        auto core = std::make_shared<CallbackTween>();
        // The callback is the completion of a tween that changes nothing, so it runs when the
        // sequence's time reaches it.
        core->onComplete = std::move(callback);
        sequence->Place(sequence->end, core);
    }
    return *this;
}

namespace Tweens {

Tween Move(SceneObject& object, const Vec3& to, float duration) {
    return ObjectTween<Vec3>(
        object, duration, [&object] { return object.Position(); },
        [&object](const Vec3& value) { object.SetPosition(value); }, to);
}

Tween MoveLocal(SceneObject& object, const Vec3& to, float duration) {
    return ObjectTween<Vec3>(
        object, duration, [&object] { return object.LocalPosition(); },
        [&object](const Vec3& value) { object.SetLocalPosition(value); }, to);
}

Tween MoveLocalX(SceneObject& object, float to, float duration) {
    return ObjectTween<float>(
        object, duration, [&object] { return object.LocalPosition().x; },
        [&object](const float& x) {
            // Read afresh in each step, so that y and z can be moved by something else meanwhile.
            Vec3 position = object.LocalPosition();
            position.x = x;
            object.SetLocalPosition(position);
        },
        to);
}

Tween Rotate(SceneObject& object, const Quat& to, float duration) {
    return ObjectTween<Quat>(
        object, duration, [&object] { return object.Rotation(); },
        [&object](const Quat& value) { object.SetRotation(value); }, to);
}

Tween Rotate(SceneObject& object, const Vec3& eulerAngles, float duration) {
    return Rotate(object, FromEuler(eulerAngles), duration);
}

Tween RotateLocal(SceneObject& object, const Quat& to, float duration) {
    return ObjectTween<Quat>(
        object, duration, [&object] { return object.LocalRotation(); },
        [&object](const Quat& value) { object.SetLocalRotation(value); }, to);
}

Tween LookAt(SceneObject& object, const Vec3& point, float duration, const Vec3& up) {
    auto core = std::make_shared<ValueTween<Quat>>();
    core->getter = [&object] { return object.Rotation(); };
    core->setter = [&object](const Quat& value) { object.SetRotation(value); };
    // Chosen from the rotation the tween starts with and the object's position at that time, which
    // is why this builds its core by hand instead of using ObjectTween.
    core->chooseTo = [&object, point, up](const Quat& from) {
        const Vec3 direction = point - object.Position();
        // An object already at the point has no direction to look in and keeps its rotation.
        return Normalized(direction) == Vec3(0) ? from : LookRotation(direction, up);
    };
    core->duration = duration;
    core->SetTarget(object);
    return Schedule(std::move(core));
}

Tween Scale(SceneObject& object, const Vec3& to, float duration) {
    return ObjectTween<Vec3>(
        object, duration, [&object] { return object.LocalScale(); },
        [&object](const Vec3& value) { object.SetLocalScale(value); }, to);
}

Tween Scale(SceneObject& object, float to, float duration) {
    return Scale(object, Vec3(to), duration);
}

Tween Path(SceneObject& object, const SplineContainer& path, float duration, bool orient) {
    // The handle takes a non-const reference, hence the cast; the spline is only read through it.
    const Handle<SplineContainer> container(const_cast<SplineContainer&>(path));
    // The share goes by distance along the path, so the speed is even with a linear ease, and any
    // other ease shapes it.
    return FromTo<float>(object, 0.f, 1.f, duration, [&object, container, orient](const float& share) {
        // When the container is gone, the tween runs on to its end without moving the object.
        if (const SplineContainer* spline = container.Get()) {
            const SplineSample sample = spline->EvaluateWorld(share);
            object.SetPosition(sample.position);
            // A tangent without length gives no direction, so the last rotation is kept.
            if (orient && Normalized(sample.tangent) != Vec3(0)) {
                object.SetRotation(LookRotation(sample.tangent, sample.up));
            }
        }
    });
}

Tween Fade(const Receiver& target, std::function<Color()> getter, std::function<void(const Color&)> setter, float alpha,
           float duration) {
    std::function<float()> getAlpha = [getter] { return getter().a; };
    std::function<void(const float&)> setAlpha = [getter, setter](const float& value) {
        // Takes the current colour in each step and replaces its alpha only, so other changes to
        // the colour are preserved.
        setter(getter().WithAlpha(value));
    };
    return To<float>(target, std::move(getAlpha), std::move(setAlpha), alpha, duration);
}

Sequence MakeSequence() {
    auto core = std::make_shared<SequenceTween>();
    Schedule(core);
    // Must follow Schedule, which sets the default ease. Any ease but linear would distort the
    // timing of all the tweens inside.
    core->ease = Ease::Linear;
    return Sequence(std::move(core));
}

int Kill(const Receiver& target, bool complete) {
    // Reaches only tweens outside sequences. A sequence gets no target when made, but can be ended
    // through its id, its handle or KillAll.
    return Runner().ForEach(ByTarget(target), [&](TweenCore& core) { End(core, complete); });
}

int Kill(std::string_view id, bool complete) {
    return Runner().ForEach([&](const TweenCore& core) { return core.id == id; },
                            [&](TweenCore& core) { End(core, complete); });
}

int Pause(const Receiver& target) {
    return Runner().ForEach(ByTarget(target), [](TweenCore& core) { core.playing = false; });
}

int Play(const Receiver& target) {
    return Runner().ForEach(ByTarget(target), [](TweenCore& core) { core.playing = true; });
}

int KillAll() {
    // Leaves the values where they are and calls no completion callbacks.
    return Runner().ForEach([](const TweenCore&) { return true; }, [](TweenCore& core) { End(core, false); });
}

int Count(const Receiver* target) {
    // Null counts for all targets. A sequence counts as one, however many tweens it holds.
    return target ? Runner().ForEach(ByTarget(*target), [](TweenCore&) {})
                  : Runner().ForEach([](const TweenCore&) { return true; }, [](TweenCore&) {});
}

Ease DefaultEase() {
    return Runner().defaultEase;
}

void SetDefaultEase(Ease ease) {
    // Applies to tweens scheduled from now on in the current run.
    Runner().defaultEase = ease;
}

} // namespace Tweens
} // namespace Engine
