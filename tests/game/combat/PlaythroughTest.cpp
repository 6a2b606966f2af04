#include "core/managers/GlobalEventsManager.h"
#include "core/managers/PauseStateManager.h"
#include "economy/inventory/Hollin.h"
#include "economy/shop/ShopManager.h"
#include "engine/animation/Particles.h"
#include "engine/platform/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PlayerModelBehaviour.h"
#include "game/combat/TeammateBehaviour.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"
#include "support/RuntimeTest.h"

#include <fmt/format.h>

namespace Tests {
namespace {

using namespace Game::Behaviours;
using Game::GameManager;
using Game::GameState;
using Game::Controller::PlayerController;
using Game::Managers::LevelManager;
using TarnwickGames::HollinModule::Hollin;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

struct LevelEndRecord {
    bool win;
    int stage;
    LevelState reason;
    bool operator==(const LevelEndRecord&) const = default;
};

/// A character of boxes: a head and a body that bullets strike, a hand for its gun, standing `x` to the side and `z`
/// ahead of its stage.
std::string Character(std::string_view name, std::string_view component, std::string_view tag, float x, float z) {
    return fmt::format(R"({{"name": "{0}", "tag": "{2}", "position": [{3}, 0, {4}], "Animator": {{}},
        "RagDollBehaviour": {{"rigidbodies": ["head", "body"]}},
        "{1}": {{"rightHand": "hand"{5}}},
        "children": [
            {{"name": "head", "tag": "{2}", "position": [0, 1.7, 0], "BoxCollider": {{"size": 0.3}},
              "Rigidbody": {{"isKinematic": true}}, "RagDollChunkBehaviour": {{"bodyPart": "Head"}}}},
            {{"name": "body", "tag": "{2}", "position": [0, 1, 0], "BoxCollider": {{"size": [0.4, 1, 0.3]}},
              "Rigidbody": {{"isKinematic": true}}, "RagDollChunkBehaviour": {{"bodyPart": "Legs"}}}},
            {{"name": "hand", "position": [0.3, 1.2, -0.2]}}]}})",
                       name, component, tag, x, z,
                       component == "EnemyBehaviour" ? R"(, "playerAimPosition": "head")" : "");
}

/// A stage at `z` with its two enemies 10 m ahead, a spot for the player and the two camera points. The main camera
/// rides on the scope point, as the camera rig makes it do.
std::string Stage(int number, float z, std::string_view teammate) {
    const auto a = fmt::format("enemy {}a", number);
    const auto b = fmt::format("enemy {}b", number);
    return fmt::format(R"({{"name": "stage {0}", "active": false, "position": [0, 0, {1}],
        "StageBehaviour": {{"enemies": ["{2}", "{3}"]{5}, "PlayerSplineTransform": "spot {0}",
            "LookAtPos": "look {0}", "scopeCameraPos": "scope {0}", "freeLookCameraPos": "third {0}"}},
        "children": [{6}, {7}{4},
            {{"name": "spot {0}"}}, {{"name": "look {0}"}}, {{"name": "third {0}", "position": [0.5, 1.8, -2]}},
            {{"name": "scope {0}", "position": [0, 1.6, 0],
              "children": [{{"name": "camera {0}", "tag": "MainCamera", "Camera": {{}}}}]}}]}})",
                       number, z, a, b, teammate.empty() ? "" : fmt::format(", {}", teammate),
                       teammate.empty() ? "" : R"(, "teammates": ["friend"])",
                       Character(a, "EnemyBehaviour", "Enemy", -2, 10), Character(b, "EnemyBehaviour", "Enemy", 2, 10));
}

/// The game scene with its managers and one level of two stages of two enemies, a teammate beside the first, and a
/// player with its controller, model and gun. Only the player's touches drive it; the test stands in for the load
/// of the body model, the closing of the main menu, the camera rig's live-camera reports and the cut-scene's
/// arrivals.
struct Playthrough : RuntimeTest {
    /// `config` adds members to the game configuration.
    void Launch(std::string_view config = "") {
        SetAsset("Config/ProjectSettings.json",
                 R"({"scenes": ["Game", "Harbour"], "layers": ["Default", "IgnoreRaycast", "ShotEnemy"]})");
        SetAsset("Game.json", R"({"children": [{"name": "managers", "GameManager": {},
            "LevelManager": {"bulletPool": {"template": "@Test/EnemyBullet"}}}]})");
        SetAsset("Harbour.json", R"({"children": [{"name": "ground"}]})");
        SetAsset("Config/GameConfig.json", fmt::format(R"({{"AutoSave": true, "levelOrderIndex": 0,
            "allLevelOrder": [{{"levelOrders": [{{"order": 1}}]}}],
            "slowMotionLevelPeriod": [0], "slowMotionLevelPeriodIndex": 0{}}})",
                                                       config));
        SetAsset("Config/HollinConfig.json", R"({"AutoSave": true, "itemDatabase": {"coin": {"title": "Coin"},
            "Gun0": {"type": "GameItem", "category": "Gun", "modelTemplate": "Test/EnemyGun"},
            "PlayerGun": {"type": "GameItem", "category": "Gun", "modelTemplate": "Test/PlayerGun"},
            "BulletBase": {"type": "GameItem", "modelTemplate": "Test/Bullet"}}})");
        SetAsset("Levels/Level.1.json", R"({"Level": {"levelTemplate": "Test/Level", "sceneIndex": 1}})");
        SetAsset("Test/EnemyBullet.json", R"({"name": "enemy bullet", "EnemyBulletBehaviour": {}})");
        SetAsset("Test/EnemyGun.json", R"({"name": "enemy gun", "GunBehaviour": {"bulletFirePosition": "."}})");
        SetAsset("Test/PlayerGun.json", R"({"name": "gun", "tag": "Gun", "GunBehaviour": {"scopeBehaviour": "overlay"},
            "children": [{"name": "overlay", "ScopeBehaviour": {}}]})");
        SetAsset("Test/Bullet.json", R"({"name": "bullet", "tag": "Bullet",
            "SphereCollider": {"radius": 0.02}, "Rigidbody": {"useGravity": false, "mass": 1},
            "PlayerBulletBehaviour": {}, "PlayerBulletSlowMotionBehaviour": {"bulletCamGO": "cam"},
            "children": [{"name": "cam", "active": false, "position": [0, 0.05, -0.3]}]})");
        SetAsset("Test/Level.json",
                 fmt::format(R"({{"name": "level",
            "LevelBehaviour": {{"stages": ["stage 1", "stage 2"], "playerBehaviour": "player"}},
            "children": [
                {{"name": "player root", "children": [{{"name": "player", "PlayerBehaviour": {{}}, "children": [
                    {{"name": "model", "PlayerModelBehaviour": {{"bulletPositions": ["chest"], "rightHand": "grip"}},
                      "children": [{{"name": "chest", "position": [0, 1.3, 0]}}, {{"name": "grip"}}]}}]}}]}},
                {{"name": "controller", "PlayerController": {{"playerBehaviour": "player"}}}},
                {}, {}]}})",
                             Stage(1, 0, Character("friend", "TeammateBehaviour", "Teammate", -5, 9)),
                             Stage(2, 30, "")));
        program.loadsFirstScene = true;
        Start();
        Game::Managers::ShopManager::SetEquippedGunID("PlayerGun");
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::PauseStateManager::Inject();
        TarnwickGames::GameUtilities::Managers::PlayerDataManager::Instance().Initialize();
        Hollin::Instance().Initialize();
        PlayerData::SetLevel(2);
        ASSERT_TRUE(RunUntil([] { return LevelManager::CurrentLevel() != nullptr; }, 3));
        level = LevelManager::CurrentLevel();
        LevelManager::Instance()->ActiveLevelEnd.Subscribe(
            [this](bool win, int stage, LevelState reason) { ends.push_back({win, stage, reason}); });
        GameManager::Instance()->GameOver.Subscribe([this](bool win) { gameOvers.push_back(win); });
        player = level->ActivePlayerBehaviour();
        controller = level->Owner().FindChild("controller")->GetComponent<PlayerController>();

        // The body model has loaded; the equipped gun and the base bullet come from the shop.
        player->CharacterModelCreated(player->Owner().FindChild("model"));
        ASSERT_TRUE(RunUntil([this] { return player->IsPlayerReadyToPlay(); }, 1));
        gun = player->ActiveGunBehaviour();
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->currentBullet, "Test/Bullet");

        // The main menu closes.
        GameManager::Instance()->OnLevelStarted();
        level->LevelStarted();
        Arrive(1);
    }

    /// The stage's characters have taken their guns, the cut-scene reaches the stage and the third-person camera goes
    /// live.
    void Arrive(int stage) {
        ASSERT_EQ(level->StageIndex(), stage);
        Frames(2);
        for (CharacterBehaviour* character :
             level->ActiveStage()->Owner().GetComponentsInChildren<CharacterBehaviour>()) {
            EXPECT_NE(character->gunBehaviour.Get(), nullptr) << character->Owner().Name();
        }
        level->ArrivedToStage(nullptr, 0);
        EXPECT_EQ(player->State.Value(), GameState::CutSceneEnd);
        Frames();
        player->State.SetValue(GameState::FreeLook);
    }

    SceneObject& Head(std::string_view character) const {
        return *level->ActiveStage()->Owner().FindChild(std::string(character))->FindChild("head");
    }

    /// Press, drag the view onto the point through the scope, and release.
    void ShootAt(const Vec3& point) {
        controller->OnShotPerformed();
        if (player->State.Value() == GameState::ToShooting) {
            player->ScopeActivate(true); // the scope camera went live
        }
        ASSERT_EQ(player->State.Value(), GameState::Shooting);
        const Vec3 wanted = ToEuler(LookRotation(point - player->ScopeCameraTransform()->Position()));
        const Vec3 now = player->playerRotation;
        const float speed = Game::GameManager::Instance()->Config()->freeLookRotationSpeed;
        const float degreesPerPixel =
            PlayerBehaviour::DragTurnPerScreenHeight * speed * speed / Screen::Instance().size.y;
        controller->OnLookDragged(Vec2(DeltaAngle(now.y, wanted.y), -DeltaAngle(now.x, wanted.x)) / degreesPerPixel);
        controller->OnAimCanceled();
    }

    /// Shoots the enemy in the head and waits until it is down.
    void Kill(std::string_view enemy) {
        EnemyBehaviour& target = *Head(enemy).Parent()->GetComponent<EnemyBehaviour>();
        ShootAt(Head(enemy).Position());
        ASSERT_TRUE(RunUntil([&] { return target.IsHit(); }, 3)) << enemy;
        Run(0.2); // the cool-down
    }

    void ExpectLoss(int stage, LevelState reason) {
        ASSERT_TRUE(RunUntil([this] { return !gameOvers.empty(); }, 5));
        EXPECT_EQ(ends, (std::vector<LevelEndRecord>{{false, stage, reason}}));
        EXPECT_EQ(gameOvers, std::vector<bool>{false});
        EXPECT_EQ(PlayerData::Level(), 2u);
    }

    LevelBehaviour* level = nullptr;
    PlayerBehaviour* player = nullptr;
    PlayerController* controller = nullptr;
    GunBehaviour* gun = nullptr;
    std::vector<LevelEndRecord> ends;
    std::vector<bool> gameOvers;
};

TEST_F(Playthrough, FourHeadShotsClearBothStagesTheLastInSlowMotionAndTheWinPaysAndRaisesTheLevel) {
    Launch();
    int recoils = 0;
    gun->Shot.Subscribe([&](Vec3) { ++recoils; });
    EXPECT_EQ(level->ActiveEnemyCount.Value(), 4);
    EXPECT_EQ(player->Owner().Parent()->Position(), Vec3(0));
    Kill("enemy 1a");
    Kill("enemy 1b");
    EXPECT_TRUE(RunUntil([this] { return level->StageIndex() == 2; }, 3)) << "the stage ends 0.8 s and 500 ms later";
    EXPECT_EQ(player->State.Value(), GameState::CutSceneStart);
    EXPECT_EQ(player->Owner().Parent()->Position(), Vec3(0, 0, 30)) << "placed at the second stage";
    Arrive(2);

    Kill("enemy 2a");
    EXPECT_TRUE(level->OneEnemyLeft());
    ShootAt(Head("enemy 2b").Position());
    Frames(2);
    EXPECT_TRUE(gun->isGameCurrentlyInSlowMotion);
    EXPECT_LT(Time::TimeScale(), 1);
    ASSERT_TRUE(RunUntil([this] { return level->ActiveEnemyCount.Value() == 0; }, 5));
    EXPECT_LT(Time::TimeScale(), 1) << "the fall is watched slowly";
    EXPECT_TRUE(RunUntil([] { return Time::TimeScale() == 1; }, 3));

    ASSERT_TRUE(RunUntil([this] { return !gameOvers.empty(); }, 5));
    EXPECT_EQ(ends, (std::vector<LevelEndRecord>{{true, 2, LevelState::NextStage}}));
    EXPECT_EQ(gameOvers, std::vector<bool>{true});
    EXPECT_EQ(PlayerData::Level(), 3u);
    EXPECT_EQ(gun->BulletCount.Value(), 76);
    EXPECT_EQ(recoils, 3) << "the last enemy's shot has no recoil";
    // 1000 for the level, 4 × 100 for the head shots, 250 for hitting with every bullet.
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 1650);
}

TEST_F(Playthrough, AnAlertedEnemyShootsThePlayerDown) {
    Launch(R"(, "enemyBulletCount": 0)");
    Kill("enemy 1a");
    controller->OnShotPerformed(); // pressed again, the player stays in the scope
    // The shot alerted its neighbour, which turns and, with no warning shots to fire, hits within 2 s.
    ASSERT_TRUE(RunUntil([this] { return player->State.Value() == GameState::FailShootByEnemy; }, 4));
    EXPECT_EQ(level->PlayerHealth.Value(), 99) << "the bullet reached the player in the scope";
    EXPECT_TRUE(ends.empty()) << "the stage is lost half a second later";
    ExpectLoss(1, LevelState::PlayerHit);
    // A lost level still pays its accuracy: one bullet for four enemies counts as 100 %.
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 250);
}

TEST_F(Playthrough, AnEnemyAlreadyFiringTakesTheShotIntervalOfTheMomentForEachShot) {
    Launch(R"(, "enemyBulletCount": 3, "enemyBulletPeriodTime": 1)");
    int shots = 0;
    GunBehaviour::EnemyShooting().Subscribe([&shots] { ++shots; });
    Kill("enemy 1a");
    controller->OnShotPerformed();
    ASSERT_TRUE(RunUntil([&shots] { return shots == 1; }, 4)) << "the neighbour is alerted and fires";
    GameManager::Instance()->Config()->enemyBulletPeriodTime = 30; // as the tester's option sets it
    // The shot fired keeps its second; the next one waits the new half minute.
    Run(5);
    EXPECT_EQ(shots, 2);
    EXPECT_NE(player->State.Value(), GameState::FailShootByEnemy);
    GameManager::Instance()->Config()->enemyBulletPeriodTime = 0.1f;
    EXPECT_TRUE(RunUntil([this] { return player->State.Value() == GameState::FailShootByEnemy; }, 27));
    EXPECT_EQ(shots, 4) << "two missing shots and the hitting one";
}

TEST_F(Playthrough, ShootingTheTeammateLosesAtOnce) {
    Launch();
    ShootAt(Head("friend").Position());
    ASSERT_TRUE(RunUntil([this] { return !ends.empty(); }, 2));
    EXPECT_EQ(level->ActiveEnemyCount.Value(), 4);
    ExpectLoss(1, LevelState::TeammateHit);
}

TEST_F(Playthrough, TheLastBulletLosesWhileEnemiesStand) {
    Launch(R"(, "totalBulletCount": 1)");
    ShootAt(Head("enemy 1a").Position() + Vec3(0, 3, 0));
    ASSERT_TRUE(RunUntil([this] { return !ends.empty(); }, 2));
    EXPECT_EQ(gun->BulletCount.Value(), 0);
    EXPECT_EQ(player->State.Value(), GameState::CutSceneStart);
    ExpectLoss(1, LevelState::BulletsOver);
}

TEST_F(Playthrough, TheScopeHidesThePlayersOwnBodyAndGun) {
    Launch();
    SceneObject& model = *player->Owner().FindChild("model");
    auto& body = model.FindChild("chest")->AddComponent<MeshRenderer>();
    auto& rifle = gun->Owner().AddComponent<MeshRenderer>();
    auto& hiddenByDesign = model.FindChild("grip")->AddComponent<MeshRenderer>();
    hiddenByDesign.SetEnabled(false);
    controller->OnShotPerformed();
    EXPECT_TRUE(body.Enabled()) << "seen until the scope is live";
    player->ScopeActivate(true);
    EXPECT_FALSE(body.Enabled());
    EXPECT_FALSE(rifle.Enabled());
    controller->OnAimCanceled();
    Run(1.5); // back to the free look
    EXPECT_EQ(player->State.Value(), GameState::FreeLook);
    EXPECT_TRUE(body.Enabled());
    EXPECT_TRUE(rifle.Enabled());
    EXPECT_FALSE(hiddenByDesign.Enabled());
}

TEST_F(Playthrough, AnEnemyBulletThatItsGunReturnedGoesBackToThePoolOnceAndNeverArrives) {
    Launch();
    controller->OnShotPerformed();
    player->ScopeActivate(true); // every arriving enemy bullet costs health in the scope
    auto& enemy = *level->ActiveStage()->Owner().FindChild("enemy 1a")->GetComponent<EnemyBehaviour>();
    GunBehaviour& enemyGun = *enemy.gunBehaviour.Get();
    auto& pool = LevelManager::Instance()->BulletPool();
    const int health = level->PlayerHealth.Value();

    SceneObject& flash = SceneObject::Create("MuzzleFlash", &enemyGun.Owner());
    flash.SetActive(false);
    auto& burst = flash.AddComponent<ParticleSystem>();
    burst.looping = false;
    burst.duration = 0.1f;

    enemy.StartRoutine(enemyGun.AutoShoot({-2, 1.5f, -80}, false, false)); // some three seconds of flight
    EXPECT_TRUE(flash.ActiveSelf() && burst.IsPlaying()) << "the shot is seen leaving the gun";
    ASSERT_EQ(enemyGun.activeBullets.size(), 1u);
    const Handle<SceneObject> bullet = enemyGun.activeBullets[0];
    Frames(3);
    enemyGun.ReleaseAllBullet();
    EXPECT_EQ(pool.CountActive(), 0);
    EXPECT_TRUE(enemyGun.activeBullets.empty());
    enemy.StartRoutine(enemyGun.AutoShoot({-2, 1.5f, 7}, false, false)); // the pool hands out the same bullet
    ASSERT_EQ(enemyGun.activeBullets.size(), 1u);
    EXPECT_TRUE(enemyGun.activeBullets[0] == bullet);
    Run(4);
    EXPECT_EQ(level->PlayerHealth.Value(), health - 1) << "only the second flight arrived";
    EXPECT_EQ(pool.CountActive(), 0);
    EXPECT_EQ(pool.CountInactive(), pool.CountAll()) << "each flight put the bullet back once";

    enemy.StartRoutine(enemyGun.AutoShoot({-2, 1.5f, -80}, false, false));
    Frames(3);
    enemyGun.ReleaseAllBullet();
    Run(4); // nothing takes the bullet out again before the first flight would have arrived
    EXPECT_EQ(level->PlayerHealth.Value(), health - 1);
    EXPECT_EQ(pool.CountInactive(), pool.CountAll());
}

} // namespace
} // namespace Tests
