#pragma once

#include "core/debug/ModuleDebugger.h"
#include "core/lifecycle/Module.h"
#include "core/lifecycle/Singletons.h"
#include "core/pool/ObjectPool.h"
#include "core/storage/Cordel.h"
#include "engagement/audio/RimsbyConfig.h"

#include <unordered_map>

namespace TarnwickGames::RimsbyModule {

class Rimsby;

/// One slider for each volume preset.
class RimsbyDebugger final : public Orrin::ModuleDebugger<RimsbyDebugger, Rimsby, RimsbyConfig> {
private:
    void InitializeOptionalParameters() override;
};

/// The persistent object that holds the sources while they wait in the pool.
class AudioContainer final : public Orrin::SingletonBehaviour<AudioContainer> {};

/// Stops and releases a looped sound. Empty when the sound could not start.
using StopAction = Engine::Action<>;

/// Plays the game's sounds by name from a pool of sources, each set up by the preset of that name, and keeps the
/// volumes of the mixer groups across launches in the store "Rimsby".
class Rimsby final : public Orrin::Module<Rimsby, RimsbyConfig, RimsbyDebugger> {
public:
    Utilities::Logger& Logger() override;

    /// The load hook, after the first scene has loaded: the debug page, then the start when the configuration asks.
    static void InjectModule() { Inject(); }

    /// Plays the sound once under `parent` and releases its source after the clip's length in real time.
    static Engine::AudioSource* PlaySingleAudio(std::string_view id, Engine::SceneObject* parent);
    static Engine::AudioSource* PlaySingleAudio(std::string_view id, const Engine::Vec3& position,
                                                const Engine::Quat& rotation, Engine::SceneObject* parent);
    static void PlaySingleAudio(Engine::AudioSource& audioSource);
    /// Loops the sound under `parent`; `stopAction` stops and releases it, once.
    static Engine::AudioSource* PlayLoopedAudio(std::string_view id, Engine::SceneObject* parent,
                                                StopAction& stopAction);
    static Engine::AudioSource* PlayLoopedAudio(std::string_view id, const Engine::Vec3& position,
                                                const Engine::Quat& rotation, Engine::SceneObject* parent,
                                                StopAction& stopAction);
    static void PlayLoopedAudio(Engine::AudioSource& audioSource, StopAction& stopAction);

    /// A pooled source named after the preset and set up by it.
    static bool TryGetAudioSource(std::string_view id, Engine::AudioSource*& audioSource);
    static bool TryGetAudioSourcePreset(std::string_view id, const AudioSourcePreset*& preset);
    /// A bare source from the pool, or null before the start.
    static Engine::AudioSource* GetEmptyAudioSource();
    static void ReleaseAudioSource(Engine::AudioSource* audioSource);
    static void ApplyPresetToSource(Engine::AudioSource& audioSource, const AudioSourcePreset& sourcePreset);

    /// The first volume preset whose group has that name.
    static AudioMixerGroupVolumePreset* FindAudioMixerGroupVolumePreset(std::string_view groupName);
    static Engine::AudioMixerSnapshot* FindAudioMixerSnapshot(std::string_view snapshotName);

    /// The store "Rimsby", opened on first use.
    static CordelModule::Cordel& Cordel();
    /// Null until the start.
    static ObjectPoolUtility::ObjectPool* AudioSourcePools();

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    void OnSourceTaken(Engine::SceneObject& object);
    void OnSourceReleased(Engine::SceneObject& object);
    /// Counts each time a pooled object is handed out or given back, so that late timers and stop actions can tell
    /// whether the source they were given is still theirs.
    std::uint64_t TakeOf(const Engine::SceneObject& object) const;
    std::uint64_t NextTake(const Engine::SceneObject& object) { return ++_takes[object.Id()]; }
    /// Releases the source only while it still plays the sound of that take.
    void ReleaseIfStill(Engine::Handle<Engine::AudioSource> source, std::uint64_t take, bool stop);

    std::unique_ptr<CordelModule::CordelPreferences> _cordel;
    std::optional<ObjectPoolUtility::ObjectPool> _pool;
    std::map<Engine::ObjectId, std::uint64_t> _takes;
};

} // namespace TarnwickGames::RimsbyModule
