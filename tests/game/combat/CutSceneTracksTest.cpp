/*
 * Plays cut-scene timelines on a level object and checks what their tracks do to the player, the
 * director's time and the hub's listeners. Two tests call a spline mixer directly with hand-made
 * weights and clip times; the others write a timeline as JSON, play it through the director and
 * let frames run. Binding goes by track name: a track named Carry or Spin drives the player, and
 * the other names used here have no target. Playing again after a stop builds a new graph, whose
 * mixer takes the player's pose as it then is.
 */
#include "game/combat/CutSceneTracks.h"

#include "engine/assets/Resources.h"
#include "engine/scene/SceneObject.h"
#include "support/RuntimeTest.h"
#include "ui/screens/UIManager.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Tests {
namespace {

using Game::Timeline::CutSceneEnd::CutSceneEndBehaviour;
using Game::Timeline::Spline::SplineBehaviour;
using Game::Timeline::Spline::SplineMixerBehaviour;
namespace Loop = Game::Timeline::Loop;

/// Builds loop behaviours as the loop clip does, and keeps the last one for the test to start the level on.
struct WatchedLoopClip : PlayableAsset {
    // The clip makes the behaviour and the caller owns it through the returned pointer. The copy
    // kept in PerRun is a plain pointer, replaced when another graph is built and usable only
    // while the behaviour lives.
    std::unique_ptr<PlayableBehaviour> CreateBehaviour(PlayableDirector& director) override {
        auto behaviour = clip.CreateBehaviour(director);
        PerRun<Loop::LoopBehaviour*>() = static_cast<Loop::LoopBehaviour*>(behaviour.get());
        return behaviour;
    }
    Loop::LoopClip clip;
};

/// A level's cut-scene object with a director, the player it carries and two paths: "Path" runs 10 units along x
/// from the origin, "Path2" 6 units along z from the end of the first.
struct CutScenes : RuntimeTest {
    CutScenes() {
        AddTypes<WatchedLoopClip>();
        SetAsset("Test/Level.json", R"({"name": "Level", "PlayableDirector": {"bindings": {"Carry": "Player",
                                                                                       "Spin": "Player"}},
            "PassThirdPersonCameraReceiver": {},
            "children": [{"name": "Player", "position": [0, 5, 0]},
                         {"name": "Path", "SplineContainer": {"spline": {"points": [[0, 0, 0], [10, 0, 0]]}}},
                         {"name": "Path2", "position": [10, 0, 0],
                          "SplineContainer": {"spline": {"points": [[0, 0, 0], [0, 0, 6]]}}}]})");
        Start();
        level = &Instantiate(*Resources::LoadTemplate("Test/Level"));
        director = level->GetComponent<PlayableDirector>();
        player = level->FindChild("Player");
        path = level->FindChild("Path")->GetComponent<SplineContainer>();
        path2 = level->FindChild("Path2")->GetComponent<SplineContainer>();
    }

    void Play(std::string_view timeline) {
        SetAsset("Test/Cut.json", std::string(timeline));
        director->SetAsset(Resources::Load<TimelineAsset>("Test/Cut"));
        director->Play();
    }

    SceneObject* level = nullptr;
    PlayableDirector* director = nullptr;
    SceneObject* player = nullptr;
    SplineContainer* path = nullptr;
    SplineContainer* path2 = nullptr;
};

void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what = {}) {
    EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-3f)
        << what << ": " << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(CutScenes, TheSplineMixerWeighsItsClipsAndGivesTheRestToThePoseOfItsFirstFrame) {
    const Quat turned = AngleAxis(30, Axis::Up);
    player->SetPosition({2, 2, 2});
    player->SetRotation(turned);
    const auto stretch = [](SplineContainer* container) {
        SplineBehaviour behaviour;
        behaviour.splineContainer = container;
        return behaviour;
    };
    SplineBehaviour first = stretch(path);
    SplineBehaviour second = stretch(path2);
    SplineBehaviour lost = stretch(nullptr);
    const TimelineClip clip{.duration = 2};
    const auto mix = [&](SplineMixerBehaviour& mixer, float w1, float w2, float wLost = 0) {
        const std::array inputs{MixerInput{&clip, &first, w1, 1}, MixerInput{&clip, &second, w2, 1},
                                MixerInput{&clip, &lost, wLost, 1}};
        mixer.ProcessFrame(*director, inputs, player);
    };

    SplineMixerBehaviour mixer;
    // On its first frame a mixer notes the player's pose, here (2, 2, 2) turned by 30 degrees,
    // before moving it. The later calls need this same mixer, because the weight left over falls
    // back on that pose.
    mix(mixer, 1, 0, 1);
    ExpectNear(player->Position(), {5, 0, 0}, "one clip at full weight, half way along its spline");
    ExpectNear(player->Forward(), Axis::Right, "facing along the spline");
    mix(mixer, 0.3f, 0.7f);
    ExpectNear(player->Position(), 0.3f * Vec3(5, 0, 0) + 0.7f * Vec3(10, 0, 3));
    mix(mixer, 0.2f, 0.3f);
    // At time 1 of 2 s the two paths give (5, 0, 0) and (10, 0, 3). The weights sum to 0.5 and the
    // other half goes to the first pose: (1, 0, 0) + (3, 0, 0.9) + (1, 1, 1) = (5, 1, 1.9).
    ExpectNear(player->Position(), 0.2f * Vec3(5, 0, 0) + 0.3f * Vec3(10, 0, 3) + 0.5f * Vec3(2, 2, 2),
               "half of the first frame's position");
    mix(mixer, 0, 0, 1);
    ExpectNear(player->Position(), {2, 2, 2}, "outside every clip, and a clip without a spline counts for nothing");
    EXPECT_NEAR(std::abs(glm::dot(player->Rotation(), turned)), 1, 1e-5f);

    SplineMixerBehaviour unbound;
    const std::array inputs{MixerInput{&clip, &first, 1, 1}};
    unbound.ProcessFrame(*director, inputs, nullptr);
    ExpectNear(player->Position(), {2, 2, 2}, "a track without a binding");
}

TEST_F(CutScenes, ACurvePastEitherEndHoldsTheClipAtItsStartOrEndPoint) {
    struct Case {
        AnimationCurve curve;
        float x;
    };
    // The clip covers the path from 0.2 to 0.8, so x from 2 to 8, and is read half way through. A
    // curve value of 1.5 is held at 1 and gives 8, and -0.5 is held at 0 and gives 2. The line up
    // to 0.5 reads 0.25 there, so 0.2 + 0.25 * 0.6 = 0.35 and x is 3.5.
    for (const Case& test :
         {Case{AnimationCurve::Constant(0, 1, 1.5f), 8}, Case{AnimationCurve::Constant(0, 1, -0.5f), 2},
          Case{AnimationCurve::Linear(0, 0, 1, 0.5f), 3.5f},
          Case{AnimationCurve(), 5}}) { // the last: a curve without keys reads as linear
        SplineBehaviour behaviour;
        behaviour.splineContainer = path;
        behaviour.startPoint = 0.2f;
        behaviour.endPoint = 0.8f;
        behaviour.curve = test.curve;
        const TimelineClip clip{.duration = 4};
        const std::array inputs{MixerInput{&clip, &behaviour, 1, 2}};
        SplineMixerBehaviour mixer;
        mixer.ProcessFrame(*director, inputs, player);
        EXPECT_NEAR(player->Position().x, test.x, 0.01f) << "towards " << test.x;
    }
}

TEST_F(CutScenes, ACutSceneCarriesThePlayerToEachStageAndReportsEachArrivalOnce) {
    // As the level does: stop, and move past the arrival clip so that the next play goes on from there.
    Strings arrivals;
    CutSceneEndBehaviour::ArrivedStage().Subscribe([&](PlayableDirector* arrived, double clipDuration) {
        ASSERT_EQ(arrived, director);
        arrivals.push_back(fmt::format("after {:.1f} for {:.2f}", arrived->Time(), clipDuration));
        ExpectNear(player->Position(), arrivals.size() == 1 ? Vec3(10, 0, 0) : Vec3(10, 0, 6), "at the path's end");
        // The time is read before Stop, so that stopping cannot affect it, and is set afterwards:
        // about 1.9 + 0.1 = 2 s at the first stage.
        const double time = arrived->Time();
        arrived->Stop();
        arrived->SetTime(time + clipDuration);
    });
    // The curve's slope of 1.111 is 1 / 0.9, so a path is done at 90 percent of its clip: at 1.8 s
    // for the first leg and at 2.5 + 0.9 = 3.4 s for the second, just as the second arrival clip
    // begins. The handler above relies on this when it checks the player's position, so the curves
    // and the arrival times have to change together.
    Play(R"({"tracks": [
        {"type": "SplineTrack", "name": "Carry", "clips": [
            {"start": 0, "duration": 2, "asset": {"type": "SplineClip", "splineContainer": "Path",
                                                  "curve": [{"time": 0, "value": 0, "outTangent": 1.111},
                                                            {"time": 0.9, "value": 1, "inTangent": 1.111}]}},
            {"start": 2.5, "duration": 1, "asset": {"type": "SplineClip", "splineContainer": "Path2",
                                                    "curve": [{"time": 0, "value": 0, "outTangent": 1.111},
                                                              {"time": 0.9, "value": 1, "inTangent": 1.111}]}}]},
        {"type": "CutSceneEndTrack", "name": "Arrive", "clips": [
            {"start": 1.9, "duration": 0.1, "asset": {"type": "CutSceneEndClip"}},
            {"start": 3.4, "duration": 0.1, "asset": {"type": "CutSceneEndClip"}}],
         "markers": [{"type": "PassThirdPersonCamera", "time": 1, "retroActive": true}]}],
        "duration": 4})");
    const auto& marker = dynamic_cast<Game::PassThirdPersonCamera&>(*director->Asset()->tracks[1]->markers[0]);
    EXPECT_TRUE(marker.emitOnce);
    EXPECT_TRUE(marker.retroactive);

    Run(1);
    EXPECT_GT(player->Position().x, 4);
    EXPECT_EQ(player->Position().y, 0) << "on the path from the first frame";
    ExpectNear(player->Forward(), Axis::Right);
    // The first arrival stops the director near 1.9 s, so the rest of these two seconds must leave
    // time and player where they are.
    Run(2);
    ASSERT_EQ(arrivals.size(), 1);
    EXPECT_THAT(arrivals[0], testing::EndsWith("for 0.10"));
    EXPECT_EQ(director->State(), PlayState::Paused);
    EXPECT_NEAR(director->Time(), 2, 0.02);
    ExpectNear(player->Position(), {10, 0, 0}, "the player waits at the stage");

    director->Play();
    // At about 2.3 s no spline clip is running. The pose the mixer falls back on is the one it
    // found when play resumed, not the player's original place at y = 5.
    Run(0.3);
    ExpectNear(player->Position(), {10, 0, 0}, "between the legs the pose of the new graph's first frame holds");
    Run(1.5);
    EXPECT_EQ(arrivals.size(), 2);
    ExpectNear(player->Position(), {10, 0, 6});
    ExpectNear(player->Forward(), Axis::Forward);
    EXPECT_THAT(log->Errors(), testing::IsEmpty());
}

TEST_F(CutScenes, TheLoopRepeatsUntilTheHubStartsTheLevelAndThenJumpsPastItOnce) {
    Game::Managers::UIManager* hub = Game::Managers::UIManager::Instance();
    ASSERT_NE(hub, nullptr);
    // A listener is identified by its object and method together, so this asks about the latest
    // loop behaviour alone.
    const auto listening = [hub] {
        return hub->MainMenuPopupClosed.Contains({PerRun<Loop::LoopBehaviour*>(), &Loop::LoopBehaviour::LevelStarted});
    };
    Play(R"({"tracks": [{"type": "LoopTrack", "name": "Intro", "clips": [
        {"start": 0.5, "duration": 1, "asset": {"type": "WatchedLoopClip"}}]}], "duration": 3})");
    Frames();
    EXPECT_TRUE(listening()) << "the clip listens to the hub";
    const int listeners = hub->MainMenuPopupClosed.Count();
    director->Stop();
    // The count is compared here because the behaviour belongs to the graph that just ended, and
    // its pointer is no longer to be used.
    EXPECT_EQ(hub->MainMenuPopupClosed.Count(), listeners - 1) << "the graph's end drops its listener";

    director->Play();
    double latest = 0;
    // The highest time is kept over 300 frames. Left to run, the timeline would pass 1.5 s well
    // within them, so a low maximum means that it jumped back.
    for (int frame = 0; frame < 300; ++frame) {
        Frames();
        latest = std::max(latest, director->Time());
    }
    const Loop::LoopBehaviour& loop = *PerRun<Loop::LoopBehaviour*>();
    EXPECT_LT(latest, 1.5 + FrameTime) << "five seconds in the menu";
    EXPECT_NEAR(loop.clipStartTime, 0.5, 1e-9) << "each repeat starts where the clip does";
    EXPECT_NEAR(loop.clipEndTime, 1.5, 1e-9);
    ASSERT_TRUE(listening());

    hub->MainMenuPopupClosed.Raise();
    Frames();
    EXPECT_NEAR(director->Time(), 1.5 + FrameTime, 1e-6) << "on from the clip's end";
    EXPECT_FALSE(listening()) << "and stops listening";
    hub->MainMenuPopupClosed.Raise();
    Run(1);
    EXPECT_NEAR(director->Time(), 2.5 + FrameTime, 1e-6) << "and not back into it";

    // A graph made once the level has started, as the level's own start makes it, has nothing to wait for.
    director->Stop();
    director->Play();
    EXPECT_FALSE(listening());
    Run(2);
    EXPECT_GT(director->Time(), 1.9) << "the loop plays once";
}

TEST_F(CutScenes, TheRotateTrackTurnsItsObjectAQuarterAboutItsOwnUpInEveryEvaluatedFrame) {
    // The object is first tipped by 90 degrees, so its own up differs from its parent's.
    // Multiplying the turn on the right applies it about the object's own axis; on the left it
    // would turn about the parent's.
    player->SetLocalRotation(AngleAxis(90, Axis::Right));
    const Quat start = player->LocalRotation();
    // Spin is the one track here with a binding. The others play along to show that they log no
    // error without a target.
    Play(R"({"tracks": [
        {"type": "RotateTrack", "name": "Spin", "clips": [{"start": 0, "duration": 1, "asset": {"type": "RotateClip"}}]},
        {"type": "RotateTrack", "name": "Unbound", "clips": [{"start": 0, "duration": 1, "asset": {"type": "RotateClip"}}]},
        {"type": "LevelEndTrack", "name": "End", "clips": [{"start": 0, "duration": 1, "asset": {"type": "LevelEndClip"}}]},
        {"type": "DisableIKTrack", "name": "Hands", "clips": [{"start": 0, "duration": 1, "asset": {"type": "DisableIKClip"}}]}]})");
    // The angle counts frames, not seconds: 90, 180 and 270 degrees after one, two and three
    // frames.
    for (int frame = 1; frame <= 3; ++frame) {
        Frames();
        const Quat expected = start * AngleAxis(90.f * frame, Axis::Up);
        EXPECT_NEAR(std::abs(glm::dot(player->LocalRotation(), expected)), 1, 1e-5f) << frame << " frames";
    }
    EXPECT_THAT(log->Errors(), testing::IsEmpty());
}

} // namespace
} // namespace Tests
