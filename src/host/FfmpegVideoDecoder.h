#pragma once

#include "engine/video/VideoDecoder.h"

namespace Host {

/// Decodes video files and web addresses with FFmpeg, each stream on a thread of its own that keeps a few frames
/// decoded ahead of the player. A stream is prepared once its first frame is ready. It is built as the video module,
/// apart from the rest of the host, which loads it through DeferredVideoDecoder.
class FfmpegVideoDecoder final : public Engine::IVideoDecoder {
public:
    /// Silences FFmpeg's own messages: a failure reaches the player as an error with its reason.
    FfmpegVideoDecoder();

    void Open(const std::string& address, OnOpened onOpened) override;
};

} // namespace Host

/// What the video module exports: a new FfmpegVideoDecoder, which the caller owns.
extern "C" Engine::IVideoDecoder* VantariMakeVideoDecoder();
