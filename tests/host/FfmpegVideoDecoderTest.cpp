/*
 * Encodes a three-frame video into a temporary folder before each test and plays it back through
 * the host's deferred decoder, checking colours, times, failures and the moment the decoder's
 * module is loaded. OpenAll turns the decoder's callbacks into values that can be waited for, and
 * Take polls a stream until a frame, the end or an error comes. ShowsColour then compares the
 * pixels with the colour that was encoded. What is loaded in the process is shared between tests,
 * so the loading test works on copies of the module.
 */
#include "engine/scene/SceneObject.h"
#include "engine/video/VideoPlayer.h"
#include "host/DeferredVideoDecoder.h"
#include "host/Folders.h"
#include "support/RuntimeTest.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>
#include <gmock/gmock.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace Tests {
namespace {

using Rgb = std::array<int, 3>;

constexpr Rgb Red{200, 30, 40};
constexpr Rgb Green{30, 180, 60};
constexpr Rgb Blue{40, 50, 210};

/// Writes a lossless video of 16 by 16 pixels at 10 frames a second, one solid colour a frame, with FFmpeg's own
/// encoder, in the colour format of ordinary videos.
void WriteVideo(const std::string& path, const std::vector<Rgb>& colours) {
    // An even size, since YUV420P stores its colour planes at half the width and height: 8 by 8
    // here.
    constexpr int Size = 16;
    AVFormatContext* output = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&output, nullptr, "matroska", path.c_str()), 0);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    ASSERT_NE(codec, nullptr);
    AVStream* stream = avformat_new_stream(output, nullptr);
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    encoder->width = Size;
    encoder->height = Size;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    // Timestamps count in tenths of a second, so a frame's index serves as its pts: frame 2 is
    // shown at 0.2 s.
    encoder->time_base = {1, 10};
    encoder->framerate = {10, 1};
    // Some containers keep the codec's headers in the file header instead of in the packets. The
    // encoder has to know this before it is opened.
    if (output->oformat->flags & AVFMT_GLOBALHEADER) {
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    ASSERT_GE(avcodec_open2(encoder, codec, nullptr), 0);
    // Copied after the encoder is opened, because opening it fills in the extra data that the
    // container's header needs.
    ASSERT_GE(avcodec_parameters_from_context(stream->codecpar, encoder), 0);
    stream->time_base = encoder->time_base;
    ASSERT_GE(avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(output, nullptr), 0);

    AVPacket* packet = av_packet_alloc();
    // Receiving stops with an error code both when the encoder wants another frame and when it is
    // fully drained, so the same loop serves after each frame and after the flush. A failed
    // assertion in here leaves the lambda, not WriteVideo.
    const auto writeReady = [&] {
        while (avcodec_receive_packet(encoder, packet) == 0) {
            // Writing the header may replace the stream's time base with one the container
            // prefers. With milliseconds, for example, pts 1 in tenths becomes 100.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            ASSERT_GE(av_interleaved_write_frame(output, packet), 0);
        }
    };
    SwsContext* convert = sws_getContext(Size, Size, AV_PIX_FMT_RGBA, Size, Size, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                         nullptr, nullptr, nullptr);
    for (std::size_t index = 0; index < colours.size(); ++index) {
        std::vector<std::uint8_t> rgba;
        for (int pixel = 0; pixel < Size * Size; ++pixel) {
            for (const int channel : colours[index]) {
                rgba.push_back(static_cast<std::uint8_t>(channel));
            }
            rgba.push_back(255);
        }
        AVFrame* frame = av_frame_alloc();
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = Size;
        frame->height = Size;
        ASSERT_GE(av_frame_get_buffer(frame, 0), 0);
        const std::uint8_t* planes[1] = {rgba.data()};
        const int strides[1] = {Size * 4};
        sws_scale(convert, planes, strides, 0, Size, frame->data, frame->linesize);
        frame->pts = static_cast<std::int64_t>(index);
        ASSERT_GE(avcodec_send_frame(encoder, frame), 0);
        // The encoder holds its own reference to the frame's data, so this one can be released at
        // once.
        av_frame_free(&frame);
        writeReady();
    }
    // A null frame tells the encoder that no more input follows, so that it gives out the packets
    // it still holds. Without this the last frames could be lost.
    avcodec_send_frame(encoder, nullptr);
    writeReady();
    ASSERT_GE(av_write_trailer(output), 0);
    sws_freeContext(convert);
    av_packet_free(&packet);
    avcodec_free_context(&encoder);
    avio_closep(&output->pb);
    avformat_free_context(output);
}

struct Opened {
    std::shared_ptr<IVideoStream> stream;
    std::string error;
};

/// Opens each address in turn without waiting, then waits for every answer.
std::vector<Opened> OpenAll(IVideoDecoder& decoder, const std::vector<std::string>& addresses) {
    // Sized once and never grown, since each callback keeps a reference to its promise. A callback
    // must run once at most: a second set_value would throw.
    std::vector<std::promise<Opened>> answers(addresses.size());
    for (std::size_t index = 0; index < addresses.size(); ++index) {
        decoder.Open(addresses[index],
                     [&answer = answers[index]](std::shared_ptr<IVideoStream> stream, std::string error) {
                         answer.set_value({std::move(stream), std::move(error)});
                     });
    }
    std::vector<Opened> opened;
    for (auto& answer : answers) {
        auto future = answer.get_future();
        EXPECT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        opened.push_back(future.get());
    }
    return opened;
}

/// Through the program's own decoder, which loads the video module that the build put beside the tests.
Opened Open(const std::string& address) {
    // The decoder is destroyed when this function returns, so the stream handed back has to go on
    // working without it.
    Host::DeferredVideoDecoder decoder;
    return OpenAll(decoder, {address}).front();
}

bool Loaded(const std::string& module) {
    // With RTLD_NOLOAD, dlopen gives a handle only for a module that is already loaded, so asking
    // does not load it. The handle still counts as a reference and has to be closed, or the module
    // would stay loaded on its account.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) {
        dlclose(handle);
    }
    return handle != nullptr;
}

/// The next frame, once the decoding thread has it; nothing at the end.
std::optional<VideoFrame> Take(IVideoStream& stream) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < end;) {
        if (auto frame = stream.Next()) {
            return frame;
        }
        // An error ends the wait just as the end of the video does. A caller that needs to tell
        // them apart looks at Error() afterwards.
        if (stream.Ended() || !stream.Error().empty()) {
            return std::nullopt;
        }
        std::this_thread::yield();
    }
    ADD_FAILURE() << "no frame came";
    return std::nullopt;
}

// Each pixel is four bytes, of which the fourth, alpha, is not compared. A channel may be off by
// up to 8, as the conversion to YUV and back rounds: for a red of 200, 192 to 208 pass and 191
// fails.
MATCHER_P(ShowsColour, rgb, "") {
    const VideoFrame& frame = arg;
    // A 16 by 16 frame needs 1024 bytes. Checking this first keeps an empty frame from passing
    // without a single comparison.
    if (frame.pixels.size() != static_cast<std::size_t>(frame.width * frame.height) * 4) {
        return false;
    }
    for (std::size_t pixel = 0; pixel < frame.pixels.size(); pixel += 4) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(frame.pixels[pixel + channel] - rgb[channel]) > 8) {
                *result_listener << "pixel " << pixel / 4 << " channel " << channel << " is "
                                 << int{frame.pixels[pixel + channel]};
                return false;
            }
        }
    }
    return true;
}

// The members are initialised before the constructor's body runs, so the folder and the path exist
// when the video is written. The folder comes first because the path is built from it.
struct FfmpegVideoDecoder : RuntimeTest {
    FfmpegVideoDecoder() { WriteVideo(path, {Red, Green, Blue}); }

    TemporaryFolder folder;
    std::string path = folder.Path() + "/colours.mkv";
};

TEST_F(FfmpegVideoDecoder, DecodesEachFrameInColourAtItsTimeAndStartsOverOnRewind) {
    Opened opened = Open(path);
    ASSERT_TRUE(opened.stream) << opened.error;
    IVideoStream& stream = *opened.stream;
    EXPECT_EQ(stream.Info().width, 16);
    EXPECT_EQ(stream.Info().height, 16);
    EXPECT_DOUBLE_EQ(stream.Info().frameRate, 10);

    std::vector<VideoFrame> frames;
    while (auto frame = Take(stream)) {
        frames.push_back(std::move(*frame));
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(stream.Ended());
    EXPECT_EQ(stream.Error(), "");
    const Rgb colours[] = {Red, Green, Blue};
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(frames[index].width, 16);
        EXPECT_THAT(frames[index], ShowsColour(colours[index])) << index;
        EXPECT_NEAR(frames[index].time, 0.1 * static_cast<double>(index), 1e-3) << index;
    }

    // Ended() must turn false with the rewind itself, before another frame has been taken, or a
    // player would take the video for finished.
    stream.Rewind();
    EXPECT_FALSE(stream.Ended());
    const auto first = Take(stream);
    ASSERT_TRUE(first);
    EXPECT_THAT(*first, ShowsColour(Red));
    EXPECT_EQ(first->time, 0);
}

// The third address uses FFmpeg's subfile protocol on the valid video of the fixture. FFmpeg
// itself knows such addresses, so this case checks that the decoder accepts no other means than
// its own.
TEST_F(FfmpegVideoDecoder, AnInputThatIsNoVideoOrComesByAnotherMeansFailsToOpenWithItsAddress) {
    std::ofstream(folder.Path() + "/notes.mkv") << "not a video at all";
    for (const std::string& address :
         {folder.Path() + "/missing.mkv", folder.Path() + "/notes.mkv", "subfile,,start,0,end,0,,:" + path}) {
        SCOPED_TRACE(address);
        const Opened opened = Open(address);
        EXPECT_EQ(opened.stream, nullptr);
        EXPECT_THAT(opened.error, testing::HasSubstr(address));
    }
}

TEST_F(FfmpegVideoDecoder, ItsModuleLoadsAtTheFirstVideoOpenedAndOpensEveryVideoThatCameMeanwhile) {
    using Loading = Host::DeferredVideoDecoder::Loading;
    for (const auto [loading, name] : {std::pair{Loading::Aside, "aside"}, std::pair{Loading::InOpen, "in-open"}}) {
        SCOPED_TRACE(name);
        // A copy under a name of its own, which nothing else in this process has loaded.
        const std::string module = folder.Path() + "/video-module-" + name + ".so";
        std::filesystem::copy_file(Host::ProgramFolder() / Host::DeferredVideoDecoder::DefaultModule, module);
        Host::DeferredVideoDecoder decoder(module, loading);
        // Creating the decoder must not load the module; the first Open does.
        EXPECT_FALSE(Loaded(module));

        // The three requests are made before any answer is awaited. The missing file stands
        // between two good ones to show that its failure stays its own.
        const std::vector<Opened> opened = OpenAll(decoder, {path, folder.Path() + "/missing.mkv", path});
        EXPECT_TRUE(Loaded(module));
        ASSERT_TRUE(opened[0].stream) << opened[0].error;
        EXPECT_EQ(opened[1].stream, nullptr);
        EXPECT_THAT(opened[1].error, testing::HasSubstr("missing.mkv"));
        ASSERT_TRUE(opened[2].stream) << opened[2].error;
        EXPECT_THAT(Take(*opened[2].stream).value(), ShowsColour(Red));

        const Opened later = OpenAll(decoder, {path}).front();
        ASSERT_TRUE(later.stream) << later.error;
        EXPECT_THAT(Take(*later.stream).value(), ShowsColour(Red));
    }
}

TEST_F(FfmpegVideoDecoder, WithoutItsModuleEachVideoFailsToOpenNamingTheModuleAndTheVideo) {
    Host::DeferredVideoDecoder decoder("libvantari-no-such-module.so");
    // The same decoder is asked twice, so that a request after the failed load also gets an answer
    // with both names instead of waiting for ever.
    for (const Opened& opened : {OpenAll(decoder, {path}).front(), OpenAll(decoder, {path}).front()}) {
        EXPECT_EQ(opened.stream, nullptr);
        EXPECT_THAT(opened.error,
                    testing::AllOf(testing::HasSubstr("libvantari-no-such-module.so"), testing::HasSubstr(path)));
    }
}

TEST_F(FfmpegVideoDecoder, APlayerOnItShowsTheFirstFrameInItsTexture) {
    platform.Provide<IVideoDecoder>(std::make_shared<Host::DeferredVideoDecoder>());
    Start();
    auto& player = SceneObject::Create("video").AddComponent<VideoPlayer>();
    const auto target = std::make_shared<Texture>();
    player.SetTargetTexture(target);
    player.SetAddress(path);
    player.SetLooping(true);
    player.Play();
    ASSERT_TRUE(Await([&] { return target->version > 0; }));
    EXPECT_EQ(player.Width(), 16);
    // The texture's fields are put into a VideoFrame so that the same matcher can check them, its
    // size test included.
    EXPECT_THAT((VideoFrame{.width = target->width, .height = target->height, .pixels = target->pixels}),
                ShowsColour(Red));
    runtime.reset(); // ends the decoding thread while it waits to decode ahead
}

} // namespace
} // namespace Tests
