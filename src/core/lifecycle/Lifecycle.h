#pragma once

#include "core/lifecycle/Initialization.h"
#include "core/logging/Logger.h"
#include "engine/base/DateTime.h"
#include "engine/platform/Network.h"

#include <optional>

namespace TarnwickGames::Orrin {

/// What sets the lifecycle of modules, services and bridges apart.
struct LifecycleTraits {
    /// Modules: a start tests the configuration asset, `Enabled` and `InternetRequired`.
    bool testsConfig = false;
    /// Bridges: a start always needs the internet.
    bool alwaysNeedsInternet = false;
    /// The level of the offline message.
    Utilities::LogLevel offlineLevel = Utilities::LogLevel::Warn;
    /// A start that failed offline runs again when the connection returns, and its lines say "Late".
    bool restartsOnline = false;
};

/// The state model that modules, services and bridges share: a start reported once through `setResult`, a reactive
/// state, the measured duration and one-shot waiters. Everything runs on the main thread.
class Lifecycle : public IInitializeHandler, public Engine::Receiver {
public:
    /// Logs an error and changes nothing unless the component was never started.
    void Initialize() override;
    void WhenReady(Engine::Action<InitializationResult> callback) override;
    /// Once the state is Initialized, however many failures and restarts come first.
    void WhenInitialized(Engine::Action<> callback);
    void WhenFailedToInitialize(Engine::Action<> callback);

    const TarnwickGames::Utilities::Subject<InitializationResult>& State() const override { return _initResult; }
    bool Ready() const { return _initResult.Value() == InitializationResult::Initialized; }
    /// True once the component has started again after the connection returned.
    bool LateInitialized() const { return _lateInitialized; }
    Orrin::FailureReason FailureReason() const override { return _failureReason; }
    double InitializationDuration() const override { return _endTime - _startTime; }

    /// The component's named logger.
    virtual TarnwickGames::Utilities::Logger& Logger() = 0;

protected:
    struct ConfigFacts {
        bool enabled;
        bool internetRequired;
    };

    explicit Lifecycle(LifecycleTraits traits);

    void SetFailureReason(Orrin::FailureReason reason) { _failureReason = reason; }
    /// The component's own start. It reports once through `setResult`, now or later on the main thread.
    virtual void OnInitialize(SetResult setResult) = 0;
    /// For components that test a configuration: its facts, or nothing when the asset is missing.
    virtual std::optional<ConfigFacts> ReadConfig() { return std::nullopt; }

    /// What `setResult` does: a decided result ends the start and logs its outcome; waiters hear of every report.
    void SetState(InitializationResult result);
    InitStateEvent& InitState() { return _initStateEvent; }

private:
    /// Calls back now, or once the state is `wanted` after a report.
    void WhenState(InitializationResult wanted, Engine::Action<> callback);
    void OnReachabilityChanged(Engine::NetworkReachability reachability);
    std::string_view LatePrefix() const { return _lateInitialized ? "Late" : ""; }

    LifecycleTraits _traits;
    InitStateEvent _initStateEvent;
    TarnwickGames::Utilities::Subject<InitializationResult> _initResult{InitializationResult::NotInitialized};
    bool _lateInitialized = false;
    Orrin::FailureReason _failureReason = FailureReason::Unknown;
    Engine::DateTime _startTime;
    Engine::DateTime _endTime;
};

} // namespace TarnwickGames::Orrin
