#pragma once

#include "engine/base/Math.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

/// The surface that the game is drawn on. Its points are pixels, counted from the bottom left.
struct Screen {
    static Screen& Instance() { return PerRun<Screen>(); }

    Vec2 size{540, 960}; ///< Kept up to date by the host.
};

} // namespace Engine
