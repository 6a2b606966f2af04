#pragma once

#include "core/lifecycle/Lifecycle.h"
#include "engine/runtime/Runtime.h"

namespace TarnwickGames::Orrin {

/// What all services share, whatever their module: a start that a named timeout can fail.
class ServiceLifecycle : public Lifecycle {
public:
    /// With a method name, says in the log that the call waits for the start, and when it was made.
    void WhenInitialized(Engine::Action<> callback, std::string_view methodName = {});

protected:
    ServiceLifecycle() : Lifecycle({}) {}
    ~ServiceLifecycle() override;

    /// Fails the start when the context expires, at once when it has already. An unknown context runs 10 s.
    void StartTimeout(const std::string& context, bool abortInitializationOnTimeout);
    void StopTimeout(const std::string& context);
    /// Whether a timeout fails the start or only records its reason.
    bool AbortInitializationOnTimeout() const { return _abortInitializationOnTimeout; }

private:
    void OnTimeout();

    bool _abortInitializationOnTimeout = true;
};

/// A module's pluggable implementation over one outside party. Its module starts it; it never restarts by itself.
template <class TService, class TModule, class TModuleConfig, class TModuleDebugger>
class Service : public ServiceLifecycle {
public:
    static TService& Instance() { return Engine::PerRun<TService>(); }
    static TModule& Module() { return TModule::Instance(); }
    static std::shared_ptr<TModuleConfig> ModuleConfig() { return TModule::Config(); }

    /// The usual load hook.
    static void Inject() { static_cast<Service&>(Instance()).RegisterToModule(); }

protected:
    /// Adds the service to its module, as the module keeps them.
    virtual void RegisterToModule() = 0;
};

/// A plain object that only starts one outside SDK. Like a module it needs the internet and restarts when it
/// returns, but it has no configuration and no debug page.
template <class TSDKBridge>
class SDKBridge : public Lifecycle {
public:
    static TSDKBridge& Instance() { return Engine::PerRun<TSDKBridge>(); }

    /// The usual load hook.
    static void Inject() { Instance().Initialize(); }

protected:
    SDKBridge()
        : Lifecycle({.alwaysNeedsInternet = true,
                     .offlineLevel = TarnwickGames::Utilities::LogLevel::Error,
                     .restartsOnline = true}) {}
};

} // namespace TarnwickGames::Orrin
