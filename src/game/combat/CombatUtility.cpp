#include "game/combat/CombatUtility.h"

#include "engine/assets/ProjectSettings.h"

#include <algorithm>

namespace Game::Behaviours {

void MarkAsShot(Engine::SceneObject& enemy) {
    const auto& layers = Engine::ProjectSettings::Current().layers;
    if (const auto found = std::ranges::find(layers, "ShotEnemy"); found != layers.end()) {
        enemy.SetLayer(static_cast<int>(found - layers.begin()));
    }
    enemy.Visit([](Engine::SceneObject& object) { object.SetTag(Engine::SceneObject::Untagged); });
}

} // namespace Game::Behaviours
