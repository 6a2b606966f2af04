#pragma once

#include "engine/base/Action.h"

#include <cstdint>
#include <vector>

namespace Engine {

/// A picture in memory. The host keeps a copy for drawing for as long as the texture lives.
struct Texture : Receiver {
    enum class Format {
        Rgba,  ///< Four bytes a pixel: sRGB with straight alpha.
        Alpha, ///< One byte a pixel: the coverage of white.
    };

    int width = 0;
    int height = 0;
    Format format = Format::Rgba;
    /// Rows from the top down. Empty for a texture that a camera draws into.
    std::vector<std::uint8_t> pixels;
    /// Raise it after changing anything above, so that the host renews its copy.
    std::uint32_t version = 0;
};

} // namespace Engine
