/*
 * Drives mixer voices from scene components. A source starts voices in the AudioMixerOutput, keeps
 * their ids and enlists itself with the per-run AudioSystem, which calls SyncVoices on its listed
 * sources in each frame's Present phase. SyncVoices works out fresh settings from the source, its
 * mixer group and the listener's position, hands them to the output and reports whether a voice is
 * left. A source without one drops off the list until Play or PlayOneShot enlists it again. The
 * system also holds the current listener, which AudioListener sets and clears.
 */
#include "engine/audio/AudioSource.h"

#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {
namespace {

/// Once a frame, when the frame's state is final, hands every sounding source's settings to the mix. While the host
/// pulls no sound, real time moves the voices on first.
class AudioSystem : public Receiver {
public:
    AudioSystem() { Runtime::Current().During(FramePhase::Present).Subscribe({this, &AudioSystem::Step}); }

    // A source already listed is not added again, so one with a clip and several one-shots is
    // still synced once a frame.
    void Enlist(AudioSource& source) {
        if (std::ranges::find(_sounding, Handle<AudioSource>(source)) == _sounding.end()) {
            _sounding.emplace_back(source);
        }
    }

    Handle<AudioListener> listener;

private:
    void Step() {
        const auto& output = AudioMixerOutput::Current();
        if (!output->IsOpen()) {
            output->Advance(Time::UnscaledDeltaTime());
        }
        // Updates and prunes in one pass. The handle is tested first because SyncVoices is called
        // through it.
        std::erase_if(_sounding, [](const Handle<AudioSource>& source) { return !source || !source->SyncVoices(); });
    }

    std::vector<Handle<AudioSource>> _sounding;
};

} // namespace

AudioListener* AudioListener::Current() {
    return PerRun<AudioSystem>().listener.Get();
}

void AudioListener::OnEnable() {
    auto& listener = PerRun<AudioSystem>().listener;
    // A listener enabled while another holds the slot leaves it alone. The slot is filled only
    // here, so once cleared it stays empty until the next OnEnable.
    if (!listener) {
        listener = this;
    }
}

void AudioListener::OnDisable() {
    auto& listener = PerRun<AudioSystem>().listener;
    // Only the holder may clear the slot; otherwise disabling a second listener would take the
    // first one away from the spatial sources.
    if (listener.Get() == this) {
        listener = nullptr;
    }
}

void AudioSource::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("clip", _clip);
    fields.Add("output", _output);
    fields.Add("volume", _volume);
    fields.Add("pitch", _pitch);
    fields.Add("loop", _loop);
    fields.Add("mute", _mute);
    fields.Add("playOnAwake", _playOnAwake);
    fields.Add("priority", priority);
    fields.Add("stereoPan", _stereoPan);
    fields.Add("spatialBlend", _spatialBlend);
    fields.Add("rolloffMode", _rolloffMode);
    fields.Add("minDistance", _minDistance);
    fields.Add("maxDistance", _maxDistance);
    fields.Add("bypassEffects", bypassEffects);
    fields.Add("bypassListenerEffects", bypassListenerEffects);
    fields.Add("bypassReverbZones", bypassReverbZones);
    fields.Add("reverbZoneMix", reverbZoneMix);
    fields.Add("dopplerLevel", dopplerLevel);
    fields.Add("spread", spread);
    fields.Add("rolloffCurve", _curves[static_cast<std::size_t>(AudioSourceCurveType::CustomRolloff)]);
    fields.Add("spatialBlendCurve", _curves[static_cast<std::size_t>(AudioSourceCurveType::SpatialBlend)]);
    fields.Add("reverbZoneMixCurve", _curves[static_cast<std::size_t>(AudioSourceCurveType::ReverbZoneMix)]);
    fields.Add("spreadCurve", _curves[static_cast<std::size_t>(AudioSourceCurveType::Spread)]);
}

// Ends the old voice first: `_voice` holds a single id, and overwriting it would leave a voice
// that nothing can update or stop. The pause is lifted before CurrentSettings reads it, so the new
// voice starts running, and paused one-shots resume at the next sync. Without a clip, or while
// inactive, this only ends the old voice.
void AudioSource::Play() {
    auto& output = *AudioMixerOutput::Current();
    if (_voice) {
        output.Stop(*_voice);
        _voice.reset();
    }
    _paused = false;
    if (_clip && IsActiveAndEnabled()) {
        _voice = output.Start(_clip, CurrentSettings());
        Enlist();
    }
}

void AudioSource::Stop() {
    auto& output = *AudioMixerOutput::Current();
    if (_voice) {
        output.Stop(*_voice);
        _voice.reset();
    }
    for (const OneShot& oneShot : std::exchange(_oneShots, {})) {
        output.Stop(oneShot.voice);
    }
    _paused = false;
}

// CurrentSettings copies the flag into every voice's settings. Syncing here applies it at once
// instead of in the Present phase.
void AudioSource::Pause() {
    _paused = true;
    SyncVoices();
}

void AudioSource::UnPause() {
    _paused = false;
    SyncVoices();
}

bool AudioSource::IsPlaying() const {
    if (_paused) {
        return false;
    }
    const auto& output = *AudioMixerOutput::Current();
    return (_voice && output.IsSounding(*_voice)) ||
           std::ranges::any_of(_oneShots, [&](const OneShot& oneShot) { return output.IsSounding(oneShot.voice); });
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled()) {
        return;
    }
    // The settings carry the source's pause too, so a one-shot begun while paused waits for
    // UnPause or Play.
    VoiceSettings settings = CurrentSettings(volumeScale);
    settings.loop = false;
    _oneShots.push_back({AudioMixerOutput::Current()->Start(std::move(oneShot), settings), volumeScale});
    Enlist();
}

// Gives 0 when there is no voice or the output has no position for it.
float AudioSource::PlaybackTime() const {
    return _voice ? static_cast<float>(AudioMixerOutput::Current()->Position(*_voice).value_or(0)) : 0.f;
}

const AnimationCurve& AudioSource::GetCustomCurve(AudioSourceCurveType type) const {
    return _curves[static_cast<std::size_t>(type)];
}

void AudioSource::SetCustomCurve(AudioSourceCurveType type, AnimationCurve curve) {
    _curves[static_cast<std::size_t>(type)] = std::move(curve);
}

// The gain is a product: volume 0.8, scale 0.5 and a group gain of 0.5 give 0.2. A negative scale
// counts as 0, and one above 1 is not capped. Mute only zeroes the gain, whereas a pause is passed
// on as such.
VoiceSettings AudioSource::CurrentSettings(float volumeScale) const {
    VoiceSettings settings{.gain = _mute ? 0.f : _volume * std::max(0.f, volumeScale),
                           .pan = _stereoPan,
                           .pitch = _pitch,
                           .loop = _loop,
                           .paused = _paused};
    if (_output) {
        settings.gain *= _output->EffectiveGain();
    }
    const AudioListener* listener = AudioListener::Current();
    // With no listener there is no distance to measure, so the source keeps its own gain and pan.
    if (!listener) {
        return settings;
    }
    const Vec3 offset = Owner().Position() - listener->Owner().Position();
    const float distance = glm::length(offset);
    const AnimationCurve& blendCurve = GetCustomCurve(AudioSourceCurveType::SpatialBlend);
    // A blend curve with keys replaces the constant. It is read at the distance as a share of the
    // maximum: 125 of 500 reads it at 0.25.
    const float blend =
        std::clamp(blendCurve.Empty() ? _spatialBlend : blendCurve.Evaluate(distance / _maxDistance), 0.f, 1.f);
    if (blend > 0) {
        // Mixes full gain with the faded one by the blend: at blend 0.5 and a distance gain of 0.2
        // the factor is 0.5 + 0.1 = 0.6.
        settings.gain *= 1 - blend + blend * DistanceGain(distance);
        // The cosine between the direction to the source and the listener's right: 1 at the right,
        // -1 at the left, 0 straight ahead or behind. At distance 0 there is no direction, and the
        // division would give NaN.
        const float side = distance > 0 ? glm::dot(offset / distance, listener->Owner().Right()) : 0.f;
        settings.pan = (1 - blend) * settings.pan + blend * side;
    }
    return settings;
}

float AudioSource::DistanceGain(float distance) const {
    switch (_rolloffMode) {
    case AudioRolloffMode::Logarithmic:
        // With distances 1 and 500, a source 4 away gets 1 / 4 = 0.25. From 500 on the gain is cut
        // to 0.
        return distance <= _minDistance ? 1.f : (distance >= _maxDistance ? 0.f : _minDistance / distance);
    case AudioRolloffMode::Linear:
        // A range without width would divide by zero or slope backwards, so it becomes a step from
        // 1 to 0 at the minimum distance.
        return _maxDistance <= _minDistance
                   ? (distance <= _minDistance ? 1.f : 0.f)
                   : std::clamp((_maxDistance - distance) / (_maxDistance - _minDistance), 0.f, 1.f);
    case AudioRolloffMode::Custom:
        return std::clamp(GetCustomCurve(AudioSourceCurveType::CustomRolloff).Evaluate(distance / _maxDistance), 0.f,
                          1.f);
    }
    return 1;
}

// Ended voices are passed to Stop before their ids are forgotten. Pause and UnPause ignore the
// result, since only the AudioSystem's sweep takes a source off the list.
bool AudioSource::SyncVoices() {
    auto& output = *AudioMixerOutput::Current();
    if (_voice) {
        if (output.IsSounding(*_voice)) {
            output.Update(*_voice, CurrentSettings());
        } else {
            output.Stop(*_voice);
            _voice.reset();
        }
    }
    std::erase_if(_oneShots, [&](const OneShot& oneShot) {
        if (!output.IsSounding(oneShot.voice)) {
            output.Stop(oneShot.voice);
            return true;
        }
        // Recomputed with the scale kept from the start, so volume and position changes reach a
        // running one-shot. The loop flag is cleared again because CurrentSettings copies the
        // source's own.
        VoiceSettings settings = CurrentSettings(oneShot.volumeScale);
        settings.loop = false;
        output.Update(oneShot.voice, settings);
        return false;
    });
    return _voice || !_oneShots.empty();
}

void AudioSource::OnEnable() {
    if (_playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

// After an OnDisable no ids are left, so this stops nothing twice.
void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Enlist() {
    PerRun<AudioSystem>().Enlist(*this);
}

} // namespace Engine
