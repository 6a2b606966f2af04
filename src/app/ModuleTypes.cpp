#include "app/Types.h"
#include "core/logging/LoggerConfig.h"
#include "core/managers/DateTimeUtility.h"

namespace App {

void RegisterModuleTypes(Engine::TypeRegistry& types) {
    types.Add<TarnwickGames::Utilities::LoggerConfig, TarnwickGames::Orrin::DateTimeUtilityConfig>();
}

} // namespace App
