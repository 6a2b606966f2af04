// Encodes raw RGB frames from standard input into an MPEG-4 video in an MP4 file, for the shipped promotion.
//
//     EncodeVideo OUTPUT WIDTH HEIGHT FRAMES_PER_SECOND < frames.rgb
//
// Each frame is WIDTH * HEIGHT * 3 bytes, rows from the top down. Built and run by tools/make-promo-video.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Only a negative code, as FFmpeg's errors are, adds FFmpeg's own text to the message. It never
// returns, so callers need no else after it.
[[noreturn]] void Fail(const std::string& what, int code = 0) {
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    if (code < 0) {
        av_strerror(code, reason, sizeof reason);
    }
    std::cerr << what << (code < 0 ? std::string(": ") + reason : "") << '\n';
    std::exit(1);
}

// Writes out every packet the encoder has ready. The loop ends when the encoder wants another
// frame or, after the flush, has no more to give.
void Drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet) {
    while (avcodec_receive_packet(codec, packet) == 0) {
        // The encoder counts in frames, while the muxer may have picked a finer unit when the
        // header was written. At 30 frames per second and a stream unit of 1/15360, time 2 becomes
        // 1024.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, so it can be used
        // again without an unref.
        if (const int written = av_interleaved_write_frame(format, packet); written < 0) {
            Fail("Cannot write a packet", written);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        Fail("Usage: EncodeVideo OUTPUT WIDTH HEIGHT FRAMES_PER_SECOND < frames.rgb");
    }
    const char* output = argv[1];
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const int rate = std::atoi(argv[4]);

    AVFormatContext* format = nullptr;
    if (const int made = avformat_alloc_output_context2(&format, nullptr, "mp4", output); made < 0) {
        Fail("Cannot make the container", made);
    }
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) {
        Fail("This FFmpeg has no MPEG-4 encoder");
    }
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = width;
    codec->height = height;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so the frame's index serves as its time: index 45 at rate 30 plays at
    // 1.5 seconds.
    codec->time_base = {1, rate};
    codec->framerate = {rate, 1};
    // At most one second passes between key frames.
    codec->gop_size = rate;
    // Holds the quantizer fixed at 4 and lets the bit rate vary. The quality is given in lambda
    // units, hence the factor.
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    codec->global_quality = FF_QP2LAMBDA * 4;
    // Such a container keeps the codec's headers once in its own header. The flag must be set
    // before the encoder opens, which then puts them where the parameter copy below finds them.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) {
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (const int opened = avcodec_open2(codec, encoder, nullptr); opened < 0) {
        Fail("Cannot open the encoder", opened);
    }
    avcodec_parameters_from_context(stream->codecpar, codec);
    stream->time_base = codec->time_base;
    if (const int opened = avio_open(&format->pb, output, AVIO_FLAG_WRITE); opened < 0) {
        Fail("Cannot write the file", opened);
    }
    if (const int written = avformat_write_header(format, nullptr); written < 0) {
        Fail("Cannot write the header", written);
    }

    // Both sizes are equal, so only the pixel format changes.
    SwsContext* convert = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                                         SWS_BICUBIC, nullptr, nullptr, nullptr);
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    // The cast comes first so that the whole product is computed as size_t. A 540 by 960 frame
    // takes 1555200 bytes.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    std::int64_t index = 0;
    // A short read ends the loop, so an incomplete last frame is dropped.
    while (std::fread(rgb.data(), 1, rgb.size(), stdin) == rgb.size()) {
        // The encoder may still hold the previous picture's buffer; this gives the frame its own
        // before it is overwritten.
        av_frame_make_writable(frame);
        const std::uint8_t* planes[] = {rgb.data()};
        const int strides[] = {width * 3};
        sws_scale(convert, planes, strides, 0, height, frame->data, frame->linesize);
        frame->pts = index++;
        if (const int sent = avcodec_send_frame(codec, frame); sent < 0) {
            Fail("Cannot encode a frame", sent);
        }
        Drain(codec, format, stream, packet);
    }
    // A null frame tells the encoder that input is over, so it releases what it held back. Those
    // packets must be written before the trailer closes the file.
    avcodec_send_frame(codec, nullptr);
    Drain(codec, format, stream, packet);
    av_write_trailer(format);
    avio_closep(&format->pb);
    std::cerr << "Wrote " << index << " frames to " << output << '\n';

    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(convert);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    // Input without one whole frame gives exit code 1, though the file has been written.
    return index > 0 ? 0 : 1;
}
