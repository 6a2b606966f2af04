#pragma once

#include "engine/cameras/Impulse.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scenes.h"
#include "game/combat/CombatConfig.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerController.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "support/RuntimeTest.h"

namespace Tests {

using Game::GameState;
using Game::Behaviours::GunBehaviour;
using Game::Behaviours::LevelState;
using Game::Behaviours::PlayerBehaviour;
using Game::Controller::PlayerController;

/// Remembers the bullets that struck its object, by name.
struct BulletCatcher : Component {
    void OnCollisionEnter(const Collision& collision) override {
        if (collision.object && collision.object->Tag() == "Bullet") {
            caught.push_back(collision.object->Name());
        }
    }

    Strings caught;
};

/// A player in the scope view with its controller and gun. The main camera rides on the scope transform, as the
/// camera rig makes it do in a level, and looks along +Z from the origin.
struct PlayerScene : RuntimeTest {
    PlayerScene() {
        SetAsset("Config/ProjectSettings.json", R"({"layers": ["Default", "IgnoreRaycast", "ShotEnemy"]})");
        SetAsset("Test/Bullet.json", R"({"name": "bullet", "tag": "Bullet",
            "SphereCollider": {"radius": 0.02}, "Rigidbody": {"useGravity": false, "mass": 1},
            "PlayerBulletBehaviour": {}, "PlayerBulletSlowMotionBehaviour": {"bulletCamGO": "cam", "bulletTrail": "trail"},
            "children": [{"name": "cam", "active": false, "position": [0, 0.05, -0.6]},
                         {"name": "trail", "Trail": {"time": 0.25, "startWidth": 0.02}}]})");
        SetAsset("Test/Level.json", R"({"Level": {"levelTemplate": "Test/LevelContent", "sceneIndex": -1}})");
        SetAsset("Test/LevelContent.json", R"({"name": "level", "LevelBehaviour": {}})");
        // The player is built with its gun in place of the shop's body and equipment.
        SetAsset("Config/HollinConfig.json", R"({"itemDatabase": {"coin": {}, "extraBullet": {}}})");
        AddTypes<BulletCatcher>();
        Start();
    }

    /// Makes a level without content current, with that many enemies left in it.
    Game::Behaviours::LevelBehaviour& EnterLevel(int enemies) {
        level = Resources::Load<TarnwickGames::GameUtilities::Models::TemplateWithSceneLevelAsset>("Test/Level");
        TarnwickGames::GameUtilities::Utilities::LevelUtility::LoadLevel(level->Level, {}, {});
        EXPECT_TRUE(RunUntil([] { return Game::Managers::LevelManager::CurrentLevel() != nullptr; }, 1));
        Game::Behaviours::LevelBehaviour& current = *Game::Managers::LevelManager::CurrentLevel();
        current.ActiveEnemyCount.SetValue(enemies);
        return current;
    }

    /// Builds the player once the test has set the configuration that a gun reads when it is created.
    void Build() {
        SceneObject& root = SceneObject::Create("Player Root");
        SceneObject& playerObject = SceneObject::Create("Player", &root);
        player = &playerObject.AddComponent<PlayerBehaviour>();
        scope = &SceneObject::Create("Scope Camera Target", &root);
        thirdPerson = &SceneObject::Create("Third Person Camera Target", &root);
        SceneObject& camera = SceneObject::Create("Main Camera", scope);
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        player->SetScopeCameraTransform(scope);
        player->SetThirdPersonCameraTransform(thirdPerson);

        SceneObject& gunObject = SceneObject::Create("Gun", &playerObject);
        SceneObject& overlay = SceneObject::Create("Scope Overlay", &gunObject);
        gunObject.AddComponent<ImpulseSource>();
        gun = &gunObject.AddComponent<GunBehaviour>();
        gun->scopeBehaviour = &overlay.AddComponent<Game::Behaviours::ScopeBehaviour>();
        gun->AssignBullet("Test/Bullet");
        player->SetGunBehaviour(gun);

        controller = &SceneObject::Create("Controller").AddComponent<PlayerController>();
        controller->playerBehaviour = player;
        Frames();
    }

    /// Brings the player to the scope view as the HUD and the cameras do.
    void EnterScope() {
        player->State.SetValue(GameState::FreeLook);
        controller->OnShotPerformed();
        player->ScopeActivate(true);
        controller->OnMovePerformed({0, 0}); // levels a view that an earlier recoil kicked
    }

    SceneObject& Target(std::string name, const Vec3& position, float radius, std::string_view tag = "Enemy") {
        SceneObject& target = SceneObject::Create(std::move(name));
        target.SetPosition(position);
        target.SetTag(tag);
        target.AddComponent<SphereCollider>().SetRadius(radius);
        target.AddComponent<BulletCatcher>();
        return target;
    }

    static Strings BulletNames() {
        Strings names;
        for (SceneObject* root : Scenes::Roots()) {
            if (root->Name().starts_with("Bullet_")) {
                names.push_back(root->Name());
            }
        }
        return names;
    }

    static TarnwickGames::GameUtilities::Models::GameConfig& Config() { return Game::Config(); }

    PlayerBehaviour* player = nullptr;
    GunBehaviour* gun = nullptr;
    PlayerController* controller = nullptr;
    SceneObject* scope = nullptr;
    SceneObject* thirdPerson = nullptr;
    std::shared_ptr<TarnwickGames::GameUtilities::Models::TemplateWithSceneLevelAsset> level;
};

} // namespace Tests
