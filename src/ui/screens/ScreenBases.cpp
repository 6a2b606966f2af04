/*
 * Supplies the screens with the run's shared configuration, the one-shot sound call and setters
 * that tolerate a null target, so callers can pass a handle's Get() unchecked.
 */
#include "ui/screens/ScreenBases.h"

#include "core/lifecycle/ModuleConfig.h"
#include "engagement/audio/Rimsby.h"
#include "engine/runtime/Runtime.h"

namespace Game::UI {

using TarnwickGames::GameUtilities::Models::GameConfig;

namespace {

struct LoadedConfig {
    std::shared_ptr<GameConfig> config;
};

} // namespace

const std::shared_ptr<GameConfig>& Config() {
    auto& loaded = Engine::PerRun<LoadedConfig>();
    if (!loaded.config) {
        loaded.config = TarnwickGames::Orrin::TWUtility::LoadConfig<GameConfig>();
        if (!loaded.config) {
            // Storing the defaults also ends the lookup: later calls find a config and neither try
            // the load again nor return null.
            loaded.config = std::make_shared<GameConfig>();
        }
    }
    return loaded.config;
}

void PlaySound(std::string_view id) {
    TarnwickGames::RimsbyModule::Rimsby::PlaySingleAudio(id, nullptr);
}

void SetAlpha(Engine::Graphic* graphic, float alpha) {
    if (graphic) {
        Engine::Color color = graphic->GetColor();
        color.a = alpha;
        graphic->SetColor(color);
    }
}

void SetShown(Engine::SceneObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

} // namespace Game::UI
