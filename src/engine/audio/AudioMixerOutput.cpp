/*
 * Keeps a list of voices and moves each through its clip, either mixing it into a buffer or only
 * advancing its position. Render and Advance both end in Mix, which does the work for an open and
 * a closed output alike. Voices are named by id, and public calls take the mutex themselves, so
 * the private Mix and Find expect it to be held. A voice that reaches its end stays in the list,
 * marked as ended, until Stop or StopAll removes it.
 */
#include "engine/audio/AudioMixerOutput.h"

#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Engine {
namespace {

/// How long a change of gain takes to arrive in full, in seconds.
constexpr float GainRampSeconds = 0.01f;

// Others may keep the shared output beyond the run, so its voices are dropped here instead of
// relying on its destruction.
struct OutputSlot {
    OutputSlot() : output(std::make_shared<AudioMixerOutput>()) {}
    ~OutputSlot() { output->StopAll(); }

    std::shared_ptr<AudioMixerOutput> output;
};

} // namespace

const std::shared_ptr<AudioMixerOutput>& AudioMixerOutput::Current() {
    return PerRun<OutputSlot>().output;
}

void AudioMixerOutput::Open(int sampleRate) {
    const std::lock_guard lock(_mutex);
    _sampleRate = std::max(1, sampleRate);
}

void AudioMixerOutput::Close() {
    const std::lock_guard lock(_mutex);
    _sampleRate = 0;
}

bool AudioMixerOutput::IsOpen() const {
    const std::lock_guard lock(_mutex);
    return _sampleRate > 0;
}

int AudioMixerOutput::SampleRate() const {
    const std::lock_guard lock(_mutex);
    return _sampleRate > 0 ? _sampleRate : UnopenedSampleRate;
}

void AudioMixerOutput::Render(float* frames, int count) {
    if (count <= 0) {
        return;
    }
    std::fill_n(frames, static_cast<std::size_t>(count) * Channels, 0.f);
    const std::lock_guard lock(_mutex);
    Mix(frames, count, _sampleRate > 0 ? _sampleRate : UnopenedSampleRate);
    // Clamped only after all voices are summed, as several loud ones together can pass 1.
    for (float& sample : std::span(frames, static_cast<std::size_t>(count) * Channels)) {
        sample = std::clamp(sample, -1.f, 1.f);
    }
}

// A frame of 1/60 second moves the voices by 800 frames. It does not ask whether the output is
// open; together with Render it would move them twice.
void AudioMixerOutput::Advance(double seconds) {
    const std::lock_guard lock(_mutex);
    const int count = static_cast<int>(std::lround(seconds * UnopenedSampleRate));
    if (count > 0) {
        Mix(nullptr, count, UnopenedSampleRate);
    }
}

AudioMixerOutput::VoiceId AudioMixerOutput::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                                                  double startSeconds) {
    const std::lock_guard lock(_mutex);
    // Converts to clip frames, so 0.5 seconds at 44100 is 22050. This has to precede the move of
    // `clip` below.
    const double position = std::max(0.0, startSeconds) * clip->Frequency();
    // The gain begins at its target, so a new voice starts at full level without a ramp.
    _voices.push_back(
        {.id = _nextId, .clip = std::move(clip), .settings = settings, .position = position, .gain = settings.gain});
    return _nextId++;
}

void AudioMixerOutput::Update(VoiceId voice, const VoiceSettings& settings) {
    const std::lock_guard lock(_mutex);
    if (Voice* found = Find(voice)) {
        found->settings = settings;
    }
}

void AudioMixerOutput::Stop(VoiceId voice) {
    const std::lock_guard lock(_mutex);
    // Removes the voice at once, without ramping its gain down.
    std::erase_if(_voices, [voice](const Voice& held) { return held.id == voice; });
}

bool AudioMixerOutput::IsSounding(VoiceId voice) const {
    const std::lock_guard lock(_mutex);
    const Voice* found = Find(voice);
    return found && !found->ended;
}

std::optional<double> AudioMixerOutput::Position(VoiceId voice) const {
    const std::lock_guard lock(_mutex);
    const Voice* found = Find(voice);
    return found ? std::optional(found->position / found->clip->Frequency()) : std::nullopt;
}

int AudioMixerOutput::VoiceCount() const {
    const std::lock_guard lock(_mutex);
    return static_cast<int>(_voices.size());
}

void AudioMixerOutput::StopAll() {
    const std::lock_guard lock(_mutex);
    _voices.clear();
}

void AudioMixerOutput::Mix(float* frames, int count, int sampleRate) {
    // At 48000 frames a second this is 1/480 per frame, so going from 0 to 1 takes 480 frames and
    // smaller changes take less.
    const float rampStep = 1.f / (GainRampSeconds * static_cast<float>(sampleRate));
    for (Voice& voice : _voices) {
        if (voice.ended || voice.settings.paused) {
            continue;
        }
        const AudioClip& clip = *voice.clip;
        const std::int64_t length = clip.Samples();
        // Keeps fmod below from dividing by zero. A looping voice with an empty clip stays silent
        // but never ends.
        if (length == 0) {
            voice.ended = !voice.settings.loop;
            continue;
        }
        // Clip frames per output frame: a 44100 clip at pitch 1 moves by 0.91875 in a 48000 mix.
        // Pitch 0 holds the voice in place.
        const double step = std::clamp(voice.settings.pitch, 0.f, 3.f) * clip.Frequency() / sampleRate;
        const float pan = std::clamp(voice.settings.pan, -1.f, 1.f);
        // Pan only lowers the opposite side: 0.25 gives 0.75 left and 1 right.
        const float leftShare = pan > 0 ? 1 - pan : 1.f;
        const float rightShare = pan < 0 ? 1 + pan : 1.f;
        if (!frames) {
            voice.gain = voice.settings.gain;
            voice.position += step * count;
            if (voice.position >= static_cast<double>(length)) {
                voice.ended = !voice.settings.loop;
                // fmod also covers a step that spans several loops: 250 in a clip of 100 frames
                // becomes 50.
                voice.position =
                    voice.ended ? static_cast<double>(length) : std::fmod(voice.position, static_cast<double>(length));
            }
            continue;
        }
        for (int frame = 0; frame < count; ++frame) {
            // Checked before sampling, so `index` stays inside the clip. A voice that passes its
            // end on the last frame of a call is marked as ended in the next one.
            if (voice.position >= static_cast<double>(length)) {
                if (!voice.settings.loop) {
                    voice.ended = true;
                    break;
                }
                voice.position = std::fmod(voice.position, static_cast<double>(length));
            }
            const auto index = static_cast<std::int64_t>(voice.position);
            const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
            // The last frame blends into the first when looping, and otherwise into itself.
            const std::int64_t next = index + 1 < length ? index + 1 : (voice.settings.loop ? 0 : index);
            const float target = voice.settings.gain;
            voice.gain =
                voice.gain < target ? std::min(target, voice.gain + rampStep) : std::max(target, voice.gain - rampStep);
            for (int channel = 0; channel < Channels; ++channel) {
                // Interpolates between neighbours: position 2.25 takes 0.75 of frame 2 and 0.25 of
                // frame 3.
                const float sample =
                    clip.Sample(index, channel) + (clip.Sample(next, channel) - clip.Sample(index, channel)) * fraction;
                frames[frame * Channels + channel] += sample * voice.gain * (channel == 0 ? leftShare : rightShare);
            }
            voice.position += step;
        }
    }
}

// The pointer is good only while the lock is held, since Start and Stop may move the voices.
AudioMixerOutput::Voice* AudioMixerOutput::Find(VoiceId voice) {
    const auto found = std::ranges::find(_voices, voice, &Voice::id);
    return found == _voices.end() ? nullptr : &*found;
}

const AudioMixerOutput::Voice* AudioMixerOutput::Find(VoiceId voice) const {
    const auto found = std::ranges::find(_voices, voice, &Voice::id);
    return found == _voices.end() ? nullptr : &*found;
}

} // namespace Engine
