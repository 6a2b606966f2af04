/*
 * Plays the frames of a decoder's stream into a target texture, timed by Time::Now(). Prepare asks
 * for the stream, Opened takes the answer, StartPlaying sets the clock, and Update takes the
 * frames that are due and presents the newest. Stop drops the stream and raises _attempt, so that
 * an answer still on its way is ignored when it comes.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

#include <cstring>

namespace Engine {
namespace {

// Present relies on this before it moves or copies pixels, as Scale reads by the frame's width and
// height without checking the buffer.
bool IsWhole(const VideoFrame& frame) {
    return frame.width > 0 && frame.height > 0 &&
           frame.pixels.size() == static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4;
}

/// Nearest-pixel scaling of a frame into a texture of another size.
void Scale(const VideoFrame& frame, Texture& target) {
    target.pixels.resize(static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height) * 4);
    for (int y = 0; y < target.height; ++y) {
        // The product is made in 64 bits and rounds down, so it stays inside the frame: row 3 of
        // 720 reads row 4 of 1080.
        const int fromY = static_cast<int>(static_cast<std::int64_t>(y) * frame.height / target.height);
        for (int x = 0; x < target.width; ++x) {
            const int fromX = static_cast<int>(static_cast<std::int64_t>(x) * frame.width / target.width);
            std::memcpy(&target.pixels[(static_cast<std::size_t>(y) * target.width + x) * 4],
                        &frame.pixels[(static_cast<std::size_t>(fromY) * frame.width + fromX) * 4], 4);
        }
    }
}

} // namespace

void VideoPlayer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("address", _address);
    fields.Add("looping", _looping);
}

void VideoPlayer::SetAddress(std::string address) {
    if (address != _address) {
        Stop();
        _address = std::move(address);
    }
}

void VideoPlayer::Prepare() {
    if (_stream || _preparing) {
        return;
    }
    _preparing = true;
    // The number ties the answer to this request; Opened drops it if Stop or another Prepare has
    // raised _attempt since.
    auto answer = OnMainThread(Action<std::shared_ptr<IVideoStream>, std::string>(
        this, [this, attempt = ++_attempt](std::shared_ptr<IVideoStream> stream, std::string error) {
            Opened(attempt, std::move(stream), error);
        }));
    auto* decoder = Runtime::Current().Find<IVideoDecoder>();
    if (_address.empty()) {
        // Failures found here take the same path as the decoder's, so listeners get them all
        // through ErrorReceived.
        answer(nullptr, std::string("The video player has no address to open"));
    } else if (!decoder) {
        answer(nullptr, std::string("No video decoder on this platform, so " + _address + " cannot play"));
    } else {
        try {
            // Passed as a copy, so `answer` can still be called if Open throws.
            decoder->Open(_address, answer);
        } catch (const std::exception& exception) {
            answer(nullptr, std::string(exception.what()));
        }
    }
}

void VideoPlayer::Play() {
    if (_playing) {
        return;
    }
    if (_stream) {
        StartPlaying();
    } else {
        _playWhenPrepared = true;
        Prepare();
    }
}

// The target is left alone and keeps the last picture.
void VideoPlayer::Stop() {
    ++_attempt;
    _preparing = false;
    _playWhenPrepared = false;
    _playing = false;
    _stream.reset();
    _next.reset();
    _info = {};
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::OnDestroy() {
    Stop();
}

void VideoPlayer::Opened(int attempt, std::shared_ptr<IVideoStream> stream, const std::string& error) {
    if (attempt != _attempt) {
        return;
    }
    _preparing = false;
    if (!stream) {
        _playWhenPrepared = false;
        ErrorReceived.Raise(*this, error.empty() ? "Cannot open " + _address : error);
        return;
    }
    _stream = std::move(stream);
    _info = _stream->Info();
    // A new stream stands at its first frame, so StartPlaying need not rewind it.
    _rewound = true;
    const auto prepared = _stream;
    Prepared.Raise(*this);
    // A listener of Prepared may have stopped the player, changed the stream or started it
    // already, so all of this is checked again.
    if (std::exchange(_playWhenPrepared, false) && _stream == prepared && !_playing) {
        StartPlaying();
    }
}

void VideoPlayer::StartPlaying() {
    // Set once a frame has been taken for showing. The waiting frame is dropped with the rewind,
    // as it belongs to the old position.
    if (!_rewound) {
        _stream->Rewind();
        _next.reset();
        _rewound = true;
    }
    _playing = true;
    _startedAt = Time::Now();
    _end = 0;
}

void VideoPlayer::Fail(const std::string& error) {
    // Stops before telling the listeners, so that one of them can start the player again without
    // its work being undone.
    Stop();
    ErrorReceived.Raise(*this, error);
}

void VideoPlayer::Update() {
    if (!_stream) {
        return;
    }
    if (std::string error = _stream->Error(); !error.empty()) {
        Fail(error);
        return;
    }
    if (!_playing) {
        return;
    }
    double clock = Time::Now() - _startedAt;
    std::optional<VideoFrame> due;
    for (bool seam = false;; seam = true) {
        // Takes all the frames that are due and keeps the last. At 0.1 seconds, frames at 0, 0.04
        // and 0.08 are taken, 0.08 is shown and 0.12 waits in _next.
        while (true) {
            if (!_next) {
                _next = _stream->Next();
            }
            if (!_next || _next->time > clock) {
                break;
            }
            _rewound = false;
            due = std::exchange(_next, std::nullopt);
            // The last frame stays for its full time: at 25 frames a second, one at 9.96 ends at
            // 10.
            _end = due->time + (_info.frameRate > 0 ? 1 / _info.frameRate : 0);
        }
        if (_next || !_stream->Ended() || clock < _end) {
            break;
        }
        if (!_looping || _rewound || seam) {
            // The end of a video played once, or of one without frames. A loop that has run past its end again
            // within one frame goes round at the next.
            _playing = _looping && seam && !_rewound;
            break;
        }
        _stream->Rewind();
        _rewound = true;
        // Moves the start by the video's length and not to the present, so the overrun counts: a
        // clock of 10.03 with an end of 10 goes on from 0.03.
        _startedAt += _end;
        clock -= _end;
        _end = 0;
    }
    if (due) {
        Present(std::move(*due));
    }
}

void VideoPlayer::Present(VideoFrame frame) {
    if (!_target || !IsWhole(frame)) {
        return;
    }
    Texture& target = *_target;
    target.format = Texture::Format::Rgba;
    // A target without a size takes the frame's; one with its own size keeps it and the picture is
    // scaled.
    if (target.width <= 0 || target.height <= 0 || (target.width == frame.width && target.height == frame.height)) {
        target.width = frame.width;
        target.height = frame.height;
        target.pixels = std::move(frame.pixels);
    } else {
        Scale(frame, target);
    }
    // Tells those who keep something made from the pixels, such as the shine's masks, that it is
    // out of date.
    ++target.version;
}

} // namespace Engine
