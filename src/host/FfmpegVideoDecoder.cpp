#include "host/FfmpegVideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <malloc.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace Host {
namespace {

/// How many frames a stream decodes ahead of the player. Each is a whole picture in RGBA, 8 MB at 1080p.
constexpr std::size_t Ahead = 2;

/// Only what a video address can mean: a file, or a download over the web.
constexpr const char* Protocols = "file,http,https,tcp,tls";

std::runtime_error Failure(std::string_view what, const std::string& address, int code) {
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, reason, sizeof reason);
    return std::runtime_error(std::string(what) + ' ' + address + ": " + reason);
}

/// The container that the address's extension names, so that FFmpeg need not try each of the hundreds it knows on the
/// first bytes, which maps in megabytes of their code; null for another extension, which leaves the guess to FFmpeg.
const AVInputFormat* ContainerOf(std::string_view address) {
    address = address.substr(0, address.find_first_of("?#"));
    const auto dot = address.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? "" : address.substr(dot + 1);
    if (extension == "mp4" || extension == "m4v" || extension == "mov") {
        return av_find_input_format("mp4");
    }
    if (extension == "webm" || extension == "mkv") {
        return av_find_input_format("matroska");
    }
    return nullptr;
}

/// What the decoding thread and the player share.
struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Engine::VideoFrame> frames;
    Engine::VideoInfo info;
    std::string error;
    bool ended = false;
    bool rewind = false;
    std::atomic<bool> stopping = false; ///< Also read by FFmpeg's interrupt callback, to end waits on the network.
};

/// One opened input with its decoder, used by the decoding thread alone.
class Decoding {
public:
    Decoding(const std::string& address, Shared& shared) : _address(address) {
        _format = avformat_alloc_context();
        if (!_format) {
            throw std::runtime_error("Out of memory opening " + address);
        }
        _format->interrupt_callback = {.callback = &Decoding::Interrupted, .opaque = &shared};
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", Protocols, 0);
        const int opened = avformat_open_input(&_format, address.c_str(), ContainerOf(address), &options);
        av_dict_free(&options);
        if (opened < 0) {
            throw Failure("Cannot open", address, opened);
        }
        if (const int found = avformat_find_stream_info(_format, nullptr); found < 0) {
            throw Failure("Cannot read", address, found);
        }
        const AVCodec* codec = nullptr;
        _streamIndex = av_find_best_stream(_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (_streamIndex < 0 || !codec) {
            throw Failure("No video to decode in", address,
                          _streamIndex < 0 ? _streamIndex : AVERROR_DECODER_NOT_FOUND);
        }
        _stream = _format->streams[_streamIndex];
        _codec = avcodec_alloc_context3(codec);
        _frame = av_frame_alloc();
        _packet = av_packet_alloc();
        if (!_codec || !_frame || !_packet) {
            throw std::runtime_error("Out of memory opening " + address);
        }
        if (const int copied = avcodec_parameters_to_context(_codec, _stream->codecpar); copied < 0) {
            throw Failure("Cannot decode", address, copied);
        }
        if (const int started = avcodec_open2(_codec, codec, nullptr); started < 0) {
            throw Failure("Cannot decode", address, started);
        }
        const AVRational rate = av_guess_frame_rate(_format, _stream, nullptr);
        _info = {_codec->width, _codec->height, rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0};
    }

    ~Decoding() {
        sws_freeContext(_scale);
        av_packet_free(&_packet);
        av_frame_free(&_frame);
        avcodec_free_context(&_codec);
        avformat_close_input(&_format);
    }

    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    const Engine::VideoInfo& Info() const { return _info; }

    /// The next frame, or nothing at the end. Throws when the input is damaged or cannot be read.
    std::optional<Engine::VideoFrame> Next() {
        while (true) {
            const int received = avcodec_receive_frame(_codec, _frame);
            if (received == 0) {
                auto frame = Convert();
                av_frame_unref(_frame);
                return frame;
            }
            if (received == AVERROR_EOF) {
                return std::nullopt;
            }
            if (received != AVERROR(EAGAIN)) {
                throw Failure("Cannot decode", _address, received);
            }
            const int read = av_read_frame(_format, _packet);
            if (read == AVERROR_EOF) {
                avcodec_send_packet(_codec, nullptr); // drain the frames still held
                continue;
            }
            if (read < 0) {
                throw Failure("Cannot read", _address, read);
            }
            const int sent = _packet->stream_index == _streamIndex ? avcodec_send_packet(_codec, _packet) : 0;
            av_packet_unref(_packet);
            if (sent < 0 && sent != AVERROR_INVALIDDATA) {
                throw Failure("Cannot decode", _address, sent);
            }
        }
    }

    /// Goes back to the first frame. False when the input cannot seek.
    bool Rewind() {
        const std::int64_t start = _stream->start_time == AV_NOPTS_VALUE ? 0 : _stream->start_time;
        if (av_seek_frame(_format, _streamIndex, start, AVSEEK_FLAG_BACKWARD) < 0) {
            return false;
        }
        avcodec_flush_buffers(_codec);
        _last.reset();
        return true;
    }

private:
    static int Interrupted(void* shared) { return static_cast<Shared*>(shared)->stopping ? 1 : 0; }

    Engine::VideoFrame Convert() {
        const int width = _frame->width;
        const int height = _frame->height;
        _scale = sws_getCachedContext(_scale, width, height, static_cast<AVPixelFormat>(_frame->format), width, height,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!_scale) {
            throw std::runtime_error("Cannot convert the pictures of " + _address);
        }
        Engine::VideoFrame frame{.width = width, .height = height};
        frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        std::uint8_t* const planes[4] = {frame.pixels.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {width * 4, 0, 0, 0};
        sws_scale(_scale, _frame->data, _frame->linesize, 0, height, planes, strides);

        const double step = _info.frameRate > 0 ? 1 / _info.frameRate : 0;
        const std::int64_t stamp = _frame->best_effort_timestamp;
        double time = stamp == AV_NOPTS_VALUE ? (_last ? *_last + step : 0)
                                              : static_cast<double>(stamp) * av_q2d(_stream->time_base);
        if (!_origin) {
            _origin = time;
        }
        time = std::max(0.0, time - *_origin);
        if (_last && time < *_last) {
            time = *_last; // a damaged stamp must not send the player back
        }
        _last = time;
        frame.time = time;
        return frame;
    }

    std::string _address;
    AVFormatContext* _format = nullptr;
    AVStream* _stream = nullptr;
    AVCodecContext* _codec = nullptr;
    AVFrame* _frame = nullptr;
    AVPacket* _packet = nullptr;
    SwsContext* _scale = nullptr;
    int _streamIndex = -1;
    Engine::VideoInfo _info;
    std::optional<double> _origin; ///< The stamp of the first frame, which plays at 0.
    std::optional<double> _last;
};

/// The player's side of a stream. Destroying it ends the thread.
class FfmpegVideoStream final : public Engine::IVideoStream {
public:
    FfmpegVideoStream() = default;
    FfmpegVideoStream(const FfmpegVideoStream&) = delete;
    FfmpegVideoStream& operator=(const FfmpegVideoStream&) = delete;

    ~FfmpegVideoStream() override {
        {
            const std::lock_guard lock(shared->mutex);
            shared->stopping = true;
        }
        shared->wake.notify_all();
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach(); // the last holder was the thread itself; it ends on its own, holding only `shared`
        } else if (thread.joinable()) {
            thread.join();
        }
    }

    Engine::VideoInfo Info() const override {
        const std::lock_guard lock(shared->mutex);
        return shared->info;
    }

    std::optional<Engine::VideoFrame> Next() override {
        std::unique_lock lock(shared->mutex);
        if (shared->frames.empty()) {
            return std::nullopt;
        }
        Engine::VideoFrame frame = std::move(shared->frames.front());
        shared->frames.pop_front();
        lock.unlock();
        shared->wake.notify_all();
        return frame;
    }

    bool Ended() const override {
        const std::lock_guard lock(shared->mutex);
        return shared->ended && shared->frames.empty();
    }

    std::string Error() const override {
        const std::lock_guard lock(shared->mutex);
        return shared->error;
    }

    void Rewind() override {
        {
            const std::lock_guard lock(shared->mutex);
            shared->frames.clear();
            shared->ended = false;
            shared->rewind = true;
        }
        shared->wake.notify_all();
    }

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::thread thread;
};

/// Hands back to the system the memory that a stream's thread leaves free when it ends. The thread had an arena of
/// the allocator to itself, which keeps its free pages otherwise: megabytes of pictures and decoder buffers, for the
/// rest of the run.
struct ReleaseFreeMemory {
    ReleaseFreeMemory() = default;
    ReleaseFreeMemory(const ReleaseFreeMemory&) = delete;
    ReleaseFreeMemory& operator=(const ReleaseFreeMemory&) = delete;
    ~ReleaseFreeMemory() { malloc_trim(0); }
};

/// The body of a stream's thread: opens the input, announces the stream once the first frame is ready, then keeps
/// a few frames ahead until the stream is destroyed.
void Decode(std::shared_ptr<Shared> shared, std::string address, Engine::IVideoDecoder::OnOpened onOpened,
            std::shared_ptr<FfmpegVideoStream> stream) {
    const ReleaseFreeMemory release; // after the decoder and the frames below are gone
    std::unique_ptr<Decoding> decoding;
    try {
        decoding = std::make_unique<Decoding>(address, *shared);
        {
            const std::lock_guard lock(shared->mutex);
            shared->info = decoding->Info();
        }
        while (true) {
            {
                std::unique_lock lock(shared->mutex);
                shared->wake.wait(lock, [&] {
                    return shared->stopping || shared->rewind || (shared->frames.size() < Ahead && !shared->ended);
                });
                if (shared->stopping) {
                    shared->frames.clear(); // no one takes them any more
                    return;
                }
                if (std::exchange(shared->rewind, false)) {
                    lock.unlock();
                    if (!decoding->Rewind()) {
                        decoding.reset();
                        decoding = std::make_unique<Decoding>(address, *shared);
                    }
                    continue;
                }
            }
            std::optional<Engine::VideoFrame> frame = decoding->Next();
            std::unique_lock lock(shared->mutex);
            if (shared->rewind) {
                continue; // decoded before the player went back to the start
            }
            if (frame) {
                shared->frames.push_back(std::move(*frame));
            } else {
                shared->ended = true;
            }
            if (stream) {
                lock.unlock();
                onOpened(std::exchange(stream, nullptr), "");
            }
        }
    } catch (const std::exception& error) {
        if (stream) {
            onOpened(nullptr, error.what());
            return; // drops the last hold on the stream, which lets this thread go
        }
        const std::lock_guard lock(shared->mutex);
        shared->error = error.what();
    }
}

} // namespace

FfmpegVideoDecoder::FfmpegVideoDecoder() {
    av_log_set_level(AV_LOG_FATAL);
}

void FfmpegVideoDecoder::Open(const std::string& address, OnOpened onOpened) {
    auto stream = std::make_shared<FfmpegVideoStream>();
    stream->thread = std::thread(Decode, stream->shared, address, std::move(onOpened), stream);
}

} // namespace Host

extern "C" __attribute__((visibility("default"))) Engine::IVideoDecoder* VantariMakeVideoDecoder() {
    return new Host::FfmpegVideoDecoder();
}
