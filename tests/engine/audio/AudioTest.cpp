/*
 * Checks WAV loading, the mixer and audio sources by rendering sound into memory and measuring it,
 * without a sound device. The fixture loads a small mixer and opens the output at 44100 Hz, and
 * the tests call Render themselves, mostly through Level. Clips hold one constant value, so the
 * measured level is that value times the gains on its way. Rendering moves the voices on, while
 * Frames or Run lets changes to sources and mixer reach the output, so many tests run a frame
 * before they measure.
 */
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Time.h"
#include "support/RuntimeTest.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Tests {
namespace {

/// A WAV file of the given format holding `frames` frames of one value.
std::string Wav(int channels, int frequency, int bits, int frames, std::int16_t value = 8192, int encoding = 1) {
    std::string body;
    for (int sample = 0; sample < frames * channels; ++sample) {
        body += static_cast<char>(value & 0xFF);
        body += static_cast<char>(value >> 8 & 0xFF);
    }
    const auto u32 = [](std::uint32_t number) {
        return std::string{static_cast<char>(number), static_cast<char>(number >> 8), static_cast<char>(number >> 16),
                           static_cast<char>(number >> 24)};
    };
    const auto u16 = [](int number) { return std::string{static_cast<char>(number), static_cast<char>(number >> 8)}; };
    const std::string format = u16(encoding) + u16(channels) + u32(static_cast<std::uint32_t>(frequency)) +
                               u32(static_cast<std::uint32_t>(frequency * channels * 2)) + u16(channels * 2) +
                               u16(bits);
    // The LIST chunk has an odd size of 3 and therefore a padding byte that its size does not
    // count. A reader has to skip both the unknown chunk and the padding to find "data". The zero
    // is added as a character of its own because a zero inside the literal would end the string
    // there.
    const std::string chunks = "WAVEfmt " + u32(16) + format + "LIST" + u32(3) + "abc" + '\0' + "data" +
                               u32(static_cast<std::uint32_t>(body.size())) + body;
    return "RIFF" + u32(static_cast<std::uint32_t>(chunks.size())) + chunks;
}

struct Audio : RuntimeTest {
    Audio() {
        // A volume of -6.0206 dB is a factor of 0.5, which keeps the expected levels simple. Shots
        // lies below SFX, and Music and SFX, which name no parent, are still subject to Master.
        SetAsset("Audio/TestMixer.json", R"({
            "groups": [{"name": "Master"}, {"name": "Music"}, {"name": "SFX"}, {"name": "Shots", "parent": "SFX"}],
            "exposedParameters": [{"name": "SFXVolume", "group": "SFX"}, {"name": "MasterVolume", "group": "Master"}],
            "snapshots": [{"name": "Normal", "volumes": {"Music": -6.0206}},
                          {"name": "Quiet", "volumes": {"Music": -80, "Master": -6.0206}}]
        })");
        Start();
        output = AudioMixerOutput::Current();
        output->Open(44100);
        mixer = Resources::Load<AudioMixer>("Audio/TestMixer");
    }

    /// A source on a new object, playing a clip of one value at full volume through the group.
    AudioSource& Source(std::string_view group, float value = 0.5f, float seconds = 1, bool loop = false) {
        auto& source = SceneObject::Create(std::string(group)).AddComponent<AudioSource>();
        // The clip has the rate of the output, so at normal pitch one rendered frame uses up one
        // sample of it.
        source.SetClip(
            AudioClip::Create("flat", std::vector<float>(static_cast<std::size_t>(seconds * 44100), value), 1, 44100));
        source.SetLoop(loop);
        source.SetOutputAudioMixerGroup(
            group.empty() ? nullptr : std::shared_ptr<AudioMixerGroup>(mixer, mixer->FindGroup(group)));
        source.Play();
        return source;
    }

    /// The mean level of the left channel over the next `count` frames, after the gains have settled.
    float Level(int count = 2048) {
        // Frames are stereo pairs, hence twice the count, and the buffer must also hold the 1024
        // frames rendered first. Those let the gains settle and are overwritten by the second
        // call. Each call thus moves the voices on by 1024 + count frames, 3072 by default, which
        // matters for short clips.
        std::vector<float> frames(static_cast<std::size_t>(std::max(count, 1024)) * 2);
        output->Render(frames.data(), 1024);
        output->Render(frames.data(), count);
        double sum = 0;
        for (int frame = 0; frame < count; ++frame) {
            sum += frames[static_cast<std::size_t>(frame) * 2];
        }
        return static_cast<float>(sum / count);
    }

    std::shared_ptr<AudioMixerOutput> output;
    std::shared_ptr<AudioMixer> mixer;
};

TEST_F(Audio, LoadsShippedWavFilesAndRefusesOthersNamingTheProblem) {
    const auto clip = AudioClip::FromWav(Wav(2, 48000, 16, 4800, -16384), "Audio/Stereo.wav");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 48000);
    EXPECT_EQ(clip->Samples(), 4800);
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
    EXPECT_FLOAT_EQ(clip->Sample(10, 1), -0.5f);
    EXPECT_EQ(clip->Name(), "Stereo");

    const struct {
        std::string bytes;
        const char* problem;
    } bad[] = {
        {"RIFF1234WAVX", "no RIFF WAVE file"},
        {Wav(1, 44100, 8, 10), "expected 16-bit PCM"},
        {Wav(1, 44100, 16, 10, 0, 3), "expected 16-bit PCM"},
        {Wav(3, 44100, 16, 10), "expected one or two channels"},
        {Wav(1, 22050, 16, 10), "expected 44100 or 48000"},
        {Wav(1, 44100, 16, 10).substr(0, 60), "ends too early"},
    };
    for (const auto& [bytes, problem] : bad) {
        try {
            AudioClip::FromWav(bytes, "Audio/Bad.wav");
            ADD_FAILURE() << problem;
        } catch (const DataError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("Audio/Bad.wav")) << problem;
            EXPECT_THAT(error.what(), testing::HasSubstr(problem));
        }
    }

    SetAsset("Audio/Broken.wav", Wav(1, 8000, 16, 10));
    EXPECT_EQ(AudioClip::Load("Audio/Broken"), nullptr);
    EXPECT_EQ(AudioClip::Load("Audio/Missing"), nullptr);
    // Two loads returned null, but only the broken file is an error. A missing one is not logged.
    ASSERT_EQ(log->Errors().size(), 1U);
    EXPECT_THAT(log->Errors()[0], testing::HasSubstr("Audio/Broken.wav"));
}

TEST_F(Audio, GroupVolumesMultiplyDownTheTreeAndSilenceAtTheFloor) {
    AudioSource& shot = Source("Shots");
    EXPECT_NEAR(Level(), 0.5f, 1e-4);
    mixer->SetFloat("SFXVolume", -6.0206f);
    mixer->SetFloat("MasterVolume", -6.0206f);
    Frames();
    // The clip's 0.5 is halved by SFX and again by Master: 0.5 * 0.5 * 0.5 = 0.125. The source
    // plays through Shots, so the volume of SFX reaches it from the parent.
    EXPECT_NEAR(Level(), 0.125f, 1e-4);
    EXPECT_EQ(mixer->GetFloat("SFXVolume"), -6.0206f);
    EXPECT_FALSE(mixer->SetFloat("Unknown", 0));
    EXPECT_FALSE(mixer->GetFloat("Unknown"));

    mixer->SetFloat("SFXVolume", -80);
    Frames();
    EXPECT_EQ(Level(), 0) << "the floor is silence, not 10^-4";
    EXPECT_TRUE(shot.IsPlaying());
    mixer->SetFloat("SFXVolume", -200);
    // Values below the floor of -80 are raised to it, and GetFloat shows this at once, without a
    // frame in between.
    EXPECT_EQ(mixer->GetFloat("SFXVolume"), -80);
}

TEST_F(Audio, SnapshotsTransitionOverRealTimeUnderTheExposedOverrides) {
    Source("Music");
    EXPECT_NEAR(Level(), 0.25f, 1e-4) << "the first snapshot holds at the start";

    Time::SetTimeScale(0);
    mixer->FindSnapshot("Quiet")->TransitionTo(1);
    Run(0.5);
    const float halfway = Level();
    EXPECT_GT(halfway, 0);
    // Half way, Music is near -43 dB and Master near -3 dB, about 0.005 together, which leaves
    // some 0.0025 of the clip's 0.5. Blending the factors instead would give roughly 0.09, far
    // above the bound.
    EXPECT_LT(halfway, 0.01f) << "volumes move in decibels";
    Run(0.6);
    EXPECT_EQ(Level(), 0);

    Source("SFX");
    mixer->SetFloat("MasterVolume", 0);
    Frames();
    EXPECT_NEAR(Level(), 0.5f, 1e-4) << "the exposed master overrides the snapshot";
    EXPECT_TRUE(mixer->ClearFloat("MasterVolume"));
    Frames();
    // Without the exposed value the master returns to the -6.0206 dB of the Quiet snapshot, which
    // halves the 0.5.
    EXPECT_NEAR(Level(), 0.25f, 1e-4);
}

TEST_F(Audio, SourcesPlayStopPauseLoopAndFollowTheirObject) {
    AudioSource& once = Source("", 0.5f, 0.1f);
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_NEAR(Level(1000), 0.5f, 1e-4);
    once.Pause();
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(Level(), 0);
    once.UnPause();
    // The clip has 4410 frames, of which 2024 were used before the pause and none during it, so
    // this call runs past its end. The frame after it lets the source and the output notice that.
    Level(4410);
    Frames();
    EXPECT_FALSE(once.IsPlaying()) << "ended with its clip";
    EXPECT_EQ(output->VoiceCount(), 0) << "ended voices are dropped";

    AudioSource& loop = Source("", 0.25f, 0.01f, true);
    // The clip is only 441 frames long, so this repeats it about a hundred times.
    Level(44100);
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_NEAR(Level(), 0.25f, 1e-4);
    loop.PlayOneShot(AudioClip::Create("one", std::vector<float>(4410, 0.5f), 1, 44100), 0.5f);
    // The one-shot adds 0.5 * 0.5 = 0.25 to the 0.25 of the loop. The short count keeps the
    // measurement within the 4410 frames of the one-shot.
    EXPECT_NEAR(Level(200), 0.5f, 1e-4);
    loop.Owner().SetActive(false);
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(output->VoiceCount(), 0);
}

TEST_F(Audio, PitchPanAndDistanceShapeTheVoice) {
    AudioSource& source = Source("", 0.5f, 1);
    source.SetPitch(2);
    source.SetPanStereo(1);
    Frames();
    std::vector<float> frames(2 * 4410);
    output->Render(frames.data(), 4410);
    // Frame 4000 is late enough for the gains to have settled. The even index is the left channel
    // and the odd one the right.
    EXPECT_EQ(frames[2 * 4000], 0) << "panned right";
    EXPECT_NEAR(frames[2 * 4000 + 1], 0.5f, 1e-4);
    EXPECT_NEAR(source.PlaybackTime(), 0.2f, 1e-3) << "twice as fast";

    // Level reads the left channel only, so the pan has to return to the centre before the
    // distance can be measured.
    source.SetPanStereo(0);
    source.SetSpatialBlend(1);
    source.Owner().SetPosition({0, 0, 4});
    SceneObject::Create("Ears").AddComponent<AudioListener>();
    Frames();
    EXPECT_NEAR(Level(), 0.125f, 1e-4) << "logarithmic rolloff: 1 / distance";
    source.SetRolloffMode(AudioRolloffMode::Linear);
    source.SetMaxDistance(8);
    Frames();
    // Linear rolloff falls from full volume at distance 1 to nothing at 8, so at 4 it leaves (8 -
    // 4) / (8 - 1) = 4 / 7.
    EXPECT_NEAR(Level(), 0.5f * 4 / 7, 1e-4);
}

TEST_F(Audio, WithoutTheHostVoicesMoveOnWithRealTime) {
    // With the output closed nobody calls Render, so playback has to advance by the frames of the
    // game. It uses real time: after 0.25 seconds at a time scale of 0.1 the position is 0.25, not
    // 0.025.
    output->Close();
    AudioSource& source = Source("", 0.5f, 0.5f);
    Time::SetTimeScale(0.1f);
    Run(0.25);
    EXPECT_NEAR(source.PlaybackTime(), 0.25f, 0.02f);
    EXPECT_TRUE(source.IsPlaying());
    Run(0.3);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Audio, ClipsAndGroupsAreNamedInAssets) {
    SetAsset("Audio/Beep.wav", Wav(1, 44100, 16, 441));
    // The part after the colon names a group within the mixer asset. The clip lasts 441 frames, so
    // it must loop to be heard throughout Level, where 0.25 at volume 0.5 gives 0.125.
    SetAsset("Speaker.json", R"({"AudioSource": {"clip": "Audio/Beep", "output": "Audio/TestMixer:SFX",
                                                 "loop": true, "volume": 0.5}})");
    SetAsset("Mute.json", R"({"AudioSource": {"output": "Audio/TestMixer:Drums"}})");
    SceneObject& speaker = Instantiate(*Resources::LoadTemplate("Speaker"));
    auto& source = speaker.RequireComponent<AudioSource>();
    EXPECT_EQ(source.Clip(), AudioClip::Load("Audio/Beep"));
    EXPECT_EQ(source.OutputAudioMixerGroup()->Name(), "SFX");
    EXPECT_TRUE(source.IsPlaying()) << "plays on awake";
    EXPECT_NEAR(Level(), 0.125f, 1e-4);

    EXPECT_EQ(Resources::LoadTemplate("Mute"), nullptr);
    ASSERT_EQ(log->Errors().size(), 1U);
    EXPECT_THAT(log->Errors()[0], testing::HasSubstr("has no group \"Drums\""));
}

} // namespace
} // namespace Tests
