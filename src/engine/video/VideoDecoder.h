#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// What an opened video tells of itself.
struct VideoInfo {
    int width = 0;
    int height = 0;
    double frameRate = 0; ///< Frames a second; 0 when the video does not say.
};

/// One picture of a video, laid out as a Texture holds it: four bytes a pixel, rows from the top down.
struct VideoFrame {
    double time = 0; ///< Seconds from the first frame.
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// An opened video, which its decoder decodes a few frames ahead of the player. Used on one thread at a time.
class IVideoStream {
public:
    virtual ~IVideoStream() = default;

    virtual VideoInfo Info() const = 0;
    /// The next frame in order once it is decoded. Never waits: nothing while none is ready, at the end or after
    /// a failure.
    virtual std::optional<VideoFrame> Next() = 0;
    /// Whether every frame has been handed out.
    virtual bool Ended() const = 0;
    /// Why decoding stopped early; empty while all goes well.
    virtual std::string Error() const = 0;
    /// Starts again from the first frame, dropping those decoded ahead.
    virtual void Rewind() = 0;
};

/// The host's side of the video player: turns files and addresses into streams of frames.
class IVideoDecoder {
public:
    using OnOpened = std::function<void(std::shared_ptr<IVideoStream> stream, std::string error)>;

    virtual ~IVideoDecoder() = default;

    /// Opens a file path or an address. Calls `onOpened` once, on any thread: with the stream, or with null and the
    /// reason. The stream may outlive the decoder.
    virtual void Open(const std::string& address, OnOpened onOpened) = 0;
};

} // namespace Engine
