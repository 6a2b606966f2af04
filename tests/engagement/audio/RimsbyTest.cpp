/*
 * Drives the audio module and checks it by the sound it mixes, the volumes it stores and the pool
 * its sources come from. The fixture starts the module and opens the output at 44.1 kHz, and
 * Render pulls the mix so that it can be compared sample by sample. Stored values outlive a
 * Restart, which is how the tests tell a saved volume from one that was merely set. Tests that
 * change the configuration set the file first and then start the game and the module again.
 */
#include "engagement/audio/Rimsby.h"

#include "engine/runtime/Time.h"
#include "support/RuntimeTest.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Tests {
namespace {

using namespace TarnwickGames::RimsbyModule;
using testing::HasSubstr;

struct RimsbyAudio : RuntimeTest {
    RimsbyAudio() { Launch(); }

    /// A run on the same data folder with the module started and the sound pulled at 44.1 kHz.
    void Launch() {
        Start();
        Rimsby::Instance().Initialize();
        // The output belongs to the current run, so after a Restart it has to be fetched and
        // opened again before Render is used.
        output = AudioMixerOutput::Current();
        output->Open(44100);
    }

    std::vector<float> Render(int count) {
        // Two floats for each frame, one for each channel side by side, so frame n of the first
        // channel is at index 2n.
        std::vector<float> frames(static_cast<std::size_t>(count) * 2);
        output->Render(frames.data(), count);
        return frames;
    }

    // Dereferences the lookup, so the group has to be one that the configuration lists.
    static AudioMixerGroupVolumePreset& Volume(std::string_view group) {
        return *Rimsby::FindAudioMixerGroupVolumePreset(group);
    }

    std::shared_ptr<AudioMixerOutput> output;
};

TEST_F(RimsbyAudio, MutingEffectsSilencesAPlayingSoundInTheMixLeavesTheMusicAndSurvivesARestart) {
    StopAction stopMusic;
    StopAction stopScope;
    AudioSource* music = Rimsby::PlayLoopedAudio("GamePlayMusic", nullptr, stopMusic);
    AudioSource* scope = Rimsby::PlayLoopedAudio("Scope", nullptr, stopScope);
    ASSERT_TRUE(music && scope);
    const auto& clip = *music->Clip();
    // -4 dB is a factor of about 0.631, so the music reaches the mix at about 0.442 of its clip's
    // level.
    const float musicGain = 0.7f * std::pow(10.f, -4.f / 20); // the preset's volume and the mixer's own music level
    /// How far the mix is from the music alone over the next frames.
    const auto deviationFromMusic = [&](int count) {
        // Read before Render moves the music on. The time becomes the index of the next frame to
        // be mixed, and the remainder taken further down carries that index over the end of the
        // looped clip.
        const auto start = static_cast<std::int64_t>(std::lround(music->PlaybackTime() * 44100));
        const std::vector<float> frames = Render(count);
        float deviation = 0;
        for (int frame = 0; frame < count; ++frame) {
            const float expected = clip.Sample((start + frame) % clip.Samples(), 0) * musicGain;
            deviation = std::max(deviation, std::abs(frames[static_cast<std::size_t>(frame) * 2] - expected));
        }
        return deviation;
    };
    // Shows that the measure notices the effect; without this, the small deviation after muting
    // would prove little.
    EXPECT_GT(deviationFromMusic(4096), 0.05f) << "the effect is heard over the music";

    Volume("SFX").SetVolumeLinear(0, true);
    EXPECT_EQ(Volume("SFX").CurrentVolume(), -80);
    Frames();
    // 1024 frames are about 23 ms at 44.1 kHz, so the whole glide is over before the comparison
    // starts.
    Render(1024); // the gain glides down over 10 ms
    EXPECT_LT(deviationFromMusic(8192), 1e-4f) << "only the music is left, unchanged";
    // Muting lowers the group's level and does not stop the source.
    EXPECT_TRUE(scope->IsPlaying());

    Restart();
    output = AudioMixerOutput::Current();
    output->Open(44100);
    Rimsby::Instance().Initialize();
    EXPECT_EQ(Volume("SFX").CurrentVolume(), -80);
    EXPECT_EQ(Volume("Music").CurrentVolume(), -4);
    StopAction stop;
    ASSERT_TRUE(Rimsby::PlayLoopedAudio("VantariShot", nullptr, stop));
    // Nothing but the muted sound is playing, and each sample has to be exactly 0: at -80 the
    // group adds nothing at all, not a very quiet sound.
    const std::vector<float> frames = Render(4096);
    EXPECT_TRUE(std::ranges::all_of(frames, [](float sample) { return sample == 0; })) << "still muted";
}

TEST_F(RimsbyAudio, VolumesAreClampedStoredAndAppliedAtTheNextStart) {
    AudioMixerGroupVolumePreset& sfx = Volume("SFX");
    // Levels are held between -80 and 20, and 0 dB is kept as -0.05. A linear 100 would be 20 *
    // log10(100) = 40 dB and is cut to 20; a linear 1 is 0 dB and so becomes -0.05; a linear 0,
    // which has no finite level in dB, becomes -80.
    const struct {
        float set;
        bool linear;
        float stored;
    } cases[] = {{0, false, -0.05f}, {-100, false, -80}, {35, false, 20}, {-12, false, -12},
                 {0, true, -80},     {1, true, -0.05f},  {100, true, 20}};
    for (const auto& [set, linear, stored] : cases) {
        linear ? sfx.SetVolumeLinear(set, true) : sfx.SetVolume(set, true);
        EXPECT_FLOAT_EQ(sfx.CurrentVolume(), stored) << set;
        EXPECT_FLOAT_EQ(Rimsby::Cordel().Get<float>("SFXVolume"), stored) << set;
        EXPECT_EQ(Resources::Load<AudioMixer>("Audio/GameMixer")->GetFloat("SFXVolume"), sfx.CurrentVolume());
    }
    // The mixer's own levels are stored under keys of their own, so the initial volume is still
    // known after the current one has changed.
    EXPECT_FLOAT_EQ(Rimsby::Cordel().Get<float>("SFXVolume_Initial"), -0.05f) << "the mixer's 0 dB";
    EXPECT_FLOAT_EQ(Rimsby::Cordel().Get<float>("MusicVolume_Initial"), -4);
    EXPECT_FLOAT_EQ(sfx.InitialVolume(), -0.05f);
    EXPECT_FLOAT_EQ(sfx.MaxVolumeLinear(), std::pow(10.f, -0.05f / 20));

    // The last case left 20 in the store. This -30 is set without saving, so the next start goes
    // back to 20.
    sfx.SetVolume(-30, false);
    Restart();
    // Asked before Initialize: a value still comes back, along with a message that the module is
    // not ready.
    EXPECT_FLOAT_EQ(Volume("SFX").InitialVolume(), -0.05f);
    EXPECT_EQ(log->Count("Rimsby is not ready, returning default value"), 1);
    Rimsby::Instance().Initialize();
    EXPECT_EQ(Volume("SFX").CurrentVolume(), 20) << "the last saved value, not the unsaved one";
    EXPECT_EQ(Resources::Load<AudioMixer>("Audio/GameMixer")->GetFloat("SFXVolume"), 20);
}

TEST_F(RimsbyAudio, TheSettingsToggleMutesEachShippedGroupFromAFreshInstallAndRestoresItsLevel) {
    // The settings screen's rule: below the maximum goes to the maximum, at the maximum goes to silence.
    const auto toggle = [](AudioMixerGroupVolumePreset& preset) {
        preset.CurrentVolume() != preset.MaxVolume() ? preset.SetVolume(preset.MaxVolume(), true)
                                                     : preset.SetVolumeLinear(0, true);
    };
    for (const char* group : {"Music", "SFX"}) {
        AudioMixerGroupVolumePreset& preset = Volume(group);
        const float level = preset.CurrentVolume();
        // The exact comparison matters: if the level read back differed from the maximum in its
        // last digit, the toggle would set the maximum again and the first press would not mute.
        EXPECT_EQ(level, preset.MaxVolume()) << group << " starts at its maximum, the mixer's own level";
        toggle(preset);
        EXPECT_EQ(preset.CurrentVolume(), -80) << group << ": the first press mutes";
        toggle(preset);
        EXPECT_EQ(preset.CurrentVolume(), level) << group << ": the second brings the level back";
        toggle(preset);
        EXPECT_EQ(preset.CurrentVolume(), -80) << group << ": and the third mutes again";
    }
}

TEST_F(RimsbyAudio, AStoredVolumeOfAnotherTypeIsSetAsideAndABrokenStartStillReports) {
    Restart();
    // Written and saved while the module is not started, as an int where it reads a float, so the
    // start after the next Restart meets it.
    Rimsby::Cordel().Set<int>("SFXVolume", -10);
    Rimsby::Cordel().Save();
    Restart();
    Rimsby::Instance().Initialize();
    EXPECT_TRUE(Rimsby::Instance().Ready()) << "the start-up sequence goes on";
    EXPECT_FLOAT_EQ(Volume("SFX").CurrentVolume(), -0.05f) << "the mixer's own level";
    EXPECT_EQ(Volume("Music").CurrentVolume(), -4);
    EXPECT_EQ(log->Count("The value under \"SFXVolume\" in the store \"Rimsby\" reads as its default"), 1);
    Volume("SFX").SetVolume(-12, true);
    Restart();
    Rimsby::Instance().Initialize();
    EXPECT_EQ(Volume("SFX").CurrentVolume(), -12) << "the next save replaced it";

    SetAsset("Config/RimsbyConfig.json", R"({"AudioSourcePresets": {"Click": {"AudioClips": ["Audio/Click"]}}})");
    Restart();
    Rimsby::Instance().Initialize();
    EXPECT_EQ(Rimsby::Instance().State().Value(), TarnwickGames::Orrin::InitializationResult::FailedToInitialize)
        << "without a source template the start fails, and says so, rather than never reporting";
    EXPECT_EQ(log->Count("[!] The audio module cannot start"), 1);
    EXPECT_EQ(Rimsby::PlaySingleAudio("Click", nullptr), nullptr);
}

TEST_F(RimsbyAudio, AParameterThatTheMixerDoesNotExposeIsReportedButStillStored) {
    SetAsset("Config/RimsbyConfig.json", R"({
        "DefaultAudioSourcePrefab": "@Audio/AudioSource",
        "AudioMixerGroupVolumePresets": [{"AudioMixerGroup": "Audio/GameMixer:SFX", "ExposedParameter": "Effects"},
                                         {"AudioMixerGroup": "Audio/GameMixer:Music", "ExposedParameter": "MusicVolume",
                                          "DontApplyStoredVolume": true}]
    })");
    Start();
    // Stored between Start and Initialize, so the module finds it when it starts.
    // DontApplyStoredVolume then parts the two levels: the preset reports the stored -20 and the
    // mixer stays at its own -4.
    Rimsby::Cordel().Set<float>("MusicVolume", -20);
    Rimsby::Instance().Initialize();
    const std::string error = "\"Effects\" not found in Exposed Parameters in GameMixer";
    EXPECT_EQ(log->Count(error), 1);
    EXPECT_EQ(Volume("Music").CurrentVolume(), -20);
    EXPECT_EQ(Resources::Load<AudioMixer>("Audio/GameMixer")->GetFloat("MusicVolume"), -4) << "kept from the mixer";

    // The error came once at the start and comes once more for this change, yet the preset and the
    // store both take -6.
    Volume("SFX").SetVolume(-6, true);
    EXPECT_EQ(log->Count(error), 2);
    EXPECT_EQ(Volume("SFX").CurrentVolume(), -6);
    EXPECT_EQ(Rimsby::Cordel().Get<float>("Effects"), -6);
    EXPECT_THAT(Volume("SFX").Validate(), testing::ElementsAre(HasSubstr("\"Effects\" is not exposed")));
}

TEST_F(RimsbyAudio, TheShippedAssetsHoldEveryGameSoundAndValidVolumes) {
    for (const char* name : {"Click", "CoinCollectingShort", "CriticalHit", "DoubleKill", "EnemyHit", "EnemyHitEffect",
                             "EnemyShooting", "HeadShot", "VantariShot", "PlayerHitFull", "Scope", "Vandalism"}) {
        AudioSource* source = Rimsby::PlaySingleAudio(name, nullptr);
        ASSERT_TRUE(source) << name;
        EXPECT_EQ(source->OutputAudioMixerGroup()->Name(), "SFX");
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_LT(source->Clip()->Length(), 1) << name;
        EXPECT_EQ(source->Owner().Name(), std::string(name) + " Audio Source");
    }
    StopAction stop;
    AudioSource* music = Rimsby::PlayLoopedAudio("GamePlayMusic", nullptr, stop);
    EXPECT_EQ(music->OutputAudioMixerGroup()->Name(), "Music");
    EXPECT_EQ(music->Owner().Name(), "GamePlayMusic Audio Source (Looped)");
    EXPECT_TRUE(music->Loop());

    const auto config = Rimsby::Config();
    for (const AudioMixerGroupVolumePreset& preset : config->AudioMixerGroupVolumePresets) {
        EXPECT_THAT(preset.Validate(), testing::IsEmpty()) << preset.ExposedParameter();
    }
    // The parameter is left out on purpose. The matcher below allows one message and no more, so
    // the valid group must not be complained about.
    const auto empty = FromJson<AudioMixerGroupVolumePreset>(R"({"AudioMixerGroup": "Audio/GameMixer:SFX"})", "test");
    EXPECT_THAT(empty.Validate(), testing::ElementsAre(HasSubstr("names no exposed parameter")));
    EXPECT_EQ(Rimsby::FindAudioMixerSnapshot("Snapshot"),
              Resources::Load<AudioMixer>("Audio/GameMixer")->FindSnapshot("Snapshot"));
    EXPECT_EQ(Rimsby::FindAudioMixerSnapshot("Paused"), nullptr);
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(RimsbyAudio, BadNamesAndPresetsWithoutClipsPlayNothing) {
    SetAsset("Config/RimsbyConfig.json", R"({"DefaultAudioSourcePrefab": "@Audio/AudioSource",
        "AudioSourcePresets": {"Silent": {"AudioMixerGroup": "Audio/GameMixer:SFX"},
                               "Beep": {"AudioClips": ["Audio/Click"]}}})");
    Start();
    // Filled in beforehand, so the check below can tell that a failed request clears the stop
    // action and does not leave the old one in place.
    StopAction stop = [] {};
    EXPECT_EQ(Rimsby::PlayLoopedAudio("Beep", nullptr, stop), nullptr);
    EXPECT_FALSE(stop);
    EXPECT_EQ(log->Count("The pooled object has no AudioSource component"), 1) << "before the start";

    Rimsby::Instance().Initialize();
    const int waiting = Rimsby::AudioSourcePools()->CountInactive();
    const struct {
        const char* id;
        const char* error;
    } cases[] = {{"", "Source name is invalid"},
                 {"Click", "No AudioSourcePreset found with name: Click"},
                 {"Silent", "AudioSourcePreset has no AudioClip: Silent"}};
    for (const auto& [id, error] : cases) {
        stop = [] {};
        EXPECT_EQ(Rimsby::PlayLoopedAudio(id, nullptr, stop), nullptr) << id;
        EXPECT_FALSE(stop);
        EXPECT_EQ(Rimsby::PlaySingleAudio(id, {1, 2, 3}, {}, nullptr), nullptr) << id;
        // Two, because the looped and the single request each report the same error.
        EXPECT_EQ(log->Count(error), 2) << id;
    }
    EXPECT_EQ(Rimsby::AudioSourcePools()->CountInactive(), waiting) << "no source was taken";
    Rimsby::ReleaseAudioSource(nullptr);
    EXPECT_EQ(log->Count("Audio source is null"), 1);
    EXPECT_EQ(expectedEscapes, 0);
}

TEST_F(RimsbyAudio, ATemplateWithoutASourcePlaysNothingAndMakesNoCopyForEachRequest) {
    SetAsset("Audio/Bare.json", R"({"name": "Bare"})");
    SetAsset("Config/RimsbyConfig.json", R"({"DefaultAudioSourcePrefab": "@Audio/Bare", "AudioPoolInitSize": 2,
        "AudioSourcePresets": {"Click": {"AudioClips": ["Audio/Click"]}}})");
    Start();
    Rimsby::Instance().Initialize();
    // Five requests give five errors, but the pool stays at the two copies made at the start: a
    // copy without a source goes back to be tried again and no new one is made for it.
    for (int request = 0; request < 5; ++request) {
        EXPECT_EQ(Rimsby::PlaySingleAudio("Click", nullptr), nullptr);
    }
    EXPECT_EQ(log->Count("The pooled object has no AudioSource component"), 5);
    EXPECT_EQ(Rimsby::AudioSourcePools()->CountAll(), 2);
    EXPECT_EQ(Rimsby::AudioSourcePools()->CountActive(), 0);
}

TEST_F(RimsbyAudio, AOneShotIsReleasedAfterItsLengthInRealTimeEvenInSlowMotion) {
    SceneObject& gun = SceneObject::Create("Gun");
    AudioSource* shot = Rimsby::PlaySingleAudio("VantariShot", {0, 1, 2}, {}, &gun);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Owner().Parent(), &gun);
    EXPECT_EQ(shot->Owner().Position(), Vec3(0, 1, 2));
    const float length = shot->Clip()->Length();
    Time::SetTimeScale(0.1f);
    // Stops 0.05 s before the clip's end, and the next step goes 0.05 s past it. At a time scale
    // of 0.1 game time has moved by a tenth of that, so a timer in game time would still be
    // holding the source.
    Run(length - 0.05);
    EXPECT_EQ(shot->Owner().Parent(), &gun);
    Run(0.1);
    EXPECT_FALSE(shot->Owner().ActiveSelf());
    EXPECT_EQ(shot->Owner().Parent(), Rimsby::AudioSourcePools()->Container());
    EXPECT_EQ(shot->Clip(), nullptr);
    EXPECT_EQ(log->Count("VantariShot Audio Source is stopped playing"), 1);

    // This source hangs under the gun and is destroyed with it. Its release must then pass without
    // a message, as there is nothing left to give back to the pool.
    AudioSource* hit = Rimsby::PlaySingleAudio("EnemyHit", &gun);
    Destroy(gun);
    Run(1);
    EXPECT_EQ(log->Count("EnemyHit Audio Source is stopped playing"), 0) << "destroyed with its parent";
    (void)hit;
}

TEST_F(RimsbyAudio, AStopActionReleasesItsSourceOnceAndNeverAnotherSoundsSource) {
    StopAction stopMusic;
    AudioSource* music = Rimsby::PlayLoopedAudio("GamePlayMusic", nullptr, stopMusic);
    stopMusic();
    EXPECT_FALSE(music->IsPlaying());
    // Counted with the music's source back in the pool, so the scope takes one of these and leaves
    // waiting - 1. If the old stop action released the reused source, the number would go up
    // again.
    const int waiting = Rimsby::AudioSourcePools()->CountInactive();

    StopAction stopScope;
    AudioSource* scope = Rimsby::PlayLoopedAudio("Scope", nullptr, stopScope);
    EXPECT_EQ(scope, music) << "the pool hands out the source it got back last";
    stopMusic();
    EXPECT_TRUE(scope->IsPlaying()) << "the old stop action has no say over the new sound";
    EXPECT_EQ(Rimsby::AudioSourcePools()->CountInactive(), waiting - 1);
    EXPECT_EQ(log->Count("is released to AudioSourcePools"), 1);

    // A one-shot released early by its caller: its timer must leave the next user of the source alone.
    AudioSource* click = Rimsby::PlaySingleAudio("Click", nullptr);
    Rimsby::ReleaseAudioSource(click);
    StopAction stopLoop;
    AudioSource* loop = Rimsby::PlayLoopedAudio("EnemyShooting", nullptr, stopLoop);
    EXPECT_EQ(loop, click);
    // Longer than the click, so the click's timer has run out by now, and the looped sound on the
    // same source must still be playing.
    Run(1);
    EXPECT_TRUE(loop->IsPlaying());
}

TEST_F(RimsbyAudio, ReleasedSourcesBeyondThePoolsMaximumAreDestroyed) {
    SetAsset("Config/RimsbyConfig.json", R"({"DefaultAudioSourcePrefab": "@Audio/AudioSource",
        "AudioPoolInitSize": 1, "AudioPoolMaxSize": 2,
        "AudioSourcePresets": {"Click": {"AudioClips": ["Audio/Click"]}}})");
    Start();
    Rimsby::Instance().Initialize();
    // Four sounds at once go beyond the first size of 1 and the maximum of 2, which limits the
    // sources kept waiting and not those in play. Of the four given back, two are kept and two
    // destroyed.
    std::vector<StopAction> stops(4);
    // A handle reads as false once its object is destroyed, so the lost objects can be counted
    // without touching them.
    std::vector<Handle<SceneObject>> objects;
    objects.reserve(stops.size());
    for (StopAction& stop : stops) {
        objects.emplace_back(Rimsby::PlayLoopedAudio("Click", nullptr, stop)->Owner());
    }
    for (const StopAction& stop : stops) {
        stop();
    }
    // The frame lets the destruction take effect before the handles are counted.
    Frames();
    EXPECT_EQ(Rimsby::AudioSourcePools()->CountInactive(), 2);
    EXPECT_EQ(std::ranges::count_if(objects, [](const auto& object) { return !object; }), 2);
}

} // namespace
} // namespace Tests
