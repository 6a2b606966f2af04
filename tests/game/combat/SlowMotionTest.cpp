/*
 * Fires the player's shot at the last enemy and checks the slow motion that follows: the time
 * scale, the camera that rides on the bullet, and the return to normal time after a hit or a miss.
 * The fixture puts player data, a level with one enemy left and a known time curve on top of the
 * shared player scene. Two tests send a real bullet along +Z from the scope, while the third calls
 * the gun's slow-motion step directly to cover which levels qualify. Targets only record what
 * strikes them, so a test that needs the enemy to fall reports it itself.
 */
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/PauseStateManager.h"
#include "engine/animation/Particles.h"
#include "engine/runtime/Time.h"
#include "game/combat/BulletBehaviour.h"
#include "game/combat/CameraManager.h"
#include "game/combat/PlayerFixture.h"
#include "game/flow/PlayerDataManager.h"

namespace Tests {
namespace {

using TarnwickGames::GameUtilities::Managers::PlayerDataManager;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

struct SlowMotion : PlayerScene {
    // Hides the base `Build()`, which it calls once the player data is initialized and the level
    // number set. The curve has to come last, because `gun` is null until the base has built the
    // player.
    void Build(std::uint64_t level) {
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::PauseStateManager::Inject();
        PlayerDataManager::Instance().Initialize();
        ASSERT_TRUE(RunUntil(
            [] {
                return PlayerDataManager::Instance().State() == TarnwickGames::Orrin::InitializationResult::Initialized;
            },
            5));
        PlayerData::SetLevel(level);
        PlayerScene::Build();
        EnterLevel(1);
        gun->slowTimeCurve = AnimationCurve::Linear(0, 0.1f, 100, 0.5f);
    }

    // Searches scene roots only and returns null until the first bullet has been fired, so callers
    // assert on the result before using it.
    SceneObject* Bullet() const {
        for (SceneObject* root : Scenes::Roots()) {
            if (root->Name() == "Bullet_0") {
                return root;
            }
        }
        return nullptr;
    }
};

TEST_F(SlowMotion, TheLastKillIsWatchedFromTheBulletSmoothlyAndTimeThenRunsAtItsPace) {
    Config().slowMotionLevelPeriodIndex = 0;
    Build(2);
    SceneObject& head = Target("Head", {0, 0, 30}, 0.12f);
    const auto& caught = head.GetComponent<BulletCatcher>()->caught;
    EnterScope();
    controller->OnAimCanceled();
    Frames(2);

    ASSERT_TRUE(gun->LastEnemyRaycastHit);
    EXPECT_TRUE(gun->isGameCurrentlyInSlowMotion);
    // The curve rises from 0.1 at distance 0 to 0.5 at 100, so a head 30 away gives 0.1 + 0.4 ×
    // 0.3 = 0.22.
    EXPECT_NEAR(Time::TimeScale(), 0.1f + 0.4f * 30 / 100, 0.005f);
    EXPECT_FALSE(gun->scopeBehaviour->Owner().ActiveSelf());
    SceneObject* bullet = Bullet();
    ASSERT_NE(bullet, nullptr);
    SceneObject* camera = bullet->FindChild("cam");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->ActiveSelf());

    // Far fewer physics steps than frames, yet once it has left the gun the bullet and its camera move on in every
    // frame. Its trail stays between the two: a trail that reached the camera would fill the view.
    const Trail* trail = bullet->FindChild("trail")->GetComponent<Trail>();
    ASSERT_TRUE(RunUntil([&] { return bullet->Position().z > 0; }, 1));
    float last = bullet->Position().z;
    // Guards the inner loop below: with no trail points at all, its distance check would pass
    // without testing anything.
    std::size_t longest = 0;
    for (int frame = 0; frame < 24; ++frame) {
        Frames();
        EXPECT_GT(bullet->Position().z, last);
        last = bullet->Position().z;
        const std::vector<TrailPoint> points = trail->Points();
        longest = std::max(longest, points.size());
        for (const TrailPoint& point : points) {
            // The camera rides 0.6 behind the bullet, so the trail may reach back no further than
            // about 0.5.
            EXPECT_GT(point.position.z, camera->Position().z + 0.1f);
        }
    }
    EXPECT_GE(longest, 2u) << "a trail shows behind the bullet";

    ASSERT_TRUE(RunUntil([&] { return !caught.empty(); }, 10));
    EXPECT_EQ(caught.front(), "Bullet_0");
    // The camera lets go of the bullet 5 short of the head, at 30 - 5 = 25, and stays there while
    // the bullet flies on.
    EXPECT_EQ(camera->Parent(), nullptr);
    EXPECT_NEAR(camera->Position().z, 25, 0.5f);
    EXPECT_EQ(Game::Managers::CameraManager::Instance()->bulletCamera.Get(), camera) << "handed to the cameras";
    Game::Managers::LevelManager::CurrentLevel()->ActiveEnemyCount.SetValue(0);
    gun->LastEnemyHitten(); // the stage reports the last enemy down
    int missed = 0;
    Game::Behaviours::PlayerBulletSlowMotionBehaviour::OnPlayerMissed().Subscribe([&] { ++missed; });
    // 12 past the camera is beyond the 8 at which the next test's bullet counts as missed, so only
    // the earlier hit keeps `missed` at zero.
    bullet->SetPosition(camera->Position() + Vec3(0, 0, 12)); // glanced off the head and flew on

    EXPECT_TRUE(RunUntil([] { return Time::TimeScale() == 1; }, 3));
    EXPECT_FALSE(gun->isGameCurrentlyInSlowMotion);
    EXPECT_FALSE(gun->LastEnemyRaycastHit);
    EXPECT_EQ(missed, 0) << "a bullet that struck the last enemy has not missed";
    EXPECT_FALSE(gun->scopeBehaviour->Owner().ActiveSelf());
    EXPECT_EQ(Game::Managers::CameraManager::Instance()->bulletCamera.Get(), camera) << "it still shows the fall";
}

TEST_F(SlowMotion, ABulletThatPassesItsTargetIsReportedOnceAndTheViewComesBack) {
    Config().slowMotionLevelPeriodIndex = 0;
    Build(4);
    int missed = 0;
    Game::Behaviours::PlayerBulletSlowMotionBehaviour::OnPlayerMissed().Subscribe([&] { ++missed; });
    SceneObject& head = Target("Head", {0, 0, 30}, 0.12f);
    // An enemy's gun hears the miss too, and has an overlay of its own.
    SceneObject& enemyGun = SceneObject::Create("Enemy Gun");
    SceneObject& enemyOverlay = SceneObject::Create("Enemy Scope Overlay", &enemyGun);
    enemyGun.AddComponent<GunBehaviour>().scopeBehaviour =
        &enemyOverlay.AddComponent<Game::Behaviours::ScopeBehaviour>();
    EnterScope();
    controller->OnAimCanceled();
    Frames(2);
    ASSERT_TRUE(gun->isGameCurrentlyInSlowMotion);
    // Disabled only after the shot, since the gun's raycast had to find the head for slow motion
    // to begin.
    head.GetComponent<SphereCollider>()->SetEnabled(false); // the bullet flies on through where it aimed
    SceneObject* bullet = Bullet();
    ASSERT_NE(bullet, nullptr);

    ASSERT_TRUE(RunUntil([&] { return missed > 0; }, 10));
    // The miss is reported 8 beyond the point where the camera stopped, so at about 33, which is 3
    // past the head.
    EXPECT_NEAR(bullet->Position().z, 25 + 8, 0.5f);
    EXPECT_TRUE(gun->scopeBehaviour->Owner().ActiveSelf());
    EXPECT_FALSE(enemyOverlay.ActiveSelf()) << "only the player's gun shows its overlay again";
    Frames();
    EXPECT_FALSE(Game::Managers::CameraManager::Instance()->bulletCamera) << "the bullet camera is removed";
    EXPECT_TRUE(RunUntil([] { return Time::TimeScale() == 1; }, 3));
    // The bullet is already past the miss distance, so the extra second would expose a report
    // repeated on later frames.
    Run(1);
    EXPECT_EQ(missed, 1);
}

// The index picks a period from the list, and the cases expect multiples of it to slow down: index
// 2 gives 3, so levels 3 and 6 slow but 4 does not. Period 0 slows levels 2 and 7 but not level 1,
// and index 3 lies past the end of the list and slows nothing.
TEST_F(SlowMotion, OnlyLevelsThatThePeriodAllowsSlowDown) {
    struct Case {
        std::uint64_t level;
        int periodIndex;
        bool slows;
    };
    // The asset's periods are 0, 2 and 3.
    const Case cases[] = {{1, 0, false}, {2, 0, true}, {7, 0, true}, {3, 2, true},
                          {4, 2, false}, {6, 2, true}, {4, 1, true}, {4, 3, false}};
    // All cases share one player and gun; building again would add a second set to the scene.
    bool built = false;
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "level " << test.level << ", period index " << test.periodIndex);
        if (!built) {
            Build(test.level);
            built = true;
        }
        PlayerData::SetLevel(test.level);
        Config().slowMotionLevelPeriodIndex = test.periodIndex;
        // Stands in for the raycast of a real shot, so no target or aiming is needed.
        gun->LastEnemyRaycastHit = RaycastHit{.distance = 20};
        SceneObject& bullet = SceneObject::Create("plain bullet");
        gun->HandleSlowMotion(bullet, Axis::Forward);

        EXPECT_EQ(gun->isGameCurrentlyInSlowMotion, test.slows);
        // Ends the slow motion so that the next case starts at normal speed.
        gun->LastEnemyHitten();
        EXPECT_TRUE(RunUntil([] { return Time::TimeScale() == 1; }, 3));
        EXPECT_FALSE(gun->isGameCurrentlyInSlowMotion);
        Destroy(bullet);
    }
}

} // namespace
} // namespace Tests
