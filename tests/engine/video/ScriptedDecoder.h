#pragma once

#include "engine/video/VideoDecoder.h"

#include <map>
#include <mutex>

namespace Tests {

/// A video of solid frames: frame i is grey level `first + i`, at i / frameRate seconds.
inline std::vector<Engine::VideoFrame> SolidFrames(int width, int height, int count, double frameRate,
                                                   std::uint8_t first = 0) {
    std::vector<Engine::VideoFrame> frames;
    for (int index = 0; index < count; ++index) {
        frames.push_back({.time = index / frameRate,
                          .width = width,
                          .height = height,
                          .pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4,
                                                              static_cast<std::uint8_t>(first + index))});
    }
    return frames;
}

/// Hands out its frames as soon as they are asked for, and fails where it is told to.
class ScriptedStream final : public Engine::IVideoStream {
public:
    ScriptedStream(Engine::VideoInfo info, std::vector<Engine::VideoFrame> frames)
        : info(info), frames(std::move(frames)) {}

    Engine::VideoInfo Info() const override { return info; }
    std::optional<Engine::VideoFrame> Next() override {
        if (!error.empty() || next >= frames.size() || next >= failAt) {
            if (next >= failAt) {
                error = "Damaged frame";
            }
            return std::nullopt;
        }
        return frames[next++];
    }
    bool Ended() const override { return error.empty() && next >= frames.size(); }
    std::string Error() const override { return error; }
    void Rewind() override {
        next = 0;
        ++rewinds;
    }

    Engine::VideoInfo info;
    std::vector<Engine::VideoFrame> frames;
    std::size_t next = 0;
    std::size_t failAt = SIZE_MAX; ///< The frame at which decoding breaks.
    std::string error;
    int rewinds = 0;
};

/// Opens the videos it was given, answering inside Open or, when `answerLater`, once Answer is called.
class ScriptedDecoder final : public Engine::IVideoDecoder {
public:
    /// A new stream of the frames at that address for each opening.
    void Add(const std::string& address, int width, int height, int count, double frameRate, std::uint8_t first = 0) {
        const std::lock_guard lock(mutex);
        videos[address] = [=] {
            return std::make_shared<ScriptedStream>(Engine::VideoInfo{width, height, frameRate},
                                                    SolidFrames(width, height, count, frameRate, first));
        };
    }

    void Open(const std::string& address, OnOpened onOpened) override {
        std::unique_lock lock(mutex);
        opened.push_back(address);
        waiting.emplace_back(address, std::move(onOpened));
        if (!answerLater) {
            lock.unlock();
            Answer();
        }
    }

    /// Answers every opening so far.
    void Answer() {
        std::unique_lock lock(mutex);
        auto answering = std::exchange(waiting, {});
        for (auto& [address, onOpened] : answering) {
            const auto video = videos.find(address);
            auto stream = video == videos.end() ? nullptr : video->second();
            streams.push_back(stream);
            lock.unlock();
            if (stream) {
                onOpened(stream, "");
            } else {
                onOpened(nullptr, "No video at " + address);
            }
            lock.lock();
        }
    }

    std::mutex mutex;
    std::map<std::string, std::function<std::shared_ptr<ScriptedStream>()>> videos;
    std::vector<std::pair<std::string, OnOpened>> waiting;
    std::vector<std::string> opened;
    std::vector<std::shared_ptr<ScriptedStream>> streams; ///< Each opening's, null for a failed one.
    bool answerLater = false;
};

} // namespace Tests
