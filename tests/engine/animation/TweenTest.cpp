/*
 * Checks how values change over time: easing functions, keyed curves, splines, and the tweens and
 * sequences that apply such changes to scene objects. The first tests only evaluate functions,
 * while the tween tests need a started runtime, because a tween advances when frames run and not
 * within the call that makes it. They make a tween through Tweens, step time with Frames or Run,
 * then compare the object, the completion count or the notes left by callbacks. Many run a single
 * frame first, since a timed tween does not move in the frame in which it was made.
 */
#include "engine/animation/Tween.h"

#include "engine/animation/Spline.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "support/RuntimeTest.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using testing::ElementsAre;

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (const auto& [ease, name] : NamesOf(Ease{})) {
        EXPECT_FLOAT_EQ(Evaluate(ease, 0), 0) << name;
        EXPECT_FLOAT_EQ(Evaluate(ease, 1), 1) << name;
        EXPECT_FLOAT_EQ(Evaluate(ease, 2), 1) << name << " clamps its progress";
    }
}

TEST(Easing, KnownValuesHalfWayAndOvershoots) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The expected values follow from the formulas. InQuint is t^5, so 0.5 gives 0.03125.
    // InOutQuad is 2t² up to the middle and its mirror image after it: 2 * 0.0625 = 0.125 at 0.25,
    // and 1 - 0.125 = 0.875 at 0.75. OutBack is 1 minus InBack at 1 - t, hence 1 + 0.0876975.
    for (const Case& test : {Case{Ease::Linear, 0.5f, 0.5f},
                             {Ease::InQuint, 0.5f, 0.03125f},
                             {Ease::OutExpo, 0.5f, 0.96875f},
                             {Ease::InOutQuad, 0.25f, 0.125f},
                             {Ease::InOutQuad, 0.75f, 0.875f},
                             {Ease::OutQuad, 0.5f, 0.75f},
                             {Ease::OutBounce, 0.5f, 0.765625f},
                             {Ease::InBack, 0.5f, -0.0876975f},
                             {Ease::OutBack, 0.5f, 1.0876975f}}) {
        EXPECT_NEAR(Evaluate(test.ease, test.t), test.expected, 1e-5f) << NameOf(test.ease) << " at " << test.t;
    }
    // The peak of OutBack lies between the ends, so it is searched for in steps of 0.01. The value
    // half way, about 1.088, is still under the bound of 1.09.
    float highest = 0;
    for (int step = 0; step <= 100; ++step) {
        highest = std::max(highest, Evaluate(Ease::OutBack, static_cast<float>(step) / 100));
    }
    EXPECT_GT(highest, 1.09f);
}

TEST(Curve, HermiteKeysAndHeldEnds) {
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // Flat tangents at both keys give 3t² - 2t³, here 0.1875 - 0.03125 = 0.15625. Outside its keys
    // the curve holds the end values instead of extrapolating.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(-3), 0);
    EXPECT_FLOAT_EQ(smooth.Evaluate(4), 1);

    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3);

    // The keys come out of time order, so a start time of 0 shows that loading sorts them. After
    // the last key, at 10, the value stays 0.2, and a curve without keys yields 0.
    const auto loaded = FromJson<AnimationCurve>(
        R"([{"time": 10, "value": 0.2}, {"time": 0, "value": 1}, {"time": 5, "value": 0.5}])", "slowTimeCurve");
    EXPECT_FLOAT_EQ(loaded.StartTime(), 0);
    EXPECT_FLOAT_EQ(loaded.Evaluate(5), 0.5f);
    EXPECT_FLOAT_EQ(loaded.Evaluate(20), 0.2f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
}

TEST(Spline, PassesThroughItsPointsAtEvenSpeed) {
    const Spline line({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    EXPECT_NEAR(line.Length(), 20, 1e-3f);
    // The parameter is a share of the length, not of a segment: 0.25 of 20 is x = 5, in the middle
    // of the first segment.
    for (float t : {0.f, 0.25f, 0.5f, 0.9f, 1.f}) {
        EXPECT_NEAR(line.EvaluatePosition(t).x, 20 * t, 1e-2f) << t;
    }
    EXPECT_NEAR(Normalized(line.Evaluate(0.3f).tangent).x, 1, 1e-4f);
    EXPECT_EQ(line.EvaluatePosition(-1), Vec3(0));
    EXPECT_EQ(line.EvaluatePosition(7), Vec3(20, 0, 0));

    // A closed spline adds the stretch from the last point back to the first, so 1 is the starting
    // point again. By symmetry, half the length ends at the opposite corner, with a tolerance for
    // the measured arc length.
    const Spline loop({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    EXPECT_NEAR(glm::distance(loop.EvaluatePosition(1), Vec3(0)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(loop.EvaluatePosition(0.5f), Vec3(10, 0, 10)), 0, 0.05f);
    EXPECT_EQ(Spline().EvaluatePosition(0.5f), Vec3(0));
}

// Starts the runtime in a base class constructor, so that it runs before the members of a derived
// fixture are initialised.
struct Started : RuntimeTest {
    Started() { Start(); }
};

// The object is created by a member initialiser, which depends on the Started base having been
// constructed first.
struct Tweening : Started {
    SceneObject& object = SceneObject::Create("mover");
    int completions = 0;
    std::vector<std::string> notes;
};

TEST_F(Tweening, AMoveArrivesAfterItsDurationAndCompletesOnce) {
    const Tween tween = Tweens::Move(object, {6, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    EXPECT_EQ(object.Position(), Vec3(0)) << "nothing moves within the call";
    Frames();
    EXPECT_EQ(object.Position(), Vec3(0)) << "its first frame is the one in which it was made";
    // Fifteen frames are half of the 0.5 seconds, so the linear move has covered 3 of its 6 units.
    // The next fifteen end it, and the last five show that a finished tween does not complete
    // again.
    Frames(15);
    EXPECT_NEAR(object.Position().x, 3, 1e-3f);
    Frames(15);
    EXPECT_NEAR(object.Position().x, 6, 1e-4f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    Frames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, AZeroLengthTweenCompletesInTheSameFrameButNotInTheCall) {
    object.SetPosition({0, 0, 0});
    // A duration of 0 still waits for the next frame, so a callback added after the tween was made
    // is not missed. Looking from the origin along +x is a yaw of 90 degrees.
    Tweens::LookAt(object, {10, 0, 0}, 0).OnComplete([&] { ++completions; });
    EXPECT_EQ(completions, 0);
    Frames();
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(object.EulerAngles().y, 90, 1e-3f);
}

TEST_F(Tweening, RealTimeTweensIgnoreTheTimeScaleAndGameTimeTweensStop) {
    Time::SetTimeScale(0);
    SceneObject& other = SceneObject::Create("other");
    Tweens::Scale(object, 2, 0.5f).SetTimeBase(TimeBase::Real).OnComplete([&] { ++completions; });
    // This tween keeps the default time base and stands still at a time scale of 0. Run still
    // passes 0.6 seconds of real time, enough for the other tween to finish.
    Tweens::Scale(other, 2, 0.5f);
    Run(0.6);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(object.LocalScale(), Vec3(2));
    EXPECT_EQ(other.LocalScale(), Vec3(1));
    Time::SetTimeScale(1);
}

TEST_F(Tweening, KillingSkipsTheCompletionUnlessAskedAndReachesTweensByTargetAndId) {
    SceneObject& other = SceneObject::Create("other");
    const Tween killed = Tweens::MoveLocal(object, {1, 0, 0}, 1).OnComplete([&] { notes.push_back("killed"); });
    Tweens::Scale(object, 3, 1).OnComplete([&] { notes.push_back("scale"); });
    Tweens::Scale(other, 3, 1).SetId("zoom").OnComplete([&] { notes.push_back("zoom"); });
    Frames(10);
    EXPECT_EQ(Tweens::Count(&object), 2);
    killed.Kill();
    killed.Kill(true); // already killed: nothing
    // Only the scale tween is left on the object, because the move was killed above. Passing true
    // puts it at its end value and runs its completion, which leaves the single note "scale".
    EXPECT_EQ(Tweens::Kill(object, true), 1);
    EXPECT_EQ(object.LocalScale(), Vec3(3)) << "completing jumps to the end";
    EXPECT_EQ(Tweens::Kill("zoom"), 1);
    EXPECT_EQ(Tweens::Kill("zoom"), 0);
    Tween().Kill(); // an empty tween ignores every call
    // Sixty frames would have carried each of these tweens past its duration, so a callback that
    // had survived its kill would show up in the notes.
    Frames(60);
    EXPECT_THAT(notes, ElementsAre("scale"));
    EXPECT_LT(object.LocalPosition().x, 1);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(Tweening, PausedTweensOfATargetResumeWhereTheyStopped) {
    Tweens::MoveLocalX(object, 10, 1).SetEase(Ease::Linear);
    Frames();
    Run(0.25);
    EXPECT_EQ(Tweens::Pause(object), 1);
    const float reached = object.LocalPosition().x;
    Run(1);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, reached);
    Tweens::Play(object);
    Run(0.5);
    // A quarter second before the pause and half a second after it make 0.75 of the way to 10. The
    // second spent paused does not count, and the tolerance is a little over one frame of travel,
    // 10 / 60.
    EXPECT_NEAR(object.LocalPosition().x, 7.5f, 0.2f);
}

TEST_F(Tweening, DelayLoopsAndYoyo) {
    object.SetLocalPosition({0, 0, 0});
    // After the delay of 0.5 seconds the three loops run from 5 to 1, back to 5 and again to 1,
    // each in 0.5 seconds. The checks fall at 0.25 and 0.75 seconds after the delay, the middle of
    // the first and second loop, where x is 3. The whole tween takes 0.5 + 3 * 0.5 = 2 seconds.
    Tweens::MoveLocalX(object, 1, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .SetLoops(3, LoopType::Yoyo)
        .OnComplete([&] { ++completions; });
    // Moving the object after the tween was made tells a start value read at the end of the delay,
    // 5, from one read in the call, 0.
    object.SetLocalPosition({5, 0, 0});
    Frames();
    Run(0.5);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 5) << "the start value is read when the delay is over";
    Run(0.25);
    EXPECT_NEAR(object.LocalPosition().x, 3, 0.1f);
    Run(0.5);
    EXPECT_NEAR(object.LocalPosition().x, 3, 0.1f) << "the second loop runs back";
    Run(0.75);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 1) << "an odd number of yoyo loops ends at the end";
}

TEST_F(Tweening, InfiniteLoopsNeverComplete) {
    // A loop count of -1 repeats without end: three seconds are about thirty loops of 0.1 seconds,
    // and none of them counts as completion.
    const Tween tween = Tweens::Scale(object, 2, 0.1f).SetLoops(-1).OnComplete([&] { ++completions; });
    Run(3);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(Tweening, ASequencePlacesItsTweensAndCallbacksInOrder) {
    float alpha = 0;
    // Makes a tween of alpha through a getter and a setter. The getter matters for the fade out,
    // which is made while alpha is still 0 but has to begin at the 0.7 reached by then.
    const auto fade = [&](float to, float duration) {
        return Tweens::To<float>(
                   object, [&] { return alpha; }, [&](const float& value) { alpha = value; }, to, duration)
            .SetEase(Ease::Linear);
    };
    const Sequence sequence = Tweens::MakeSequence();
    // Append places a tween at the end, and Join starts one together with the tween before it. The
    // fade in takes 0 to 0.2, the fade out 0.2 to 1, the scale 0.2 to 0.6 and the interval 1 to
    // 1.5. The joined scale is shorter than the fade beside it and adds nothing to the duration of
    // 1.5.
    sequence.Append(fade(0.7f, 0.2f))
        .AppendCallback([&] { notes.push_back("peak"); })
        .Append(fade(0, 0.8f))
        .Join(Tweens::Scale(object, 2, 0.4f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { notes.push_back("end"); });
    sequence.OnComplete([&] { notes.push_back("done"); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
    EXPECT_EQ(Tweens::Count(), 1) << "the placed tweens no longer run by themselves";
    Frames();
    Run(0.1);
    EXPECT_NEAR(alpha, 0.35f, 0.02f);
    Run(0.2);
    EXPECT_THAT(notes, ElementsAre("peak"));
    // At 0.3 seconds the fade out has run 0.1 of its 0.8 seconds, an eighth, so 0.875 of the 0.7
    // remains.
    EXPECT_NEAR(alpha, 0.7f * 0.875f, 0.05f) << "the fade out starts from where the fade in ended";
    EXPECT_GT(object.LocalScale().x, 1) << "a joined tween runs beside the one before it";
    Run(1.3);
    EXPECT_THAT(notes, ElementsAre("peak", "end", "done"));
    EXPECT_FLOAT_EQ(alpha, 0);
}

TEST_F(Tweening, ADestroyedTargetEndsItsTweensSilently) {
    Tweens::Move(object, {1, 1, 1}, 1).OnComplete([&] { ++completions; });
    Frames();
    // The two seconds run later exceed the duration of the move, so a tween that outlived its
    // target would have raised the count.
    Destroy(object);
    Frames();
    EXPECT_EQ(Tweens::Count(), 0);
    Run(2);
    EXPECT_EQ(completions, 0);
}

TEST_F(Tweening, ABrokenSetterEndsItsTweenWithOneLogLine) {
    expectedEscapes = 1;
    // The setter throws whenever it is called. One log line after half a second of frames shows
    // that the tween ended at the first exception instead of trying again each frame.
    Tweens::FromTo<float>(object, 0, 1, 1, [](const float&) { throw std::runtime_error("no camera"); });
    Run(0.5);
    EXPECT_EQ(log->Count("no camera"), 1);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(Tweening, FadeChangesOnlyTheAlphaAndAPathFollowsTheSpline) {
    Color color{0.2f, 0.4f, 0.6f, 1};
    Tweens::Fade(object, [&] { return color; }, [&](const Color& value) { color = value; }, 0, 0.5f);
    SceneObject& track = SceneObject::Create("track");
    track.SetPosition({0, 0, 5});
    auto& path = track.AddComponent<SplineContainer>();
    // The points are in the space of the track, which stands at z = 5, so half way along the
    // spline is (5, 0, 5) in the world. With the last argument of Path set to true the object also
    // turns along the path, here towards +x.
    path.GetSpline() = Spline({{0, 0, 0}, {10, 0, 0}});
    Tweens::Path(object, path, 1, true).SetEase(Ease::Linear);
    Frames();
    Run(0.5);
    EXPECT_EQ(color, (Color{0.2f, 0.4f, 0.6f, 0}));
    EXPECT_NEAR(glm::distance(object.Position(), Vec3(5, 0, 5)), 0, 0.05f);
    EXPECT_NEAR(object.EulerAngles().y, 90, 0.5f);
}

} // namespace
} // namespace Tests
