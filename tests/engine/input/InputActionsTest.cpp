/*
 * Feeds made-up device state into the input system and compares the resulting action events as
 * text. Keys, sticks, triggers and touches are reported to the device singletons, frames are run,
 * and a Recorder that listens to each action of one JSON asset notes what was raised. Taking the
 * notes also empties them, so a check covers just the events since the one before. Nothing is
 * raised until a test enables the asset or its map. The on-screen fixture enables the asset itself
 * and adds a canvas whose controls turn touches into gamepad input for the same actions.
 */
#include "engine/input/InputActions.h"

#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenControls.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Touchscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "support/RuntimeTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Tests {
namespace {

// The order matters to the tests below: bindings are looked up by index across the whole asset,
// with a composite and its parts each taking a place, and the schemes are found as Keyboard 0,
// Gamepad 1.
constexpr auto Controls = R"({
    "maps": [{"name": "Player", "actions": [
        {"name": "Move", "type": "Value", "expectedControlType": "Vector2", "bindings": [
            {"path": "<Gamepad>/leftStick", "groups": "Gamepad"},
            {"name": "WASD", "composite": "2DVector", "parts": [
                {"name": "up", "path": "<Keyboard>/w", "groups": "Keyboard"},
                {"name": "down", "path": "<Keyboard>/s", "groups": "Keyboard"},
                {"name": "left", "path": "<Keyboard>/a", "groups": "Keyboard"},
                {"name": "right", "path": "<Keyboard>/d", "groups": "Keyboard"}]}]},
        {"name": "Fire", "type": "Button", "bindings": [
            {"path": "<Keyboard>/space", "groups": "Keyboard"},
            {"path": "<Gamepad>/rightTrigger", "groups": "Gamepad"},
            {"path": "<Gamepad>/rightShoulder", "groups": "Gamepad"}]},
        {"name": "Look", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [
            {"path": "<Gamepad>/rightStick", "groups": "Gamepad"}]}]}],
    "controlSchemes": [{"name": "Keyboard", "devices": [{"devicePath": "<Keyboard>"}]},
                       {"name": "Gamepad", "devices": [{"devicePath": "<Gamepad>"}]}]
})";

/// Notes every event of the actions it listens to as "Name phase x,y".
struct Recorder : Receiver {
    // The handlers capture this, so a Recorder must stay at the same address while the action can
    // still raise events.
    void Listen(InputAction& action) {
        for (auto* event : {&action.Started(), &action.Performed(), &action.Canceled()}) {
            event->Subscribe({this, [this](const InputAction::CallbackContext& context) {
                                  // Every action is read as a Vec2, whatever its type. A button's
                                  // single value comes out in x with y at zero, which is why Fire
                                  // reads "1.00,0.00".
                                  const Vec2 value = context.ReadValue<Vec2>();
                                  events.push_back(fmt::format("{} {} {:.2f},{:.2f}", context.Action().Name(),
                                                               NameOf(context.Phase()), value.x, value.y));
                              }});
        }
    }

    // Leaves an empty list behind, so an event expected in one check can't satisfy the next.
    Strings Take() { return std::exchange(events, {}); }

    Strings events;
};

struct Input : RuntimeTest {
    Input() {
        Start();
        asset = InputActionAsset::FromJson(Controls, "Controls.json");
        for (InputAction* action : asset->Actions()) {
            recorder.Listen(*action);
        }
    }

    // The parameter has to be spelled Engine::Key because the method's name hides the type inside
    // this class. Calls such as Key(Key::W, true) still work, since a name before :: is looked up
    // without regard to functions.
    static void Key(Engine::Key key, bool down) { Keyboard::Instance().Report(key, down); }

    // Members are destroyed in reverse order, so the recorder goes before the actions it listens
    // to, unless a test resets the asset earlier.
    std::shared_ptr<InputActionAsset> asset;
    Recorder recorder;
};

TEST_F(Input, KeysAndAStickMoveThroughStartedPerformedAndCanceled) {
    asset->Enable();
    Key(Key::W, true);
    Frames();
    EXPECT_EQ(recorder.Take(), (Strings{"Move Started 0.00,1.00", "Move Performed 0.00,1.00"}));
    Key(Key::D, true);
    Frames();
    EXPECT_EQ(recorder.Take(), (Strings{"Move Performed 0.71,0.71"})) << "a diagonal is of length 1";
    // The recorder rounds to two decimals, so the exact value is compared here too. An action is
    // found by "Map/Action" as well as by its bare name.
    EXPECT_EQ(asset->FindAction("Player/Move")->ReadValue<Vec2>(), glm::normalize(Vec2(1, 1)));

    // The stick, further out than the keys, takes over; its dead zone is taken out.
    Gamepad::Instance().ReportStick(Gamepad::Stick::Left, {-0.925f, 0});
    Frames();
    EXPECT_EQ(recorder.Take(), (Strings{"Move Performed -1.00,0.00"}));
    // Stick and keys are all let go before one frame, so the action goes straight to rest and no
    // Performed for a half-released state comes in between.
    Gamepad::Instance().ReportStick(Gamepad::Stick::Left, {0.1f, 0});
    Key(Key::W, false);
    Key(Key::D, false);
    Frames();
    EXPECT_EQ(recorder.Take(), (Strings{"Move Canceled 0.00,0.00"})) << "inside the dead zone is rest";
}

TEST_F(Input, AButtonStartsWhenTouchedPerformsAtItsPressPointAndCancelsOnRelease) {
    asset->Enable();
    Key(Key::Space, true);
    // Press and release each get a frame of their own, so that the action sees the key down before
    // it sees it up.
    Frames();
    Key(Key::Space, false);
    Frames();
    EXPECT_EQ(recorder.Take(),
              (Strings{"Fire Started 1.00,0.00", "Fire Performed 1.00,0.00", "Fire Canceled 0.00,0.00"}));

    Gamepad& gamepad = Gamepad::Instance();
    // 0.3 starts the action and 0.8 performs it; 0.4 is not far enough back to release it. The 0.3
    // that follows 0.2 must not count as a new press, because the trigger has not yet been at
    // zero.
    for (const float trigger : {0.3f, 0.8f, 0.4f, 0.2f, 0.3f, 0.0f}) {
        gamepad.ReportTriggers(0, trigger);
        Frames();
    }
    EXPECT_EQ(recorder.Take(),
              (Strings{"Fire Started 0.30,0.00", "Fire Performed 0.80,0.00", "Fire Canceled 0.00,0.00"}))
        << "released only below three quarters of the press point, and started again only from rest";

    gamepad.ReportButton(Gamepad::Button::RightShoulder, true);
    // No frame has run since the shoulder button was reported, so the press is not seen while the
    // action is enabled and there is nothing to cancel.
    asset->Disable();
    Frames();
    asset->Enable();
    Frames();
    EXPECT_TRUE(recorder.Take().empty()) << "a button held as the action is enabled waits for its release";
    gamepad.ReportButton(Gamepad::Button::RightShoulder, false);
    Frames();
    gamepad.ReportButton(Gamepad::Button::RightShoulder, true);
    Frames();
    EXPECT_EQ(recorder.Take(), (Strings{"Fire Started 1.00,0.00", "Fire Performed 1.00,0.00"}));
}

TEST_F(Input, APassThroughActionReportsEveryChange) {
    asset->Enable();
    // The repeated first value must add no event, so four reports give three. The readings show
    // the dead zone at work: 0.925 becomes 1.00 and 0.525 becomes 0.50. The return to zero is one
    // more Performed, as this type has no Started or Canceled.
    for (const Vec2& stick : {Vec2(0.925f, 0), Vec2(0.925f, 0), Vec2(0, 0.525f), Vec2(0)}) {
        Gamepad::Instance().ReportStick(Gamepad::Stick::Right, stick);
        Frames();
    }
    EXPECT_EQ(recorder.Take(),
              (Strings{"Look Performed 1.00,0.00", "Look Performed 0.00,0.50", "Look Performed 0.00,0.00"}));
}

TEST_F(Input, DisabledMapsAndMaskedBindingsGiveNothing) {
    // Both keys stay down for the whole test, so each later check also shows what a held key does.
    Key(Key::W, true);
    Key(Key::Space, true);
    Frames(2);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(asset->FindAction("Move")->Phase(), InputActionPhase::Disabled);

    asset->FindActionMap("Player")->Enable();
    Frames();
    EXPECT_EQ(recorder.Take(), (Strings{"Move Started 0.00,1.00", "Move Performed 0.00,1.00"}))
        << "a value action reports a key already held, a button does not";
    // No frame runs before the check, so the Canceled event has to be raised from within
    // Disable().
    asset->FindActionMap("Player")->Disable();
    EXPECT_EQ(recorder.Take(), (Strings{"Move Canceled 0.00,0.00"})) << "disabling cancels what is in progress";
    EXPECT_FALSE(asset->FindActionMap("Player")->Enabled());

    // W is still held and would start Move on enabling, as it did above, were the Keyboard
    // bindings not masked out.
    asset->SetBindingMask(InputBinding::MaskByGroup("Gamepad"));
    asset->Enable();
    Frames();
    EXPECT_TRUE(recorder.Take().empty()) << "the keyboard belongs to another scheme";
    Gamepad::Instance().ReportStick(Gamepad::Stick::Left, {0, -0.925f});
    Frames();
    EXPECT_EQ(recorder.Take(), (Strings{"Move Started 0.00,-1.00", "Move Performed 0.00,-1.00"}));

    // The source asset is enabled at this point, so the check shows that the enabled state is not
    // carried over.
    const auto clone = asset->Clone();
    EXPECT_FALSE(clone->FindAction("Move")->Enabled()) << "a clone has actions of its own";
}

TEST_F(Input, ACallbackMayDisableOrDestroyTheActionsUnderWay) {
    asset->Enable();
    InputAction& move = *asset->FindAction("Move");
    // The recorder subscribed in the fixture's constructor and still notes Started. After this
    // handler has run, the asset and the reference move are gone, so neither Move's Performed nor
    // Fire, whose key is also held, may follow.
    move.Started().Subscribe({&recorder, [this](const InputAction::CallbackContext&) { asset.reset(); }});
    Key(Key::W, true);
    Key(Key::Space, true);
    Frames(2);
    EXPECT_EQ(recorder.Take(), (Strings{"Move Started 0.00,1.00"})) << "nothing follows once the asset is gone";
}

TEST_F(Input, BindingsAndSchemesAreFoundByName) {
    EXPECT_EQ(asset->FindControlSchemeIndex("Gamepad"), 1);
    EXPECT_EQ(asset->FindControlSchemeIndex("Touch"), -1);
    InputAction* action = nullptr;
    InputBinding mask;
    mask.path = "<Gamepad>/rightShoulder";
    // Counted through the asset: leftStick 0, the WASD composite 1, its parts 2 to 5, space 6,
    // rightTrigger 7, rightShoulder 8. The owning action comes back through the second argument.
    EXPECT_EQ(asset->FindBinding(mask, action), 8) << "the composite and its four parts count";
    EXPECT_EQ(action, asset->FindAction("Fire"));
    EXPECT_TRUE(asset->Bindings()[1].isComposite);
    EXPECT_TRUE(asset->Bindings()[2].isPartOfComposite);
    EXPECT_EQ(asset->Bindings()[2].action, "Move");
    // With true as second argument an unknown name throws; without it the result is null.
    EXPECT_THROW(asset->FindAction("Player/Jump", true), std::invalid_argument);
    EXPECT_EQ(asset->FindAction("Jump"), nullptr);
}

TEST(InputAssets, ABadAssetFailsNamingThePlace) {
    struct Case {
        std::string_view binding;
        std::string_view expected;
    };
    // Each case breaks one thing: the device, the control, the kind of composite, the name of a
    // part, and a group. In the last, groups are split at the semicolon and only "Pad" is unknown,
    // as the JSON below declares just Keyboard.
    for (const Case& test : {
             Case{R"({"path": "<Gamepd>/leftStick"})", "/maps/0/actions/0/bindings/0/path"},
             Case{R"({"path": "<Gamepad>/leftStik"})", "names no control"},
             Case{R"({"composite": "1DAxis", "parts": [{"name": "up", "path": "<Keyboard>/w"}]})", "1DAxis"},
             Case{R"({"composite": "2DVector", "parts": [{"name": "forward", "path": "<Keyboard>/w"}]})", "forward"},
             Case{R"({"path": "<Keyboard>/w", "groups": "Keyboard;Pad"})", "\"Pad\", which is no control scheme"},
         }) {
        // Doubled braces are fmt's escape for literal ones. The binding's own braces need none,
        // because it is inserted as an argument.
        const std::string json =
            fmt::format(R"({{"maps": [{{"name": "M", "actions": [{{"name": "A", "bindings": [{}]}}]}}],
            "controlSchemes": [{{"name": "Keyboard"}}]}})",
                        test.binding);
        // Loading without an error is a failure too, and an exception other than DataError leaves
        // the test body, which GoogleTest also counts as a failure.
        try {
            InputActionAsset::FromJson(json, "Bad.json");
            ADD_FAILURE() << test.binding;
        } catch (const DataError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("Bad.json")) << test.binding;
            EXPECT_THAT(error.what(), testing::HasSubstr(test.expected)) << test.binding;
        }
    }
}

/// A canvas at its reference size with a stick at the bottom left and a button at the bottom right.
struct OnScreen : Input {
    // The base constructor has already started the engine and loaded the asset. At this screen
    // size the canvas is not scaled, so touch positions and anchored positions are the same
    // numbers.
    OnScreen() {
        Screen::Instance().size = {1080, 1920};
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        // The stick gets no control path here. That its touches are expected as Move events shows
        // that it stands in for the left stick by default.
        stick = &Add(canvas, {200, 200}).AddComponent<OnScreenStick>();
        stick->SetMovementRange(100);
        button = &Add(canvas, {880, 200}).AddComponent<OnScreenButton>();
        button->SetControlPath("<Gamepad>/rightShoulder");
        asset->Enable();
        Frames();
    }

    // Both anchors lie in the canvas's lower left corner, so the anchored position is measured
    // from there and a touch at the same coordinates lands on the control.
    static SceneObject& Add(SceneObject& canvas, Vec2 centre) {
        SceneObject& object = SceneObject::Create("Control", &canvas);
        auto& transform = object.AddComponent<RectTransform>();
        transform.SetAnchorMin(Vec2(0));
        transform.SetAnchorMax(Vec2(0));
        transform.SetAnchoredPosition(centre);
        transform.SetSizeDelta(Vec2(120));
        object.AddComponent<Image>();
        return object;
    }

    OnScreenStick* stick = nullptr;
    OnScreenButton* button = nullptr;
};

TEST_F(OnScreen, AStickDraggedOnTheScreenMovesLikeAGamepadsStickAndReturnsToItsCentre) {
    Touchscreen& touchscreen = Touchscreen::Instance();
    touchscreen.Report(0, {200, 200}, true);
    Frames();
    // 50 units out of a range of 100 gives 0.50. The touch at the centre before it must give no
    // event.
    touchscreen.Report(0, {250, 200}, true);
    Frames(2);
    // 300 units up is three times the range: the stick reads 1.00 and its knob stops at 200 + 100
    // = 300.
    touchscreen.Report(0, {200, 500}, true);
    Frames(2);
    EXPECT_EQ(stick->Owner().RequireComponent<RectTransform>().AnchoredPosition(), Vec2(200, 300))
        << "held within its range";
    touchscreen.Report(0, {200, 500}, false);
    Frames(2);
    EXPECT_EQ(recorder.Take(), (Strings{"Move Started 0.50,0.00", "Move Performed 0.50,0.00",
                                        "Move Performed 0.00,1.00", "Move Canceled 0.00,0.00"}));
    EXPECT_EQ(stick->Owner().RequireComponent<RectTransform>().AnchoredPosition(), Vec2(200, 200));

    // A second finger id presses the button, which drives Fire through the gamepad's right
    // shoulder.
    touchscreen.Report(1, {880, 200}, true);
    Frames(2);
    touchscreen.Report(1, {880, 200}, false);
    Frames(2);
    EXPECT_EQ(recorder.Take(),
              (Strings{"Fire Started 1.00,0.00", "Fire Performed 1.00,0.00", "Fire Canceled 0.00,0.00"}));
    ASSERT_NE(InputSystem::Instance().FindDevice("Gamepad", true), nullptr);
}

} // namespace
} // namespace Tests
