/*
 * Turns the player through the controller's stick and drag handlers and checks playerRotation,
 * whose x is pitch and y is yaw in degrees, together with the scope and third-person transforms
 * that follow it. A stick gives a rate, scaled by the frame time; a drag gives a distance, scaled
 * by the screen's height; both grow with the square of the configured look speed. A look counts
 * only in a state that allows it and while a press is held, so the tests set State and call
 * OnAimPerformed first. The last test follows the aim from the free look into the scope.
 */
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/CameraManager.h"
#include "game/combat/PlayerFixture.h"

namespace Tests {
namespace {

using Looking = PlayerScene;

TEST_F(Looking, AFullStickTurnsTheFreeLookBySixtyFourDegreesASecond) {
    Build();
    player->State.SetValue(GameState::FreeLook);
    controller->OnAimPerformed();
    for (int frame = 0; frame < 30; ++frame) {
        // The stick is reported in every frame because each call turns by one frame's share: after
        // 30 frames the yaw is 64 * 30 * FrameTime.
        controller->OnMovePerformed({1, 0});
        Frames();
    }
    EXPECT_NEAR(player->playerRotation.y, 64 * 30 * FrameTime, 0.01f);
    EXPECT_NEAR(DeltaAngle(0, thirdPerson->LocalEulerAngles().y), player->playerRotation.y, 1e-3f);
    EXPECT_NEAR(DeltaAngle(0, scope->LocalEulerAngles().y), player->playerRotation.y, 1e-3f);
}

TEST_F(Looking, ADragTurnsByTheSameShareOfTheScreenAtAnyResolutionAndFrameRate) {
    Build();
    struct Case {
        Vec2 screen;
        int frames; // the drag is spread over this many frames
    };
    for (const Case& test :
         {Case{{540, 960}, 1}, Case{{1080, 1920}, 1}, Case{{1080, 1920}, 12}, Case{{750, 1334}, 5}}) {
        SCOPED_TRACE(testing::Message() << test.screen.y << " pixels high, " << test.frames << " frames");
        Screen::Instance().size = test.screen;
        player->playerRotation = Vec3(0);
        player->State.SetValue(GameState::FreeLook);
        controller->OnAimPerformed();
        // a tenth of the screen's height upwards and a fifth of it to the right
        const Vec2 drag{test.screen.y * 0.2f, test.screen.y * 0.1f};
        for (int frame = 0; frame < test.frames; ++frame) {
            // The whole drag is split evenly: on 1080 by 1920 it is 384 by 192 pixels, or 32 by 16
            // in each of 12 frames. On 540 by 960 it is 192 by 96 in one frame, and both must give
            // the same turn.
            controller->OnLookDragged(drag / static_cast<float>(test.frames));
            Frames();
        }
        const float speed = Config().freeLookRotationSpeed;
        const float screenHeightTurn = PlayerBehaviour::DragTurnPerScreenHeight * speed * speed;
        // An upward drag lowers x, so looking up is negative pitch. Both axes are measured against
        // the screen's height, the sideways one too.
        EXPECT_NEAR(player->playerRotation.x, -0.1f * screenHeightTurn, 1e-3f);
        EXPECT_NEAR(player->playerRotation.y, 0.2f * screenHeightTurn, 1e-3f);
        // Ends the press, so that the next case begins with its own.
        controller->OnAimCanceled();
    }
}

TEST_F(Looking, PixelDragsCanRestTheDotOnTheFarthestHeadAndStopAtTheBorders) {
    Build();
    // Twice as far as the farthest enemy of the shipped levels.
    SceneObject& head = Target("Head", {1.5f, 0.4f, 40}, 0.12f);
    // The first pair limits pitch and the second yaw. The head lies at a yaw of about 2.1 degrees,
    // inside the limit of 3, so the sweep can reach it.
    player->SetPlayerBorder({-10, 10}, {-3, 3}, *scope);
    player->State.SetValue(GameState::FreeLook);
    controller->OnAimPerformed();

    // Sweep right one pixel at a time until the scope's ray meets the head's height band, then up.
    const auto onHead = [&] {
        const auto hit = Physics::Raycast(gun->ScopeRay());
        return hit && hit->collider && &hit->collider->Owner() == &head;
    };
    // The sides of the triangle are the head's offset and its distance of 40: about 2.15 degrees
    // to the right and, as up is negative, -0.57 of pitch.
    const float yawToHead = glm::degrees(std::atan2(1.5f, 40.0f));
    const float pitchToHead = -glm::degrees(std::atan2(0.4f, 40.0f));
    int pixels = 0;
    // A drag changes playerRotation within the call, so no frame is needed between steps. The
    // pixel limits end the loops if the view stops turning; the second limit includes the pixels
    // of the first sweep.
    while (player->playerRotation.y < yawToHead && pixels < 1000) {
        controller->OnLookDragged({1, 0});
        ++pixels;
    }
    while (player->playerRotation.x > pitchToHead && pixels < 2000) {
        controller->OnLookDragged({0, 1});
        ++pixels;
    }
    Frames();
    EXPECT_TRUE(onHead()) << player->playerRotation.x << ", " << player->playerRotation.y;

    // Far more than the borders allow, to the right and downwards; the rotation must then rest
    // exactly on 3 and 10, without overshoot.
    for (int drag = 0; drag < 100; ++drag) {
        controller->OnLookDragged({200, -200});
    }
    EXPECT_EQ(player->playerRotation.y, 3);
    EXPECT_EQ(player->playerRotation.x, 10);
}

TEST_F(Looking, LooksWithoutAPressOrOutsideTheViewsAreDropped) {
    Build();
    for (const GameState state : {GameState::CutSceneStart, GameState::ToShooting, GameState::CutSceneEnd}) {
        player->State.SetValue(state);
        // The press is made in each of these states, so it is the state alone that blocks the
        // look.
        controller->OnAimPerformed();
        controller->OnMovePerformed({1, 1});
        controller->OnLookDragged({50, 50});
    }
    player->State.SetValue(GameState::FreeLook);
    // Releases the press left over from the loop: now the state would allow a look and only the
    // press is lacking.
    controller->OnAimCanceled();
    controller->OnMovePerformed({1, 1});
    EXPECT_EQ(player->playerRotation, Vec3(0));
}

TEST_F(Looking, AnArrivalPointsBothViewsAtTheStageAndSetsBordersAroundIt) {
    Build();
    SceneObject& middle = SceneObject::Create("Between the enemies");
    middle.SetPosition({10, 0, 10});
    player->OnCutSceneEnd(&middle);
    EXPECT_EQ(player->State.Value(), GameState::CutSceneEnd);
    Frames();

    // The stage is 10 to the side and 10 ahead, which is a yaw of 45 degrees. The borders are
    // centred on that yaw and not on zero, so they run from -135 to 225.
    EXPECT_NEAR(player->playerRotation.y, 45, 1e-3f);
    EXPECT_NEAR(scope->LocalEulerAngles().y, 45, 1e-3f);
    EXPECT_NEAR(player->playerRotationYBorder.x, 45 - 180, 1e-3f);
    EXPECT_NEAR(player->playerRotationYBorder.y, 45 + 180, 1e-3f);
}

TEST_F(Looking, TheLookSpeedIsTheScopesOnceZoomedIn) {
    Build();
    player->State.SetValue(GameState::FreeLook);
    controller->OnAimPerformed();
    auto& cameras = *Game::Managers::CameraManager::Instance();
    for (const bool zoomed : {false, true}) {
        // The flag is set by hand while the state stays FreeLook, which shows that the speed is
        // chosen by the zoom and not by the state.
        cameras.isScopeZoomed = zoomed;
        player->playerRotation = Vec3(0);
        controller->OnMovePerformed({1, 0});
        const float speed = zoomed ? Config().zoomInRotationSpeed : Config().freeLookRotationSpeed;
        EXPECT_NEAR(player->playerRotation.y, speed * speed * Time::DeltaTime(), 1e-4f) << zoomed;
    }
}

/// The gun's sights on a canvas as the shipped guns have them, both hidden until the player's state shows them: so
/// the scope's overlay has never been laid out when the player arrives at a stage.
TEST_F(Looking, TheFirstLookThroughTheScopeGoesWhereTheFreeLookAimed) {
    Build();
    EnterLevel(1);
    SceneObject& sights = SceneObject::Create("Sights", &gun->Owner());
    sights.AddComponent<Canvas>();
    const auto sight = [&](std::string name) -> SceneObject& {
        SceneObject& object = SceneObject::Create(std::move(name), &sights);
        object.AddComponent<RectTransform>().SetSizeDelta({120, 120});
        return object;
    };
    SceneObject& crosshair = sight("FreeLookScope");
    crosshair.SetActive(false);
    gun->freeLookScope = crosshair;
    gun->freeLookScopeRectTransform = crosshair.GetComponent<RectTransform>();
    gun->scopeBehaviour = &sight("ScopeOverlay").AddComponent<Game::Behaviours::ScopeBehaviour>();

    // The ground under the player and an enemy ahead; the main camera shows the third-person view until the scope.
    SceneObject& ground = SceneObject::Create("Ground");
    // A box one unit high centred at -0.5 puts the ground's surface at height 0.
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
    SceneObject& enemy = Target("Enemy", {2, 1.6f, 20}, 0.5f);
    scope->SetLocalPosition({0, 1.6f, 0});
    // The two views start from different points, so equal angles would not aim them at the same
    // spot. The scope has to be turned towards what the free look was aiming at.
    thirdPerson->SetLocalPosition({0.5f, 1.8f, -2});
    SceneObject& camera = Camera::Main()->Owner();
    camera.SetParent(thirdPerson, Keep::LocalPose);

    player->OnCutSceneEnd(&enemy);
    Frames(5); // the third-person camera blends in
    player->State.SetValue(GameState::FreeLook);
    gun->OnFreeLookCameraActive();
    ASSERT_TRUE(crosshair.ActiveSelf());
    Frames(5);
    controller->OnShotPerformed();
    player->ScopeActivate(true);
    // The test moves the main camera to the scope itself, as it placed it at the third-person view
    // before.
    camera.SetParent(scope, Keep::LocalPose);
    Frames(3);

    const Vec3 toEnemy = glm::normalize(enemy.Position() - scope->Position());
    // Both vectors have length 1, so their dot product is the cosine of the angle between them;
    // the scope may be off by less than 2 degrees.
    EXPECT_GT(glm::dot(scope->Forward(), toEnemy), std::cos(glm::radians(2.0f)))
        << "the scope looks along " << scope->Forward().x << "," << scope->Forward().y << "," << scope->Forward().z;
}

} // namespace
} // namespace Tests
