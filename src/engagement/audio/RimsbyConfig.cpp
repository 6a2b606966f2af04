/*
 * Converts, limits, stores and applies the volume of mixer groups, and names the fields of the
 * presets and of the module's configuration. Initialize reads the mixer's own level before it
 * applies a stored one; later changes go through SetVolume, which limits the value, writes it to
 * the mixer and saves it on request. Volumes are held in decibels throughout, and the linear
 * methods convert at the edge. The exposed parameter's name is the key both in the mixer and in
 * the store.
 */
#include "engagement/audio/RimsbyConfig.h"

#include "engagement/audio/Rimsby.h"

#include <cmath>

namespace TarnwickGames::RimsbyModule {
namespace {

// The floor of the decibel range, which the lowest accepted gain of 0.0001 also reaches.
constexpr float Silent = Engine::SilentDecibels;
/// What a volume of exactly 0 dB is stored as.
constexpr float NearZero = -0.05f;

} // namespace

void AudioSourcePreset::Describe(Engine::Fields& fields) {
    fields.Add("AudioMixerGroup", AudioMixerGroup);
    fields.Add("AudioClips", AudioClips);
    fields.Add("bypassEffects", bypassEffects);
    fields.Add("bypassListenerEffects", bypassListenerEffects);
    fields.Add("bypassReverbZones", bypassReverbZones);
    fields.Add("priority", priority);
    fields.Add("volume", volume);
    fields.Add("pitch", pitch);
    fields.Add("stereoPan", stereoPan);
    fields.Add("customSpatialBlendCurve", customSpatialBlendCurve);
    fields.Add("spatialBlend", spatialBlend);
    fields.Add("spatialBlendCurve", spatialBlendCurve);
    fields.Add("customReverbZoneMixCurve", customReverbZoneMixCurve);
    fields.Add("reverbZoneMix", reverbZoneMix);
    fields.Add("reverbZoneMixCurve", reverbZoneMixCurve);
    fields.Add("dopplerLevel", dopplerLevel);
    fields.Add("customSpreadCurve", customSpreadCurve);
    fields.Add("spread", spread);
    fields.Add("spreadCurve", spreadCurve);
    fields.Add("volumeRolloff", volumeRolloff);
    fields.Add("minDistance", minDistance);
    fields.Add("maxDistance", maxDistance);
    fields.Add("volumeCurve", volumeCurve);
}

void AudioMixerGroupVolumePreset::Describe(Engine::Fields& fields) {
    fields.Add("AudioMixerGroup", AudioMixerGroup);
    fields.Add("ExposedParameter", _exposedParameter);
    fields.Add("CurrentVolume", _currentVolume);
    fields.Add("MaxVolume", _maxVolume);
    fields.Add("DontApplyStoredVolume", _dontApplyStoredVolume);
    fields.Add("InitialVolume", _initialVolume);
}

// The order matters: after WriteToMixer the mixer's own level could no longer be read. With a
// mixer at -10 and a stored -20, the initial volume is -10 and the current one -20. When the
// parameter cannot be read, the store is left untouched.
void AudioMixerGroupVolumePreset::Initialize() {
    const auto read = AudioMixerGroup ? AudioMixerGroup->Mixer().GetFloat(_exposedParameter) : std::nullopt;
    if (!read) {
        ReportNotExposed();
        return;
    }
    _initialVolume = *read == 0 ? NearZero : *read;
    auto& store = Rimsby::Cordel();
    // Kept beside the volume under a second key: for a parameter "Music" the keys are
    // "Music_Initial" and "Music".
    store.Set<float>(_exposedParameter + "_Initial", _initialVolume);
    // Another build's value under this name reads as the mixer's level until the next save replaces it.
    _currentVolume = store.Get<float>(_exposedParameter, _initialVolume);
    // With the flag set, the stored value is still loaded as the current volume, but the mixer
    // keeps its own level.
    if (!_dontApplyStoredVolume) {
        WriteToMixer(_currentVolume);
    }
}

// For example 25 becomes 20, -100 becomes -80 and 0 becomes -0.05. A parameter the mixer does not
// know is reported, yet the value is still remembered and, if asked, saved.
void AudioMixerGroupVolumePreset::SetVolume(float value, bool autoSave) {
    _currentVolume = value < Silent                ? Silent
                     : value > Engine::MaxDecibels ? Engine::MaxDecibels
                     : value == 0                  ? NearZero
                                                   : value;
    if (!WriteToMixer(_currentVolume)) {
        ReportNotExposed();
    }
    if (autoSave) {
        Rimsby::Cordel().Set<float>(_exposedParameter, _currentVolume);
    }
}

void AudioMixerGroupVolumePreset::SetVolumeLinear(float value, bool autoSave) {
    // The clamp keeps zero and negative gains away from the logarithm, which is not finite there.
    // A gain of 0 counts as 0.0001 and gives 20 × -4 = -80 dB; a gain of 10 gives 20 dB.
    SetVolume(20 * std::log10(std::clamp(value, 0.0001f, 10.f)), autoSave);
}

float AudioMixerGroupVolumePreset::InitialVolume() const {
    if (!Rimsby::Instance().Ready()) {
        Rimsby::Instance().Logger().Error("Rimsby is not ready, returning default value");
        return NearZero;
    }
    return _initialVolume;
}

// Returns one problem at most: an empty name is reported before the mixer is asked about it.
std::vector<std::string> AudioMixerGroupVolumePreset::Validate() const {
    const std::string group = AudioMixerGroup ? AudioMixerGroup->Name() : "none";
    if (_exposedParameter.empty()) {
        return {fmt::format("The volume preset of the group {} names no exposed parameter", group)};
    }
    if (!AudioMixerGroup || !AudioMixerGroup->Mixer().GetFloat(_exposedParameter)) {
        return {fmt::format("\"{}\" is not exposed by the mixer of the group {}", _exposedParameter, group)};
    }
    return {};
}

// The inverse of SetVolumeLinear, except at full level: a gain of 1 is 0 dB, is held as -0.05 and
// reads back as about 0.994.
float AudioMixerGroupVolumePreset::ToLinear(float decibels) {
    return std::pow(10.f, decibels / 20);
}

bool AudioMixerGroupVolumePreset::WriteToMixer(float decibels) const {
    // A missing group gives false here, before the mixer is reached, so callers need not check for
    // it.
    return AudioMixerGroup && AudioMixerGroup->Mixer().SetFloat(_exposedParameter, decibels);
}

void AudioMixerGroupVolumePreset::ReportNotExposed() const {
    Rimsby::Instance().Logger().Error(
        fmt::format("\"{}\" not found in Exposed Parameters in {}", _exposedParameter,
                    AudioMixerGroup ? AudioMixerGroup->Mixer().Name() : std::string("no mixer")));
}

void RimsbyConfig::Describe(Engine::Fields& fields) {
    // The base class adds its own fields first.
    ModuleConfig::Describe(fields);
    fields.Add("Enabled", enabled);
    fields.Add("DefaultAudioSourcePrefab", DefaultAudioSourcePrefab);
    fields.Add("AudioPoolInitSize", AudioPoolInitSize);
    fields.Add("AudioPoolMaxSize", AudioPoolMaxSize);
    fields.Add("AudioSourcePresets", AudioSourcePresets);
    fields.Add("AudioMixerGroupVolumePresets", AudioMixerGroupVolumePresets);
    fields.Add("AudioMixerSnapshots", AudioMixerSnapshots);
}

} // namespace TarnwickGames::RimsbyModule
