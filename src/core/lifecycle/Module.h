#pragma once

#include "core/lifecycle/Lifecycle.h"
#include "core/lifecycle/ModuleConfig.h"
#include "engine/runtime/Runtime.h"

namespace TarnwickGames::Orrin {

/// Base of every module: one instance a run, a configuration asset, an asynchronous start reported once, and a
/// restart when a start that failed offline sees the connection return. TModule is the module class itself.
///
///     class Hollin final : public Module<Hollin, HollinConfig, HollinDebugger> { ... };
template <class TModule, class TModuleConfig, class TModuleDebugger>
class Module : public Lifecycle {
public:
    static TModule& Instance() { return Engine::PerRun<TModule>(); }

    /// The configuration asset, or null. While it is missing, every read looks for it again.
    static std::shared_ptr<TModuleConfig> Config() {
        auto& cache = Engine::PerRun<ConfigCache>();
        if (!cache.config) {
            cache.config = TWUtility::LoadConfig<TModuleConfig>();
        }
        return cache.config;
    }

    /// The usual load hook: the debug page, then the start when the configuration asks for it.
    static void Inject() {
        TModule& module = Instance();
        module.InitializeDebugger();
        if (const auto config = Config(); config && config->AutoInitialize) {
            module.Logger().Info("Auto Initializing");
            module.Initialize();
        }
    }

protected:
    Module() : Lifecycle({.testsConfig = true, .restartsOnline = true}) {}

    /// Asks the module's debug page to build itself. The first step of every load hook.
    void InitializeDebugger() { TModuleDebugger::Instance().Initialize(); }

    /// Whether the module is ready; logs an error when it is not.
    bool CheckReadyStatusAndReport(std::string_view methodName) {
        if (!Ready()) {
            Logger().Error(fmt::format("Attempted to {} before service initialization", methodName));
        }
        return Ready();
    }

private:
    struct ConfigCache {
        std::shared_ptr<TModuleConfig> config;
    };

    std::optional<ConfigFacts> ReadConfig() override {
        const auto config = Config();
        return config ? std::optional<ConfigFacts>({config->Enabled(), config->InternetRequired()}) : std::nullopt;
    }
};

} // namespace TarnwickGames::Orrin
