/*
 * Moves a playhead over an asset's tracks once per frame and calls the clips, mixers and markers
 * it meets. Playing builds a graph whose tracks, clips and fired flags lie at the same indices as
 * those of the asset, so the asset's lists must keep their sizes while a graph exists. StepPhase
 * advances the time and hands the covered range to EvaluateRange, which runs a track's behaviours,
 * then its mixer, then its markers, and last the asset's own markers. Behaviours may call back
 * into the director, so a Stop during evaluation only raises a flag, which StepPhase acts on
 * afterwards.
 */
#include "engine/animation/Timeline.h"

#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void TimelineClip::Describe(Fields& fields) {
    fields.Add("name", name);
    fields.Add("start", start);
    fields.Add("duration", duration);
    fields.Add("blendIn", blendIn);
    fields.Add("blendOut", blendOut);
    fields.Add("asset", asset);
}

void Marker::Describe(Fields& fields) {
    fields.Add("time", time);
    fields.Add("emitOnce", emitOnce);
    fields.Add("retroactive", retroactive);
}

void TrackAsset::Describe(Fields& fields) {
    fields.Add("name", name);
    fields.Add("muted", muted);
    fields.Add("clips", clips);
    fields.Add("markers", markers);
}

void TimelineAsset::Describe(Fields& fields) {
    fields.Add("duration", duration);
    fields.Add("tracks", tracks);
    fields.Add("markers", markers);
}

void TimelineAsset::OnLoaded() {
    // A positive duration is kept even when clips reach past it. Otherwise the latest end counts:
    // a clip from 2 lasting 3 and a marker at 6 give 6.
    if (duration > 0) {
        return;
    }
    const auto latest = [this](double end) { duration = std::max(duration, end); };
    for (const auto& marker : markers) {
        latest(marker->time);
    }
    for (const auto& track : tracks) {
        for (const TimelineClip& clip : track->clips) {
            latest(clip.End());
        }
        for (const auto& marker : track->markers) {
            latest(marker->time);
        }
    }
}

void PlayableDirector::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("asset", _asset);
    fields.Add("playOnAwake", _playOnAwake);
    fields.Add("wrapMode", _wrapMode);
    fields.Add("timeBase", _timeBase);
    // Loaded straight into the playhead, so the first Play begins there. Stop goes back to 0, not
    // to this value.
    fields.Add("initialTime", _time);
    fields.Add("bindings", _bindings);
}

void PlayableDirector::OnEnable() {
    Runtime::Current().During(FramePhase::Timelines).Subscribe({this, &PlayableDirector::StepPhase});
    // The flag lets only the first enabling start playback; a component that is disabled and
    // enabled again carries on in the state it had.
    if (_playOnAwake && !std::exchange(_awoken, true)) {
        Play();
    }
}

void PlayableDirector::OnDisable() {
    Runtime::Current().During(FramePhase::Timelines).Unsubscribe({this, &PlayableDirector::StepPhase});
}

// TearDown runs this too. The reset at the end makes a later call find no graph, so no behaviour
// is told twice.
void PlayableDirector::OnDestroy() {
    if (_graph) {
        for (TrackRun& track : _graph->tracks) {
            for (ClipRun& clip : track.clips) {
                if (clip.behaviour) {
                    Guarded([&] { clip.behaviour->OnPlayableDestroy(*this); }, "timeline");
                }
            }
        }
        _graph.reset();
    }
}

void PlayableDirector::SetAsset(std::shared_ptr<TimelineAsset> asset) {
    if (_graph) {
        Stop();
    }
    _asset = std::move(asset);
}

SceneObject* PlayableDirector::Binding(std::string_view track) const {
    const auto found = _bindings.find(track);
    return found == _bindings.end() ? nullptr : found->second.Get();
}

void PlayableDirector::SetBinding(std::string_view track, SceneObject* object) {
    _bindings[std::string(track)] = object;
}

void PlayableDirector::Build() {
    _graph = std::make_unique<Graph>();
    _graph->markersFired.assign(_asset->markers.size(), false);
    for (const auto& track : _asset->tracks) {
        TrackRun& run = _graph->tracks.emplace_back();
        run.mixer = track->CreateMixer();
        run.markersFired.assign(track->markers.size(), false);
        for (const TimelineClip& clip : track->clips) {
            // A clip without an asset still gets an entry, with a null behaviour, to keep the
            // indices in step with the asset's clips.
            run.clips.push_back({clip.asset ? clip.asset->CreateBehaviour(*this) : nullptr});
        }
    }
    // A second pass, so that every behaviour and mixer exists before the first OnGraphStart runs.
    for (TrackRun& track : _graph->tracks) {
        for (ClipRun& clip : track.clips) {
            if (clip.behaviour) {
                Guarded([&] { clip.behaviour->OnGraphStart(*this); }, "timeline");
            }
        }
    }
}

void PlayableDirector::Play() {
    if (!_asset) {
        return;
    }
    // Played is raised only on the change from paused to playing. After Pause the graph is still
    // there and is used again as it stands.
    const bool was = std::exchange(_state, PlayState::Playing) == PlayState::Playing;
    if (!_graph && !_evaluating) {
        Build();
    }
    if (!was) {
        Played.Raise(*this);
    }
}

void PlayableDirector::Pause() {
    if (std::exchange(_state, PlayState::Paused) == PlayState::Playing) {
        PauseBehaviours();
        Paused.Raise(*this);
    }
}

void PlayableDirector::Stop() {
    // Stopping a director that has neither a graph nor a running state raises no event.
    const bool had = _graph || _state == PlayState::Playing;
    _state = PlayState::Paused;
    _time = 0;
    if (_evaluating) {
        _stopping = true; // the graph ends once the frame's evaluation is over
        return;
    }
    if (had) {
        TearDown();
    }
}

void PlayableDirector::PauseBehaviours() {
    if (!_graph) {
        return;
    }
    for (std::size_t track = 0; track < _graph->tracks.size(); ++track) {
        auto& clips = _graph->tracks[track].clips;
        for (std::size_t index = 0; index < clips.size(); ++index) {
            // Clearing the flag makes EvaluateRange call OnBehaviourPlay again when playback
            // resumes inside the clip.
            if (std::exchange(clips[index].playing, false) && clips[index].behaviour) {
                const ClipFrame frame = FrameOf(_asset->tracks[track]->clips[index], _time);
                Guarded([&] { clips[index].behaviour->OnBehaviourPause(frame); }, "timeline");
            }
        }
    }
}

void PlayableDirector::TearDown() {
    _stopping = false;
    // The pause frames are worked out at time 0, whatever time was set since Stop. The graph is
    // gone before Stopped is raised, so a handler that calls Play builds a new one.
    const double time = std::exchange(_time, 0);
    PauseBehaviours();
    _time = time;
    OnDestroy();
    Stopped.Raise(*this);
}

void PlayableDirector::Evaluate() {
    if (!_asset) {
        return;
    }
    if (!_graph) {
        Build();
    }
    // An empty range with no passing: markers can fire here only if this is the graph's first
    // evaluation.
    EvaluateRange(_time, _time, false);
}

ClipFrame PlayableDirector::FrameOf(const TimelineClip& clip, double time) {
    // Times outside the clip are held to its ends, so the frame of a clip just left has the full
    // duration as its local time.
    const double local = std::clamp(time - clip.start, 0.0, clip.duration);
    double weight = 1;
    if (clip.blendIn > 0) {
        // The lower of the two ramps wins. A clip of 2 seconds with blend-in 0.5 and blend-out 1
        // has weight 0.4 at 0.2 and 0.5 at 1.5.
        weight = std::min(weight, local / clip.blendIn);
    }
    if (clip.blendOut > 0) {
        weight = std::min(weight, (clip.duration - local) / clip.blendOut);
    }
    return {this, &clip, static_cast<float>(std::clamp(weight, 0.0, 1.0)), local, clip.duration};
}

void PlayableDirector::StepPhase() {
    if (_state != PlayState::Playing || !_asset) {
        return;
    }
    if (!_graph) {
        Build();
    }
    const double from = _time;
    const double delta = _timeBase == TimeBase::Game ? Time::DeltaTime() : Time::UnscaledDeltaTime();
    const double end = Duration();
    double to = from + delta;
    // The last step is cut to the end, so the final frame is evaluated exactly there before any
    // wrapping. With Hold this repeats in each frame, with the director still playing.
    const bool pastEnd = to >= end;
    if (pastEnd) {
        to = end;
    }
    _time = to;
    EvaluateRange(from, to, true);
    // A callback may have stopped, paused or moved the playhead; its choice then takes precedence
    // over the wrap mode.
    if (pastEnd && !_stopping && _state == PlayState::Playing && _time == to) {
        if (_wrapMode == DirectorWrapMode::Loop && end > 0) {
            // The overshoot is carried over: with an end of 10, reaching 10.3 continues at 0.3.
            // The range begins at -1 because its lower bound is exclusive, and a marker at 0 would
            // otherwise be missed.
            _time = std::fmod(from + delta, end);
            EvaluateRange(-1, _time, true);
        } else if (_wrapMode == DirectorWrapMode::None) {
            Stop();
        }
    }
    if (_stopping) {
        // A behaviour may have called Stop and then Play, perhaps with SetTime between them. The
        // old graph is still torn down, and a new one starts from the time that was set.
        const bool replay = _state == PlayState::Playing;
        const double time = _time;
        TearDown();
        _time = time;
        if (replay) {
            Build();
        }
    }
}

void PlayableDirector::EvaluateRange(double from, double to, bool passing) {
    _evaluating = true;
    const double end = Duration();
    // Taken before the flag is set, since Notify treats the first range of a graph differently
    // from later ones.
    const bool first = !_graph->started;
    _graph->started = true;
    for (std::size_t trackIndex = 0; trackIndex < _graph->tracks.size() && !_stopping; ++trackIndex) {
        const TrackAsset& track = *_asset->tracks[trackIndex];
        TrackRun& run = _graph->tracks[trackIndex];
        if (track.muted) {
            continue;
        }
        // Looked up in each evaluation, so a changed binding takes effect without rebuilding the
        // graph.
        SceneObject* binding = Binding(track.name);
        std::vector<MixerInput> inputs;
        for (std::size_t index = 0; index < track.clips.size() && !_stopping; ++index) {
            const TimelineClip& clip = track.clips[index];
            ClipRun& clipRun = run.clips[index];
            // The end of a clip is exclusive, except at the end of the timeline: there a clip that
            // reaches it stays active, so Hold keeps showing its last frame.
            const bool active = clip.start <= to && (to < clip.End() || (to >= end && clip.End() >= end));
            // a clip shorter than a frame still plays once when the playhead runs over it
            const bool crossed = passing && !active && !clipRun.playing && from < clip.start && to >= clip.End();
            const double at = crossed ? clip.End() : to;
            const ClipFrame frame = FrameOf(clip, at);
            PlayableBehaviour* behaviour = clipRun.behaviour.get();
            // For a clip from 1.00 to 1.01 and a step from 0.99 to 1.02, play, process and pause
            // all follow in this one pass, with the frame taken at the clip's end.
            if ((active || crossed) && !std::exchange(clipRun.playing, true) && behaviour) {
                Guarded([&] { behaviour->OnBehaviourPlay(frame); }, "timeline");
            }
            if ((active || crossed) && behaviour && !_stopping) {
                Guarded([&] { behaviour->ProcessFrame(frame, binding); }, "timeline");
            }
            // After a Stop the flag may already be cleared here without a call, as TearDown
            // handles only clips still marked as playing.
            if (!active && std::exchange(clipRun.playing, false) && behaviour && !_stopping) {
                Guarded([&] { behaviour->OnBehaviourPause(frame); }, "timeline");
            }
            // Every clip gets an input, in the order of the track. A clip that was only crossed
            // has weight 0 for the mixer.
            inputs.push_back({&clip, behaviour, active ? frame.weight : 0.f, frame.localTime});
        }
        if (run.mixer && !_stopping) {
            Guarded([&] { run.mixer->ProcessFrame(*this, inputs, binding); }, "timeline");
        }
        if (!_stopping) {
            Notify(track.markers, run.markersFired, from, to, passing, first, binding ? *binding : Owner());
        }
    }
    if (!_stopping) {
        Notify(_asset->markers, _graph->markersFired, from, to, passing, first, Owner());
    }
    _evaluating = false;
}

void PlayableDirector::Notify(const std::vector<std::unique_ptr<Marker>>& markers, std::vector<bool>& fired,
                              double from, double to, bool passing, bool first, SceneObject& receiverObject) {
    for (std::size_t index = 0; index < markers.size(); ++index) {
        const Marker& marker = *markers[index];
        // The first range includes its start, later ones exclude it, so a marker on the border of
        // two steps fires once. Starting at 3, a marker at 2 fires only if it is retroactive.
        const bool reached = first ? (marker.time <= to && (marker.time >= from || marker.retroactive))
                                   : (passing && from < marker.time && marker.time <= to);
        // The fired flags last as long as the graph, so looping does not make an emitOnce marker
        // fire again.
        if (!reached || (marker.emitOnce && fired[index])) {
            continue;
        }
        fired[index] = true;
        for (const auto& component : receiverObject.Components()) {
            if (auto* receiver = dynamic_cast<NotificationReceiver*>(component.get())) {
                Guarded([&] { receiver->OnNotify(*this, marker); }, "timeline");
            }
        }
    }
}

} // namespace Engine
