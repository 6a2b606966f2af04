#pragma once

#include "engine/assets/Json.h"

namespace Engine {

/// Builds the dormant objects that a scene or a template describes (see docs/assets.md), or throws a DataError.
SceneObject& BuildObjects(const JsonReader& json, std::string defaultName);

} // namespace Engine
