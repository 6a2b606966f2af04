/*
 * Checks that the gamepad's right shoulder reaches PlayerController. Each reported change is
 * followed by Frames, which lets the input pass through, and CanControlPlayer then follows the
 * button down and up.
 */
#include "engine/platform/Touchscreen.h"
#include "game/combat/PlayerController.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

struct Controls : RuntimeTest {
    Controls() { Start(); }
};

TEST_F(Controls, TheGamepadsShoulderPressesAndReleasesTheShot) {
    auto& controller = SceneObject::Create("Controller").AddComponent<Game::Controller::PlayerController>();
    auto& gamepad = Gamepad::Instance();
    // The pad is connected before a button is reported, and the check in between shows that
    // connecting alone gives no control.
    gamepad.ReportConnected(true);
    Frames();
    EXPECT_FALSE(controller.CanControlPlayer());
    gamepad.ReportButton(Gamepad::Button::RightShoulder, true);
    Frames();
    EXPECT_TRUE(controller.CanControlPlayer()) << "Shot performed reached the controller";
    gamepad.ReportButton(Gamepad::Button::RightShoulder, false);
    Frames();
    EXPECT_FALSE(controller.CanControlPlayer()) << "Shot canceled releases";
}

} // namespace
} // namespace Tests
