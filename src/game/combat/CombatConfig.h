#pragma once

#include "game/flow/GameConfig.h"

namespace Game {

/// The run's one game configuration, shared with every other reader; the defaults when the asset is missing.
TarnwickGames::GameUtilities::Models::GameConfig& Config();

} // namespace Game
