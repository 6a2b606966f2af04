#pragma once

#include "engine/scene/SceneObject.h"

namespace Game::Behaviours {

/// A struck enemy: its object moves to the layer "ShotEnemy" (when the project has it) and it and all below it lose
/// their tags, so that neither the aim nor the body-part bonuses see an enemy there any more.
void MarkAsShot(Engine::SceneObject& enemy);

} // namespace Game::Behaviours
