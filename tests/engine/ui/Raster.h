#pragma once

#include "engine/render/DrawList.h"

#include <string>

namespace Tests {

/// A software picture of the quads, drawn as the host draws them: textured, tinted, clipped and blended in order.
struct Raster {
    Raster(int width, int height, Engine::Color background = {0, 0, 0, 1});

    void Draw(const std::vector<Engine::DrawQuad>& quads);
    /// The pixel at screen point (x, y) from the bottom left.
    Engine::Color At(int x, int y) const;
    void SavePng(const std::string& path) const;

    int width;
    int height;
    std::vector<Engine::Color> pixels; ///< Rows from the bottom up.
};

/// Writes what the last frame drew, at the screen's size, to a PNG named `name` in the folder that
/// VANTARI_SCREENSHOTS names. Does nothing when it is not set.
void Shoot(const std::string& name, Engine::Color background = {0, 0, 0, 1});

} // namespace Tests
