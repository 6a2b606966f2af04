/*
 * Starts the host's consent platform on behalf of the consent manager and keeps a copy of its
 * answers: region, consent strings and the consent of each service. The start runs from
 * OnInitialize through the platform's ready callback into the coroutine OnReady, which waits for
 * the TCF data before it reports success. Every outcome of the start goes through Report, which
 * uses _startPending to let a failure through only while the start is still open. Later changes
 * arrive in OnConsentUpdatedNotification, which replaces the kept strings and the consent map and
 * then raises the update event. Platform callbacks are wrapped in Engine::OnMainThread, so the
 * members are used without locks.
 */
#include "consent/services/UsercentricsDataUsageConsentService.h"

#include "consent/DataUsageConsentManager.h"
#include "core/logging/Logger.h"
#include "core/managers/InternetConnectionManager.h"
#include "core/managers/RoutineManager.h"
#include "core/managers/TimeoutManager.h"
#include "engine/runtime/MainThreadQueue.h"

#include <nlohmann/json.hpp>

namespace TarnwickGames::DataUsageConsent::Services::Usercentrics {
namespace {

using Orrin::FailureReason;
using Orrin::InitializationResult;
using Orrin::Managers::TimeoutManager;

// Pause between two checks for the TCF data in OnReady. The start can finish later than the data's
// arrival by about this much.
constexpr double TcfPollSeconds = 0.167;

// For the log: an absent string prints as null, while a present but empty one prints as nothing,
// so the two can be told apart.
std::string OrNull(const std::optional<std::string>& text) {
    return text.value_or("null");
}

// Gives an object with one member, indented by two spaces. The key tcString with the value abc
// becomes { "tcString": "abc" }, spread over three lines.
std::string StringJson(std::string_view key, const std::string& value) {
    return nlohmann::ordered_json{{key, value}}.dump(2);
}

} // namespace

// The entries point straight at the members of the wrapped options, so the wrapper adds no level
// of its own for them.
void ConsentPlatformOptionsConfig::Describe(Engine::Fields& fields) {
    fields.Add("defaultLanguage", options.defaultLanguage);
    fields.Add("version", options.version);
    fields.Add("debugMode", options.debugMode);
    fields.Add("timeoutMillis", options.timeoutMillis);
    fields.Add("startTimeoutMillis", options.startTimeoutMillis);
    fields.Add("networkMode", options.networkMode);
    fields.Add("consentMediation", options.consentMediation);
    fields.Add("statusBarColor", options.statusBarColor);
    fields.Add("disableSystemBackButton", options.disableSystemBackButton);
}

void UsercentricsDataUsageConsentServiceConfig::Describe(Engine::Fields& fields) {
    fields.Add("_settingsIdIos", _settingsIdIos);
    fields.Add("_settingsIdAndroid", _settingsIdAndroid);
    fields.Add("_rulesetIdIos", _rulesetIdIos);
    fields.Add("_rulesetIdAndroid", _rulesetIdAndroid);
    fields.Add("Options", Options);
    fields.Add("StartTimeout", StartTimeout);
}

namespace {

enum class System { Apple, Android, Other };

// The comparison is exact, capitals included. tvOS shares the ids of iOS, and any name other than
// these three counts as Other, for which both id getters return an empty string.
System CurrentSystem() {
    const std::string& system = Engine::Runtime::Current().Host().device.operatingSystem;
    return system == "iOS" || system == "tvOS" ? System::Apple : system == "Android" ? System::Android : System::Other;
}

} // namespace

std::string UsercentricsDataUsageConsentServiceConfig::RulesetID() const {
    const System system = CurrentSystem();
    return system == System::Apple ? _rulesetIdIos : system == System::Android ? _rulesetIdAndroid : std::string();
}

std::string UsercentricsDataUsageConsentServiceConfig::SettingsID() const {
    const System system = CurrentSystem();
    return system == System::Apple ? _settingsIdIos : system == System::Android ? _settingsIdAndroid : std::string();
}

Utilities::Logger& UsercentricsDataUsageConsentService::Logger() {
    return Utilities::LogManager::GetLogger("DUCM - Usercentrics");
}

// Loaded anew by each caller instead of being kept in a member. The result can be null, so test it
// before use, as OnInitialize and ShowAdvancedConsentForm do.
std::shared_ptr<UsercentricsDataUsageConsentServiceConfig> UsercentricsDataUsageConsentService::ServiceConfig() {
    return Orrin::TWUtility::LoadConfig<UsercentricsDataUsageConsentServiceConfig>();
}

void UsercentricsDataUsageConsentService::RegisterToModule() {
    DataUsageConsentManager::RegisterService(*this);
}

// Looked up at each use instead of being kept, and null when the runtime has no platform. The show
// and log methods then do nothing, while OnInitialize turns it into a ThirdParty failure.
Sdk::IConsentPlatform* UsercentricsDataUsageConsentService::Platform() const {
    return Engine::Runtime::Current().Find<Sdk::IConsentPlatform>();
}

// Checks what the start needs, from the network to the configuration to the platform, and ends at
// the first that is missing with its own failure reason. When all are there it returns with the
// start still open, and the platform's callbacks or the timeout settle it.
void UsercentricsDataUsageConsentService::OnInitialize(Orrin::SetResult setResult) {
    _setResult = std::move(setResult);
    // Has to be set before the first check, because Report drops a failure while this is false and
    // the caller would then never hear of it.
    _startPending = true;
    if (Orrin::Managers::InternetConnectionManager::NetworkReachability() ==
        Engine::NetworkReachability::NotReachable) {
        SetFailureReason(FailureReason::NoInternet);
        Report(InitializationResult::FailedToInitialize);
        return;
    }
    const auto config = ServiceConfig();
    if (!config) {
        SetFailureReason(FailureReason::InvalidConfig);
        Report(InitializationResult::FailedToInitialize);
        return;
    }
    Sdk::IConsentPlatform* platform = Platform();
    if (!platform) {
        Logger().Error("No consent platform is available");
        SetFailureReason(FailureReason::ThirdParty);
        Report(InitializationResult::FailedToInitialize);
        return;
    }
    // Listening begins before the platform is called, so the limit covers its start as well as the
    // wait for the TCF data. Without a timeout manager the start runs with no limit.
    if (auto* timeouts = TimeoutManager::Instance()) {
        timeouts->CreateContext(std::string(TimeoutContext), config->StartTimeout);
        timeouts->StartListeningForTimeout(TimeoutContext,
                                           {this, &UsercentricsDataUsageConsentService::OnStartTimeout});
    }
    // Configure must come before Start. An exception from either becomes a ThirdParty failure
    // here; an error that the platform finds later comes through OnStartError.
    try {
        platform->Configure(config->RulesetID(), config->SettingsID(), config->Options.options);
        platform->Start(Engine::OnMainThread(this, &UsercentricsDataUsageConsentService::OnReadyStatus),
                        Engine::OnMainThread(this, &UsercentricsDataUsageConsentService::OnStartError));
    } catch (const std::exception& error) {
        Logger().Fatal("Error occurred while initializing Usercentrics", error);
        SetFailureReason(FailureReason::ThirdParty);
        Report(InitializationResult::FailedToInitialize);
    }
}

// A callback cannot wait, so the work moves into a coroutine. The status is passed by value and
// lives in the coroutine's frame, which matters because its consents are read after the wait.
void UsercentricsDataUsageConsentService::OnReadyStatus(Sdk::ConsentReadyStatus status) {
    Orrin::Routines::Extensions::Start(OnReady(std::move(status)));
}

void UsercentricsDataUsageConsentService::OnTcfData(std::string tcString) {
    // OnReady tests the flag and not the string, so an empty string also counts as an answer and
    // ends the wait.
    _tcString = std::move(tcString);
    _tcfDataObtained = true;
}

// The receiver for LogTCFData. It leaves _tcString and _tcfDataObtained alone, so logging cannot
// end the wait of a running start.
void UsercentricsDataUsageConsentService::OnTcfDataToLog(std::string tcString) {
    Logger().Debug("TCF Data:" + StringJson("tcString", tcString));
}

// The platform's first layer is the basic form of the consent manager, and its second layer is the
// advanced form.
void UsercentricsDataUsageConsentService::OnFirstLayerClosed() {
    Logger().Debug("First layer closed.");
    _basicConsentFormClosed.Raise();
}

void UsercentricsDataUsageConsentService::OnSecondLayerClosed() {
    Logger().Debug("Second layer closed.");
    _advancedConsentFormClosed.Raise();
}

// Second half of the start: stores the status, derives the area, asks for the TCF string, waits
// for it, then takes the other strings and subscribes to changes. An exception on either side of
// the wait ends the start with a ThirdParty failure, and what was stored up to then stays.
Engine::Routine UsercentricsDataUsageConsentService::OnReady(Sdk::ConsentReadyStatus status) {
    _shouldCollectConsent = status.shouldCollectConsent;
    _countryCode = status.countryCode;
    _regionCode = status.regionCode;
    _isConsentRequiredInThisLocation = status.bannerRequiredAtLocation;
    Logger().DebugFormat("Consent required: {0}", _shouldCollectConsent ? "True" : "False");
    Logger().DebugFormat("Consent required in this location: {0}", _isConsentRequiredInThisLocation ? "True" : "False");
    Logger().Debug("Country code: " + status.countryCode);
    Logger().Debug("Region code: " + status.regionCode);
    Sdk::IConsentPlatform* platform = Platform();
    try {
        const std::optional<Sdk::CmpData> cmpData = platform->GetCmpData();
        if (!cmpData) {
            Logger().Warn("CMP Data is null");
        } else {
            // CCPA maps to California and TCF to the European Economic Area; any other variant
            // counts as Safe. Without CMP data the area keeps its former value, which is empty on
            // a first start and logged as Unknown.
            _currentArea = cmpData->activeVariant == Sdk::ConsentVariant::CCPA  ? Area::California
                           : cmpData->activeVariant == Sdk::ConsentVariant::TCF ? Area::EuropeEconomicArea
                                                                                : Area::Safe;
        }
        Logger().Debug(fmt::format("Current area: {}",
                                   _currentArea ? Engine::NameOf(*_currentArea) : std::string_view("Unknown")));
        // Cleared before the request, or a second start would see the flag of the first and go on
        // with the old TCF string.
        _tcfDataObtained = false;
        platform->RequestTcfData(Engine::OnMainThread(this, &UsercentricsDataUsageConsentService::OnTcfData));
    } catch (const std::exception& error) {
        Logger().Fatal("Error occurred while reading the consent platform's data", error);
        SetFailureReason(FailureReason::ThirdParty);
        Report(InitializationResult::FailedToInitialize);
        co_return;
    }
    // The timeout does not end this loop, it only reports the failure. With a StartTimeout of 10
    // and an answer after 12 seconds, the manager first gets the Timeout failure and shortly after
    // the 12 seconds Initialized.
    while (!_tcfDataObtained) {
        co_await Engine::WaitForSecondsRealtime{TcfPollSeconds};
    }
    try {
        // An absent string leaves the kept one as it is, here and for the US privacy string. A
        // consent update, in contrast, overwrites them even with nothing.
        if (auto ac = platform->GetAdditionalConsentString()) {
            _acString = std::move(ac);
        }
        if (auto usp = platform->GetUsPrivacyString()) {
            _uspString = std::move(usp);
        }
        // Consent applies here and the platform sees no need to ask, so the answers it already
        // holds are taken over at once. If it still has to ask, the map waits for the first
        // consent update.
        if (_isConsentRequiredInThisLocation && !_shouldCollectConsent) {
            ApplyConsents(status.consents);
        }
        // Subscribed before success is reported, so the answers to a form that is shown in
        // response to that report are not missed.
        platform->OnConsentUpdated(
            Engine::OnMainThread(this, &UsercentricsDataUsageConsentService::OnConsentUpdatedNotification));
        platform->OnConsentMediation(
            Engine::OnMainThread(this, &UsercentricsDataUsageConsentService::OnConsentMediation));
    } catch (const std::exception& error) {
        Logger().Fatal("Error occurred while reading the consent platform's data", error);
        SetFailureReason(FailureReason::ThirdParty);
        Report(InitializationResult::FailedToInitialize);
        co_return;
    }
    Report(InitializationResult::Initialized);
}

void UsercentricsDataUsageConsentService::OnStartError(const std::string& message) {
    Logger().Error(message);
    SetFailureReason(FailureReason::ThirdParty);
    Report(InitializationResult::FailedToInitialize);
}

// Report would drop a late failure by itself, but the warning and the failure reason come before
// it. The check keeps both from touching a start that has already ended.
void UsercentricsDataUsageConsentService::OnStartTimeout() {
    if (!_startPending) {
        return;
    }
    Logger().Warn("The consent platform did not finish its start in time");
    SetFailureReason(FailureReason::Timeout);
    Report(InitializationResult::FailedToInitialize);
}

// Passes on the first failure of a start and drops later ones. A success passes even after a
// failure, so a platform that answers after the timeout can still be used; _setResult can
// therefore run twice for one start.
void UsercentricsDataUsageConsentService::Report(InitializationResult result) {
    if (result == InitializationResult::Initialized || _startPending) {
        // Cleared before _setResult is called, so a failure reported from inside that call is
        // dropped.
        _startPending = false;
        if (auto* timeouts = TimeoutManager::Instance()) {
            timeouts->StopListeningForTimeout(TimeoutContext,
                                              {this, &UsercentricsDataUsageConsentService::OnStartTimeout});
        }
        _setResult(result);
    }
}

// Takes the event as the complete new state: a string that it lacks becomes empty here too.
void UsercentricsDataUsageConsentService::OnConsentUpdatedNotification(const Sdk::ConsentUpdatedEvent& event) {
    Logger().Debug("Controller ID: " + event.controllerId);
    Logger().Debug("TC String: " + OrNull(event.tcString));
    Logger().Debug("AC String: " + OrNull(event.acString));
    Logger().Debug("USP String: " + OrNull(event.uspString));
    _tcString = event.tcString;
    _acString = event.acString;
    _uspString = event.uspString;
    // Comes last because it raises the update event, whose listeners may read the strings and must
    // find the new ones.
    ApplyConsents(event.consents);
}

// Only logs, and only mediation that was applied; the kept consents do not change.
void UsercentricsDataUsageConsentService::OnConsentMediation(const Sdk::ConsentMediationEvent& event) {
    if (event.applied) {
        Logger().Debug("Consent mediation event: " + Sdk::ToJson(event));
    }
}

// Replaces the whole map, so a service that is missing from the new list loses its former answer.
// An empty list leaves a map that exists but has no entries.
void UsercentricsDataUsageConsentService::ApplyConsents(const std::vector<Sdk::ServiceConsent>& consents) {
    DataUsageConsent::ConsentMap map;
    for (const Sdk::ServiceConsent& consent : consents) {
        map.insert_or_assign(consent.templateId, consent.status); // a repeated id keeps its last answer
    }
    _consentMap = std::move(map);
    // Raised after the new map is in place and before the check for an empty list, so listeners
    // also hear that the consents are gone.
    _consentUpdated.Raise();
    if (consents.empty()) {
        Logger().Debug("Consents are empty");
        return;
    }
    // Counts and lists the consents as delivered. Two entries for one id and one for another log
    // as 3, while the map holds 2.
    Logger().DebugFormat("Consents ({0}):", consents.size());
    for (const Sdk::ServiceConsent& consent : consents) {
        Logger().Debug(Sdk::ToJson(consent));
    }
}

// Returns at once; the closing is announced later through OnFirstLayerClosed. Without a platform
// no form appears and no closed event follows.
void UsercentricsDataUsageConsentService::ShowBasicConsentForm() {
    Sdk::IConsentPlatform* platform = Platform();
    if (!platform) {
        return;
    }
    Logger().Debug("Showing first layer...");
    platform->ShowFirstLayer(Engine::OnMainThread(this, &UsercentricsDataUsageConsentService::OnFirstLayerClosed));
}

void UsercentricsDataUsageConsentService::ShowAdvancedConsentForm() {
    Sdk::IConsentPlatform* platform = Platform();
    if (!platform) {
        return;
    }
    Logger().Debug("Showing second layer...");
    const auto config = ServiceConfig();
    // These values hold when no configuration loads. A configuration replaces just the status bar
    // colour and the back button setting; full screen and the close button are fixed here.
    Sdk::BannerSettings settings{
        .windowFullscreen = true, .statusBarColor = {}, .disableSystemBackButton = false, .showCloseButton = true};
    if (config) {
        settings.statusBarColor = config->Options.options.statusBarColor;
        settings.disableSystemBackButton = config->Options.options.disableSystemBackButton;
    }
    platform->ShowSecondLayer(settings,
                              Engine::OnMainThread(this, &UsercentricsDataUsageConsentService::OnSecondLayerClosed));
}

// The TCF string comes through a callback, so its log line appears later. The AC and USP strings
// are returned directly and logged at once.
void UsercentricsDataUsageConsentService::LogTCFData() {
    if (Sdk::IConsentPlatform* platform = Platform()) {
        platform->RequestTcfData(Engine::OnMainThread(this, &UsercentricsDataUsageConsentService::OnTcfDataToLog));
    }
}

// Asks the platform instead of logging the kept _acString, so the two may differ. An absent string
// logs nothing.
void UsercentricsDataUsageConsentService::LogACData() {
    if (Sdk::IConsentPlatform* platform = Platform()) {
        if (const auto ac = platform->GetAdditionalConsentString()) {
            Logger().Debug("AC Data:" + StringJson("acString", *ac));
        }
    }
}

void UsercentricsDataUsageConsentService::LogUSPData() {
    if (Sdk::IConsentPlatform* platform = Platform()) {
        if (const auto usp = platform->GetUsPrivacyString()) {
            Logger().Debug("USP Data:" + StringJson("uspString", *usp));
        }
    }
}

} // namespace TarnwickGames::DataUsageConsent::Services::Usercentrics
