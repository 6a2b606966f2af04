#pragma once

#include "engine/ui/Graphic.h"

namespace Engine {

/// A bright band that sweeps across the graphic of its object, over `duration` seconds of real time and again
/// `interval` seconds after each sweep while it loops. The band shows only where the graphic is drawn: over a sprite's
/// opaque pixels, or a text's glyphs. It is brightest in its middle and fades towards its edges.
class ShineEffect : public Component, public IDrawsOverGraphic {
public:
    void Describe(Fields& fields) override;

    /// Starts a sweep from the graphic's left edge.
    void Play();
    void Stop() { _playing = false; }
    bool IsPlaying() const { return _playing; }
    /// How far the band has come across, from 0 to 1, while it sweeps.
    std::optional<float> Location() const;

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    /// As a share of the graphic's width.
    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    /// Degrees that the band leans from upright, its top towards the right.
    float Rotation() const { return _rotation; }
    void SetRotation(float degrees) { _rotation = degrees; }
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    float Interval() const { return _interval; }
    void SetInterval(float seconds) { _interval = seconds; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    void DrawOver(const Graphic& graphic, const QuadBuilder& builder) const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    Color _color{1, 1, 1, 0.8f};
    float _width = 0.25f;
    float _rotation = 20;
    float _duration = 0.8f;
    float _interval = 2;
    bool _loop = true;
    bool _playOnEnable = false;
    bool _playing = false;
    float _elapsed = 0;
};

} // namespace Engine
