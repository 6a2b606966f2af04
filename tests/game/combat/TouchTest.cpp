#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenControls.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Touchscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/combat/OnScreenCustomJoystick.h"
#include "game/combat/PlayerFixture.h"

namespace Tests {
namespace {

/// The player behind the game's touch area: one rectangle over a 540 by 960 screen that is both the drag stick
/// feeding "Move" and the joystick's trigger, which "Aim" and "Shot" both follow.
struct Touches : PlayerScene {
    Touches() {
        Screen::Instance().size = {540, 960};
        Build();
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& area = SceneObject::Create("TouchArea", &canvas);
        auto& rect = area.AddComponent<RectTransform>();
        rect.SetAnchorMin(Vec2(0));
        rect.SetAnchorMax(Vec2(1));
        rect.SetSizeDelta(Vec2(0));
        area.AddComponent<Image>();
        area.AddComponent<Game::Utilities::OnScreenCustomJoystick>();
        area.AddComponent<OnScreenButton>().SetControlPath("<Joystick>/trigger");
        player->GunFired.Subscribe([this] { ++pulls; });
        Frames();
    }

    void Touch(Vec2 point, bool down = true, int frames = 1) {
        Touchscreen::Instance().Report(0, point, down);
        Frames(frames);
    }

    /// Puts a finger down in the free look, as the scope camera goes live.
    void PressIntoTheScope(Vec2 point) {
        player->State.SetValue(GameState::FreeLook);
        Touch(point, true, 2); // the controls see a value in the input phase after it was sent
        ASSERT_EQ(player->State.Value(), GameState::ToShooting);
        player->ScopeActivate(true);
    }

    int pulls = 0;
};

TEST_F(Touches, AHoldAndReleaseFiresExactlyOneBullet) {
    PressIntoTheScope({270, 480});
    Touch({300, 500}, true, 5);
    Touch({300, 500}, false);
    Run(0.6);
    EXPECT_EQ(pulls, 1);
    EXPECT_EQ(BulletNames(), Strings{"Bullet_0"});
    EXPECT_FALSE(controller->CanControlPlayer());

    Touch({300, 500}, true, 3); // pressed again within the countdown: the next release fires again, once
    Touch({300, 500}, false);
    Run(0.6);
    EXPECT_EQ(pulls, 2);
    EXPECT_EQ(BulletNames(), (Strings{"Bullet_0", "Bullet_1"}));
}

TEST_F(Touches, AFingerRestingAtTheEdgeTurnsTheViewAtTheLookSpeed) {
    const float push = InputSystem::Instance().Settings().defaultDeadzoneMax / Config().edgeInputDivider;
    const float speed = Config().freeLookRotationSpeed;
    const float perFrame = push * speed * speed * FrameTime;
    struct Case {
        Vec2 finger;
        Vec2 turn; // pitch and yaw, in pushes
    };
    for (const Case& test : {Case{{20, 480}, {0, -1}}, Case{{530, 480}, {0, 1}}, Case{{270, 940}, {-1, 0}},
                             Case{{525, 15}, {1, 1}}, Case{{270, 480}, {0, 0}}}) {
        SCOPED_TRACE(testing::Message() << test.finger.x << "," << test.finger.y);
        player->playerRotation = Vec3(0);
        PressIntoTheScope(test.finger);
        constexpr int Frames = 60;
        Touch(test.finger, true, Frames);
        // The first push reaches the view a frame after the finger came down.
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_NEAR(player->playerRotation[axis], test.turn[axis] * perFrame * Frames, perFrame * 1.5f);
        }
        Touch(test.finger, false);
        Run(1.5); // back to the free look
    }
    EXPECT_GT(perFrame * 60, 5) << "a second at the edge turns the view by a useful angle";
}

} // namespace
} // namespace Tests
