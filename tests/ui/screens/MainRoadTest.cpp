#include "core/managers/GlobalEventsManager.h"
#include "core/managers/PauseStateManager.h"
#include "economy/inventory/Hollin.h"
#include "engagement/audio/Rimsby.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Touchscreen.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "game/combat/CombatConfig.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/EnemyMBehaviour.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelStatBehaviour.h"
#include "game/flow/PlayerDataManager.h"
#include "support/RuntimeTest.h"
#include "support/ShippedAssets.h"
#include "ui/screens/InGameUI.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/WinPopup.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace Tests {
namespace {

using namespace Game::Behaviours;
using Game::GameState;
using Game::Managers::LevelManager;
using Game::Managers::UIManager;
using TarnwickGames::GameUtilities::Managers::PlayerDataManager;
using TarnwickGames::HollinModule::Hollin;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// The shipped game scene, levels and screens at a phone's size, after the splash screen; only touches drive it.
struct MainRoad : RuntimeTest {
    MainRoad() {
        nlohmann::json settings = ReadShipped("Config/ProjectSettings");
        settings["scenes"][0] = "Scenes/Game";
        SetAsset("Config/ProjectSettings.json", settings.dump());
    }

    void Launch() {
        Start();
        Screen::Instance().size = {1080, 1920};
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::PauseStateManager::Inject();
        PlayerDataManager::Instance().Initialize();
        Hollin::Instance().Initialize();
        TarnwickGames::RimsbyModule::Rimsby::Instance().Initialize();
        ASSERT_TRUE(RunUntil([] {
            return PlayerDataManager::Instance().IsReady() && Hollin::Instance().Ready() &&
                   TarnwickGames::RimsbyModule::Rimsby::Instance().Ready();
        }));
        Scenes::LoadFirst();
        Frames(2);
        hub = UIManager::Instance();
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(RunUntil([] { return LevelManager::CurrentLevel() != nullptr; }, 5));
        ASSERT_TRUE(RunUntil([this] { return hub->MapController()->View().IsOpen(); }, 3));
    }

    static LevelBehaviour& Level() { return *LevelManager::CurrentLevel(); }
    static PlayerBehaviour& Player() { return *Level().ActivePlayerBehaviour(); }
    static GameState State() { return Player().State.Value(); }

    /// Presses, drags until the scope's dot rests on the enemy's head, and lets go, as a player would: each frame the
    /// finger moves by a share of what the dot still lacks, and it lets go once the dot has rested there for a few
    /// frames or the time is up. Answers whether the dot rested on the head.
    bool AimAndFire(const SceneObject& enemy) {
        const SceneObject& head = *enemy.FindDescendant("Head");
        const Vec2 screen = Screen::Instance().size;
        // The finger starts on the side away from the enemy, to leave room for the drag toward it.
        const Vec3 first = Camera::Main()->WorldToScreenPoint(head.Position());
        Vec2 finger = screen * Vec2(first.z > 0 && first.x > screen.x * 0.5f ? 0.3f : 0.7f, 0.4f);
        Touchscreen::Instance().Report(0, finger, true);
        Frames();
        if (!RunUntil([] { return State() == GameState::Shooting; }, 3)) {
            Touchscreen::Instance().Report(0, finger, false);
            Frames();
            return false;
        }
        // The view blends into the scope first; a player waits for it to settle.
        const auto* brain = Camera::Main()->Owner().GetComponent<CameraBrain>();
        RunUntil([brain] { return !brain->IsBlending(); }, 2);
        const float height = Screen::Instance().size.y;
        const float speed = Game::Config().freeLookRotationSpeed;
        int rested = 0;
        for (int frame = 0; frame < 360 && rested < 3 && State() == GameState::Shooting; ++frame) {
            const Camera* camera = Camera::Main();
            const GunBehaviour& gun = *Player().ActiveGunBehaviour();
            // The bullet starts at the bottom of the view and flies parallel to the ray through the dot: the dot
            // goes where that line meets the head.
            const Ray scopeRay = gun.ScopeRay();
            const Vec3 start = camera->ScreenToWorldPoint({screen.x * 0.5f, 0, 0});
            // The middle of the head's collider, which sits above its bone.
            const auto* skull = head.GetComponent<Collider>();
            const Vec3 aim = head.TransformPoint(skull ? skull->Center() : Vec3(0));
            const Vec3 seen = camera->WorldToScreenPoint(aim - (start - scopeRay.origin));
            const Vec2 offset = Vec2(seen) - gun.scopeBehaviour->GetPosition();
            const auto hit = Physics::Raycast(Ray{start, scopeRay.direction});
            const bool onHead = seen.z > 0 && glm::length(offset) < 3 && hit && &hit->collider->Owner() == &head;
            rested = onHead ? rested + 1 : 0;
            // A pixel of the screen spans the field of view over the height; a pixel of drag turns speed² over it.
            const float screenDegrees = camera->FieldOfView() / height;
            const float dragDegrees = PlayerBehaviour::DragTurnPerScreenHeight * speed * speed / height;
            // The finger stays on the screen.
            const Vec2 step = seen.z > 0 ? offset * (0.4f * screenDegrees / dragDegrees) : Vec2(0);
            finger = glm::clamp(finger + step, Vec2(1), screen - 1.0f);
            Touchscreen::Instance().Report(0, finger, true);
            Frames();
        }
        Touchscreen::Instance().Report(0, finger, false);
        Frames();
        return rested >= 3;
    }

    /// The first standing enemy of the active stage, simple ones first; null when none stands.
    static SceneObject* StandingEnemy() {
        SceneObject& stage = Level().ActiveStage()->Owner();
        for (EnemyBehaviour* each : stage.GetComponentsInChildren<EnemyBehaviour>()) {
            if (!each->IsHit()) {
                return &each->Owner();
            }
        }
        for (EnemyMBehaviour* each : stage.GetComponentsInChildren<EnemyMBehaviour>()) {
            if (!each->IsHit()) {
                return &each->Owner();
            }
        }
        return nullptr;
    }

    static bool IsHit(const SceneObject& enemy) {
        const auto* simple = enemy.GetComponent<EnemyBehaviour>();
        const auto* moving = enemy.GetComponent<EnemyMBehaviour>();
        return simple ? simple->IsHit() : moving->IsHit();
    }

    /// From the map's start button to the win popup, shooting every enemy in the head. Answers the misses.
    int WinLevel() {
        Tap(hub->MapController()->View().StartLevelButton->Owner());
        int misses = 0;
        while (!hub->WinController()->View().IsOpen() && misses < 10) {
            const bool ready = RunUntil(
                [this] { return State() == GameState::FreeLook || hub->WinController()->View().IsOpen(); }, 15);
            EXPECT_TRUE(ready) << "stage " << Level().StageIndex();
            if (!ready || hub->WinController()->View().IsOpen()) {
                break;
            }
            SceneObject* enemy = StandingEnemy();
            if (!enemy) {
                Frames();
                continue;
            }
            const std::string name = enemy->Name();
            if (!AimAndFire(*enemy) || !RunUntil([enemy] { return IsHit(*enemy); }, 3)) {
                ++misses;
                ADD_FAILURE() << "missed " << name << " on stage " << Level().StageIndex();
            }
        }
        RunUntil([this] { return hub->WinController()->View().IsOpen(); }, 5);
        return misses;
    }

    /// Takes the win popup's next-level button once it can be pressed, back to the map.
    void NextLevel() {
        Game::UI::Controllers::WinController& win = *hub->WinController();
        ASSERT_TRUE(RunUntil([&win] { return win.View().NextLevelButton->Interactable(); }, 5));
        Tap(win.View().NextLevelButton->Owner());
        ASSERT_TRUE(RunUntil([this] { return hub->MapController()->View().IsOpen(); }, 5));
    }

    UIManager* hub = nullptr;
};

TEST_F(MainRoad, ALoadedLevelLeavesNoOtherLevelSceneBehind) {
    Launch();
    // A level scene that nothing unloaded, as a load cut short could leave behind.
    const auto stray = Engine::Scenes::LoadAsync(7, Engine::LoadSceneMode::Additive);
    ASSERT_TRUE(RunUntil([&stray] { return stray->isDone; }, 5));
    ASSERT_NE(Engine::Scenes::Find(7), nullptr);
    WinLevel();
    NextLevel();
    ASSERT_TRUE(RunUntil([] { return LevelManager::CurrentLevel() && Level().Owner().Name() == "Level 2"; }, 5));
    ASSERT_TRUE(RunUntil([] { return Engine::Scenes::Loaded().size() == 2; }, 5));
    EXPECT_EQ(Engine::Scenes::Find(7), nullptr);
    EXPECT_EQ(Engine::Scenes::Find(3), nullptr) << "the last level's scene";
    EXPECT_NE(Engine::Scenes::Find(4), nullptr) << "the current level's own scene";
}

TEST_F(MainRoad, FromTheMapThroughAWonLevelBackToTheMapAndOnAfterARestart) {
    Launch();
    EXPECT_EQ(PlayerData::Level(), 1u);
    EXPECT_EQ(WinLevel(), 0);
    ASSERT_TRUE(hub->WinController()->View().IsOpen());
    const LevelStatBehaviour& stats = *LevelManager::Instance()->LevelStatBehaviour();
    EXPECT_EQ(stats.Headshots, 2);
    const auto& config = Game::Config();
    const int earned = config.levelCompleteReward + config.headshotBonus * 2 +
                       config.accuracyBonus * (stats.Accuracy / config.accuracyStep);
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), earned);
    EXPECT_EQ(PlayerData::Level(), 2u);

    NextLevel();
    ASSERT_TRUE(RunUntil([] { return LevelManager::CurrentLevel() && Level().Owner().Name() == "Level 2"; }, 5));

    Restart();
    Launch();
    EXPECT_EQ(PlayerData::Level(), 2u);
    EXPECT_EQ(Level().Owner().Name(), "Level 2");
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), earned);
}

TEST_F(MainRoad, EnemyShotsFlashTheScreenOnlyWhileThePlayerShootsInALevel) {
    using Effect = Game::UI::Behaviours::PlayerShotEffect;
    Launch();
    auto& effect = *hub->InGameUIController()->Owner().GetComponent<Effect>();
    GunBehaviour::EnemyShooting().Raise();
    EXPECT_EQ(effect.State(), Effect::ShotState::None) << "before the level starts";
    Tap(hub->MapController()->View().StartLevelButton->Owner());
    ASSERT_TRUE(RunUntil([] { return State() == GameState::FreeLook; }, 15));
    EXPECT_TRUE(effect.CanShowRedAlert());
    GunBehaviour::EnemyShooting().Raise();
    EXPECT_EQ(effect.State(), Effect::ShotState::None) << "not while looking around";

    const Vec2 finger = Screen::Instance().size * 0.5f;
    Touchscreen::Instance().Report(0, finger, true);
    ASSERT_TRUE(RunUntil([] { return State() == GameState::Shooting; }, 3));
    for (const Effect::ShotState expected :
         {Effect::ShotState::Shot1Active, Effect::ShotState::Shot2Active, Effect::ShotState::Shot2Active}) {
        GunBehaviour::EnemyShooting().Raise();
        EXPECT_EQ(effect.State(), expected);
    }
    Touchscreen::Instance().Report(0, finger, false);
    Frames();
}

} // namespace
} // namespace Tests
