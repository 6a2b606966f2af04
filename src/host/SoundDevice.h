#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace Engine {
class AudioMixerOutput;
}

namespace Host {

/// The machine's sound output. Without a device the game plays silently.
class SoundDevice {
public:
    SoundDevice();
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    bool IsOpen() const { return _context != nullptr; }
    /// Plays what the library mixes, on a thread of its own, until the device closes. Without a device, nothing.
    void Stream(std::shared_ptr<Engine::AudioMixerOutput> output);
    /// The device's name, or why there is none.
    const std::string& Description() const { return _description; }

private:
    static constexpr int SampleRate = 48000;
    static constexpr int FramesPerBuffer = 1024; // about 21 ms: four of them keep the queue well fed

    void Pump(const std::shared_ptr<Engine::AudioMixerOutput>& output);

    std::atomic<bool> _stopping = false;
    std::thread _streamer;
    void* _device = nullptr;
    void* _context = nullptr;
    std::string _description;
};

} // namespace Host
