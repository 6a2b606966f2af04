#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace Engine {

/// The sun: light from far away along its object's forward. The first enabled one lights every camera's view.
class Light final : public Component {
public:
    void Describe(Fields& fields) override;

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    /// The light that reaches every side, shadowed or not.
    const Color& Ambient() const { return _ambient; }
    void SetAmbient(const Color& ambient) { _ambient = ambient; }
    bool Shadows() const { return _shadows; }
    void SetShadows(bool shadows) { _shadows = shadows; }

    /// The light as a view uses it.
    DrawLight ToDraw() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color{1, 0.97f, 0.9f, 1};
    float _intensity = 1;
    Color _ambient{0.45f, 0.5f, 0.6f, 1};
    bool _shadows = true;
};

} // namespace Engine
