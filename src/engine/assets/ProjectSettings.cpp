/*
 * Provides the settings of the current run and turns layer names into indexes, which are simply
 * positions in `layers`.
 */
#include "engine/assets/ProjectSettings.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Runtime.h"

#include <fmt/core.h>

#include <algorithm>

namespace Engine {

const ProjectSettings& ProjectSettings::Current() {
    struct Loaded {
        std::shared_ptr<ProjectSettings> settings = Resources::Load<ProjectSettings>("Config/ProjectSettings");
    };
    const auto& settings = PerRun<Loaded>().settings;
    // A failed load leaves null in Loaded, and a default-constructed ProjectSettings is used
    // instead.
    return settings ? *settings : PerRun<ProjectSettings>();
}

void ProjectSettings::Describe(Fields& fields) {
    fields.Add("scenes", scenes);
    fields.Add("layers", layers);
}

void ProjectSettings::OnLoaded() {
    if (layers.size() > MaxLayers) {
        // BuildAsset catches this and reports it as a DataError at the asset.
        throw std::length_error(fmt::format("expected at most {} layers", MaxLayers));
    }
}

int LayerIndex(std::string_view name) {
    const auto& layers = ProjectSettings::Current().layers;
    const auto found = std::ranges::find(layers, name);
    if (found == layers.end()) {
        throw std::invalid_argument(fmt::format("there is no layer \"{}\"", name));
    }
    return static_cast<int>(found - layers.begin());
}

int ReadLayer(const JsonReader& json) {
    try {
        return LayerIndex(json.AsString());
    } catch (const std::invalid_argument& error) {
        // Only an unknown name is converted here. A value that is not text already throws a
        // DataError with its place.
        json.Fail(error.what());
    }
}

} // namespace Engine
