#pragma once

#include "engine/animation/Tween.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"

#include <map>
#include <span>

namespace Engine {

class PlayableDirector;
struct TimelineClip;

/// What a clip's behaviour learns in each evaluated frame.
struct ClipFrame {
    PlayableDirector* director = nullptr;
    const TimelineClip* clip = nullptr;
    /// From 0 to 1: ramps up over the clip's blend-in and down over its blend-out.
    float weight = 0;
    /// Time since the clip's start.
    double localTime = 0;
    double duration = 0;
};

/// Made for one clip when a director builds its graph, and destroyed with the graph.
class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;

    virtual void OnGraphStart(PlayableDirector&) {}
    /// The playhead entered the clip, or the director played on while inside it.
    virtual void OnBehaviourPlay(const ClipFrame&) {}
    /// The playhead left the clip, or the director paused or stopped while inside it.
    virtual void OnBehaviourPause(const ClipFrame&) {}
    /// Once per evaluated frame inside the clip. `binding` is the object bound to the track, or null.
    virtual void ProcessFrame(const ClipFrame&, SceneObject* /*binding*/) {}
    virtual void OnPlayableDestroy(PlayableDirector&) {}
};

/// What a clip holds; the game's clip types derive from it and are named by "type".
class PlayableAsset : public Described {
public:
    /// Null for a clip that does nothing by itself.
    virtual std::unique_ptr<PlayableBehaviour> CreateBehaviour(PlayableDirector&) { return nullptr; }
};

struct TimelineClip {
    std::string name;
    double start = 0;
    double duration = 1;
    /// Seconds over which the weight ramps up at the start and down at the end.
    double blendIn = 0;
    double blendOut = 0;
    std::unique_ptr<PlayableAsset> asset;

    double End() const { return start + duration; }
    void Describe(Fields& fields);
};

/// One clip of a track as its mixer sees it. Clips the playhead is outside have weight 0.
struct MixerInput {
    const TimelineClip* clip;
    PlayableBehaviour* behaviour;
    float weight;
    double localTime;
};

/// Combines all clips of a track once per evaluated frame, after their behaviours.
class TrackMixer {
public:
    virtual ~TrackMixer() = default;

    virtual void ProcessFrame(PlayableDirector& director, std::span<const MixerInput> inputs, SceneObject* binding) = 0;
};

/// A point on a track that notifies the receivers of the track's bound object (or of the director's object) when
/// the playhead passes it.
class Marker : public Described {
public:
    void Describe(Fields& fields) override;

    double time = 0;
    /// Only the first pass of each graph notifies.
    bool emitOnce = true;
    /// Also notifies when playback begins past it.
    bool retroactive = false;
};

/// A component that markers notify.
class NotificationReceiver {
public:
    virtual ~NotificationReceiver() = default;

    virtual void OnNotify(PlayableDirector& director, const Marker& marker) = 0;
};

/// Clips over time, bound by its name to a scene object of the director. The game's track types derive from it.
class TrackAsset : public Described {
public:
    void Describe(Fields& fields) override;
    /// Null for a track whose clips act alone.
    virtual std::unique_ptr<TrackMixer> CreateMixer() { return nullptr; }

    std::string name;
    bool muted = false;
    std::vector<TimelineClip> clips;
    std::vector<std::unique_ptr<Marker>> markers;
};

class TimelineAsset : public Asset {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    /// As given, or else the end of the last clip or marker.
    double Duration() const { return duration; }

    double duration = 0;
    std::vector<std::unique_ptr<TrackAsset>> tracks;
    /// Notify the director's own object.
    std::vector<std::unique_ptr<Marker>> markers;
};

/// What a director does at the end of its timeline: stay on the last frame, start again, or stop.
enum class DirectorWrapMode { Hold, Loop, None };
constexpr auto NamesOf(DirectorWrapMode) {
    return SequentialNames<DirectorWrapMode>("Hold", "Loop", "None");
}

enum class PlayState { Paused, Playing };

/// Plays a timeline in the timeline phase of each frame. Playing builds the graph of behaviours and mixers, which
/// lasts until Stop. Calls from inside a behaviour take effect for the next frame.
class PlayableDirector : public Component {
public:
    void Describe(Fields& fields) override;

    void Play();
    /// Keeps the graph and the time.
    void Pause();
    /// Ends the graph, goes back to the start and raises Stopped.
    void Stop();
    /// Applies the current time without moving it, building the graph when there is none.
    void Evaluate();

    double Time() const { return _time; }
    void SetTime(double time) { _time = std::max(0.0, time); }
    double Duration() const { return _asset ? _asset->Duration() : 0; }
    PlayState State() const { return _state; }
    const std::shared_ptr<TimelineAsset>& Asset() const { return _asset; }
    void SetAsset(std::shared_ptr<TimelineAsset> asset);
    DirectorWrapMode WrapMode() const { return _wrapMode; }
    void SetWrapMode(DirectorWrapMode mode) { _wrapMode = mode; }
    SceneObject* Binding(std::string_view track) const;
    void SetBinding(std::string_view track, SceneObject* object);

    Event<PlayableDirector&> Played;
    Event<PlayableDirector&> Paused;
    Event<PlayableDirector&> Stopped;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct ClipRun {
        std::unique_ptr<PlayableBehaviour> behaviour;
        bool playing = false;
    };
    struct TrackRun {
        std::unique_ptr<TrackMixer> mixer;
        std::vector<ClipRun> clips;
        std::vector<bool> markersFired;
    };
    struct Graph {
        std::vector<TrackRun> tracks;
        std::vector<bool> markersFired;
        bool started = false;
    };

    void StepPhase();
    void Build();
    void TearDown();
    void EvaluateRange(double from, double to, bool passing);
    void Notify(const std::vector<std::unique_ptr<Marker>>& markers, std::vector<bool>& fired, double from, double to,
                bool passing, bool first, SceneObject& receiverObject);
    ClipFrame FrameOf(const TimelineClip& clip, double time);
    void PauseBehaviours();

    std::shared_ptr<TimelineAsset> _asset;
    bool _playOnAwake = false;
    DirectorWrapMode _wrapMode = DirectorWrapMode::None;
    TimeBase _timeBase = TimeBase::Game;
    std::map<std::string, Handle<SceneObject>, std::less<>> _bindings;

    std::unique_ptr<Graph> _graph;
    double _time = 0;
    PlayState _state = PlayState::Paused;
    bool _evaluating = false;
    bool _stopping = false;
    bool _awoken = false;
};

} // namespace Engine
