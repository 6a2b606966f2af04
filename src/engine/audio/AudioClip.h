#pragma once

#include "engine/assets/Fields.h"

#include <cstdint>
#include <vector>

namespace Engine {

/// Sound as interleaved samples from -1 to 1, loaded once a run. Its samples never change after the load, so
/// any thread may read them.
class AudioClip final : public Asset {
public:
    /// Parses a WAV file: PCM, mono or stereo, 16-bit, 44.1 or 48 kHz. Throws a DataError that names `source`.
    static std::shared_ptr<AudioClip> FromWav(std::string_view bytes, std::string_view source);
    /// The clip of the file `path` + ".wav" in the assets, or null, which is logged when the file is malformed.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    /// A clip made in code; `samples` holds `channels` values per frame.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels, int frequency);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    /// Frames per second.
    int Frequency() const { return _frequency; }
    /// In frames.
    std::int64_t Samples() const {
        return static_cast<std::int64_t>(_wave.empty() ? _data.size() : _wave.size()) / _channels;
    }
    /// In seconds.
    float Length() const { return static_cast<float>(Samples()) / static_cast<float>(_frequency); }
    /// The sample of a channel in a frame; a mono clip gives its one channel for both.
    float Sample(std::int64_t frame, int channel) const {
        const auto index = static_cast<std::size_t>(frame * _channels + (channel < _channels ? channel : 0));
        return _wave.empty() ? _data[index] : static_cast<float>(_wave[index]) * (1.f / 32768.f);
    }

private:
    std::string _name;
    std::vector<float> _data;
    /// A WAV file's own 16-bit samples, half the memory of floats; `_data` is then empty.
    std::vector<std::int16_t> _wave;
    int _channels = 1;
    int _frequency = 44100;
};

/// A clip is written as its resource path without the extension: "Audio/Click" is assets/Audio/Click.wav.
template <>
struct Codec<std::shared_ptr<AudioClip>> {
    static void Read(std::shared_ptr<AudioClip>& clip, const JsonReader& json);
    static void Write(const std::shared_ptr<AudioClip>& clip, const JsonWriter& json);
};

} // namespace Engine
