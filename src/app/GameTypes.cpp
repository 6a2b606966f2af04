#include "app/Types.h"
#include "game/combat/BulletBehaviour.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PlayerModelBehaviour.h"
#include "game/flow/GameConfig.h"
#include "game/flow/GameInitializeManager.h"
#include "game/flow/Levels.h"

namespace App {

void RegisterGameTypes(Engine::TypeRegistry& types) {
    using namespace TarnwickGames::GameUtilities;
    types.Add<Models::GameConfig, Models::TemplateLevelBaseAsset, Models::SceneLevelBaseAsset,
              Models::TemplateWithSceneLevelAsset, Behaviours::LevelBehaviourBase, Managers::GameInitializeManager,
              Managers::SplashUIManager, Managers::VersionTextManager>();
    types.Add<Game::Behaviours::GunBehaviour, Game::Behaviours::ScopeBehaviour, Game::Behaviours::PlayerBehaviour,
              Game::Behaviours::PlayerModelBehaviour, Game::Controller::PlayerController,
              Game::Behaviours::BulletBehaviour, Game::Behaviours::EnemyBulletBehaviour,
              Game::Behaviours::PlayerBulletBehaviour, Game::Behaviours::PlayerBulletSlowMotionBehaviour>();
}

} // namespace App
