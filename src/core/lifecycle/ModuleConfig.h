#pragma once

#include "engine/assets/Fields.h"
#include "engine/assets/Resources.h"

#include <fmt/format.h>

namespace TarnwickGames::Orrin {

/// Base of every module's configuration asset, found at "Config/" and the class name.
class ModuleConfig : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override { fields.Add("AutoInitialize", AutoInitialize); }

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool InternetRequired() const = 0;

    /// The module's load hook starts the module by itself.
    bool AutoInitialize = false;
};

/// A configuration switched on and off by its stored field `enabled`, as every module's is; each says for itself
/// whether its module needs the internet, and describes the field under the name its asset uses.
class SwitchedModuleConfig : public ModuleConfig {
public:
    bool Enabled() const final { return enabled; }
    void SetEnabled(bool value) final { enabled = value; }

    bool enabled = true;
};

namespace TWUtility {

/// The asset "Config/" + T's name, or null when there is none.
template <std::derived_from<Engine::Asset> T>
std::shared_ptr<T> LoadConfig() {
    return Engine::Resources::Load<T>(fmt::format("Config/{}", Engine::TypeName<T>()));
}

} // namespace TWUtility
} // namespace TarnwickGames::Orrin
