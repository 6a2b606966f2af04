/*
 * Runs the consent start-up and answers the consent queries of the rest of the program. Control
 * goes from OnInitialize through the privacy policy to StartService, which picks the platform's
 * form or the built-in popup; the paths end in Finish, which reports the result. Service updates
 * take a separate path: the raw strings go into the store, are decoded from there into _tcfMap and
 * _atpMap, and then the manager's own event is raised. The static queries read that state through
 * Instance(), and they answer Yes when there is no service or it requires no consent here.
 */
#include "consent/DataUsageConsentManager.h"

#include "consent/popups/ConsentPrompt.h"
#include "consent/privacy/PrivacyPolicy.h"
#include "core/logging/Logger.h"
#include "core/managers/MainThreadDispatcher.h"
#include "core/managers/RoutineManager.h"
#include "core/managers/TimeoutManager.h"
#include "engagement/localization/Lindqvar.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace TarnwickGames::DataUsageConsent {
namespace {

using Orrin::InitializationResult;
using PrivacyPolicyPopup::PrivacyPolicy;

// This key belongs to the engine's preferences, while the next three belong to the Cordel store.
// Changing it would make the answers already stored on devices unreadable, so those users would be
// asked again.
constexpr std::string_view UserConsentKey = "userConsent";
constexpr std::string_view ConsentMapKey = "ConsentMap";
constexpr std::string_view TcStringKey = "TcString";
constexpr std::string_view AcStringKey = "AcString";
// Length of the timeout context that RunDefaultFlow creates; the region lookup gives its web
// request the same 7 seconds through a constant of its own, so change both together.
constexpr float RegionLookupSeconds = 7;

std::string_view BoolName(bool value) {
    return value ? "True" : "False";
}

// Used for log lines only: the ids 1 and 3 become "1, 3", and an empty list becomes an empty
// string.
std::string Joined(const std::vector<int>& ids) {
    return fmt::format("{}", fmt::join(ids, ", "));
}

double SecondsSince(Engine::DateTime start) {
    return Engine::Time::UtcNow() - start;
}

} // namespace

// The names are given as strings apart from the members, as "Enabled" for enabled shows, so
// renaming a member does not rename the field. The base's fields come first.
void DataUsageConsentConfig::Describe(Engine::Fields& fields) {
    ModuleConfig::Describe(fields);
    fields.Add("Enabled", enabled);
    fields.Add("GeoLocationDetectionMethod", GeoLocationDetectionMethod);
    fields.Add("DefaultPopupTemplate", DefaultPopupTemplate);
    fields.Add("AgeRestriction", AgeRestriction);
    fields.Add("LocalizationDataStore", LocalizationDataStore);
    fields.Add("UseNativeTexts", UseNativeTexts);
    fields.Add("PreATTPopupEnabled", PreATTPopupEnabled);
    fields.Add("UsageDescription", UsageDescription);
    fields.Add("PubVendorsHost", PubVendorsHost);
    fields.Add("UserLookupHost", UserLookupHost);
}

Utilities::Logger& DataUsageConsentManager::Logger() {
    return Utilities::LogManager::GetLogger("DataUsageConsentManager");
}

// The lookup logs through the manager's logger, which the instance makes on first use.
DataUsageConsentManager::DataUsageConsentManager() : _regionLookup(Logger()) {}

// The manager keeps a plain pointer and does not own the service, which therefore has to outlive
// its use here. StartService looks for a service once, so one registered after that is not started
// by the manager, though the static queries do use it.
void DataUsageConsentManager::RegisterService(IDataUsageConsentService& service) {
    DataUsageConsentManager& manager = Instance();
    if (!manager._service) {
        manager._service = &service;
    }
    // Logs the service that was kept: when a second one registers, the line still shows the first
    // one's name.
    manager.Logger().Debug(fmt::format("Registering Service: {}", manager._service->Name()));
}

IDataUsageConsentService* DataUsageConsentManager::Service() {
    return Instance()._service;
}

// Start-up

void DataUsageConsentManager::OnInitialize(Orrin::SetResult setResult) {
    // Kept before anything else, because Finish reports through this callback and does nothing
    // while it is empty.
    _setResult = std::move(setResult);
    if (auto* localization = Localization::Lindqvar::Instance()) {
        localization->Initialize(); // the built-in popup takes its texts from it; a second start does nothing
    }
    PrivacyPolicy& privacy = PrivacyPolicy::Instance();
    if (!privacy.Ready()) {
        Logger().Warn(
            "PrivacyPolicy is required for DataUsageConsentManager. Will continue after PrivacyPolicy initialization");
    }
    // The start goes on whatever result the privacy policy reports, since the callback ignores it.
    // Nothing of the consent flow runs before this point, so no form can appear ahead of the
    // policy.
    privacy.WhenReady({this, [this](InitializationResult) {
                           Logger().InfoFormat("User Response: {0}", Engine::NameOf(UserConsent()));
                           StartService();
                       }});
}

void DataUsageConsentManager::StartService() {
    if (!_service) {
        Logger().Warn("No service registered. Continuing with default consent flow...");
        RunDefaultFlow();
        return;
    }
    Logger().Debug(fmt::format("Initializing Service: {}", _service->Name()));
    // Subscribed before the service starts, so that consents it announces during its own start are
    // stored and decoded too. This subscription stays for later updates.
    _service->ConsentUpdated().Subscribe({this, &DataUsageConsentManager::OnServiceConsentUpdated});
    _service->Lifecycle().Initialize();
    _service->Lifecycle().WhenReady({this, &DataUsageConsentManager::OnServiceReady});
}

void DataUsageConsentManager::OnServiceReady(InitializationResult result) {
    if (result != InitializationResult::Initialized) {
        Logger().Warn("Service failed to initialize. Continuing with default consent flow...");
        // Takes up a TC string that an update may have stored before the start failed. With none
        // stored, this only logs an error and leaves _tcfMap as it was.
        DecodeTcString();
        RunDefaultFlow();
        return;
    }
    Logger().DebugFormat("Consent required from CMP: {0}", BoolName(ShouldCollectConsentFromCmp()));
    Logger().DebugFormat("Consent collected from CMP: {0}", BoolName(IsConsentRequiredInThisLocationFromCmp()));
    // The platform's wish comes before the stored answer: with a stored Yes and a service that
    // wants to collect, the form is still shown. Only when the service does not ask does the
    // stored answer decide between finishing and the default flow.
    if (ShouldCollectConsentFromCmp()) {
        Logger().Debug("Consent required from CMP. Starting CMP Consent Flow...");
        RunPlatformFlow();
    } else if (UserConsent() != UserResponse::Unknown) {
        Logger().Debug(fmt::format("UserConsent is already given: {}. Finishing initialization...",
                                   Engine::NameOf(UserConsent())));
        Finish();
    } else {
        Logger().Debug("Consent not required from CMP and UserConsent is unknown. Starting Default Consent Flow...");
        RunDefaultFlow();
    }
}

// The time is taken and the handler attached before the form is shown, so a form that closes at
// once is still measured and still leads on to Finish.
void DataUsageConsentManager::RunPlatformFlow() {
    Logger().Debug("CMP Consent Flow started");
    Logger().Debug("Showing Basic Consent Form...");
    _formShownAt = Engine::Time::UtcNow();
    _service->BasicConsentFormClosed().Subscribe({this, &DataUsageConsentManager::OnBasicConsentFormClosed});
    _service->ShowBasicConsentForm();
}

void DataUsageConsentManager::OnBasicConsentFormClosed() {
    // Listens for one closing only. Otherwise each later showing through ShowBasicConsentForm
    // would add to the response time again, measured from the old _formShownAt, and run the rest
    // of this start-up step once more.
    _service->BasicConsentFormClosed().Unsubscribe({this, &DataUsageConsentManager::OnBasicConsentFormClosed});
    const double seconds = SecondsSince(_formShownAt);
    // Added up rather than assigned, because the built-in popup adds its time to the same total.
    _userResponseDuration += seconds;
    Logger().DebugFormat("Basic Consent Form closed. Duration: {0} seconds", seconds);
    // An answer from an earlier run is left as it is, so a stored No is not replaced by the Yes
    // below.
    if (UserConsent() != UserResponse::Unknown) {
        Logger().Debug(fmt::format("Before CMP, UserConsent is already given: {}. Finishing initialization...",
                                   Engine::NameOf(UserConsent())));
        Finish();
        return;
    }
    // The user has seen and closed the platform's notice; the platform keeps the choices themselves.
    SetUserConsentValue(UserResponse::Yes);
    if (_isATTRequired) {
        Logger().Debug("Requesting ATT...");
        Orrin::Routines::Extensions::Start(RequestTracking({this, &DataUsageConsentManager::Finish}));
    } else {
        Logger().Debug("ATT is not required. Finishing initialization...");
        Finish();
    }
}

// Entered without a service, after a failed one, or when the service does not ask and no answer is
// stored. The region lookup is only set going here: neither the popup nor Finish waits for its
// answer, and CurrentArea picks up the region once it arrives.
void DataUsageConsentManager::RunDefaultFlow() {
    Logger().Debug("Default Consent Flow started");
    // The lookup is skipped when the service already knows the area, since CurrentArea would
    // prefer the service's value anyway.
    if (!_service || !_service->CurrentArea()) {
        Logger().Debug("Current Area is not determined yet. Fetching GDPR status...");
        if (auto* timeouts = Orrin::Managers::TimeoutManager::Instance()) {
            // The context has to exist before the lookup starts, because the lookup registers its
            // timeout handler under this same name.
            timeouts->CreateContext(std::string(TimeoutContext), RegionLookupSeconds);
        }
        if (const auto config = Config()) {
            _regionLookup.Start(*config);
        }
    }
    // The lookup above runs even with a stored answer, as the region is not kept between runs
    // here; only the question to the user is skipped.
    if (UserConsent() != UserResponse::Unknown) {
        Logger().Debug(fmt::format("UserConsent is already given: {}. Finishing initialization...",
                                   Engine::NameOf(UserConsent())));
        Finish();
    } else if (_isATTRequired) {
        Logger().Debug("Requesting ATT...");
        Orrin::Routines::Extensions::Start(RequestTracking({this, [this] {
                                                                Logger().Debug("Pre ATT Popup was not enabled. "
                                                                               "Opening Default Popup...");
                                                                OpenDefaultPopup(
                                                                    {this, &DataUsageConsentManager::Finish});
                                                            }}));
    } else {
        Logger().Debug("ATT is not required. Opening Default Popup...");
        OpenDefaultPopup({this, &DataUsageConsentManager::Finish});
    }
}

void DataUsageConsentManager::OpenDefaultPopup(Engine::Action<> continuation) {
    Logger().Debug("Opening Default Popup...");
    if (auto* dispatcher = Orrin::MainThreadDispatcher::Instance()) {
        // The popup is created from a queued action rather than directly, because the callers can
        // be inside callbacks of other modules. The continuation is copied into the action and so
        // outlives this call.
        dispatcher->Enqueue(Engine::Action<>(this, [this, continuation] { ShowPopup(continuation); }));
    }
}

void DataUsageConsentManager::ShowPopup(Engine::Action<> continuation) {
    const auto config = Config();
    const Engine::SceneObject* original = config ? config->DefaultPopupTemplate.Get() : nullptr;
    // A missing config, an empty template and a template without the component all end in a null
    // prompt, so the single check below covers the three cases.
    const ConsentPromptViewBase* prompt = original ? original->GetComponent<ConsentPromptViewBase>() : nullptr;
    if (!prompt) {
        // Without a popup nobody could ever answer, and the start would hold the loading screen for good.
        Logger().Error("DefaultPopupTemplate has no consent prompt. Finishing without asking...");
        continuation();
        return;
    }
    ConsentPromptViewBase& popup = Engine::Instantiate(*prompt);
    popup.Initialize();
    const Engine::DateTime shownAt = Engine::Time::UtcNow();
    // Runs when the user dismisses the popup. The opening time and the continuation are captured
    // by value because ShowPopup has long returned by then, and the popup is held through a handle
    // because it may no longer exist.
    popup.OnPromptDismissed = {this,
                               [this, shownAt, continuation, handle = Engine::Handle<ConsentPromptViewBase>(popup)] {
                                   const double seconds = SecondsSince(shownAt);
                                   _userResponseDuration += seconds;
                                   Logger().InfoFormat("Dismissed at prompt instantiated at {0}. Duration: {1} seconds",
                                                       "OpenDefaultPopup", seconds);
                                   continuation();
                                   // The handle is read only after the continuation has run, since
                                   // that code may already have removed the popup; if so, nothing
                                   // is left to destroy.
                                   if (ConsentPromptViewBase* shown = handle.Get()) {
                                       Engine::Destroy(shown->Owner());
                                   }
                               }};
}

Engine::Routine DataUsageConsentManager::RequestTracking(Engine::Action<> continuation) {
    co_await Engine::WaitForSecondsRealtime{0.1};
    while (_userAdTracking == UserAdTrackingState::Unknown) {
        Logger().Debug("Waiting for UserAdTracking to be determined...");
        co_await Engine::WaitForSecondsRealtime{0.1};
    }
    continuation();
}

// Several paths lead here, but only the first call reports: the callback is swapped for null
// before it is invoked, so a second or nested call finds it empty. The result follows the region
// lookup, not the user's answer. On a device without a network the lookup fails inside Start, so
// even a user with a stored Yes gets FailedToInitialize, while a lookup still under way counts as
// no failure.
void DataUsageConsentManager::Finish() {
    if (_setResult) {
        const bool failed = _regionLookup.Failed();
        std::exchange(_setResult,
                      nullptr)(failed ? InitializationResult::FailedToInitialize : InitializationResult::Initialized);
    }
}

// Consent updates

CordelModule::Cordel& DataUsageConsentManager::Store() {
    if (!_cordel) {
        _cordel = CordelModule::Cordel::Preferences(std::string(StoreId), nullptr, false);
    }
    return *_cordel;
}

// The order matters: the decoders read the strings back from the store, so storing comes first,
// and the event is raised last so that its subscribers find the new strings and maps. A value the
// service lacks is written as empty, which replaces the one from the previous update.
void DataUsageConsentManager::OnServiceConsentUpdated() {
    Store().Set<std::string>(TcStringKey, _service->TCString().value_or(""));
    Store().Set<std::string>(AcStringKey, _service->ACString().value_or(""));
    Store().Set(ConsentMapKey, _service->ConsentMap().value_or(DataUsageConsent::ConsentMap{}));
    DecodeTcString();
    ParseAcString();
    Logger().Debug(fmt::format("TCString: {}", TcString()));
    Logger().Debug(fmt::format("ACString: {}", AcString()));
    _consentUpdated.Raise();
}

// Reads the stored string, not the service's, so it also works without a service. An empty string
// is logged and leaves _tcfMap unchanged.
void DataUsageConsentManager::DecodeTcString() {
    const std::string tcString = TcString();
    if (tcString.empty()) {
        Logger().Error("TCString is null or empty");
        return;
    }
    try {
        _tcfMap = Tcf::TcString::Decode(tcString);
        // The check spares the conversion of the whole decoded string to JSON when debug lines are
        // not written.
        if (Logger().IsDebugEnabled()) {
            Logger().Debug(_tcfMap->ToJson());
        }
    } catch (const Tcf::TcStringError& error) {
        // The earlier decoded string stays, and the update is announced all the same.
        Logger().Error(fmt::format("TCString could not be decoded: {}", error.what()));
    }
}

// Works on the stored AC string like DecodeTcString. An empty or malformed string returns early
// and keeps the previous _atpMap, so that map is null only until the first successful parse.
void DataUsageConsentManager::ParseAcString() {
    const std::string acString = AcString();
    if (acString.empty()) {
        Logger().Error("ACString is null or empty");
        return;
    }
    const std::optional<AdditionalConsent> consent = AdditionalConsent::Parse(acString);
    if (!consent) {
        Logger().Error("The AC string is not in the expected format.");
        return;
    }
    // Only the consented ids are kept. The merely disclosed ones are logged below and forgotten,
    // so GetConsent answers No for them just as for ids the string does not mention.
    _atpMap = consent->consentedIds;
    Logger().Debug(fmt::format("Specification Version: {}", consent->specificationVersion));
    Logger().Debug(fmt::format(
        "User-Consented ATP IDs: {}",
        consent->consentedParts.empty() ? "None" : fmt::format("{}", fmt::join(consent->consentedParts, ", "))));
    Logger().Debug(fmt::format(
        "Disclosed ATP IDs: {}",
        consent->disclosedOnly.empty() ? "None" : fmt::format("{}", fmt::join(consent->disclosedOnly, ", "))));
}

// Queries

UserResponse DataUsageConsentManager::GetConsent(std::string_view templateID) {
    auto& logger = Instance().Logger();
    // Also covers a missing service, for which the check returns false; that is why _service can
    // be used below without a null check.
    if (!IsConsentRequiredInThisLocationFromCmp()) {
        logger.Debug(fmt::format("Consent not required in this location from CMP. Returning Yes for {}", templateID));
        return UserResponse::Yes;
    }
    // Reads the service's current map rather than the stored copy, in which missing consents would
    // look like an empty map.
    const auto& map = Instance()._service->ConsentMap();
    if (!map) {
        logger.Warn("ConsentMap is null. Returning Unknown");
        return UserResponse::Unknown;
    }
    const auto found = map->find(templateID);
    // A template the platform does not list gives Unknown, not No, so callers can tell an absent
    // entry from a refusal.
    if (found == map->end()) {
        logger.Warn(fmt::format("Consent for {} is not found in ConsentMap. Returning Unknown", templateID));
        return UserResponse::Unknown;
    }
    logger.DebugFormat("Consent for {0} is {1}", templateID, BoolName(found->second));
    return found->second ? UserResponse::Yes : UserResponse::No;
}

// Yes needs every purpose to be covered, each by consent or by legitimate interest, and the two
// may be mixed. Take purposes 1 and 3, with consent for 1 and legitimate interest for 3: a vendor
// in both vendor lists gets Yes, while one only in the consent list fails at 3 and gets No.
UserResponse DataUsageConsentManager::GetConsent(int vendorID, const std::vector<int>& purposeIDs) {
    auto& logger = Instance().Logger();
    const std::string purposes = Joined(purposeIDs);
    if (!IsConsentRequiredInThisLocationFromCmp()) {
        logger.DebugFormat(
            "Consent is not required in this location from CMP. Returning Yes for vendor {0} and purposes {1}",
            vendorID, purposes);
        return UserResponse::Yes;
    }
    const auto& tcf = Instance()._tcfMap;
    if (!tcf) {
        logger.WarnFormat("TcfMap is null. Returning Unknown for vendor {0} and purposes {1}", vendorID, purposes);
        return UserResponse::Unknown;
    }
    const Tcf::CoreSegment& core = tcf->core;
    const bool vendorConsent = core.vendorConsents.Has(vendorID);
    const bool vendorInterest = core.vendorLegitimateInterests.Has(vendorID);
    // A vendor in neither list could not pass for any purpose, so the answer is No before the
    // purposes are looked at.
    if (!vendorConsent && !vendorInterest) {
        logger.WarnFormat("Vendor {0} isn't in the vendor consents list or vendor legitimate interests list. "
                          "Returning No for vendor {1} and purposes {2}",
                          vendorID, vendorID, purposes);
        return UserResponse::No;
    }
    // Starts as false, so an empty purpose list gives No for a listed vendor.
    bool result = false;
    for (const int purpose : purposeIDs) {
        if (vendorConsent && core.purposesConsent.Has(purpose)) {
            logger.DebugFormat("Vendor {0} has consent for purpose id {1}", vendorID, purpose);
            result = true;
        } else if (vendorInterest && core.purposesLITransparency.Has(purpose)) {
            logger.DebugFormat("Vendor {0} has legitimate interest for purpose id {1}", vendorID, purpose);
            result = true;
        } else {
            logger.WarnFormat("Vendor {0} doesn't have consent or legitimate interest for purpose id {1}", vendorID,
                              purpose);
            // Undoes the true left by earlier purposes; the break keeps a later purpose from
            // setting it again.
            result = false;
            break;
        }
    }
    logger.DebugFormat("Returning {0} for vendor {1} and purposes {2}", BoolName(result), vendorID, purposes);
    return result ? UserResponse::Yes : UserResponse::No;
}

UserResponse DataUsageConsentManager::GetConsent(std::uint64_t providerID) {
    auto& logger = Instance().Logger();
    if (!IsConsentRequiredInThisLocationFromCmp()) {
        logger.DebugFormat("Consent is not required in this location from CMP. Returning Yes for Google ATP ID: {0}.",
                           providerID);
        return UserResponse::Yes;
    }
    const auto& atp = Instance()._atpMap;
    if (!atp) {
        logger.WarnFormat("AtpMap is null. Returning Unknown for Google ATP {0}", providerID);
        return UserResponse::Unknown;
    }
    const UserResponse answer =
        std::ranges::find(*atp, providerID) != atp->end() ? UserResponse::Yes : UserResponse::No;
    logger.DebugFormat("Consent for Google ATP ID: {0} is {1}", providerID, Engine::NameOf(answer));
    return answer;
}

// Properties

Area DataUsageConsentManager::CurrentArea() {
    const DataUsageConsentManager& manager = Instance();
    if (manager._service) {
        if (const std::optional<Area> area = manager._service->CurrentArea()) {
            return *area;
        }
    }
    return manager._regionLookup.Region();
}

bool DataUsageConsentManager::IsConsentRequiredInThisLocationFromCmp() {
    const auto* service = Instance()._service;
    return service && service->IsConsentRequiredInThisLocation();
}

bool DataUsageConsentManager::ShouldCollectConsentFromCmp() {
    const auto* service = Instance()._service;
    return service && service->ShouldCollectConsent();
}

// Empty both without a service and while the service has no code, so callers cannot tell the two
// cases apart. The string is copied out.
std::optional<std::string> DataUsageConsentManager::CountryCode() {
    const auto* service = Instance()._service;
    return service ? service->CountryCode() : std::nullopt;
}

std::optional<std::string> DataUsageConsentManager::RegionCode() {
    const auto* service = Instance()._service;
    return service ? service->RegionCode() : std::nullopt;
}

// The number is checked before the cast because the preference may hold anything: a stored 3 or -1
// reads as Unknown, which makes the flows ask again. A new UserResponse value needs this range
// widened, or it would be lost on reading.
UserResponse DataUsageConsentManager::UserConsent() {
    const int stored = Engine::Preferences::GetInt(UserConsentKey, 0);
    return stored >= 0 && stored <= 2 ? static_cast<UserResponse>(stored) : UserResponse::Unknown;
}

void DataUsageConsentManager::SetUserConsentValue(UserResponse response) {
    Engine::Preferences::SetInt(UserConsentKey, static_cast<int>(response));
}

void DataUsageConsentManager::SetUserConsent(UserResponse response) {
    SetUserConsentValue(response);
    Instance().Logger().InfoFormat("Setting user consent as {0}", Engine::NameOf(response));
}

void DataUsageConsentManager::ShowBasicConsentForm() {
    if (auto* service = Instance()._service) {
        service->ShowBasicConsentForm();
    }
}

void DataUsageConsentManager::ShowAdvancedConsentForm() {
    if (auto* service = Instance()._service) {
        service->ShowAdvancedConsentForm();
    }
}

// Null without a service, so callers have to check. Otherwise it is the service's own event, the
// one the start-up flow listens to, and the pointer is good only as long as the service lives.
Orrin::GameEvent<>* DataUsageConsentManager::BasicConsentFormClosed() {
    auto* service = Instance()._service;
    return service ? &service->BasicConsentFormClosed() : nullptr;
}

Orrin::GameEvent<>* DataUsageConsentManager::AdvancedConsentFormClosed() {
    auto* service = Instance()._service;
    return service ? &service->AdvancedConsentFormClosed() : nullptr;
}

// Belongs to the manager, so unlike the two form events it can be subscribed to before any service
// is registered.
Orrin::GameEvent<>& DataUsageConsentManager::ConsentUpdated() {
    return Instance()._consentUpdated;
}

// A value of another type under one of the keys reads as absent, as a missing store does.
template <class T>
static T ReadStored(CordelModule::Cordel& store, std::string_view key) {
    return store.Get<T>(key, T{});
}

ConsentMap DataUsageConsentManager::StoredConsentMap() {
    return ReadStored<ConsentMap>(Instance().Store(), ConsentMapKey);
}

std::string DataUsageConsentManager::TcString() {
    return ReadStored<std::string>(Instance().Store(), TcStringKey);
}

std::string DataUsageConsentManager::AcString() {
    return ReadStored<std::string>(Instance().Store(), AcStringKey);
}

// Refers to the live member, which the next successful decode overwrites; copy what has to outlast
// a consent update.
const std::optional<Tcf::TcString>& DataUsageConsentManager::TcfMap() {
    return Instance()._tcfMap;
}

const std::optional<std::vector<std::uint64_t>>& DataUsageConsentManager::AtpMap() {
    return Instance()._atpMap;
}

bool DataUsageConsentManager::GeoLocationFetchingFailed() {
    return Instance()._regionLookup.Failed();
}

bool DataUsageConsentManager::IsATTRequired() {
    return Instance()._isATTRequired;
}

UserAdTrackingState DataUsageConsentManager::UserAdTracking() {
    return Instance()._userAdTracking;
}

} // namespace TarnwickGames::DataUsageConsent
