#pragma once

#include "analytics/AnalyticsValue.h"
#include "analytics/VistrelConfig.h"
#include "core/debug/ModuleDebugger.h"
#include "core/lifecycle/Module.h"
#include "core/lifecycle/Service.h"

#include <vector>

namespace TarnwickGames::VistrelModule {

/// What every analytics service offers. Callers fetch the one they want with Vistrel::Service.
class IAnalyticsService : public Orrin::IAsyncInitialize {
public:
    virtual void Initialize() = 0;
    /// An event by name; the parameters may be left out.
    virtual void SendCustom(const std::string& eventName, const OptionalParameters& parameters) = 0;
    /// The service has reached Initialized.
    virtual bool Ready() const = 0;
    /// The class name, for the log and the debug page.
    virtual std::string_view ServiceName() const = 0;
};

class Vistrel;

/// The page of the analytics module: a row per registered service with its readiness.
class VistrelDebugger final : public Orrin::ModuleDebugger<VistrelDebugger, Vistrel, VistrelConfig> {
protected:
    void InitializeRequiredParameters() override;

private:
    void InitializeOptionalParameters() override {}
};

/// The analytics module. It owns no SDK: it keeps the registered services, starts them all once consent has been
/// decided and reports Initialized when every one of them has answered, whatever the answers.
class Vistrel final : public Orrin::Module<Vistrel, VistrelConfig, VistrelDebugger> {
public:
    Utilities::Logger& Logger() override;

    /// Each service once, in the order they came.
    static void RegisterService(IAnalyticsService& service);
    static const std::vector<IAnalyticsService*>& Services();

    /// The first registered service that implements TAnalyticsService, or null.
    template <class TAnalyticsService>
    static TAnalyticsService* Service() {
        for (IAnalyticsService* service : Services()) {
            if (auto* found = dynamic_cast<TAnalyticsService*>(service)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class TAnalyticsService>
    TAnalyticsService* GetService() const {
        return Service<TAnalyticsService>();
    }

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    void StartServices();
    void OnServiceReady(const IAnalyticsService& service, Orrin::InitializationResult result);

    std::vector<IAnalyticsService*> _services;
    Orrin::SetResult _setResultCallback;
    int _initializedServiceCount = 0;
};

/// The service base of the analytics services: a service of Vistrel that answers the analytics contract through its
/// lifecycle and registers itself with the module.
template <class TService, class TInterface>
class AnalyticsService : public Orrin::Service<TService, Vistrel, VistrelConfig, VistrelDebugger>, public TInterface {
public:
    void WhenReady(Engine::Action<Orrin::InitializationResult> callback) override {
        Orrin::ServiceLifecycle::WhenReady(std::move(callback));
    }
    void Initialize() override { Orrin::ServiceLifecycle::Initialize(); }
    bool Ready() const override { return Orrin::ServiceLifecycle::Ready(); }
    std::string_view ServiceName() const override { return Engine::TypeName<TService>(); }

protected:
    void RegisterToModule() override { Vistrel::RegisterService(static_cast<TService&>(*this)); }
};

} // namespace TarnwickGames::VistrelModule
