/*
 * Describes the light's settings as fields, enlists it with Drawing while it is enabled, and packs
 * it into a DrawLight on request.
 */
#include "engine/render/Light.h"

#include "engine/assets/Fields.h"
#include "engine/render/Drawing.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void Light::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("color", _color);
    fields.Add("intensity", _intensity);
    fields.Add("ambient", _ambient);
    fields.Add("shadows", _shadows);
}

DrawLight Light::ToDraw() const {
    // Read from the owner at each call, so a turned object needs no notice here.
    return {.direction = Owner().Forward(),
            .color = _color,
            .intensity = _intensity,
            .ambient = _ambient,
            .shadows = _shadows};
}

void Light::OnEnable() {
    Drawing::Enlist(*this);
}

void Light::OnDisable() {
    Drawing::Dismiss(*this);
}

} // namespace Engine
