/*
 * Opens the default OpenAL device and feeds it from one worker thread. The constructor leaves
 * `_context` null when a step fails, and `Stream` then does nothing. Otherwise `Stream` opens the
 * mixer's output and starts `Pump`, which renders floats, turns them into 16-bit samples and
 * queues them until the destructor sets `_stopping`.
 */
#include "host/SoundDevice.h"

#include "engine/audio/AudioMixerOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Host {

SoundDevice::SoundDevice() {
    // The last 0 keeps a level that the environment already sets.
    setenv("ALSOFT_LOGLEVEL", "0", 0); // a machine without sound is no error worth a page of lines
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        _description = "no sound device: playing silently";
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        _description = "the sound device cannot start: playing silently";
        return;
    }
    // Stored only now, so a `_context` that is not null means a device that started.
    _device = device;
    _context = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    _description = std::string("sound on ") + (name ? name : "the default device");
}

void SoundDevice::Stream(std::shared_ptr<Engine::AudioMixerOutput> output) {
    // A second call is ignored: assigning to a joinable `std::thread` would end the program.
    if (!_context || _streamer.joinable()) {
        return;
    }
    output->Open(SampleRate);
    _streamer = std::thread([this, output = std::move(output)] { Pump(output); });
}

void SoundDevice::Pump(const std::shared_ptr<Engine::AudioMixerOutput>& output) {
    alcMakeContextCurrent(static_cast<ALCcontext*>(_context));
    ALuint source = 0;
    alGenSources(1, &source);
    std::array<ALuint, 4> buffers{};
    alGenBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    std::vector<float> mixed(FramesPerBuffer * Engine::AudioMixerOutput::Channels);
    std::vector<std::int16_t> samples(mixed.size());
    const auto fill = [&](ALuint buffer) {
        output->Render(mixed.data(), FramesPerBuffer);
        // Clamped first, since louder sums would not fit into 16 bits: 1.5 becomes 32767 and -1.0
        // becomes -32767.
        std::ranges::transform(mixed, samples.begin(), [](float value) {
            return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767));
        });
        alBufferData(buffer, AL_FORMAT_STEREO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), SampleRate);
        alSourceQueueBuffers(source, 1, &buffer);
    };
    // All four are queued before playback starts, about 85 ms of sound.
    for (const ALuint buffer : buffers) {
        fill(buffer);
    }
    alSourcePlay(source);
    while (!_stopping) {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            fill(buffer);
        }
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            alSourcePlay(source); // it starved: start again rather than stay silent
        }
        // Well below the 21 ms of one buffer, so played buffers are refilled while others still
        // sound.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The source goes first, since OpenAL does not delete buffers that a source still holds.
    alSourceStop(source);
    alDeleteSources(1, &source);
    alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
}

SoundDevice::~SoundDevice() {
    // Set before the join, as the loop in `Pump` ends only on this flag; the thread must be done
    // before its context goes.
    _stopping = true;
    if (_streamer.joinable()) {
        _streamer.join();
    }
    if (_context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(_context));
        alcCloseDevice(static_cast<ALCdevice*>(_device));
    }
}

} // namespace Host
