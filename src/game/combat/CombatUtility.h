#pragma once

#include "engine/scene/SceneObject.h"

namespace Game::Behaviours {

class PlayerBehaviour;

/// A struck enemy: its object moves to the layer "ShotEnemy" (when the project has it) and it and all below it lose
/// their tags, so that neither the aim nor the body-part bonuses see an enemy there any more.
void MarkAsShot(Engine::SceneObject& enemy);

/// The current level's player, or null.
PlayerBehaviour* LevelPlayer();

/// Where the enemies aim the scope view: the player's scope camera transform, which the scope camera rides on, or
/// null.
Engine::SceneObject* ScopeCameraTransform();

/// Where an enemy's hitting shot flies: the camera manager's hit splat in front of the view, or the scope camera
/// transform itself when there is no splat.
Engine::Vec3 HitSplatPoint(const Engine::SceneObject& scope);

} // namespace Game::Behaviours
