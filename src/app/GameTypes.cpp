#include "app/Types.h"
#include "game/flow/GameConfig.h"

namespace App {

void RegisterGameTypes(Engine::TypeRegistry& types) {
    types.Add<TarnwickGames::GameUtilities::Models::GameConfig>();
}

} // namespace App
