/*
 * Turns WAV bytes into clips and keeps them by asset path. Load looks in the run's cache first,
 * then reads the file and hands its bytes to FromWav, which walks the chunks with a WavReader and
 * leaves the making of the clip to Create. A problem inside the file travels as a DataError up to
 * Load, which logs it and yields null. The codec builds on Load and reports that null at the JSON
 * value which named the sound.
 */
#include "engine/audio/AudioClip.h"

#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"

#include <fmt/core.h>

#include <cstring>
#include <map>

namespace Engine {
namespace {

struct ClipCache {
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};

/// Reads little-endian fields from a WAV file, failing on any read past its end.
class WavReader {
public:
    WavReader(std::string_view bytes, std::string_view source) : _bytes(bytes), _source(source) {}

    std::string_view Take(std::size_t count) {
        // _offset never passes the size, so this subtraction cannot wrap; adding a huge chunk size
        // to _offset could, where size_t has 32 bits.
        if (count > _bytes.size() - _offset) {
            Fail("it ends too early");
        }
        const std::string_view taken = _bytes.substr(_offset, count);
        _offset += count;
        return taken;
    }
    std::uint32_t U32() { return Unsigned(4); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
    // A chunk header takes 8 bytes, four of id and four of size, so a shorter remainder is ignored
    // instead of failing.
    bool AtEnd() const { return _bytes.size() - _offset < 8; }

    [[noreturn]] void Fail(std::string_view problem) const {
        throw DataError(fmt::format("{}: not a sound that can be played: {}", _source, problem));
    }

private:
    std::uint32_t Unsigned(int size) {
        const std::string_view bytes = Take(static_cast<std::size_t>(size));
        std::uint32_t value = 0;
        // Starts at the last byte, the most significant one: the bytes 44 AC 00 00 give
        // 0x0000AC44, which is 44100.
        for (int index = size - 1; index >= 0; --index) {
            value = value << 8 | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(index)]);
        }
        return value;
    }

    std::string_view _bytes;
    std::string_view _source;
    std::size_t _offset = 0;
};

} // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, std::string_view source) {
    WavReader reader(bytes, source);
    if (reader.Take(4) != "RIFF" || (reader.U32(), reader.Take(4)) != "WAVE") {
        reader.Fail("it is no RIFF WAVE file");
    }
    int channels = 0;
    int frequency = 0;
    std::optional<std::string_view> data;
    // Stops at the first data chunk, so a format chunk that follows it is not seen and channels
    // stays 0.
    while (!reader.AtEnd() && !data) {
        const std::string_view id = reader.Take(4);
        const std::uint32_t size = reader.U32();
        const std::string_view body = reader.Take(size);
        if (size % 2 == 1 && !reader.AtEnd()) {
            reader.Take(1); // chunks are padded to an even size
        }
        if (id == "fmt ") {
            // A reader of its own confines these reads to the chunk: a short one fails, and extra
            // bytes at its end are skipped.
            WavReader format(body, source);
            const std::uint16_t encoding = format.U16();
            channels = format.U16();
            frequency = static_cast<int>(format.U32());
            format.Take(6); // byte rate and block alignment follow from the rest
            const std::uint16_t bits = format.U16();
            if (encoding != 1 || bits != 16) {
                reader.Fail("expected 16-bit PCM");
            }
            if (channels != 1 && channels != 2) {
                reader.Fail("expected one or two channels");
            }
            if (frequency != 44100 && frequency != 48000) {
                reader.Fail("expected 44100 or 48000 frames a second");
            }
        } else if (id == "data") {
            data = body;
        }
    }
    if (channels == 0) {
        reader.Fail("it has no format chunk before its data");
    }
    if (!data) {
        reader.Fail("it has no data chunk");
    }
    // Rounds down to whole frames: 7 bytes of stereo hold 3 samples, which is 1 full frame, so 2
    // samples are kept.
    const std::size_t count =
        data->size() / 2 / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
    std::vector<std::int16_t> samples(count);
    for (std::size_t index = 0; index < count; ++index) {
        const auto low = static_cast<std::uint8_t>((*data)[2 * index]);
        const auto high = static_cast<std::uint8_t>((*data)[2 * index + 1]);
        // The cast restores the sign: the bytes 00 80 give 0x8000, which becomes -32768.
        samples[index] = static_cast<std::int16_t>(low | high << 8);
    }
    // "Audio/Click.wav" becomes "Click". Without a slash, npos + 1 wraps to 0 and the whole text
    // is kept.
    std::string name(source.substr(source.find_last_of('/') + 1));
    name = name.substr(0, name.rfind('.'));
    auto clip = Create(std::move(name), {}, channels, frequency);
    clip->_wave = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    auto& clips = PerRun<ClipCache>().clips;
    if (const auto found = clips.find(path); found != clips.end()) {
        return found->second;
    }
    const std::string file = fmt::format("{}.wav", path);
    const auto bytes = Resources::LoadBytes(file);
    if (!bytes) {
        // A missing file is not cached, so the next Load looks for it again.
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip;
    try {
        clip = FromWav(*bytes, file);
        clip->SetAssetPath(std::string(path));
    } catch (const DataError& error) {
        Log::Error(error.what());
    }
    // A malformed file is cached as null, so it is parsed and logged only once a run.
    return clips.emplace(path, clip).first->second;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(name);
    clip->_data = std::move(samples);
    // Samples() and Length() divide by these two, so neither may be 0.
    clip->_channels = std::max(1, channels);
    clip->_frequency = std::max(1, frequency);
    return clip;
}

void Codec<std::shared_ptr<AudioClip>>::Read(std::shared_ptr<AudioClip>& clip, const JsonReader& json) {
    clip = nullptr;
    if (json.IsNull()) {
        return;
    }
    clip = AudioClip::Load(json.AsString());
    if (!clip) {
        json.Fail(fmt::format("there is no playable sound \"{}.wav\"", json.AsString()));
    }
}

void Codec<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& clip, const JsonWriter& json) {
    if (clip) {
        json.SetString(clip->AssetPath());
    }
}

} // namespace Engine
