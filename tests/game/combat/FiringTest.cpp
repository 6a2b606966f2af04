/*
 * Fires the gun by calling the controller's press and release handlers directly and lets simulated
 * time pass between them. The results are read from the names of the bullets in the scene, the
 * gun's BulletCount, the player's State and the events these raise. Configuration that a test
 * depends on is written before Build, and the scope has to be entered before a release can fire.
 */
#include "economy/shop/ShopScene.h"
#include "engine/cameras/Impulse.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "game/combat/CameraManager.h"
#include "game/combat/PlayerFixture.h"

#include <cmath>

namespace Tests {
namespace {

using Firing = PlayerScene;

TEST_F(Firing, AReleaseInTheScopeFiresABurstSpacedByTheConfiguredDelay) {
    Config().burstBulletCount = 3;
    Config().burstBulletDelay = 250;
    Build();
    int pulls = 0;
    player->GunFired.Subscribe([&] { ++pulls; });
    const int before = gun->BulletCount;

    EnterScope();
    controller->OnAimCanceled();
    std::vector<double> seen;
    // Each pass runs one frame and notes at most one new bullet, so seen holds the time at which
    // each shot first showed. The limit of 5 seconds ends the loop if a bullet fails to come.
    while (seen.size() < 3 && Time::RealtimeSinceStartup() < 5) {
        Frames();
        if (BulletNames().size() > seen.size()) {
            seen.push_back(Time::RealtimeSinceStartup());
        }
    }

    EXPECT_EQ(pulls, 1);
    EXPECT_EQ(BulletNames(), (Strings{"Bullet_0", "Bullet_1", "Bullet_2"}));
    ASSERT_EQ(seen.size(), 3u);
    // The delay of 250 is in milliseconds. A shot is only noticed at a frame's end, hence the
    // margin of one and a half frames.
    EXPECT_NEAR(seen[1] - seen[0], 0.25, FrameTime * 1.5);
    EXPECT_NEAR(seen[2] - seen[1], 0.25, FrameTime * 1.5);
    EXPECT_EQ(gun->BulletCount, before - 3);
}

TEST_F(Firing, TheDotOnAnEnemyZoomsInOnceAndTheBurstZoomsBackOut) {
    Config().isZoomActive = true;
    Build();
    Target("Enemy", {0, 0, 20}, 0.5f);
    int aimed = 0;
    GunBehaviour::AimToEnemy().Subscribe([&] { ++aimed; });
    const Game::Managers::CameraManager& cameras = *Game::Managers::CameraManager::Instance();
    EnterScope();
    Run(0.2);
    EXPECT_TRUE(cameras.isScopeZoomed);
    EXPECT_EQ(aimed, 1) << "announced only until the zoom begins";

    controller->OnAimCanceled();
    // The burst delay is turned from milliseconds into seconds; the added 1.1 seconds give the
    // zoom-out time to finish.
    Run(Config().burstBulletDelay / 1000.0 + 1.1);
    EXPECT_FALSE(cameras.isScopeZoomed) << "the zoom-out tween has ended";
}

TEST_F(Firing, OnlyAReleaseInTheScopeFiresAndAPullDuringTheCoolDownIsLost) {
    Config().delayForNextBullet = 0.5f;
    Build();

    // Neither release fires here: the first comes in FreeLook, the second in ToShooting, before
    // the scope is active.
    player->State.SetValue(GameState::FreeLook);
    controller->OnAimCanceled();
    controller->OnShotPerformed();
    EXPECT_EQ(player->State.Value(), GameState::ToShooting);
    controller->OnAimCanceled();
    Run(0.2);
    EXPECT_TRUE(BulletNames().empty());

    player->ScopeActivate(true);
    controller->OnShotPerformed();
    controller->OnAimCanceled();
    Run(0.2);
    // With a cool-down of 0.5 seconds, this pull at 0.2 is dropped and not queued: at 0.7 there is
    // still one bullet, and a new pull then fires the second.
    controller->OnShotPerformed();
    controller->OnAimCanceled(); // within the cool-down
    Run(0.5);
    EXPECT_EQ(BulletNames(), Strings{"Bullet_0"});
    controller->OnShotPerformed();
    controller->OnAimCanceled();
    Run(0.1);
    EXPECT_EQ(BulletNames(), (Strings{"Bullet_0", "Bullet_1"}));
}

TEST_F(Firing, TheScopeReturnsToTheFreeLookUnlessPressedAgainWithinTheCountdown) {
    Build();
    EnterScope();
    controller->OnAimCanceled();
    Run(1.0);
    controller->OnShotPerformed(); // pressed again: stays in the scope, no new scope event
    EXPECT_EQ(player->State.Value(), GameState::Shooting);
    // This reaches 1.5 seconds after the first release, past the point where the scope would have
    // closed, so the second press must have stopped the countdown. After the next release the
    // state still holds at 1.1 seconds and has changed by 1.3.
    Run(0.5);
    EXPECT_EQ(player->State.Value(), GameState::Shooting);
    controller->OnAimCanceled();
    Run(1.1);
    EXPECT_EQ(player->State.Value(), GameState::Shooting);
    Run(0.2);
    EXPECT_EQ(player->State.Value(), GameState::FreeLook);
    EXPECT_EQ(BulletNames().size(), 2u);
}

TEST_F(Firing, AnEmptyGunFailsTheLevelOnceForEachCountAtOrBelowZero) {
    Config().totalBulletCount = 2;
    Config().burstBulletCount = 2;
    Build();
    auto& level = EnterLevel(3);
    std::vector<LevelState> fails;
    player->PlayerFail.Subscribe([&](LevelState reason) { fails.push_back(reason); });

    EnterScope();
    controller->OnAimCanceled();
    Run(0.1);
    // The burst's first bullet is spent at once and the second after the delay, so the count
    // passes through 1 without a failure and fails on reaching 0.
    EXPECT_EQ(gun->BulletCount, 1);
    EXPECT_TRUE(fails.empty());
    Run(0.3);
    EXPECT_EQ(gun->BulletCount, 0);
    EXPECT_EQ(fails, std::vector{LevelState::BulletsOver});
    EXPECT_EQ(player->State.Value(), GameState::CutSceneStart);

    // Each later step sets a new, lower count, so that a missing failure is due to the condition
    // under test and not to an unchanged value.
    gun->BulletCount.SetValue(-1);
    EXPECT_EQ(fails.size(), 2u);
    gun->LastEnemyRaycastHit = RaycastHit{}; // a bullet on its way to the last enemy may still win the level
    gun->BulletCount.SetValue(-2);
    EXPECT_EQ(fails.size(), 2u);
    // The pending hit is cleared so that the next step tests the enemy count alone.
    gun->LastEnemyRaycastHit.reset();
    level.ActiveEnemyCount.SetValue(0); // nothing left to fail against
    gun->BulletCount.SetValue(-3);
    EXPECT_EQ(fails.size(), 2u);
}

TEST_F(Firing, ABulletAtTheConfiguredSpeedStrikesAHeadAcrossTheLevel) {
    Build();
    // The bullet covers ten times bulletSpeed each second: at 7.1 that is 71 units, so the
    // farthest head, at 90, is struck after about 1.27 seconds, within the 3 allowed.
    const float speed = 10 * Config().bulletSpeed;
    for (const float distance : {8.0f, 35.0f, 90.0f}) {
        SCOPED_TRACE(distance);
        SceneObject& head = Target("Head", {0, 0, distance}, 0.12f, "Untagged");
        EnterScope();
        controller->OnAimCanceled();
        const double fired = Time::Now();
        ASSERT_TRUE(RunUntil([&] { return !head.GetComponent<BulletCatcher>()->caught.empty(); }, 3));

        EXPECT_NEAR(Time::Now() - fired, distance / speed, 3 * FrameTime);
        Destroy(head);
        for (SceneObject* root : Scenes::Roots()) {
            if (root->Tag() == "Bullet") {
                Destroy(*root); // a spent bullet would stop the next one
            }
        }
        Run(0.3);
    }
    EXPECT_EQ(gun->bulletNameVersion, 3);
}

TEST_F(Firing, TheRecoilKicksTheScopeUpAndSettlesUntilTheNextLook) {
    Build();
    const auto& impulse = gun->Owner().RequireComponent<ImpulseSource>();
    player->playerRotation = {0, 0, 0};
    EnterScope();
    controller->OnAimCanceled();
    Frames();
    EXPECT_LT(std::abs(impulse.ImpulseDuration() - 0.2f), 1e-6f);
    EXPECT_GT(ActiveImpulseCount(), 0);

    Run(0.25);
    // DeltaAngle gives a signed angle, so an upward kick that reads as, say, 358 degrees compares
    // as -2.
    const float kicked = DeltaAngle(0, scope->EulerAngles().x);
    EXPECT_NEAR(kicked, -Config().recoilStrengthXOnShot, 1e-3f);
    Run(0.5);
    EXPECT_NEAR(DeltaAngle(0, scope->EulerAngles().x), kicked, 1e-4f);
    EXPECT_EQ(ActiveImpulseCount(), 0);
    EXPECT_EQ(thirdPerson->EulerAngles().x, 0);

    controller->OnShotPerformed();
    // A look of zero still writes playerRotation to the scope. The kick was applied to the scope
    // alone and not to playerRotation, so it disappears here.
    controller->OnMovePerformed({0, 0});
    EXPECT_NEAR(DeltaAngle(0, scope->EulerAngles().x), 0, 1e-4f);
}

TEST_F(Firing, ABulletRemovesItselfAfterFiveSecondsUnlessTheShopRoomShowsIt) {
    Build();
    auto& shop = SceneObject::Create("Shop").AddComponent<Game::Managers::ShopSceneManager>();
    shop.shopHandler = &SceneObject::Create("Handler", &shop.Owner());
    for (const bool inTheShop : {false, true}) {
        SCOPED_TRACE(inTheShop);
        shop.shopHandler->SetActive(inTheShop);
        SceneObject& bullet = Instantiate(*Resources::LoadTemplate("Test/Bullet"), Pose{});
        // The handle turns false once its object is destroyed, so it can be tested after the
        // bullet has gone, where the plain reference could not.
        const Handle<SceneObject> shown = bullet;
        Run(4.9);
        EXPECT_TRUE(shown);
        Run(0.2);
        EXPECT_EQ(static_cast<bool>(shown), inTheShop);
    }
}

} // namespace
} // namespace Tests
