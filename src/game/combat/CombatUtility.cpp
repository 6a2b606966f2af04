/*
 * Helpers for struck enemies and for finding the player and the scope view. The player is looked
 * up through the current level on each call and null is passed along, so callers must check the
 * result.
 */
#include "game/combat/CombatUtility.h"

#include "engine/assets/ProjectSettings.h"
#include "game/combat/CameraManager.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"

#include <algorithm>

namespace Game::Behaviours {

void MarkAsShot(Engine::SceneObject& enemy) {
    const auto& layers = Engine::ProjectSettings::Current().layers;
    if (const auto found = std::ranges::find(layers, "ShotEnemy"); found != layers.end()) {
        // A layer's number is its index in the project's list: a name found at position 9 gives
        // layer 9.
        enemy.SetLayer(static_cast<int>(found - layers.begin()));
    }
    enemy.Visit([](Engine::SceneObject& object) { object.SetTag(Engine::SceneObject::Untagged); });
}

PlayerBehaviour* LevelPlayer() {
    const LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
    return level ? level->ActivePlayerBehaviour() : nullptr;
}

Engine::SceneObject* ScopeCameraTransform() {
    const PlayerBehaviour* player = LevelPlayer();
    return player ? player->ScopeCameraTransform() : nullptr;
}

Engine::Vec3 HitSplatPoint(const Engine::SceneObject& scope) {
    // The manager's point is used only if a manager exists and it has a splat.
    Managers::CameraManager* cameras = Managers::CameraManager::Instance();
    return cameras && cameras->HasHitSplat() ? cameras->GetParticlePosition() : scope.Position();
}

} // namespace Game::Behaviours
