/*
 * Real threads answer the openings here, to check that a player sees the result on the main thread
 * and that answers for destroyed players do no harm. The decoder starts a thread per opening and
 * joins them all when it is destroyed. The test first waits for one video to show, then destroys
 * players whose answers may still be on their way.
 */
#include "engine/scene/SceneObject.h"
#include "engine/video/ScriptedDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "support/RuntimeTest.h"

#include <thread>

namespace Tests {
namespace {

/// Answers each opening from a thread of its own.
class ThreadedDecoder final : public IVideoDecoder {
public:
    // Destroying a joinable std::thread ends the program, so each one is waited for.
    ~ThreadedDecoder() override {
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    void Open(const std::string& /*address*/, OnOpened onOpened) override {
        // The callback is moved into the thread because Open returns before it is called.
        threads.emplace_back([onOpened = std::move(onOpened)] {
            onOpened(std::make_shared<ScriptedStream>(VideoInfo{2, 2, 30}, SolidFrames(2, 2, 3, 30, 7)), "");
        });
    }

    std::vector<std::thread> threads;
};

struct VideoThreads : RuntimeTest {};

TEST_F(VideoThreads, AnAnswerFromTheDecodersThreadReachesThePlayerOnTheMainThreadOrIsDroppedWhenItIsGone) {
    const auto decoder = std::make_shared<ThreadedDecoder>();
    platform.Provide<IVideoDecoder>(decoder);
    Start();
    const auto main = std::this_thread::get_id();
    auto target = std::make_shared<Texture>();
    auto& player = SceneObject::Create("video").AddComponent<VideoPlayer>();
    player.SetAddress("clips/a.mp4");
    player.SetTargetTexture(target);
    // A default id equals no running thread's, so the comparison also fails if the event is never
    // raised.
    std::thread::id raisedOn;
    player.Prepared.Subscribe([&](VideoPlayer&) { raisedOn = std::this_thread::get_id(); });
    player.Play();
    EXPECT_TRUE(Await([&] { return target->version > 0; }));
    EXPECT_EQ(raisedOn, main);
    EXPECT_EQ(target->pixels[0], 7);
    // Repeated because the answer may arrive before, during or after the destruction, and each
    // round can fall differently.
    for (int round = 0; round < 20; ++round) {
        auto& gone = SceneObject::Create("gone").AddComponent<VideoPlayer>();
        gone.SetAddress("clips/a.mp4");
        gone.Prepare();
        Destroy(gone.Owner());
        Frames();
    }
    // Ends the runtime while late answers may still be in flight. The local pointer keeps the
    // decoder, and so its threads, alive beyond this.
    runtime.reset();
}

} // namespace
} // namespace Tests
