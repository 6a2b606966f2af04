/*
 * Playback is tested against scripted videos whose grey levels say which frame of which video is
 * on the target texture. Tests issue commands, step the runtime frame by frame and compare the
 * texture's pixels and version with what the game clock calls for. Answers from the decoder take
 * effect only while frames run, so many tests check the state both before and after a step. The
 * decoder's record of openings, streams and rewinds shows whether a video was reused or opened
 * anew.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/ScriptedDecoder.h"
#include "support/RuntimeTest.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Holds the decoder, the target and the event counters. They belong to the fixture, so a test that
// loops over cases has to reset what it compares.
struct VideoPlayers : RuntimeTest {
    VideoPlayers() {
        platform.Provide<IVideoDecoder>(decoder);
        // Arguments are width, height, frame count, frame rate and first grey level. Clip a shows
        // 0 to 4 over 0.2 s, b shows 100 to 102 and c 200 to 202 over 0.3 s each, so a level names
        // both clip and frame.
        decoder->Add("clips/a.mp4", 4, 2, 5, 25);
        decoder->Add("clips/b.mp4", 8, 6, 3, 10, 100);
        decoder->Add("clips/c.mp4", 8, 6, 3, 10, 200);
    }

    /// A player on a new object, drawing into `target`, that notes its events.
    VideoPlayer& Player(const std::string& address) {
        // The target is handed over here, so a test that wants another one must replace or size it
        // before this call.
        auto& player = SceneObject::Create("video").AddComponent<VideoPlayer>();
        player.SetAddress(address);
        player.SetTargetTexture(target);
        player.Prepared.Subscribe([this](VideoPlayer&) { ++prepared; });
        player.ErrorReceived.Subscribe([this](VideoPlayer&, const std::string& error) { errors.push_back(error); });
        return player;
    }

    /// The grey level of the target's first pixel, or -1 before any frame.
    int Shown() const { return target->pixels.empty() ? -1 : target->pixels[0]; }

    /// The grey levels that the target showed, one entry each time it changed, over that many frames.
    std::vector<int> Watch(int frames) {
        std::vector<int> shown;
        for (int frame = 0; frame < frames; ++frame) {
            // Compares versions rather than grey levels, so an upload of the same level would
            // still count. It looks once per game frame, so two uploads within one would make a
            // single entry.
            const auto version = target->version;
            Frames();
            if (target->version != version) {
                shown.push_back(Shown());
            }
        }
        return shown;
    }

    std::shared_ptr<ScriptedDecoder> decoder = std::make_shared<ScriptedDecoder>();
    std::shared_ptr<Texture> target = std::make_shared<Texture>();
    int prepared = 0;
    Strings errors;
};

TEST_F(VideoPlayers, PrepareAnswersInALaterFrameAndPlayShowsEachFrameWhenItsGameTimeComes) {
    Start();
    auto& player = Player("clips/a.mp4");
    player.Prepare();
    player.Prepare();
    EXPECT_EQ(prepared, 0); // the decoder answered inside Open, but the event waits for the main-thread queue
    EXPECT_FALSE(player.IsPrepared());
    Frames();
    EXPECT_EQ(prepared, 1);
    // The second Prepare joined the opening under way instead of starting another.
    EXPECT_EQ(decoder->opened.size(), 1u);
    EXPECT_TRUE(player.IsPrepared());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Width(), 4);
    EXPECT_EQ(player.Height(), 2);
    EXPECT_EQ(Shown(), -1);

    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    // Frames every 0.04 s seen at 60 frames a second; the texture changes only when the frame does.
    std::vector<int> shown;
    for (int frame = 0; frame < 11; ++frame) {
        Frames();
        shown.push_back(Shown());
    }
    // Game frame k after Play is at k / 60 s and video frame i is due at 0.04 * i. The fifth is at
    // 0.083 s and shows 2, and the seventh, at 0.117 s, still does because 3 is due at 0.12 s.
    EXPECT_THAT(shown, ElementsAre(0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4));
    // Five uploads for eleven game frames, one for each video frame.
    EXPECT_EQ(target->version, 5u);
    EXPECT_EQ(target->width, 4);
    EXPECT_EQ(target->height, 2);
    EXPECT_EQ(target->pixels.size(), 4u * 2 * 4);
    // The video ends at 0.2 s, which is the twelfth game frame. The thirteenth puts the clock
    // clearly beyond it.
    Frames(2);
    EXPECT_FALSE(player.IsPlaying()); // past the end of the last frame
    EXPECT_TRUE(player.IsPrepared());
    EXPECT_EQ(Shown(), 4);

    player.Play(); // from the start again
    Frames();
    EXPECT_EQ(Shown(), 0);
    // Replaying after the natural end rewinds the stream already open.
    EXPECT_EQ(decoder->streams[0]->rewinds, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayers, GameTimeDrivesPlaybackSoAStoppedClockHoldsTheFrame) {
    Start();
    auto& player = Player("clips/a.mp4");
    player.Play(); // prepares first, and starts in the frame that the answer comes
    // Between 3 / 60 and 4 / 60 s of play have passed, which is inside frame 1's span of 0.04 to
    // 0.08 s.
    Frames(4);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(Shown(), 1);
    Time::SetTimeScale(0);
    // Half a second of unscaled time, more than the whole clip lasts, so playback that ignored the
    // time scale would have ended.
    Frames(30);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(player.IsPlaying());
    Time::SetTimeScale(0.5f);
    Frames(6); // 0.05 s of game time
    // The clock is now between 0.1 and 0.117 s, inside frame 2's span of 0.08 to 0.12 s.
    EXPECT_EQ(Shown(), 2);
}

TEST_F(VideoPlayers, ALoopingVideoStartsOverAtItsEndAndAnotherStopsThere) {
    for (const bool looping : {true, false}) {
        SCOPED_TRACE(looping ? "looping" : "once");
        Start();
        // A fresh texture, so the second case does not start with the first one's pixels and
        // version.
        target = std::make_shared<Texture>();
        auto& player = Player("clips/b.mp4");
        player.SetLooping(looping);
        player.Play();
        // Three frames of 0.1 s, watched for 0.9 s.
        const auto shown = Watch(54);
        if (looping) {
            EXPECT_THAT(shown, ElementsAre(100, 101, 102, 100, 101, 102, 100, 101, 102));
            EXPECT_TRUE(player.IsPlaying());
        } else {
            EXPECT_THAT(shown, ElementsAre(100, 101, 102));
            EXPECT_FALSE(player.IsPlaying());
        }
    }
}

TEST_F(VideoPlayers, ALoopKeepsTheVideosPaceAcrossTheSeam) {
    Start();
    auto& player = Player("clips/b.mp4");
    player.SetLooping(true);
    player.Play();
    Frames(); // prepared and first frame in the same frame
    const double started = Time::Now();
    std::vector<double> changes;
    for (int frame = 0; frame < 60; ++frame) {
        const auto version = target->version;
        Frames();
        if (target->version != version) {
            // The first frame is already showing when the clock is noted, so entry 0 is the change
            // to 101, entry 1 to 102 and entry 2 the step over the seam back to 100.
            changes.push_back(Time::Now() - started);
        }
    }
    ASSERT_GE(changes.size(), 5u);
    for (std::size_t change = 0; change < 5; ++change) {
        // Each change is measured from the common start, not from the one before, so a delay at
        // the seam would shift the later entries too. The tolerance of one and a half game frames
        // allows for changes being seen only at frame steps.
        EXPECT_NEAR(changes[change], 0.1 * static_cast<double>(change + 1), 1.5 * FrameTime) << change;
    }
}

TEST_F(VideoPlayers, FailuresRaiseErrorReceivedInALaterFrameAndLeaveThePlayerStopped) {
    struct Case {
        const char* name;
        std::string address;
        bool decoder;
        const char* message;
    };
    // The last message comes from ScriptedDecoder::Answer, so that case also shows the decoder's
    // text reaching the event.
    const Case cases[] = {
        {"without a decoder", "clips/a.mp4", false, "No video decoder"},
        {"without an address", "", true, "no address"},
        {"a video that cannot be opened", "clips/missing.mp4", true, "No video at clips/missing.mp4"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The service is replaced before Start, and the null case leaves the player without a
        // decoder.
        platform.Provide<IVideoDecoder>(test.decoder ? decoder : nullptr);
        errors.clear();
        prepared = 0;
        Start();
        auto& player = Player(test.address);
        player.Play();
        // Nothing is raised inside Play itself, so a caller can subscribe after it and still hear
        // of the failure.
        EXPECT_TRUE(errors.empty());
        Frames(2);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(test.message));
        EXPECT_EQ(prepared, 0);
        EXPECT_FALSE(player.IsPrepared());
        EXPECT_FALSE(player.IsPlaying());
        // The target is shared by the three cases, so this also holds for the earlier ones.
        EXPECT_EQ(target->version, 0u);
    }
}

TEST_F(VideoPlayers, ADecodingFailureStopsPlaybackWithItsMessage) {
    Start();
    auto& player = Player("clips/a.mp4");
    player.Play();
    Frames();
    // The stream can be reached only now, because it is made when the opening is answered. It
    // yields frames 0 and 1 and fails on the third request.
    decoder->streams.at(0)->failAt = 2;
    // Long enough to reach frame 4 in an undamaged clip. The error must come once, and the last
    // good frame stays on the target.
    Frames(10);
    EXPECT_THAT(errors, ElementsAre("Damaged frame"));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_EQ(Shown(), 1);
}

TEST_F(VideoPlayers, StopDropsALateAnswerAndEndsPlaybackKeepingTheLastFrame) {
    // Holds the answer back so that Stop comes between the opening and its reply.
    decoder->answerLater = true;
    Start();
    auto& player = Player("clips/a.mp4");
    player.Play();
    player.Stop();
    // The callback still runs and delivers a valid stream, but the player no longer wants it.
    decoder->Answer();
    Frames(3);
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_EQ(target->version, 0u);

    decoder->answerLater = false;
    player.Play();
    Frames(4);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(Shown(), 1);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_EQ(player.Width(), 0);
    Frames(10);
    EXPECT_EQ(Shown(), 1);
    // Two uploads, for levels 0 and 1; the ten frames after Stop added none.
    EXPECT_EQ(target->version, 2u);

    player.Play(); // opens the video again, from its first frame
    Frames();
    // One opening for the dropped answer, one for the second Play and one for this. Unlike
    // reaching the end, Stop gives up the stream.
    EXPECT_EQ(decoder->opened.size(), 3u);
    EXPECT_EQ(Shown(), 0);

    player.Owner().SetActive(false); // so does deactivating its object
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPrepared());
}

TEST_F(VideoPlayers, ANewVideoOfAnotherSizeGetsATextureOfItsSizeWhenTheOwnerMakesOneOnPrepared) {
    Start();
    // Built without the fixture's helper, which would give it a target. Here the Prepared handler
    // supplies one.
    auto& player = SceneObject::Create("video").AddComponent<VideoPlayer>();
    std::vector<std::shared_ptr<Texture>> made;
    // What a presenter does: a texture of the video's size, made anew when the size differs.
    player.Prepared.Subscribe([&](VideoPlayer& prepared) {
        const auto& texture = prepared.TargetTexture();
        if (!texture || texture->width != prepared.Width() || texture->height != prepared.Height()) {
            made.push_back(std::make_shared<Texture>());
            made.back()->width = prepared.Width();
            made.back()->height = prepared.Height();
            // The target is set before Play, so the first frame already goes to a texture of the
            // right size.
            prepared.SetTargetTexture(made.back());
        }
        prepared.Play();
    });
    player.SetLooping(true);
    player.SetAddress("clips/a.mp4");
    player.Prepare();
    Frames(2);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->width, 4);
    EXPECT_EQ(made[0]->height, 2);
    // The handler set only width and height, so the player filled in the pixels.
    EXPECT_EQ(made[0]->pixels.size(), 4u * 2 * 4);

    player.SetAddress("clips/b.mp4");
    // Changing the address discards the prepared video at once, without waiting for a frame.
    EXPECT_FALSE(player.IsPrepared());
    player.Prepare();
    Frames(2);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(player.TargetTexture(), made[1]);
    EXPECT_EQ(made[1]->width, 8);
    EXPECT_EQ(made[1]->height, 6);
    EXPECT_EQ(made[1]->pixels.size(), 8u * 6 * 4);
    EXPECT_EQ(made[1]->pixels[0], 100);
    const auto old = made[0]->version;
    // 10 / 60 s is enough for clip b to move on at 0.1 s, so an upload to the old texture would
    // show in its version.
    Frames(10);
    EXPECT_EQ(made[0]->version, old);

    player.SetAddress("clips/c.mp4"); // the same size again keeps the texture
    player.Prepare();
    Frames(2);
    EXPECT_EQ(made.size(), 2u);
}

TEST_F(VideoPlayers, ATargetWithASizeOfItsOwnKeepsItAndTheFramesAreScaledIntoIt) {
    // Registered directly because Add makes solid frames, in which scaling could not be seen. Here
    // the first byte of each pixel is its index, 0 to 7.
    decoder->videos["clips/quarters.mp4"] = [] {
        Engine::VideoFrame frame{.width = 4, .height = 2, .pixels = std::vector<std::uint8_t>(4 * 2 * 4)};
        for (int pixel = 0; pixel < 8; ++pixel) {
            frame.pixels[static_cast<std::size_t>(pixel) * 4] = static_cast<std::uint8_t>(pixel);
        }
        return std::make_shared<ScriptedStream>(VideoInfo{4, 2, 30}, std::vector{frame});
    };
    Start();
    // A size set beforehand is kept, whereas a target left without one takes the video's size, as
    // the first test shows.
    target->width = 2;
    target->height = 2;
    auto& player = Player("clips/quarters.mp4");
    player.Play();
    Frames();
    ASSERT_EQ(target->pixels.size(), 2u * 2 * 4);
    EXPECT_EQ(target->width, 2);
    std::vector<int> firstBytes;
    firstBytes.reserve(4);
    for (std::size_t pixel = 0; pixel < 4; ++pixel) {
        firstBytes.push_back(target->pixels[pixel * 4]);
    }
    // Nearest sampling from 4 by 2 to 2 by 2: columns 0 and 2 are taken from both rows, giving
    // pixels 0 and 2, then 4 and 6.
    EXPECT_THAT(firstBytes, ElementsAre(0, 2, 4, 6));
}

} // namespace
} // namespace Tests
