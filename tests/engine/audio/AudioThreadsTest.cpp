/*
 * Runs the audio output from two threads at once, one rendering blocks like a sound device and one
 * starting, stopping and destroying sources as a game does. The test keeps its own shared pointer
 * to the output, so rendering can go on after the runtime has ended, and then only silence is left
 * to render.
 */
#include "engine/audio/AudioSource.h"
#include "support/RuntimeTest.h"

#include <atomic>
#include <thread>

namespace Tests {
namespace {

struct AudioThreads : RuntimeTest {};

TEST_F(AudioThreads, TheHostRendersOnItsOwnThreadWhileTheGamePlaysAndAfterTheRunEnds) {
    Start();
    std::shared_ptr<AudioMixerOutput> output = AudioMixerOutput::Current();
    output->Open(48000);
    std::atomic<bool> done = false;
    std::atomic<int> blocks = 0;
    std::atomic<float> loudest = 0;
    std::thread device([&] {
        std::vector<float> frames(2 * 256);
        while (!done) {
            output->Render(frames.data(), 256);
            for (const float sample : frames) {
                // Reading and storing are two separate steps here, which is enough because only
                // this thread writes to loudest.
                loudest = std::max(loudest.load(), std::abs(sample));
            }
            ++blocks;
        }
    });

    const auto clip = AudioClip::Create("tone", std::vector<float>(4800, 0.25f), 1, 48000);
    for (int round = 0; round < 200; ++round) {
        auto& source = SceneObject::Create("speaker").AddComponent<AudioSource>();
        source.SetClip(clip);
        // The two remainders mix the cases: looping and ending clips are each stopped in some
        // rounds and destroyed with their object in others, while their voices may be rendering.
        source.SetLoop(round % 2 == 0);
        source.Play();
        source.PlayOneShot(clip);
        Frames();
        if (round % 3 == 0) {
            source.Stop();
        } else {
            Destroy(source.Owner());
        }
    }
    auto& kept = SceneObject::Create("kept").AddComponent<AudioSource>();
    kept.SetClip(clip);
    kept.SetLoop(true);
    kept.Play();
    // A looping source is left playing, so the wait for audible samples does not depend on how the
    // threads were scheduled during the rounds.
    EXPECT_TRUE(Await([&] { return blocks > 10 && loudest > 0; }));
    runtime.reset();
    EXPECT_EQ(output->VoiceCount(), 0);
    const int before = blocks;
    // One increment may belong to a block begun before the count was read. The second proves that
    // a whole block was rendered after the runtime was gone.
    while (blocks <= before + 1) {
        std::this_thread::yield(); // rendering goes on after the run, in silence
    }
    // The flag must be set before the join, or the thread would never leave its loop. The thread
    // uses locals of this test by reference, so it has to end before they do.
    done = true;
    device.join();
}

} // namespace
} // namespace Tests
