#pragma once

#include "engine/base/Names.h"

#include <cstdint>

namespace Game {

/// The player's state, which the cameras, the gun, the interface and the enemies follow.
enum class GameState : std::int32_t {
    None,
    /// A move between stages runs, or the stage or level is over: no aiming.
    CutSceneStart,
    /// The scope camera is being switched on.
    ToShooting,
    FreeLook,
    /// The scope view; a release fires.
    Shooting,
    /// The move arrived at a stage.
    CutSceneEnd,
    FailShootByEnemy,
    FailOutOfBullet,
    FailShootTeammate
};
constexpr auto NamesOf(GameState) {
    return Engine::SequentialNames<GameState>("None", "CutSceneStart", "ToShooting", "FreeLook", "Shooting",
                                              "CutSceneEnd", "FailShootByEnemy", "FailOutOfBullet",
                                              "FailShootTeammate");
}

} // namespace Game
