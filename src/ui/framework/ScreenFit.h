#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace TarnwickGames::PellamCore {

/// Keeps the whole reference resolution of the canvas on its object on the screen, whatever the screen's shape: the
/// canvas matches the screen's width where the screen is narrower than the reference and its height where it is
/// wider, so a portrait layout stays whole, and centred, in a landscape window.
class ScreenFit final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;
    /// The match that shows the whole reference on a screen of that size: 0 (the width) or 1 (the height).
    static float MatchFor(Engine::Vec2 screen, Engine::Vec2 reference);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Fit();
};

/// Sizes its element to the parent's height and gives it the width of that height at `aspect` (width over height),
/// centred: a picture drawn for a portrait screen keeps its shape in any window, cropped at the sides where the
/// window is narrower and framed by what lies behind it where the window is wider.
class HeightFit final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Fit();

    float aspect = 1080.0F / 1920.0F;
};

} // namespace TarnwickGames::PellamCore
