#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace Engine {

/// How one voice of a source sounds at present, as the main thread hands it to the mix.
struct VoiceSettings {
    /// The source's volume times its groups' gains and its distance's attenuation.
    float gain = 1;
    /// From -1, left only, to 1, right only.
    float pan = 0;
    /// Playback speed; 1 is the clip's own rate.
    float pitch = 1;
    bool loop = false;
    bool paused = false;
};

/// The software mixer: it holds the voices that sources play and renders them into interleaved stereo float frames
/// on request. The host's sound device pulls the mix with Render from its own thread; every call takes one short
/// lock. Until the host opens the output, and without a host, the voices advance with real time all the same, so that
/// nothing in the game depends on whether sound is heard.
class AudioMixerOutput {
public:
    using VoiceId = std::uint64_t;

    static constexpr int Channels = 2;
    /// The rate at which voices advance while the output is closed.
    static constexpr int UnopenedSampleRate = 48000;

    /// The output of the current run. Ask on the main thread; the answer may be kept and rendered on any thread, also
    /// after the run, when it renders silence.
    static const std::shared_ptr<AudioMixerOutput>& Current();

    /// The host renders at this rate from now on, so real time no longer moves the voices.
    void Open(int sampleRate);
    /// Back to advancing with real time. The voices stay.
    void Close();
    bool IsOpen() const;
    int SampleRate() const;

    /// Fills `count` frames of two floats each with the mix, from -1 to 1, and moves every voice on by as much.
    /// Safe on any thread.
    void Render(float* frames, int count);
    /// Moves the voices on by that much time without mixing, as a closed output does once per frame.
    void Advance(double seconds);

    /// For AudioSource, on the main thread: a voice that plays the clip from `startSeconds` on.
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double startSeconds = 0);
    void Update(VoiceId voice, const VoiceSettings& settings);
    void Stop(VoiceId voice);
    /// Whether the voice exists and, unless it loops, has not reached the end of its clip. A paused voice counts.
    bool IsSounding(VoiceId voice) const;
    /// The voice's place in its clip, in seconds.
    std::optional<double> Position(VoiceId voice) const;
    /// Voices that are still held, ended ones included until their source notices.
    int VoiceCount() const;
    /// Drops every voice, as the end of the run does.
    void StopAll();

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0; ///< In frames of the clip.
        float gain = 0;      ///< Moves toward settings.gain a little every frame, so that changes do not click.
        bool ended = false;
    };

    /// Mixes into `frames` when it is not null. Call with the lock held.
    void Mix(float* frames, int count, int sampleRate);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    VoiceId _nextId = 1;
    int _sampleRate = 0;
};

} // namespace Engine
