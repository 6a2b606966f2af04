#pragma once

#include "core/lifecycle/ModuleConfig.h"
#include "engine/audio/AudioSource.h"

#include <map>

namespace TarnwickGames::RimsbyModule {

/// How a sound of the game plays: its mixer group, the clips it picks from and the settings of its source.
struct AudioSourcePreset {
    void Describe(Engine::Fields& fields);

    std::shared_ptr<Engine::AudioMixerGroup> AudioMixerGroup;
    /// One is picked at random, uniformly, each time the preset is applied.
    std::vector<std::shared_ptr<Engine::AudioClip>> AudioClips;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    int priority = 128;
    float volume = 1;
    float pitch = 1;
    float stereoPan = 0;
    bool customSpatialBlendCurve = false;
    float spatialBlend = 0;
    Engine::AnimationCurve spatialBlendCurve;
    bool customReverbZoneMixCurve = false;
    float reverbZoneMix = 1;
    Engine::AnimationCurve reverbZoneMixCurve;
    float dopplerLevel = 1;
    bool customSpreadCurve = false;
    float spread = 0;
    Engine::AnimationCurve spreadCurve;
    Engine::AudioRolloffMode volumeRolloff = Engine::AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;
    Engine::AnimationCurve volumeCurve;

    bool customVolumeRolloffCurve() const { return volumeRolloff == Engine::AudioRolloffMode::Custom; }
};

/// The adjustable volume of one mixer group, in decibels, kept in the store under the exposed parameter's name.
class AudioMixerGroupVolumePreset {
public:
    void Describe(Engine::Fields& fields);

    /// Reads the mixer's own value as the initial volume, then applies the stored volume unless told not to.
    void Initialize();
    /// Clamped to -80 .. 20 dB; exactly 0 becomes -0.05. With `autoSave` the store keeps it at once.
    void SetVolume(float value, bool autoSave);
    /// A gain from 0.0001 to 10, set as 20 × log10 of it.
    void SetVolumeLinear(float value, bool autoSave);

    float CurrentVolume() const { return _currentVolume; }
    float MaxVolume() const { return _maxVolume; }
    /// The mixer's value at the last start; before the module is ready an error and -0.05.
    float InitialVolume() const;
    float CurrentVolumeLinear() const { return ToLinear(_currentVolume); }
    float MaxVolumeLinear() const { return ToLinear(_maxVolume); }
    float InitialVolumeLinear() const { return ToLinear(InitialVolume()); }
    const std::string& ExposedParameter() const { return _exposedParameter; }
    /// An editing-time check: the problems of the preset, none when it is usable.
    std::vector<std::string> Validate() const;

    std::shared_ptr<Engine::AudioMixerGroup> AudioMixerGroup;

private:
    static float ToLinear(float decibels);
    bool WriteToMixer(float decibels) const;
    void ReportNotExposed() const;

    std::string _exposedParameter;
    float _currentVolume = 0;
    float _maxVolume = 0;
    bool _dontApplyStoredVolume = false;
    float _initialVolume = -0.05f;
};

class RimsbyConfig final : public Orrin::SwitchedModuleConfig {
public:
    void Describe(Engine::Fields& fields) override;
    bool InternetRequired() const override { return false; }

    /// Must carry an AudioSource.
    Engine::Handle<Engine::SceneObject> DefaultAudioSourcePrefab;
    int AudioPoolInitSize = 10;
    /// The most inactive sources that the pool keeps; one released beyond that is destroyed.
    int AudioPoolMaxSize = 10000;
    std::map<std::string, AudioSourcePreset> AudioSourcePresets;
    std::vector<AudioMixerGroupVolumePreset> AudioMixerGroupVolumePresets;
    std::vector<std::shared_ptr<Engine::AudioMixerSnapshot>> AudioMixerSnapshots;
};

} // namespace TarnwickGames::RimsbyModule
