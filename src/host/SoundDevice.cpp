#include "host/SoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>

namespace Host {

SoundDevice::SoundDevice() {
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
    _device = device;
    _context = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    _description = std::string("sound on ") + (name ? name : "the default device");
}

SoundDevice::~SoundDevice() {
    if (_context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(_context));
        alcCloseDevice(static_cast<ALCdevice*>(_device));
    }
}

} // namespace Host
