#pragma once

#include "engine/assets/Described.h"
#include "engine/assets/Json.h"

namespace Engine {

/// The asset "Config/ProjectSettings".
struct ProjectSettings final : Asset {
    static constexpr int MaxLayers = 32;
    /// The layer that casts skip unless they ask for it.
    static constexpr int IgnoreRaycastLayer = 1;

    /// The defaults when the asset is missing.
    static const ProjectSettings& Current();

    void Describe(Fields& fields) override;
    void OnLoaded() override;

    /// Resource paths. A scene's place in this list is its build index.
    std::vector<std::string> scenes;
    /// The first two are the engine's own.
    std::vector<std::string> layers{"Default", "IgnoreRaycast"};
};

/// Throws when no layer has that name.
int LayerIndex(std::string_view name);
/// The index of the layer that an asset names.
int ReadLayer(const JsonReader& json);

} // namespace Engine
