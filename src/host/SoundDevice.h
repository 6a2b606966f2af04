#pragma once

#include <string>

namespace Host {

/// The machine's sound output. Without a device the game plays silently.
class SoundDevice {
public:
    SoundDevice();
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    bool IsOpen() const { return _context != nullptr; }
    /// The device's name, or why there is none.
    const std::string& Description() const { return _description; }

private:
    void* _device = nullptr;
    void* _context = nullptr;
    std::string _description;
};

} // namespace Host
