/*
 * Connects two remote-setting providers to Skarn, and both work from the default values that Skarn
 * recorded for its marked fields. The Firebase provider waits for its bridge, then runs a chain of
 * asynchronous steps: settings, defaults, fetch, activation. A failed step reports failure at
 * once, yet the chain goes on as far as the end of the fetch, where a running timeout can be
 * stopped. The Admost provider has no such chain: its bridge's result is its own, and each lookup
 * hands the SDK the recorded default as a fallback. Both depend on Skarn having filled its
 * defaults first, because a key without one may get a null answer.
 */
#include "remoteconfig/services/RemoteConfigServices.h"

#include "analytics/bridges/Bridges.h"
#include "core/managers/TimeoutManager.h"
#include "engine/runtime/MainThreadQueue.h"
#include "sdk/mediationanalytics/MediationAnalyticsSdk.h"

#include <limits>

namespace TarnwickGames::SkarnModule {
namespace {

using Orrin::FailureReason;
using Orrin::InitializationResult;
using Orrin::Managers::TimeoutManager;

/// The integer as the field's type, or an error when it does not fit.
std::int32_t Narrow(std::int64_t value) {
    // Both bounds are checked before the cast, which would otherwise silently change the number:
    // 2147483647 passes, 3000000000 throws.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        throw std::overflow_error(fmt::format("{} is too large for a 32-bit integer", value));
    }
    return static_cast<std::int32_t>(value);
}

/// A cached value as the SDK's defaults take it.
std::optional<Sdk::RemoteDefault> AsDefault(const RemoteValue& value) {
    // Visits whichever alternative the value holds and widens it to one of the few types used for
    // defaults: a 32-bit 7 becomes a 64-bit 7, a float 0.5 becomes a double 0.5.
    return std::visit(
        [](const auto& held) -> std::optional<Sdk::RemoteDefault> {
            using T = std::decay_t<decltype(held)>;
            // bool has to be tested before the integral branch, since std::integral<bool> is true
            // and a default of true would otherwise become the integer 1.
            if constexpr (std::same_as<T, bool> || std::same_as<T, std::string>) {
                return held;
            } else if constexpr (std::same_as<T, float> || std::same_as<T, double>) {
                return static_cast<double>(held);
            } else if constexpr (std::integral<T>) {
                return static_cast<std::int64_t>(held);
            } else {
                // Whatever is neither boolean, text nor number, such as a null value, has no
                // default form; callers must handle the empty optional.
                return std::nullopt;
            }
        },
        value.Get());
}

// Returns a pointer into Skarn's own map, or null for an unknown key. It is valid only while that
// entry stays in the map, so use it at once and don't store it.
const RemoteValue* DefaultOf(const std::string& key) {
    const auto& defaults = Skarn::Instance().DefaultRemoteVariables();
    const auto found = defaults.find(key);
    return found == defaults.end() ? nullptr : &found->second;
}

} // namespace

namespace Services::Firebase {

using FirebaseBridge::TWFirebaseBridge;

void FirebaseRemoteConfigServiceConfig::Describe(Engine::Fields& fields) {
    fields.Add("CustomConfigSettings", CustomConfigSettings);
    fields.Add("fetchTimeout", fetchTimeout);
    fields.Add("minimumFetchInterval", minimumFetchInterval);
    fields.Add("CustomFetchCacheDuration", CustomFetchCacheDuration);
    fields.Add("fetchCacheDuration", fetchCacheDuration);
    fields.Add("CustomInitializationTimeoutContext", CustomInitializationTimeoutContext);
    fields.Add("StartTimeoutBeforeFirebaseSdkReady", StartTimeoutBeforeFirebaseSdkReady);
    fields.Add("StopTimeoutAfterFetchingComplete", StopTimeoutAfterFetchingComplete);
}

Utilities::Logger& FirebaseRemoteConfigService::Logger() {
    return Utilities::LogManager::GetLogger("Skarn-Firebase");
}

// Looked up anew on each call. Inside the steps' try blocks an exception from the lookup counts as
// a failure of that step; in GetValue it reaches the caller.
Sdk::IAppSuite& FirebaseRemoteConfigService::Suite() const {
    return Engine::Runtime::Current().Require<Sdk::IAppSuite>();
}

// Starting and stopping must name the same context, so both take it from here.
std::string FirebaseRemoteConfigService::Context() const {
    return _config->CustomInitializationTimeoutContext ? "FirebaseRemoteConfigService"
                                                       : std::string(TimeoutManager::InitializationContext);
}

void FirebaseRemoteConfigService::StartTimer() {
    StartTimeout(Context(), true);
    _timeoutStarted = true;
}

void FirebaseRemoteConfigService::StopTimer() {
    StopTimeout(Context());
    _timeoutStarted = false;
}

// The flag and the reason are set before the result is reported, so code that runs from the
// callback already sees them, and GetValue already answers from the defaults.
void FirebaseRemoteConfigService::Abort(Orrin::FailureReason reason) {
    _aborted = true;
    SetFailureReason(reason);
    _setResult(InitializationResult::FailedToInitialize);
}

void FirebaseRemoteConfigService::OnInitialize(Orrin::SetResult setResult) {
    _setResult = std::move(setResult);
    _config = Orrin::TWUtility::LoadConfig<FirebaseRemoteConfigServiceConfig>();
    if (!_config) {
        Logger().Error("Config is null");
        Abort(FailureReason::InvalidConfig);
        return;
    }
    // The timeout can cover the wait for the bridge, the fetch, or both. This early start happens
    // even if the bridge turns out to be up already.
    if (_config->StartTimeoutBeforeFirebaseSdkReady) {
        StartTimer();
    }
    auto& bridge = TWFirebaseBridge::Instance();
    if (bridge.Ready()) {
        // The wait is over, so a timeout meant only for the bridge ends here. If the bridge was up
        // and no early start was configured, no timeout was started at all, which is why
        // _timeoutStarted is checked before a stop.
        if (!_config->StopTimeoutAfterFetchingComplete && _timeoutStarted) {
            StopTimer();
        }
        Configure();
        return;
    }
    if (!_config->StartTimeoutBeforeFirebaseSdkReady) {
        // Started only if the early start above did not do it, so the timeout is not started
        // twice.
        StartTimer();
    }
    bridge.WhenReady({this, &FirebaseRemoteConfigService::OnBridgeReady});
}

void FirebaseRemoteConfigService::OnBridgeReady(InitializationResult result) {
    if (!_config->StopTimeoutAfterFetchingComplete && _timeoutStarted) {
        StopTimer();
    }
    if (result == InitializationResult::FailedToInitialize) {
        Logger().Error("Firebase is failed to initialize");
        Abort(FailureReason::ThirdParty);
        return;
    }
    Configure();
}

// Takes an error reported by the suite, an exception, or neither, and logs what it has before
// aborting. It does not end the chain: the callers decide which step follows.
void FirebaseRemoteConfigService::StepFailed(std::string_view step, const std::optional<Sdk::SuiteError>& error,
                                             const std::exception* exception) {
    std::string message = fmt::format("Error occured while {}. ", step);
    if (error) {
        message += fmt::format("Error code: {0} {1}", error->code, error->message);
    }
    exception ? Logger().Fatal(message, *exception) : Logger().Fatal(message);
    Abort(FailureReason::ThirdParty);
}

void FirebaseRemoteConfigService::Configure() {
    // Two failure paths lead on to SetDefaults: an error handed to the callback later, and an
    // exception thrown by the call itself.
    try {
        if (!_config->CustomConfigSettings) {
            SetDefaults();
            return;
        }
        Logger().Debug("Set config settings");
        // The callback is wrapped for the main thread because it changes this service's flags,
        // which have no lock.
        Suite().SetConfigSettings(_config->fetchTimeout, _config->minimumFetchInterval,
                                  Engine::OnMainThread(Engine::Action<std::optional<Sdk::SuiteError>>(
                                      this, [this](const std::optional<Sdk::SuiteError>& error) {
                                          if (error) {
                                              StepFailed("SetConfigSettings", error, nullptr);
                                          }
                                          // Runs after an error as well, since stopping the
                                          // timeout after the fetch depends on the chain getting
                                          // there.
                                          SetDefaults();
                                      })));
    } catch (const std::exception& exception) {
        StepFailed("SetConfigSettings", std::nullopt, &exception);
        SetDefaults();
    }
}

void FirebaseRemoteConfigService::SetDefaults() {
    try {
        Logger().Debug("Set defaults");
        std::map<std::string, Sdk::RemoteDefault> defaults;
        for (const auto& [key, value] : Skarn::Instance().DefaultRemoteVariables()) {
            // Values without a default form are left out, so the suite gets no default for those
            // keys.
            if (auto converted = AsDefault(value)) {
                defaults.emplace(key, std::move(*converted));
            }
        }
        Suite().SetDefaults(std::move(defaults), Engine::OnMainThread(Engine::Action<std::optional<Sdk::SuiteError>>(
                                                     this, [this](const std::optional<Sdk::SuiteError>& error) {
                                                         // Set even when an error came back; GetValue is
                                                         // still kept off the suite then, because StepFailed
                                                         // sets _aborted.
                                                         _defaultsSet = true;
                                                         if (error) {
                                                             StepFailed("SetDefaults", error, nullptr);
                                                         }
                                                         Fetch();
                                                     })));
    } catch (const std::exception& exception) {
        StepFailed("SetDefaults", std::nullopt, &exception);
        Fetch();
    }
}

void FirebaseRemoteConfigService::Fetch() {
    try {
        Logger().Debug("Fetch configurations");
        // The configured duration is passed only when its switch is on; otherwise the suite gets
        // an empty optional instead of a number.
        const auto expiry =
            _config->CustomFetchCacheDuration ? std::optional(_config->fetchCacheDuration) : std::nullopt;
        Suite().Fetch(expiry, Engine::OnMainThread(Engine::Action<std::optional<Sdk::SuiteError>>(
                                  this, [this](const std::optional<Sdk::SuiteError>& error) {
                                      if (error) {
                                          StepFailed("Fetch", error, nullptr);
                                      }
                                      AfterFetch();
                                  })));
    } catch (const std::exception& exception) {
        StepFailed("Fetch", std::nullopt, &exception);
        AfterFetch();
    }
}

void FirebaseRemoteConfigService::AfterFetch() {
    // Comes before the check for an abort, so that a failed chain stops its timeout too.
    if (_config->StopTimeoutAfterFetchingComplete && _timeoutStarted) {
        StopTimer();
    }
    if (_aborted) {
        return;
    }
    try {
        Logger().Debug("Activate configurations");
        // The flag from the suite is ignored: either answer counts as initialized. _aborted is
        // checked again because the callback runs later than the check above.
        Suite().Activate(Engine::OnMainThread(Engine::Action<bool>(this, [this](bool) {
            if (!_aborted) {
                _setResult(InitializationResult::Initialized);
            }
        })));
    } catch (const std::exception& exception) {
        StepFailed("ActivateFirebase", std::nullopt, &exception);
    }
}

// Until the defaults step has answered, and for good after an abort, values come from Skarn's
// recorded defaults; a key without one gives null. After that the suite is asked with the getter
// that matches the field's type.
RemoteValue FirebaseRemoteConfigService::GetValue(RemoteValueType type, const std::string& key) {
    if (!_defaultsSet || _aborted) {
        if (const RemoteValue* value = DefaultOf(key)) {
            return *value;
        }
        Logger().Warn(key + " isn't in defaultValues dictionary. Returning\"default\"...");
        return {};
    }
    Sdk::IAppSuite& suite = Suite();
    switch (type) {
    case RemoteValueType::Boolean:
        return suite.GetBool(key);
    case RemoteValueType::Int32:
        // The suite has only a 64-bit getter here, so a number that does not fit the field throws
        // std::overflow_error to the caller.
        return Narrow(suite.GetInt64(key));
    case RemoteValueType::Int64:
    // Enums are handed back as the full 64-bit integer, without a range check.
    case RemoteValueType::Enum:
        return suite.GetInt64(key);
    case RemoteValueType::Single:
        return static_cast<float>(suite.GetDouble(key));
    case RemoteValueType::Double:
        return suite.GetDouble(key);
    case RemoteValueType::Text:
        return suite.GetString(key);
    }
    return {};
}

} // namespace Services::Firebase

namespace Services::Admost {

using AdmostBridge::TWAdmostBridge;

Utilities::Logger& AdmostRemoteConfigService::Logger() {
    return Utilities::LogManager::GetLogger("Skarn-Admost");
}

// A bridge that is already up gives the result immediately and needs no timeout. Otherwise the
// timeout spans just the wait, and the bridge's result is passed on unchanged after a failure has
// been given its reason.
void AdmostRemoteConfigService::OnInitialize(Orrin::SetResult setResult) {
    _setResult = std::move(setResult);
    auto& bridge = TWAdmostBridge::Instance();
    if (bridge.Ready()) {
        _setResult(InitializationResult::Initialized);
        return;
    }
    StartTimeout(std::string(TimeoutManager::InitializationContext), true);
    bridge.WhenReady({this, [this](InitializationResult result) {
                          StopTimeout(std::string(TimeoutManager::InitializationContext));
                          if (result == InitializationResult::FailedToInitialize) {
                              SetFailureReason(FailureReason::ThirdParty);
                          }
                          _setResult(result);
                      }});
}

// The recorded default comes first: without one the answer is null and the SDK is not asked, and
// without an SDK the default itself is returned.
RemoteValue AdmostRemoteConfigService::GetValue(RemoteValueType type, const std::string& key) {
    const RemoteValue* fallback = DefaultOf(key);
    if (!fallback) {
        Logger().Error(key + " isn't in defaultValues dictionary. Returning\"default\"...");
        return {};
    }
    auto* sdk = Engine::Runtime::Current().Find<Sdk::IMediationAnalyticsSdk>();
    if (!sdk) {
        return *fallback;
    }
    const std::optional<Sdk::RemoteDefault> value = AsDefault(*fallback);
    // A null default counts as 0. A default of another type, such as a text, makes std::get throw
    // std::bad_variant_access to the caller.
    const auto integer = [&] { return value ? std::get<std::int64_t>(*value) : 0; };
    // Accepts an integer default for a floating-point field: a recorded 5 is passed as 5.0.
    const auto number = [&] {
        if (const auto* held = value ? std::get_if<double>(&*value) : nullptr) {
            return *held;
        }
        return static_cast<double>(integer());
    };
    switch (type) {
    case RemoteValueType::Enum:
        return Narrow(sdk->GetRemoteInt64(key, integer()));
    case RemoteValueType::Boolean:
        // A boolean has no substitute fallback: value() throws on a null default, and std::get
        // throws on one of another type.
        return sdk->GetRemoteBool(key, std::get<bool>(value.value()));
    case RemoteValueType::Int32:
        return static_cast<std::int32_t>(sdk->GetRemoteInt64(key, integer()));
    case RemoteValueType::Int64:
        return sdk->GetRemoteInt64(key, integer());
    case RemoteValueType::Single:
        return static_cast<float>(sdk->GetRemoteDouble(key, number()));
    case RemoteValueType::Double:
        return sdk->GetRemoteDouble(key, number());
    case RemoteValueType::Text:
        // A default that is not a text is replaced by an empty string, so this case does not throw
        // over the default's type.
        return sdk->GetRemoteString(
            key, value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string());
    }
    return {};
}

} // namespace Services::Admost
} // namespace TarnwickGames::SkarnModule
