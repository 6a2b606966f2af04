#pragma once

#include "engine/animation/Curve.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerOutput.h"
#include "engine/scene/Component.h"

namespace Engine {

/// How a spatial source fades with its distance from the listener.
enum class AudioRolloffMode { Logarithmic, Linear, Custom };
constexpr auto NamesOf(AudioRolloffMode) {
    return SequentialNames<AudioRolloffMode>("Logarithmic", "Linear", "Custom");
}

/// The curves of a source that follow the distance, over 0 to its maximum distance as 0 to 1.
enum class AudioSourceCurveType { CustomRolloff, SpatialBlend, ReverbZoneMix, Spread };
constexpr auto NamesOf(AudioSourceCurveType) {
    return SequentialNames<AudioSourceCurveType>("CustomRolloff", "SpatialBlend", "ReverbZoneMix", "Spread");
}

/// Where spatial sources are heard from: the first enabled listener of the run.
class AudioListener final : public Component {
public:
    /// The listener that spatial sources use, or null.
    static AudioListener* Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Plays clips into the mix through a mixer group. Its sound follows the source's settings from frame to frame, and
/// stops when the source is disabled or its object deactivated.
class AudioSource final : public Component {
public:
    void Describe(Fields& fields) override;

    /// From the start of the clip, replacing what the source played before; one-shots go on.
    void Play();
    /// Also ends the one-shots.
    void Stop();
    void Pause();
    void UnPause();
    /// Whether the clip or a one-shot sounds; false while paused.
    bool IsPlaying() const;
    /// Plays the clip once beside whatever the source plays, at the source's volume times `volumeScale`.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    /// The place in the clip, in seconds.
    float PlaybackTime() const;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    /// Takes effect at the next Play.
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    const std::shared_ptr<AudioMixerGroup>& OutputAudioMixerGroup() const { return _output; }
    /// Null plays straight into the output.
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { _output = std::move(group); }
    float Volume() const { return _volume; }
    /// From 0 to 1.
    void SetVolume(float volume) { _volume = std::clamp(volume, 0.f, 1.f); }
    float Pitch() const { return _pitch; }
    /// From 0 to 3; below 1 plays slower and lower.
    void SetPitch(float pitch) { _pitch = std::clamp(pitch, 0.f, 3.f); }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool Mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    /// Whether the source plays as soon as it is enabled.
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    float PanStereo() const { return _stereoPan; }
    void SetPanStereo(float pan) { _stereoPan = std::clamp(pan, -1.f, 1.f); }
    /// 0 is heard the same everywhere, 1 fades with the distance from the listener.
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend) { _spatialBlend = std::clamp(blend, 0.f, 1.f); }
    AudioRolloffMode RolloffMode() const { return _rolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode) { _rolloffMode = mode; }
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float distance) { _minDistance = std::max(0.f, distance); }
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance) { _maxDistance = std::max(0.01f, distance); }
    /// The curve of that type, which overrides the constant of the same setting when it has keys.
    const AnimationCurve& GetCustomCurve(AudioSourceCurveType type) const;
    void SetCustomCurve(AudioSourceCurveType type, AnimationCurve curve);

    // Settings that the mix keeps for the sound's description; it has no effects, reverb zones or Doppler shift.
    int priority = 128;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    float reverbZoneMix = 1;
    float dopplerLevel = 1;
    float spread = 0;

    /// What the mix is handed for this source now. Called each frame for a source that sounds.
    VoiceSettings CurrentSettings(float volumeScale = 1) const;
    /// Hands the present settings to the mix and forgets voices that ended. Returns whether any still sound.
    bool SyncVoices();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        AudioMixerOutput::VoiceId voice;
        float volumeScale;
    };

    float DistanceGain(float distance) const;
    void Enlist();

    std::shared_ptr<AudioClip> _clip;
    std::shared_ptr<AudioMixerGroup> _output;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    float _stereoPan = 0;
    float _spatialBlend = 0;
    AudioRolloffMode _rolloffMode = AudioRolloffMode::Logarithmic;
    float _minDistance = 1;
    float _maxDistance = 500;
    std::array<AnimationCurve, 4> _curves;

    std::optional<AudioMixerOutput::VoiceId> _voice;
    std::vector<OneShot> _oneShots;
    bool _paused = false;
};

} // namespace Engine
