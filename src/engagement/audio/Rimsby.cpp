/*
 * Takes an audio source from the pool, dresses it in a preset, plays it and gives it back when the
 * sound is over. A play call by name runs through TryGetAudioSource, GetEmptyAudioSource and
 * ApplyPresetToSource, is placed in the scene, and then schedules a release or hands the caller a
 * stop action. Both endings meet in ReleaseIfStill, which compares a count per pooled object with
 * the one captured when the sound began, because sources are reused and a late callback may find
 * its source playing something else. OnInitialize must have built the pool before a source can be
 * had, and it also brings the mixer volumes to their stored levels.
 */
#include "engagement/audio/Rimsby.h"

#include "core/logging/Logger.h"
#include "engine/base/Random.h"
#include "engine/runtime/Routine.h"

namespace TarnwickGames::RimsbyModule {

using Engine::AudioSource;
using Engine::SceneObject;

namespace {

Utilities::Logger& Log() {
    return Rimsby::Instance().Logger();
}

void Place(AudioSource& source, SceneObject* parent) {
    source.Owner().SetParent(parent, Engine::Keep::LocalPose);
}

// With the local pose kept, a change of parent can move the object in the world, so the position
// and rotation are set after it.
void Place(AudioSource& source, const Engine::Vec3& position, const Engine::Quat& rotation, SceneObject* parent) {
    Place(source, parent);
    source.Owner().SetPosition(position);
    source.Owner().SetRotation(rotation);
}

} // namespace

// The two lambdas of a view hold a reference into the vector of the configuration, so the presets
// must stay where they are for as long as the debug page can call them. A preset without a mixer
// group has no name to show and gets no view.
void RimsbyDebugger::InitializeOptionalParameters() {
    const auto config = ModuleConfig();
    if (!config) {
        return;
    }
    for (AudioMixerGroupVolumePreset& preset : config->AudioMixerGroupVolumePresets) {
        if (!preset.AudioMixerGroup) {
            continue;
        }
        // The page works in linear gain while the preset stores decibels: 0.5 entered here becomes
        // about -6.02 dB. Each change is saved at once.
        AddOptionalView<float>(
            preset.AudioMixerGroup->Name(), [&preset] { return preset.CurrentVolumeLinear(); },
            [&preset](float value) { preset.SetVolumeLinear(value, true); }, 0);
    }
}

Utilities::Logger& Rimsby::Logger() {
    return Utilities::LogManager::GetLogger("Rimsby");
}

// The pool is built first, then each volume preset reads its mixer and the store. An exception
// from either step is answered with FailedToInitialize, so the result is set once on both paths.
void Rimsby::OnInitialize(Orrin::SetResult setResult) {
    const auto config = Config();
    _pool.emplace();
    try {
        AudioContainer* container = AudioContainer::Instance();
        // Without a container the pool gets a null parent. The taken and released callbacks are
        // bound to this module, which has to outlive the pool; it does, as the pool is its member.
        _pool->Initialize(config->DefaultAudioSourcePrefab.Get(), {this, &Rimsby::OnSourceTaken},
                          container ? &container->Owner() : nullptr, nullptr, {this, &Rimsby::OnSourceReleased},
                          nullptr, true, config->AudioPoolMaxSize, config->AudioPoolInitSize);
        for (AudioMixerGroupVolumePreset& preset : config->AudioMixerGroupVolumePresets) {
            preset.Initialize();
        }
    } catch (const std::exception& error) {
        // Without this, AudioSourcePools would go on returning a pool whose setup broke off
        // halfway.
        _pool.reset();
        Logger().Fatal("The audio module cannot start", error);
        setResult(Orrin::InitializationResult::FailedToInitialize);
        return;
    }
    // Outside the try block, so an exception thrown by the receiver of the result is not taken for
    // a failed start and answered a second time.
    setResult(Orrin::InitializationResult::Initialized);
}

void Rimsby::OnSourceTaken(SceneObject& object) {
    if (auto* source = object.GetComponent<AudioSource>()) {
        source->SetPlayOnAwake(false);
    }
    object.SetName("Empty Audio Source");
}

// Moving the count on here is what cancels the timers and stop actions of the sound that just
// ended. The clip and the loop flag are cleared so that the waiting source keeps no hold on the
// clip and the next single sound does not loop.
void Rimsby::OnSourceReleased(SceneObject& object) {
    NextTake(object);
    if (auto* source = object.GetComponent<AudioSource>()) {
        source->SetClip(nullptr);
        source->SetLoop(false);
    }
}

// An object never counted gives 0. NextTake increments before it returns, so the first real count
// is 1 and cannot be mistaken for that.
std::uint64_t Rimsby::TakeOf(const SceneObject& object) const {
    const auto found = _takes.find(object.Id());
    return found == _takes.end() ? 0 : found->second;
}

// Opened on demand because the volume presets already ask for it during OnInitialize, before the
// module is ready. The module owns the store; callers get a reference.
CordelModule::Cordel& Rimsby::Cordel() {
    auto& store = Instance()._cordel;
    if (!store) {
        store = CordelModule::Cordel::Preferences("Rimsby", nullptr, true);
    }
    return *store;
}

ObjectPoolUtility::ObjectPool* Rimsby::AudioSourcePools() {
    auto& pool = Instance()._pool;
    return pool ? &*pool : nullptr;
}

AudioSource* Rimsby::PlaySingleAudio(std::string_view id, SceneObject* parent) {
    AudioSource* source = nullptr;
    if (!TryGetAudioSource(id, source)) {
        return nullptr;
    }
    Place(*source, parent);
    PlaySingleAudio(*source);
    return source;
}

AudioSource* Rimsby::PlaySingleAudio(std::string_view id, const Engine::Vec3& position, const Engine::Quat& rotation,
                                     SceneObject* parent) {
    AudioSource* source = nullptr;
    if (!TryGetAudioSource(id, source)) {
        return nullptr;
    }
    Place(*source, position, rotation, parent);
    PlaySingleAudio(*source);
    return source;
}

// The source goes back by itself after the clip's length, or after a delay of 0 when it has no
// clip. The timer keeps a handle and the current count, not a bare pointer. Say the count is 5
// now: an early release makes it 6 and the next hand-out 7, so the timer compares 5 with 7 and
// leaves the new sound alone.
void Rimsby::PlaySingleAudio(AudioSource& audioSource) {
    Log().Debug(audioSource.Owner().Name() + " is playing");
    audioSource.Play();
    const float length = audioSource.Clip() ? audioSource.Clip()->Length() : 0.f;
    Rimsby& module = Instance();
    Engine::DelayRealtime(
        length, {&module, [&module, source = Engine::Handle<AudioSource>(audioSource),
                           take = module.TakeOf(audioSource.Owner())] { module.ReleaseIfStill(source, take, false); }});
}

AudioSource* Rimsby::PlayLoopedAudio(std::string_view id, SceneObject* parent, StopAction& stopAction) {
    // Cleared before anything can fail, so that a caller who reuses the variable is not left with
    // the action of an earlier sound.
    stopAction = nullptr;
    AudioSource* source = nullptr;
    if (!TryGetAudioSource(id, source)) {
        return nullptr;
    }
    Place(*source, parent);
    PlayLoopedAudio(*source, stopAction);
    return source;
}

AudioSource* Rimsby::PlayLoopedAudio(std::string_view id, const Engine::Vec3& position, const Engine::Quat& rotation,
                                     SceneObject* parent, StopAction& stopAction) {
    stopAction = nullptr;
    AudioSource* source = nullptr;
    if (!TryGetAudioSource(id, source)) {
        return nullptr;
    }
    Place(*source, position, rotation, parent);
    PlayLoopedAudio(*source, stopAction);
    return source;
}

// Nothing ends a looped sound on a timer; the source stays out of the pool until the stop action
// runs or its object is destroyed. A second call of the action does nothing, because the release
// in the first has moved the count on. The suffix makes loops easy to tell apart in the log: "rain
// Audio Source" becomes "rain Audio Source (Looped)".
void Rimsby::PlayLoopedAudio(AudioSource& audioSource, StopAction& stopAction) {
    audioSource.Owner().SetName(audioSource.Owner().Name() + " (Looped)");
    Log().Debug(audioSource.Owner().Name() + " is playing");
    audioSource.SetLoop(true);
    audioSource.Play();
    Rimsby& module = Instance();
    stopAction = {&module, [&module, source = Engine::Handle<AudioSource>(audioSource),
                            take = module.TakeOf(audioSource.Owner())] { module.ReleaseIfStill(source, take, true); }};
}

// A single sound passes false for `stop`, as its clip has had its time; a loop passes true, since
// it would otherwise play on.
void Rimsby::ReleaseIfStill(Engine::Handle<AudioSource> source, std::uint64_t take, bool stop) {
    AudioSource* alive = source.Get();
    if (!alive || TakeOf(alive->Owner()) != take) {
        return; // destroyed with its parent, or released already and perhaps playing another sound by now
    }
    Log().Debug(alive->Owner().Name() + " is stopped playing");
    if (stop) {
        alive->Stop();
    }
    ReleaseAudioSource(alive);
}

// Every check on the name and the preset comes before a source is taken, so a refused request
// leaves nothing to give back. On failure `audioSource` is null and the reason has been logged.
bool Rimsby::TryGetAudioSource(std::string_view id, AudioSource*& audioSource) {
    audioSource = nullptr;
    if (id.empty()) {
        Log().Error("Source name is invalid");
        return false;
    }
    const AudioSourcePreset* preset = nullptr;
    if (!TryGetAudioSourcePreset(id, preset)) {
        Log().Error(fmt::format("No AudioSourcePreset found with name: {}", id));
        return false;
    }
    if (preset->AudioClips.empty()) {
        Log().Error(fmt::format("AudioSourcePreset has no AudioClip: {}", id));
        return false;
    }
    AudioSource* source = GetEmptyAudioSource();
    if (!source) {
        return false;
    }
    source->Owner().SetName(fmt::format("{} Audio Source", id));
    Log().Debug(source->Owner().Name() + " is got from AudioSourcePools");
    ApplyPresetToSource(*source, *preset);
    audioSource = source;
    return true;
}

// The result points into the configuration's map and is owned by it. An unknown name is not logged
// here; TryGetAudioSource does that for its own callers.
bool Rimsby::TryGetAudioSourcePreset(std::string_view id, const AudioSourcePreset*& preset) {
    preset = nullptr;
    const auto config = Config();
    if (!config) {
        return false;
    }
    // The map compares with the default ordering of std::string, which does not accept a
    // string_view as a key, hence the copy.
    const auto found = config->AudioSourcePresets.find(std::string(id));
    if (found != config->AudioSourcePresets.end()) {
        preset = &found->second;
    }
    return preset != nullptr;
}

AudioSource* Rimsby::GetEmptyAudioSource() {
    Rimsby& module = Instance();
    AudioSource* source = nullptr;
    if (module._pool) {
        SceneObject& object = module._pool->Get();
        // Counted before the component check, so the hand-out is on record whichever way this
        // ends, and callbacks of an earlier holder no longer match.
        module.NextTake(object);
        source = object.GetComponent<AudioSource>();
        if (!source) {
            module._pool->Release(object); // kept for the next request, rather than a new copy for each
        }
    }
    if (!source) {
        Log().Error("The pooled object has no AudioSource component");
        return nullptr;
    }
    Log().Debug(source->Owner().Name() + " is got from AudioSourcePools");
    return source;
}

// May be called before a single sound has run out: the release changes the count, and the timer
// still pending then finds that the source is no longer its own.
void Rimsby::ReleaseAudioSource(AudioSource* audioSource) {
    if (!audioSource) {
        Log().Error("Audio source is null");
        return;
    }
    if (auto* pool = AudioSourcePools()) {
        pool->Release(audioSource->Owner());
    }
    Log().Debug(audioSource->Owner().Name() + " is released to AudioSourcePools");
}

// A pooled source still carries the settings of its last sound, so values are written even where
// the preset holds defaults.
void Rimsby::ApplyPresetToSource(AudioSource& audioSource, const AudioSourcePreset& sourcePreset) {
    using Engine::AudioSourceCurveType;
    audioSource.SetOutputAudioMixerGroup(sourcePreset.AudioMixerGroup);
    // TryGetAudioSource has already refused a preset without clips, so this branch serves those
    // who call the method directly.
    if (sourcePreset.AudioClips.empty()) {
        Log().Error(fmt::format("AudioSourcePreset has no AudioClip for {}", audioSource.Owner().Name()));
        audioSource.SetClip(nullptr);
    } else {
        const int count = static_cast<int>(sourcePreset.AudioClips.size());
        // The upper bound is exclusive: with three clips the index is 0, 1 or 2.
        audioSource.SetClip(
            sourcePreset.AudioClips[static_cast<std::size_t>(Engine::Runtime::Current().Chance().Range(0, count))]);
    }
    audioSource.bypassEffects = sourcePreset.bypassEffects;
    audioSource.bypassListenerEffects = sourcePreset.bypassListenerEffects;
    audioSource.bypassReverbZones = sourcePreset.bypassReverbZones;
    audioSource.priority = sourcePreset.priority;
    audioSource.SetVolume(sourcePreset.volume);
    audioSource.SetPitch(sourcePreset.pitch);
    audioSource.SetPanStereo(sourcePreset.stereoPan);
    audioSource.SetSpatialBlend(sourcePreset.spatialBlend);
    // An empty curve is written when the preset has none of its own; skipping the call would leave
    // the curve of an earlier preset on the source. The same holds for the reverb and spread
    // curves below.
    audioSource.SetCustomCurve(AudioSourceCurveType::SpatialBlend, sourcePreset.customSpatialBlendCurve
                                                                       ? sourcePreset.spatialBlendCurve
                                                                       : Engine::AnimationCurve());
    audioSource.reverbZoneMix = sourcePreset.reverbZoneMix;
    audioSource.SetCustomCurve(AudioSourceCurveType::ReverbZoneMix, sourcePreset.customReverbZoneMixCurve
                                                                        ? sourcePreset.reverbZoneMixCurve
                                                                        : Engine::AnimationCurve());
    audioSource.dopplerLevel = sourcePreset.dopplerLevel;
    audioSource.spread = sourcePreset.spread;
    audioSource.SetCustomCurve(AudioSourceCurveType::Spread,
                               sourcePreset.customSpreadCurve ? sourcePreset.spreadCurve : Engine::AnimationCurve());
    // A custom rolloff is described by its curve, the other modes by the minimum distance. The
    // mode and the maximum distance are written for both.
    if (sourcePreset.customVolumeRolloffCurve()) {
        audioSource.SetCustomCurve(AudioSourceCurveType::CustomRolloff, sourcePreset.volumeCurve);
    } else {
        audioSource.SetMinDistance(sourcePreset.minDistance);
    }
    audioSource.SetRolloffMode(sourcePreset.volumeRolloff);
    audioSource.SetMaxDistance(sourcePreset.maxDistance);
}

// Presets without a group are passed over, and a name that occurs twice gives the earlier one. The
// pointer leads into the configuration's vector, so changes through it act on the live preset.
AudioMixerGroupVolumePreset* Rimsby::FindAudioMixerGroupVolumePreset(std::string_view groupName) {
    const auto config = Config();
    if (!config) {
        return nullptr;
    }
    for (AudioMixerGroupVolumePreset& preset : config->AudioMixerGroupVolumePresets) {
        if (preset.AudioMixerGroup && preset.AudioMixerGroup->Name() == groupName) {
            return &preset;
        }
    }
    return nullptr;
}

// The configuration keeps ownership; the raw pointer does not prolong the snapshot's life.
Engine::AudioMixerSnapshot* Rimsby::FindAudioMixerSnapshot(std::string_view snapshotName) {
    const auto config = Config();
    if (!config) {
        return nullptr;
    }
    for (const auto& snapshot : config->AudioMixerSnapshots) {
        if (snapshot && snapshot->Name() == snapshotName) {
            return snapshot.get();
        }
    }
    return nullptr;
}

} // namespace TarnwickGames::RimsbyModule
