/*
 * Plays the app-analytics, attribution, mediation-analytics and social SDKs locally, writing
 * events to a log file instead of sending them. Methods that report back hand the callback to
 * their object's Answerer, whose script decides when and on which thread it runs; those that touch
 * guarded state release the mutex first. What reaches the log is gated by the collection switch,
 * the measurement consent or the started config's userConsent. Remote values come from a settings
 * file that Fetch or Start reads, and the suite's getters consult it only after Activate.
 */
#include "standins/analytics/AnalyticsStandIns.h"

#include <nlohmann/json.hpp>

namespace StandIns {
namespace {

// Starts from an explicit object, so an event without parameters gives {} and not null. A repeated
// name keeps its last value: level 3 followed by level 4 gives {"level":4}.
std::string ParametersJson(const std::vector<Sdk::EventParameter>& parameters) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const Sdk::EventParameter& parameter : parameters) {
        std::visit([&](const auto& value) { json[parameter.name] = value; }, parameter.value);
    }
    return json.dump();
}

} // namespace

AppSuiteStandIn::AppSuiteStandIn(std::string dataFolder, SdkScript script)
    : answerer(script), log(dataFolder), _remote(dataFolder) {}

void AppSuiteStandIn::CheckAndFixDependencies(std::function<void(Sdk::DependencyStatus)> onChecked) {
    const bool fail = answerer.Script().fail;
    answerer.Answer([onChecked, fail] {
        onChecked(fail ? Sdk::DependencyStatus::UnavailableMissing : Sdk::DependencyStatus::Available);
    });
}

void AppSuiteStandIn::SetAnalyticsCollectionEnabled(bool enabled) {
    const std::lock_guard lock(_mutex);
    // Only the first answer can find events waiting. If it is true they are written in the order
    // they were logged; if it is false they are dropped, and a later true does not bring them
    // back. The lock is held throughout, so a new event from another thread cannot be written
    // ahead of the older ones.
    if (!_collection && enabled) {
        for (const auto& [name, parameters] : _waiting) {
            log.Write("app-analytics", name, parameters);
        }
    }
    _waiting.clear();
    _collection = enabled;
}

bool AppSuiteStandIn::CollectionEnabled() const {
    const std::lock_guard lock(_mutex);
    // No answer yet reads as false, the same as a refusal.
    return _collection.value_or(false);
}

void AppSuiteStandIn::SetConsent(std::map<Sdk::ConsentType, bool> granted) {
    const std::lock_guard lock(_mutex);
    _consent = std::move(granted);
}

std::map<Sdk::ConsentType, bool> AppSuiteStandIn::Consent() const {
    const std::lock_guard lock(_mutex);
    return _consent;
}

void AppSuiteStandIn::SetUserId(std::string userId) {
    const std::lock_guard lock(_mutex);
    _userId = std::move(userId);
}

std::string AppSuiteStandIn::UserId() const {
    const std::lock_guard lock(_mutex);
    return _userId;
}

void AppSuiteStandIn::SetUserProperty(std::string name, std::string value) {
    const std::lock_guard lock(_mutex);
    _userProperties[std::move(name)] = std::move(value);
}

std::map<std::string, std::string> AppSuiteStandIn::UserProperties() const {
    const std::lock_guard lock(_mutex);
    return _userProperties;
}

void AppSuiteStandIn::LogEvent(std::string name, std::vector<Sdk::EventParameter> parameters) {
    // Thrown before anything is queued or written, so the event leaves no trace.
    if (throwOnLog) {
        throw std::runtime_error("the analytics part is not ready");
    }
    const std::lock_guard lock(_mutex);
    if (!_collection) {
        // Turned into JSON now, so the queue holds plain text that is ready to write.
        _waiting.emplace_back(std::move(name), ParametersJson(parameters));
    } else if (*_collection) {
        log.Write("app-analytics", name, ParametersJson(parameters));
    }
}

void AppSuiteStandIn::SetCrashCollectionEnabled(bool enabled) {
    const std::lock_guard lock(_mutex);
    _crashCollection = enabled;
}

std::optional<bool> AppSuiteStandIn::CrashCollection() const {
    const std::lock_guard lock(_mutex);
    return _crashCollection;
}

void AppSuiteStandIn::SetCrashUserId(std::string) {}

void AppSuiteStandIn::SetConfigSettings(std::uint64_t, std::uint64_t,
                                        std::function<void(std::optional<Sdk::SuiteError>)> onDone) {
    // Both time settings are ignored, and no error means success.
    answerer.Answer([onDone] { onDone(std::nullopt); });
}

void AppSuiteStandIn::SetDefaults(std::map<std::string, Sdk::RemoteDefault> defaults,
                                  std::function<void(std::optional<Sdk::SuiteError>)> onDone) {
    {
        const std::lock_guard lock(_mutex);
        // Replaces the whole map: a key given only in an earlier call has no default any more. The
        // lock ends before the answer, because an answer given at once runs on this thread and may
        // call a getter that takes the same mutex.
        _defaults = std::move(defaults);
    }
    answerer.Answer([onDone] { onDone(std::nullopt); });
}

void AppSuiteStandIn::Fetch(std::optional<std::uint64_t>, std::function<void(std::optional<Sdk::SuiteError>)> onDone) {
    // Copied, so the callback gets the error as it stood at the time of the call, however late the
    // answer comes. The cache expiration is ignored: a fetch without an error reads the file
    // again, and a failing one leaves the loaded values as they were.
    const std::optional<Sdk::SuiteError> error = fetchError;
    if (!error) {
        _remote.Load();
    }
    answerer.Answer([onDone, error] { onDone(error); });
}

void AppSuiteStandIn::Activate(std::function<void(bool)> onDone) {
    // Set before the answer goes out, so getters read the file even while the callback is held.
    // The flag stays set, so values from a later Fetch show without another Activate.
    _activated = true;
    answerer.Answer([onDone] { onDone(true); });
}

// Returns a copy, since SetDefaults may replace the map once the lock is released.
std::optional<Sdk::RemoteDefault> AppSuiteStandIn::Default(const std::string& key) const {
    const std::lock_guard lock(_mutex);
    const auto found = _defaults.find(key);
    return found == _defaults.end() ? std::nullopt : std::optional(found->second);
}

bool AppSuiteStandIn::GetBool(const std::string& key) {
    // Tests whether a remote value exists, not whether it is true: a remote false wins over a
    // default of true. A remote value of another type throws from the settings file and does not
    // fall back.
    if (auto value = _activated ? _remote.Bool(key) : std::nullopt) {
        return *value;
    }
    const auto fallback = Default(key);
    // A missing default, or one of another type, counts as false.
    return fallback && std::holds_alternative<bool>(*fallback) && std::get<bool>(*fallback);
}

std::int64_t AppSuiteStandIn::GetInt64(const std::string& key) {
    if (auto value = _activated ? _remote.Int64(key) : std::nullopt) {
        return *value;
    }
    const auto fallback = Default(key);
    // The default must be held as an integer: 2.5 is not rounded but gives 0.
    return fallback && std::holds_alternative<std::int64_t>(*fallback) ? std::get<std::int64_t>(*fallback) : 0;
}

double AppSuiteStandIn::GetDouble(const std::string& key) {
    if (auto value = _activated ? _remote.Double(key) : std::nullopt) {
        return *value;
    }
    const auto fallback = Default(key);
    // Defaults are not converted: the integer 5 gives 0 here, while a remote 5 gives 5.0.
    return fallback && std::holds_alternative<double>(*fallback) ? std::get<double>(*fallback) : 0;
}

std::string AppSuiteStandIn::GetString(const std::string& key) {
    if (auto value = _activated ? _remote.String(key) : std::nullopt) {
        return *value;
    }
    const auto fallback = Default(key);
    // An integer default of 5 gives a blank string, although a remote 5 comes back as the text 5.
    return fallback && std::holds_alternative<std::string>(*fallback) ? std::get<std::string>(*fallback) : "";
}

AttributionStandIn::AttributionStandIn(std::string dataFolder, SdkScript script)
    : answerer(script), log(std::move(dataFolder)) {}

void AttributionStandIn::Start(Sdk::AttributionConfig config, Sdk::AttributionCallbacks callbacks) {
    const std::lock_guard lock(_mutex);
    _config = std::move(config);
    _callbacks = std::move(callbacks);
}

std::optional<Sdk::AttributionConfig> AttributionStandIn::StartedWith() const {
    const std::lock_guard lock(_mutex);
    return _config;
}

void AttributionStandIn::ProcessDeeplink(std::string url) {
    {
        const std::lock_guard lock(_mutex);
        // Consent has three states. An unset optional is not equal to false, so this drops the
        // address only after a refusal, and the next check holds it while there is no answer.
        if (_measurementConsent == false) {
            return;
        }
        if (!_measurementConsent) {
            _heldDeeplinks.push_back(std::move(url)); // sent once the user has answered
            return;
        }
    }
    WriteDeeplink(url);
}

void AttributionStandIn::WriteDeeplink(const std::string& url) {
    log.Write("attribution", "deeplink", nlohmann::ordered_json{{"deeplink", url}}.dump());
}

void AttributionStandIn::TrackEvent(Sdk::AttributionEvent event) {
    {
        const std::lock_guard lock(_mutex);
        // True for an unset answer as well as a refusal: events that come before consent are lost,
        // not held as deeplinks are.
        if (_measurementConsent != true) {
            return;
        }
    }
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.callbackParameters) {
        parameters[key] = value;
    }
    // Added after the callback parameters, so a parameter of the same name is overwritten. The
    // currency is written only along with a revenue.
    if (event.revenue) {
        parameters["revenue"] = *event.revenue;
        parameters["currency"] = event.currency;
    }
    log.Write("attribution", event.token, parameters.dump());
}

void AttributionStandIn::TrackAdRevenue(Sdk::AttributionAdRevenue revenue) {
    {
        const std::lock_guard lock(_mutex);
        if (_measurementConsent != true) {
            return;
        }
    }
    log.Write(
        "attribution", "ad_revenue",
        nlohmann::ordered_json{{"source", revenue.source}, {"revenue", revenue.revenue}, {"currency", revenue.currency}}
            .dump());
}

void AttributionStandIn::TrackMeasurementConsent(bool consent) {
    std::vector<std::string> held;
    {
        const std::lock_guard lock(_mutex);
        _measurementConsent = consent;
        // Taken out under the lock, so no address is written twice. A refusal empties the list
        // too, and a later consent finds none of those addresses.
        held = std::exchange(_heldDeeplinks, {});
    }
    if (consent) {
        for (const std::string& url : held) {
            WriteDeeplink(url);
        }
    }
}

void AttributionStandIn::TrackThirdPartySharing(Sdk::ThirdPartySharing sharing) {
    const std::lock_guard lock(_mutex);
    // Kept in call order whatever the measurement consent is.
    _sharing.push_back(std::move(sharing));
}

std::vector<Sdk::ThirdPartySharing> AttributionStandIn::Sharing() const {
    const std::lock_guard lock(_mutex);
    return _sharing;
}

void AttributionStandIn::GetAttribution(std::function<void(Sdk::Attribution)> callback) {
    std::optional<Sdk::Attribution> known;
    {
        const std::lock_guard lock(_mutex);
        known = _attribution;
    }
    // Without a known attribution the callback is neither called nor remembered, so a caller must
    // not wait for it.
    if (known) {
        answerer.Answer([callback, attribution = *known] { callback(attribution); });
    }
}

void AttributionStandIn::GetAdid(std::function<void(std::string)> callback) {
    answerer.Answer([callback, id = adid] { callback(id); });
}

void AttributionStandIn::ChangeAttribution(Sdk::Attribution attribution) {
    std::function<void(Sdk::Attribution)> changed;
    {
        const std::lock_guard lock(_mutex);
        // Stored even when no callback is registered, so GetAttribution can still deliver it
        // later.
        _attribution = attribution;
        changed = _callbacks.attributionChanged;
    }
    if (changed) {
        answerer.Answer([changed, attribution] { changed(attribution); });
    }
}

MediationAnalyticsStandIn::MediationAnalyticsStandIn(std::string dataFolder, SdkScript script)
    : answerer(script), log(dataFolder), _remote(dataFolder) {}

void MediationAnalyticsStandIn::Start(Sdk::MediationAnalyticsConfig config,
                                      std::function<void(bool, std::string)> onCompleted) {
    {
        const std::lock_guard lock(_mutex);
        _config = std::move(config);
    }
    // Loaded before the answer and whatever its outcome, so remote settings can be read inside the
    // callback and after a scripted failure.
    _remote.Load();
    const bool fail = answerer.Script().fail;
    answerer.Answer([onCompleted, fail] { onCompleted(!fail, fail ? "The application id is unknown" : ""); });
}

std::optional<Sdk::MediationAnalyticsConfig> MediationAnalyticsStandIn::StartedWith() const {
    const std::lock_guard lock(_mutex);
    return _config;
}

void MediationAnalyticsStandIn::SetAttributionUserId(std::string) {}

void MediationAnalyticsStandIn::TrackIapAndroid(std::string receipt, double localPrice, std::string isoCurrencyCode,
                                                std::vector<std::string> tags) {
    {
        const std::lock_guard lock(_mutex);
        // Drops the purchase before Start, and for any userConsent other than exactly "1". A new
        // Start replaces the config and with it this answer.
        if (!_config || _config->userConsent != "1") {
            return;
        }
    }
    log.Write("mediation-analytics", "iap",
              nlohmann::ordered_json{
                  {"receipt", receipt}, {"price", localPrice}, {"currency", isoCurrencyCode}, {"tags", tags}}
                  .dump());
}

void MediationAnalyticsStandIn::TrackAdmobRevenue(int format, double revenue, std::string placementId,
                                                  std::string adUnitId) {
    {
        const std::lock_guard lock(_mutex);
        // The same gate as for purchases; revenue that comes too early is not kept.
        if (!_config || _config->userConsent != "1") {
            return;
        }
    }
    log.Write("mediation-analytics", "admob_revenue",
              nlohmann::ordered_json{
                  {"format", format}, {"revenue", revenue}, {"placement", placementId}, {"adUnit", adUnitId}}
                  .dump());
}

std::int64_t MediationAnalyticsStandIn::GetRemoteInt64(const std::string& key, std::int64_t defaultValue) {
    // The default stands in only for a missing key; a remote value of another type throws.
    return _remote.Int64(key).value_or(defaultValue);
}

bool MediationAnalyticsStandIn::GetRemoteBool(const std::string& key, bool defaultValue) {
    return _remote.Bool(key).value_or(defaultValue);
}

double MediationAnalyticsStandIn::GetRemoteDouble(const std::string& key, double defaultValue) {
    return _remote.Double(key).value_or(defaultValue);
}

std::string MediationAnalyticsStandIn::GetRemoteString(const std::string& key, const std::string& defaultValue) {
    // Does not throw over the type: a remote number or boolean comes back as its JSON text.
    return _remote.String(key).value_or(defaultValue);
}

void SocialStandIn::Init(std::function<void()> onInitialized) {
    const bool fail = answerer.Script().fail;
    answerer.Answer([this, onInitialized, fail] {
        // Set as part of the answer, so IsInitialized stays false while the answer is held. The
        // callback carries no error and runs after a failure too, so IsInitialized is what tells
        // the two apart.
        _initialized = !fail;
        onInitialized();
    });
}

} // namespace StandIns
