/*
 * Feeds simulated gamepad, keyboard and touch reports through the input system and checks the
 * action events that come out. Reports take effect when a frame runs, so a test reports first,
 * then calls Frames, then reads what the recorder or a subscriber received. The joystick tests add
 * one stage in front: a finger on the screen drives an on-screen stick, whose values arrive as
 * Move events.
 */
#include "core/logging/Logger.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Touchscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/combat/GameInputActions.h"
#include "game/combat/OnScreenCustomJoystick.h"
#include "support/RuntimeTest.h"

#include <fmt/format.h>

namespace Tests {
namespace {

using Game::Utilities::CallbackContext;
using Game::Utilities::GameInputActions;
using Game::Utilities::OnScreenCustomJoystick;

/// Notes each event of the "Player" map as "Move Performed x,y".
struct PlayerRecorder final : Receiver, Game::Utilities::IPlayerActions {
    void OnMove(const CallbackContext& context) override { Note(context); }
    void OnAim(const CallbackContext& context) override { Note(context); }
    void OnShot(const CallbackContext& context) override { Note(context); }
    void OnLook(const CallbackContext& context) override { Note(context); }

    // Each value is read as a Vec2, buttons included, so a pressed button is noted as 1,0 and a
    // released one as 0,0.
    void Note(const CallbackContext& context) {
        const Vec2 value = context.ReadValue<Vec2>();
        events.push_back(
            fmt::format("{} {} {:.4g},{:.4g}", context.Action().Name(), NameOf(context.Phase()), value.x, value.y));
    }

    // Hands over the events and leaves the list empty, so each check covers only what came since
    // the last one.
    Strings Take() { return std::exchange(events, {}); }

    Strings events;
};

struct GameInput : RuntimeTest {
    GameInput() { Start(); }

    // As a member of the base fixture it is destroyed after the actions of a derived fixture or a
    // test body, which hold a pointer to it.
    PlayerRecorder recorder;
};

TEST_F(GameInput, ThePlayerMapTurnsAGamepadIntoMoveLookAimAndShot) {
    GameInputActions actions;
    actions.Player().AddCallbacks(&recorder);
    actions.Player().AddCallbacks(&recorder);
    actions.Enable();
    Gamepad& gamepad = Gamepad::Instance();
    // A deflection of 0.925 already counts as full, so Move reads 1.
    gamepad.ReportStick(Gamepad::Stick::Left, {0.925f, 0});
    gamepad.ReportStick(Gamepad::Stick::Right, {0, -0.925f});
    gamepad.ReportButton(Gamepad::Button::RightShoulder, true);
    Frames();
    gamepad.ReportButton(Gamepad::Button::RightShoulder, false);
    gamepad.ReportButton(Gamepad::Button::LeftShoulder, true);
    Frames();
    // Within a frame the events do not follow the order of the reports: Shot comes before Look
    // though the right stick was reported first, and Aim starts before Shot is cancelled.
    EXPECT_EQ(recorder.Take(),
              (Strings{"Move Performed 1,0", "Shot Started 1,0", "Shot Performed 1,0", "Look Performed 0,-1",
                       "Aim Started 1,0", "Aim Performed 1,0", "Shot Canceled 0,0"}))
        << "each receiver is added once";

    actions.Player().RemoveCallbacks(&recorder);
    gamepad.ReportButton(Gamepad::Button::LeftShoulder, false);
    Frames();
    EXPECT_TRUE(recorder.Take().empty());
    // Removing the callbacks only stops the notices; the action itself still follows the button.
    EXPECT_FALSE(actions.Player().Aim().IsPressed());

    PlayerRecorder other;
    actions.Player().AddCallbacks(&recorder);
    // SetCallbacks replaces the receivers, so the recorder added just above hears nothing.
    actions.Player().SetCallbacks(&other);
    gamepad.ReportStick(Gamepad::Stick::Left, {0, 0});
    Frames();
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(other.Take(), (Strings{"Move Performed 0,0"}));

    actions.Player().Disable();
    // The right stick has been held since the first frame, so Look is still in progress. Its
    // cancel arrives within Disable, with no frame in between.
    EXPECT_EQ(other.Take(), (Strings{"Look Canceled 0,0"})) << "disabling cancels what is in progress";
    gamepad.ReportStick(Gamepad::Stick::Left, {0.925f, 0});
    Frames();
    EXPECT_TRUE(other.Take().empty()) << "a disabled map gives nothing";
    EXPECT_TRUE(actions.UI().Enabled());
}

TEST_F(GameInput, TheUIMapNavigatesWithTheKeysAndKnowsItsSchemes) {
    GameInputActions actions;
    actions.UI().Enable();
    std::vector<Vec2> navigated;
    actions.UI().Navigate().Performed().Subscribe(
        [&navigated](const CallbackContext& context) { navigated.push_back(context.ReadValue<Vec2>()); });
    Keyboard::Instance().Report(Key::UpArrow, true);
    Keyboard::Instance().Report(Key::A, true);
    Frames();
    // Both keys are reported before the frame, so they give one diagonal, scaled to length 1:
    // about -0.707, 0.707.
    ASSERT_EQ(navigated.size(), 1u);
    EXPECT_EQ(navigated[0], glm::normalize(Vec2(-1, 1)));

    EXPECT_EQ(actions.KeyboardMouseScheme().devices.size(), 2u);
    EXPECT_EQ(actions.XRScheme().bindingGroup, "XR");
    EXPECT_EQ(actions.Actions().size(), 14u);
    Engine::InputAction* found = nullptr;
    EXPECT_GE(actions.FindBinding(Engine::InputBinding::MaskByGroup("Joystick"), found), 0);
    EXPECT_EQ(found, &actions.Player().Aim()) << "the joystick's trigger aims first";
}

// The replaced asset has no Look in the Player map and no actions in the UI map; the constructor
// throws instead of leaving an action unset.
TEST_F(GameInput, AMissingActionFailsAtOnce) {
    SetAsset("Input/GameInputActions.json", R"({"maps": [{"name": "Player", "actions": [
        {"name": "Move"}, {"name": "Aim"}, {"name": "Shot"}]}, {"name": "UI"}]})");
    EXPECT_THROW(GameInputActions(), std::invalid_argument);
}

/// The drag stick over a whole 540 by 960 screen, feeding the left stick that "Move" follows.
struct Joystick : GameInput {
    Joystick() {
        Screen::Instance().size = {540, 960};
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        SceneObject& area = SceneObject::Create("Joystick", &canvas);
        area.AddComponent<Image>();
        joystick = &area.AddComponent<OnScreenCustomJoystick>();
        actions.Player().AddCallbacks(&recorder);
        actions.Enable();
        Frames();
        // An edge push reads as a tenth of the upper dead zone, 0.0925 for a limit of 0.925, so
        // the expected texts are derived from the setting.
        push = InputSystem::Instance().Settings().defaultDeadzoneMax / 10;
    }

    // Reports finger 0 once and then runs the frames, so with more than one frame the finger rests
    // where it is.
    void Touch(Vec2 point, bool down = true, int frames = 1) {
        Touchscreen::Instance().Report(0, point, down);
        Frames(frames);
    }

    // Uses the same number format as Note, since the events are compared as text.
    std::string Push(float x, float y) const { return fmt::format("Move Performed {:.4g},{:.4g}", x, y); }

    GameInputActions actions;
    OnScreenCustomJoystick* joystick = nullptr;
    float push = 0;
};

TEST_F(Joystick, TheEdgeBandScalesWithTheScreenHeight) {
    EXPECT_FLOAT_EQ(joystick->Bounds(), 55);
    EXPECT_TRUE(joystick->OutOfBoundsX({54, 480}));
    // The band is 55 pixels wide here, so at the top it begins at 960 - 55 = 905: 904 lies outside
    // it and 906 inside.
    EXPECT_FALSE(joystick->OutOfBounds({56, 906 - 2}));
    EXPECT_TRUE(joystick->OutOfBoundsY({270, 906}));
    Screen::Instance().size = {1080, 1920};
    // Bounds follows the new size without a frame in between. Doubling the height does not double
    // the band: it grows from 55 to 100.
    EXPECT_FLOAT_EQ(joystick->Bounds(), 100);
}

TEST_F(Joystick, AFingerRestingInTheEdgeBandPushesEveryFrame) {
    struct Case {
        Vec2 finger;
        int pushesX;
        int pushesY;
    };
    for (const Case& test : {Case{{270, 480}, 0, 0}, Case{{20, 480}, -1, 0}, Case{{530, 950}, 1, 1}}) {
        Touch(test.finger, true, 3);
        Touch(test.finger, false, 2);
        Strings expected;
        // Every frame in the band sends its pushes and then a return to rest. A corner gives one
        // push for x and another for y, not a diagonal. Lifting the finger adds nothing, as the
        // last event was rest already.
        for (int frame = 0; frame < 3; ++frame) {
            if (test.pushesX != 0) {
                expected.push_back(Push(static_cast<float>(test.pushesX) * push, 0));
            }
            if (test.pushesY != 0) {
                expected.push_back(Push(0, static_cast<float>(test.pushesY) * push));
            }
            if (test.pushesX != 0 || test.pushesY != 0) {
                expected.push_back(Push(0, 0));
            }
        }
        EXPECT_EQ(recorder.Take(), expected) << test.finger.x << "," << test.finger.y;
    }
}

TEST_F(Joystick, AMovingFingerSendsItsPixelsAndTheReleaseSendsRestOnce) {
    Touch({20, 480});
    Touch({32, 480});
    Touch({300, 480});
    Touch({300, 480}, false, 3);
    // The first touch lies in the band and pushes. The moves then send the plain pixel distance,
    // 32 - 20 = 12 and 300 - 32 = 268, and three frames without the finger send a single rest.
    EXPECT_EQ(recorder.Take(), (Strings{Push(-push, 0), Push(0, 0), Push(12, 0), Push(268, 0), Push(0, 0)}))
        << "no push while the finger moves inside the band";
}

TEST_F(Joystick, EdgeHapticsComeAtMostOnceASecondAfterTheFirst) {
    // The vibrations are counted by their log lines, so the level is lowered before the finger
    // lands.
    TarnwickGames::Utilities::LogManager::SetGlobalLevel(TarnwickGames::Utilities::LogLevel::Debug);
    Touch({20, 480});
    Run(2.5);
    EXPECT_EQ(log->Count("Vibrated: Selection"), 2) << "at one and at two seconds of game time";
}

} // namespace
} // namespace Tests
