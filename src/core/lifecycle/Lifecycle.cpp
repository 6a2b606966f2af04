/*
 * Takes a component from NotInitialized through Initializing to success or failure. Initialize
 * tests the configuration and the network, then passes SetState to OnInitialize as the callback
 * for the result. Early failures go through SetState too, so each outcome is timed, logged and
 * published in one place. After an offline failure, a restarting component listens for the
 * connection and runs Initialize again.
 */
#include "core/lifecycle/Lifecycle.h"

#include "core/managers/InternetConnectionManager.h"
#include "engine/runtime/Time.h"

namespace TarnwickGames::Orrin {

using Managers::InternetConnectionManager;

Lifecycle::Lifecycle(LifecycleTraits traits) : _traits(traits) {}

void Lifecycle::Initialize() {
    if (_initResult.Value() != InitializationResult::NotInitialized) {
        Logger().Error("Initialization already started or done!");
        return;
    }
    _failureReason = FailureReason::Unknown;
    SetState(InitializationResult::Initializing);
    _startTime = _endTime = Engine::Time::UtcNow();

    bool needsInternet = _traits.alwaysNeedsInternet;
    if (_traits.testsConfig) {
        const std::optional<ConfigFacts> config = ReadConfig();
        if (!config) {
            // The reason is set before SetState, which logs it and notifies subscribers who may
            // read it.
            _failureReason = FailureReason::InvalidConfig;
            SetState(InitializationResult::FailedToInitialize);
            return;
        }
        if (!config->enabled) {
            _failureReason = FailureReason::Disabled;
            SetState(InitializationResult::FailedToInitialize);
            return;
        }
        // For components that test a configuration, this replaces alwaysNeedsInternet rather than
        // adding to it.
        needsInternet = config->internetRequired;
    }
    if (needsInternet &&
        InternetConnectionManager::NetworkReachability() == Engine::NetworkReachability::NotReachable) {
        Logger().Log(_traits.offlineLevel, "App is offline, will initialize again after being online.");
        _failureReason = FailureReason::NoInternet;
        SetState(InitializationResult::FailedToInitialize);
        if (_traits.restartsOnline) {
            InternetConnectionManager::NetworkReachabilityChanged().Subscribe(
                {this, &Lifecycle::OnReachabilityChanged});
        }
        return;
    }
    Logger().Info(fmt::format("{}Initializing...", _traits.restartsOnline ? LatePrefix() : ""));
    OnInitialize({this, &Lifecycle::SetState});
}

void Lifecycle::SetState(InitializationResult result) {
    if (IsDecided(result)) {
        _endTime = Engine::Time::UtcNow();
        const std::string_view late = _traits.restartsOnline && _lateInitialized ? "Late " : "";
        if (result == InitializationResult::Initialized) {
            Logger().InfoFormat("{0}Initialization completed in {1} seconds.", late, InitializationDuration());
        } else {
            Logger().ErrorFormat("{0}Initialization failed with reason: {1}. It took {2} seconds.", late,
                                 Engine::NameOf(_failureReason), InitializationDuration());
        }
    }
    // The value changes before the waiters run, since those from WhenState read it instead of the
    // reported result. A repeated equal result is not announced by the Subject, yet the waiters
    // are still raised.
    _initResult.SetValue(result);
    if (_initStateEvent.HasHandlers()) {
        _initStateEvent.Raise(_initResult.Value());
    }
}

void Lifecycle::WhenReady(Engine::Action<InitializationResult> callback) {
    if (IsDecided(_initResult.Value())) {
        callback(_initResult.Value());
        return;
    }
    // Initializing keeps the waiter attached; FailedToInitialize calls and detaches it, so it does
    // not hear of a later successful restart.
    _initStateEvent.Attach([callback = std::move(callback)](InitializationResult result) {
        if (!IsDecided(result)) {
            return false;
        }
        callback(result);
        return true;
    });
}

void Lifecycle::WhenInitialized(Engine::Action<> callback) {
    WhenState(InitializationResult::Initialized, std::move(callback));
}

void Lifecycle::WhenFailedToInitialize(Engine::Action<> callback) {
    WhenState(InitializationResult::FailedToInitialize, std::move(callback));
}

void Lifecycle::WhenState(InitializationResult wanted, Engine::Action<> callback) {
    if (_initResult.Value() == wanted) {
        callback();
        return;
    }
    _initStateEvent.Attach([this, wanted, callback = std::move(callback)](InitializationResult) {
        if (_initResult.Value() != wanted) {
            return false;
        }
        callback();
        return true;
    });
}

void Lifecycle::OnReachabilityChanged(Engine::NetworkReachability reachability) {
    if (reachability == Engine::NetworkReachability::NotReachable) {
        return;
    }
    // Unsubscribing comes before Initialize, which subscribes again if the network has dropped
    // once more.
    InternetConnectionManager::NetworkReachabilityChanged().Unsubscribe({this, &Lifecycle::OnReachabilityChanged});
    _failureReason = FailureReason::Unknown;
    // Initialize refuses any state but NotInitialized, so the failed state has to be cleared
    // first. This value is undecided, so nothing is logged and WhenReady waiters stay attached.
    SetState(InitializationResult::NotInitialized);
    _lateInitialized = true;
    Initialize();
}

} // namespace TarnwickGames::Orrin
