#include "core/managers/GlobalEventsManager.h"
#include "core/managers/PauseStateManager.h"
#include "economy/inventory/Hollin.h"
#include "engagement/audio/Rimsby.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Touchscreen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scenes.h"
#include "game/combat/CombatConfig.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/EnemyMBehaviour.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerModelBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelStatBehaviour.h"
#include "game/flow/PlayerDataManager.h"
#include "support/RuntimeTest.h"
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

/// Hands the player its body's scoped rifle and every character of the level its rifle, as the shop's equipped
/// items would.
struct EquipmentStandIn : Component {
    void Update() override {
        LevelBehaviour* level = LevelManager::CurrentLevel();
        if (!level) {
            return;
        }
        for (CharacterBehaviour* character : level->Owner().GetComponentsInChildren<CharacterBehaviour>()) {
            if (std::ranges::find(equipped, Handle<CharacterBehaviour>(character)) != equipped.end()) {
                continue;
            }
            equipped.emplace_back(character);
            if (auto* player = dynamic_cast<PlayerBehaviour*>(character)) {
                SceneObject* model = player->Owner().FindChild("Model");
                player->CharacterModelCreated(model);
                auto* body = model->GetComponent<PlayerModelBehaviour>();
                const Handle<PlayerBehaviour> owner = player;
                body->InstantiateGoAsync("Props/Guns/ScopedRifle", body->rightHand.Get(),
                                         {body, [body, owner](SceneObject* gun) {
                                              body->OnItemCreated(gun, {});
                                              if (owner && owner->ActiveGunBehaviour()) {
                                                  owner->ActiveGunBehaviour()->AssignBullet(
                                                      "Props/Bullets#PlayerBullet");
                                              }
                                          }});
            } else {
                character->InstantiateGun("Props/Guns/Rifle");
            }
        }
    }

    std::vector<Handle<CharacterBehaviour>> equipped;
};

nlohmann::json ReadShipped(std::string_view path) {
    std::ifstream file(SourcePath(fmt::format("assets/{}.json", path)));
    return nlohmann::json::parse(file, nullptr, true, true);
}

/// The shipped game scene, levels and screens at a phone's size, after the splash screen; only touches drive it.
struct MainRoad : RuntimeTest {
    MainRoad() {
        nlohmann::json settings = ReadShipped("Config/ProjectSettings");
        settings["scenes"][0] = "Scenes/Game";
        SetAsset("Config/ProjectSettings.json", settings.dump());
        AddTypes<EquipmentStandIn>();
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
        SceneObject::Create("Equipment").AddComponent<EquipmentStandIn>();
        hub = UIManager::Instance();
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(RunUntil([] { return LevelManager::CurrentLevel() != nullptr; }, 5));
        ASSERT_TRUE(RunUntil([this] { return hub->MapController()->View().IsOpen(); }, 3));
    }

    static Vec2 Centre(const SceneObject& object) {
        const auto corners = object.GetComponent<RectTransform>()->ScreenCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }

    void Tap(const SceneObject& object) {
        const Vec2 at = Centre(object);
        Touchscreen::Instance().Report(0, at, true);
        Frames();
        Touchscreen::Instance().Report(0, at, false);
        Frames();
    }

    static LevelBehaviour& Level() { return *LevelManager::CurrentLevel(); }
    static PlayerBehaviour& Player() { return *Level().ActivePlayerBehaviour(); }
    static GameState State() { return Player().State.Value(); }

    /// Presses, drags until the scope's dot rests on the point of the object, and lets go, as a player would: each
    /// frame the finger moves by a share of what the dot still lacks. Answers whether the dot got there.
    bool AimAndFire(const SceneObject& target) {
        Vec2 finger = Screen::Instance().size * Vec2(0.5f, 0.4f);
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
        bool onTarget = false;
        for (int frame = 0; frame < 300 && !onTarget; ++frame) {
            const Camera* camera = Camera::Main();
            const Vec2 dot = Player().ActiveGunBehaviour()->scopeBehaviour->GetPosition();
            const Vec2 offset = Vec2(camera->WorldToScreenPoint(target.Position())) - dot;
            onTarget = glm::length(offset) < 2;
            // A pixel of the screen spans the field of view over the height; a pixel of drag turns speed² over it.
            const float screenDegrees = camera->FieldOfView() / height;
            const float dragDegrees = speed * speed / height;
            finger += offset * (0.4f * screenDegrees / dragDegrees);
            Touchscreen::Instance().Report(0, finger, true);
            Frames();
        }
        Touchscreen::Instance().Report(0, finger, false);
        Frames();
        return onTarget;
    }

    /// Shoots each standing enemy of the stage in the head until the stage is over.
    void ClearStage() {
        const int stage = Level().StageIndex();
        ASSERT_TRUE(RunUntil([] { return State() == GameState::FreeLook; }, 10)) << "stage " << stage;
        for (int attempt = 0; attempt < 8 && Level().StageIndex() == stage && Level().ActiveEnemyCount.Value() > 0;
             ++attempt) {
            EnemyBehaviour* enemy = nullptr;
            for (EnemyBehaviour* each : Level().ActiveStage()->Owner().GetComponentsInChildren<EnemyBehaviour>()) {
                if (!each->IsHit()) {
                    enemy = each;
                    break;
                }
            }
            if (!enemy) {
                break;
            }
            ASSERT_TRUE(RunUntil([] { return State() == GameState::FreeLook; }, 10));
            ASSERT_TRUE(AimAndFire(*enemy->Owner().FindDescendant("Head")))
                << "the dot rests on " << enemy->Owner().Name();
            ASSERT_TRUE(RunUntil([enemy] { return enemy->IsHit(); }, 3)) << enemy->Owner().Name();
        }
    }

    UIManager* hub = nullptr;
};

TEST_F(MainRoad, FromTheMapThroughAWonLevelBackToTheMapAndOnAfterARestart) {
    Launch();
    EXPECT_EQ(PlayerData::Level(), 1u);
    Tap(hub->MapController()->View().StartLevelButton->Owner());
    ASSERT_TRUE(RunUntil([] { return State() == GameState::FreeLook; }, 10)) << "the cut-scene brings free look";
    EXPECT_FALSE(hub->MapController()->View().IsOpen());

    ClearStage();
    ASSERT_TRUE(RunUntil([this] { return hub->WinController()->View().IsOpen(); }, 5));
    const LevelStatBehaviour& stats = *LevelManager::Instance()->LevelStatBehaviour();
    EXPECT_EQ(stats.Headshots, 2);
    const auto& config = Game::Config();
    const int earned = config.levelCompleteReward + config.headshotBonus * 2 +
                       config.accuracyBonus * (stats.Accuracy / config.accuracyStep);
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), earned);
    EXPECT_EQ(PlayerData::Level(), 2u);

    Game::UI::Controllers::WinController& win = *hub->WinController();
    ASSERT_TRUE(RunUntil([&win] { return win.View().NextLevelButton->Interactable(); }, 5));
    Tap(win.View().NextLevelButton->Owner());
    ASSERT_TRUE(RunUntil([this] { return hub->MapController()->View().IsOpen(); }, 5));
    ASSERT_TRUE(RunUntil([] { return LevelManager::CurrentLevel() && Level().Owner().Name() == "Level 2"; }, 5));

    Restart();
    Launch();
    EXPECT_EQ(PlayerData::Level(), 2u);
    EXPECT_EQ(Level().Owner().Name(), "Level 2");
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), earned);
}

} // namespace
} // namespace Tests
