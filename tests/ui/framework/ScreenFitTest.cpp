/*
 * Checks which side of the reference a screen is scaled by: 0 matches the width, 1 the height.
 */
#include "ui/framework/ScreenFit.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using TarnwickGames::PellamCore::ScreenFit;

TEST(ScreenFit, MatchesTheSideThatWouldOtherwiseRunOffTheScreen) {
    struct Case {
        Engine::Vec2 screen;
        float match;
    };
    const Engine::Vec2 portrait{1080, 1920};
    // At 1536 by 2048, matching the width would scale by 1.42 and need 2731 pixels of height, so
    // the height is matched. Equal proportions and an empty screen give 0.
    for (const Case& c : {Case{{540, 960}, 0}, Case{{360, 640}, 0}, Case{{1080, 2340}, 0}, Case{{1536, 2048}, 1},
                          Case{{960, 540}, 1}, Case{{0, 0}, 0}}) {
        EXPECT_EQ(ScreenFit::MatchFor(c.screen, portrait), c.match) << c.screen.x << "x" << c.screen.y;
    }
    // A landscape reference on a portrait screen matches its width.
    EXPECT_EQ(ScreenFit::MatchFor({540, 960}, {1920, 1080}), 0);
    EXPECT_EQ(ScreenFit::MatchFor({2400, 1080}, {1920, 1080}), 1);
}

} // namespace
} // namespace Tests
