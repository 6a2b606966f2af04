#include "app/Types.h"
#include "core/logging/LoggerConfig.h"
#include "core/managers/DateTimeUtility.h"
#include "engine/audio/AudioSource.h"

namespace App {

void RegisterModuleTypes(Engine::TypeRegistry& types) {
    types.Add<TarnwickGames::Utilities::LoggerConfig, TarnwickGames::Orrin::DateTimeUtilityConfig>();
    types.Add<Engine::AudioMixer, Engine::AudioSource, Engine::AudioListener>();
}

} // namespace App
