/*
 * Plays small timelines through a PlayableDirector and checks the order of callbacks and the
 * positions a mixer writes. The tracks, clips, marker and receiver defined here are named by type
 * in the JSON assets, so the fixture registers them before it loads anything. Behaviours, the
 * receiver and the Stopped subscription all append to one list, whose order is the order of
 * events. Each test then plays, runs to a time and compares that list or the player's position.
 */
#include "engine/animation/Timeline.h"

#include "engine/assets/Resources.h"
#include "engine/scene/SceneObject.h"
#include "support/RuntimeTest.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace Tests {
namespace {

using testing::ElementsAre;

// PerRun hands out one object for each type, so all callers share this list; PerRun<bool> serves
// as the repeat flag in the same way.
Strings& Notes() {
    return PerRun<Strings>();
}

/// Notes when its clip plays and pauses; with `stopsDirector` it stops the director and moves past itself, as a
/// stage-arrival clip's listener does; with `repeats` it sends the playhead back while the flag is clear.
struct NoteBehaviour : PlayableBehaviour {
    void OnBehaviourPlay(const ClipFrame& frame) override {
        Notes().push_back(label + " play");
        if (stopsDirector) {
            // The time is read before the stop because stopping sets it back to 0. Setting it
            // afterwards leaves the playhead behind this clip: 1 + 0.25 = 1.25 for the arrival
            // clip.
            const double time = frame.director->Time();
            frame.director->Stop();
            frame.director->SetTime(time + frame.duration);
        }
    }
    void OnBehaviourPause(const ClipFrame& frame) override {
        Notes().push_back(label + " pause");
        if (repeats && !PerRun<bool>()) {
            frame.director->SetTime(frame.clip->start);
        }
    }
    void OnPlayableDestroy(PlayableDirector&) override { Notes().push_back(label + " destroy"); }

    std::string label;
    bool stopsDirector = false;
    bool repeats = false;
};

struct NoteClip : PlayableAsset {
    void Describe(Fields& fields) override {
        fields.Add("label", label);
        fields.Add("stopsDirector", stopsDirector);
        fields.Add("repeats", repeats);
    }
    std::unique_ptr<PlayableBehaviour> CreateBehaviour(PlayableDirector&) override {
        // A new behaviour is made for each graph and copies its settings, so the asset itself
        // holds no playing state.
        auto behaviour = std::make_unique<NoteBehaviour>();
        behaviour->label = label;
        behaviour->stopsDirector = stopsDirector;
        behaviour->repeats = repeats;
        return behaviour;
    }

    std::string label;
    bool stopsDirector = false;
    bool repeats = false;
};

struct NoteTrack : TrackAsset {};

/// Places its bound object at the weighted sum of its clips' values, the rest of the weight going to where the
/// object stood in the first frame.
struct SlideClip : PlayableAsset {
    void Describe(Fields& fields) override { fields.Add("x", x); }
    float x = 0;
};

struct SlideMixer : TrackMixer {
    void ProcessFrame(PlayableDirector&, std::span<const MixerInput> inputs, SceneObject* binding) override {
        if (!binding) {
            return;
        }
        // Recorded once and then kept, so later frames do not mistake the mixer's own output for
        // the first pose. With a start of 4 and no active clip the total is 0 and the result is 4
        // again.
        initial = initial.value_or(binding->Position().x);
        float sum = 0;
        float total = 0;
        for (const MixerInput& input : inputs) {
            // The cast is unchecked: a slide track must hold nothing but SlideClip assets.
            sum += input.weight * static_cast<const SlideClip&>(*input.clip->asset).x;
            total += input.weight;
        }
        binding->SetPosition({sum + *initial * (1 - total), 0, 0});
    }
    std::optional<float> initial;
};

struct SlideTrack : TrackAsset {
    std::unique_ptr<TrackMixer> CreateMixer() override { return std::make_unique<SlideMixer>(); }
};

struct Signal : Marker {
    void Describe(Fields& fields) override {
        // The base describes its own fields first; leaving this out would lose them for a signal.
        Marker::Describe(fields);
        fields.Add("label", label);
    }
    std::string label;
};

struct SignalReceiver : Component, NotificationReceiver {
    void OnNotify(PlayableDirector&, const Marker& marker) override {
        Notes().push_back("signal " + static_cast<const Signal&>(marker).label);
    }
};

struct Timelines : RuntimeTest {
    Timelines() {
        AddTypes<PlayableDirector, SignalReceiver, NoteClip, NoteTrack, SlideClip, SlideTrack, Signal>();
        SetAsset("Test/Cut.json", R"({"tracks": [
            {"type": "NoteTrack", "name": "notes", "clips": [
                {"start": 0.5, "duration": 0.5, "asset": {"type": "NoteClip", "label": "walk"}},
                {"start": 1.5, "duration": 0.01, "asset": {"type": "NoteClip", "label": "blink"}}],
             "markers": [{"type": "Signal", "time": 1.2, "label": "pass"}]},
            {"type": "SlideTrack", "name": "slide", "clips": [
                {"start": 0, "duration": 1, "blendOut": 0.5, "asset": {"type": "SlideClip", "x": 10}},
                {"start": 0.5, "duration": 1, "blendIn": 0.5, "asset": {"type": "SlideClip", "x": 20}}]}],
            "duration": 2})");
        SetAsset("Test/Stage.json", R"({"name": "stage", "SignalReceiver": {},
            "PlayableDirector": {"asset": "Test/Cut", "bindings": {"slide": "Player"}},
            "children": [{"name": "Player", "position": [4, 0, 0]}]})");
        Start();
        stage = &Instantiate(*Resources::LoadTemplate("Test/Stage"));
        director = stage->GetComponent<PlayableDirector>();
        player = stage->FindChild("Player");
        director->Stopped.Subscribe([](PlayableDirector&) { Notes().push_back("stopped"); });
    }

    /// Runs to the given director time.
    void RunTo(double time) {
        // Half a frame of slack keeps rounding in the summed time from adding a frame. The state
        // check ends the loop when the director stops. Under Hold the time stays at the duration
        // while the state is still Playing, so a time beyond the end must not be asked for in that
        // mode.
        while (director->State() == PlayState::Playing && director->Time() + FrameTime / 2 < time) {
            Frames();
        }
    }

    SceneObject* stage = nullptr;
    PlayableDirector* director = nullptr;
    SceneObject* player = nullptr;
};

TEST_F(Timelines, ClipsPlayAndPauseInOrderAndMarkersNotifyOnce) {
    EXPECT_EQ(director->Duration(), 2);
    director->Play();
    RunTo(0.7);
    EXPECT_THAT(Notes(), ElementsAre("walk play"));
    // The goal lies beyond the duration of 2, so the loop ends through the stop. Behaviours are
    // destroyed before listeners hear of it.
    RunTo(2.1);
    EXPECT_THAT(Notes(), ElementsAre("walk play", "walk pause", "signal pass", "blink play", "blink pause",
                                     "walk destroy", "blink destroy", "stopped"))
        << "a clip shorter than a frame still plays, and the end of the timeline stops it";
    EXPECT_EQ(director->Time(), 0);
    EXPECT_EQ(director->State(), PlayState::Paused);
}

TEST_F(Timelines, AMixerBlendsOverlappingClipsByWeightAndKeepsTheRestForTheFirstPose) {
    director->Play();
    RunTo(0.2);
    EXPECT_NEAR(player->Position().x, 10, 1e-4f);
    RunTo(0.65);
    // The weight comes from the director's real time, since a frame lands only near the goal. At
    // 0.65 it is 0.3, which gives 0.7 times 10 plus 0.3 times 20 = 13.
    const float in = static_cast<float>((director->Time() - 0.5) / 0.5);
    EXPECT_NEAR(player->Position().x, (1 - in) * 10 + in * 20, 1e-3f) << "a cross-fade of two clips";
    RunTo(1.25);
    EXPECT_NEAR(player->Position().x, 20, 1e-3f) << "past the first clip";
    director->SetWrapMode(DirectorWrapMode::Hold);
    RunTo(1.75);
    EXPECT_NEAR(player->Position().x, 4, 1e-3f) << "outside all clips the first pose returns";
}

TEST_F(Timelines, PauseHoldsTimeAndBehavioursHearItAndLoopAndHoldWrap) {
    director->SetWrapMode(DirectorWrapMode::Loop);
    director->Play();
    RunTo(0.75);
    director->Pause();
    const double paused = director->Time();
    Run(1);
    EXPECT_EQ(director->Time(), paused);
    director->Play();
    RunTo(1.9);
    // Twelve frames are about 0.2 s, which carries the time from 1.9 past the end to about 0.1,
    // before the walk clip at 0.5 could start again. Wrapping keeps the graph, so no destroy is
    // noted.
    Frames(12);
    EXPECT_LT(director->Time(), 0.5) << "it wrapped";
    EXPECT_THAT(Notes(), ElementsAre("walk play", "walk pause", "walk play", "walk pause", "signal pass", "blink play",
                                     "blink pause"))
        << "each marker notifies once per graph";

    director->SetWrapMode(DirectorWrapMode::Hold);
    Run(3);
    EXPECT_EQ(director->Time(), 2);
    EXPECT_EQ(director->State(), PlayState::Playing);
}

TEST_F(Timelines, ABehaviourMayStopTheDirectorOrSendItBack) {
    SetAsset("Test/Arrive.json", R"({"tracks": [{"type": "NoteTrack", "name": "notes", "clips": [
        {"start": 0, "duration": 0.5, "asset": {"type": "NoteClip", "label": "intro", "repeats": true}},
        {"start": 1, "duration": 0.25, "asset": {"type": "NoteClip", "label": "arrive", "stopsDirector": true}},
        {"start": 1.5, "duration": 0.25, "asset": {"type": "NoteClip", "label": "next"}}]}]})");
    director->SetAsset(Resources::Load<TimelineAsset>("Test/Arrive"));
    director->Play();
    Run(2);
    EXPECT_LT(director->Time(), 0.5) << "the intro repeats until the flag is set";
    // Until now each pause of the intro sent the playhead back to 0. With the flag set it runs on
    // to the arrival at 1, which stops the director.
    PerRun<bool>() = true;
    Run(1);
    EXPECT_EQ(director->State(), PlayState::Paused);
    EXPECT_NEAR(director->Time(), 1.25, 0.02) << "stopped and moved past the arrival clip";
    EXPECT_EQ(std::ranges::count(Notes(), "stopped"), 1);
    // Drops the notes of the first graph, so the list below shows the second alone. All three of
    // its behaviours are destroyed, though just one of them played.
    Notes().clear();
    director->Play();
    Run(1);
    EXPECT_THAT(Notes(),
                ElementsAre("next play", "next pause", "intro destroy", "arrive destroy", "next destroy", "stopped"))
        << "playing on resumes after the arrival, with a new graph";
}

} // namespace
} // namespace Tests
