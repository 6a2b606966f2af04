#include "app/Types.h"
#include "game/flow/GameConfig.h"
#include "game/flow/GameInitializeManager.h"
#include "game/flow/Levels.h"

namespace App {

void RegisterGameTypes(Engine::TypeRegistry& types) {
    using namespace TarnwickGames::GameUtilities;
    types.Add<Models::GameConfig, Models::TemplateLevelBaseAsset, Models::SceneLevelBaseAsset,
              Models::TemplateWithSceneLevelAsset, Behaviours::LevelBehaviourBase, Managers::GameInitializeManager,
              Managers::SplashUIManager, Managers::VersionTextManager>();
}

} // namespace App
