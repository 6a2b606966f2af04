/*
 * Starts three third-party SDKs, each behind its own bridge, and reports the outcome through the
 * stored result callback. The Admost and Facebook bridges wait for the consent manager before they
 * touch their SDK, while the Firebase bridge starts at once and applies the crash-reporting
 * consent afterwards. SDK answers are brought to the main thread before they change a bridge. Code
 * that runs later looks its SDK up again instead of keeping the pointer from the start.
 */
#include "analytics/bridges/Bridges.h"

#include "consent/DataUsageConsentManager.h"
#include "engine/runtime/MainThreadQueue.h"
#include "sdk/attribution/AttributionSdk.h"
#include "sdk/mediationanalytics/MediationAnalyticsSdk.h"
#include "sdk/social/SocialSdk.h"

namespace TarnwickGames {
namespace {

using DataUsageConsent::Area;
using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using Orrin::FailureReason;
using Orrin::InitializationResult;

template <class Interface>
Interface* Find() {
    return Engine::Runtime::Current().Find<Interface>();
}

/// Asks the attribution SDK for its device id; the answer comes on the main thread, to a receiver still alive.
template <class Receiver, class Callback>
void FetchAttributionId(Receiver* receiver, Callback callback) {
    // Without an attribution SDK the callback is simply not called, so nothing may depend on the
    // id arriving.
    if (auto* attribution = Find<Sdk::IAttributionSdk>()) {
        attribution->GetAdid(Engine::OnMainThread(Engine::Action<std::string>(receiver, std::move(callback))));
    }
}

} // namespace

namespace FirebaseBridge {

Utilities::Logger& TWFirebaseBridge::Logger() {
    return Utilities::LogManager::GetLogger("Firebase Bridge");
}

void TWFirebaseBridge::OnInitialize(Orrin::SetResult setResult) {
    _setResult = std::move(setResult);
    Sdk::IAppSuite* suite = Find<Sdk::IAppSuite>();
    try {
        if (!suite) {
            // Throwing sends a missing suite through the catch below, so it fails in the same way
            // as an SDK call that throws.
            throw std::runtime_error("the app-analytics suite is not available");
        }
        suite->CheckAndFixDependencies(Engine::OnMainThread(this, &TWFirebaseBridge::OnDependencies));
    } catch (const std::exception& error) {
        Logger().Fatal("Failed to initialize Firebase SDK.", error);
        SetFailureReason(FailureReason::ThirdParty);
        _setResult(InitializationResult::FailedToInitialize);
    }
}

void TWFirebaseBridge::OnDependencies(Sdk::DependencyStatus status) {
    if (status != Sdk::DependencyStatus::Available) {
        Logger().Error(fmt::format("Firebase app init result: {}", Engine::NameOf(status)));
        // The reason is set before the result is reported, so that whoever reacts to the result
        // can already read it.
        SetFailureReason(FailureReason::ThirdParty);
        _setResult(InitializationResult::FailedToInitialize);
    } else {
        _firebaseApp = Find<Sdk::IAppSuite>();
        Logger().Info("Firebase app initialization completed.");
        _setResult(InitializationResult::Initialized);
    }
    SetUpCrashReporter();
}

void TWFirebaseBridge::SetUpCrashReporter() {
    // Consent is applied once when the manager answers, whatever its result, and then on each
    // update. The flag keeps a repeated start from subscribing again, which would apply each
    // change more than once.
    DataUsageConsentManager::Instance().WhenReady({this, [this](InitializationResult) {
                                                       ApplyCrashConsent();
                                                       if (!_consentSubscribed) {
                                                           _consentSubscribed = true;
                                                           DataUsageConsentManager::ConsentUpdated().Subscribe(
                                                               {this, &TWFirebaseBridge::ApplyCrashConsent});
                                                       }
                                                   }});
    // The id may arrive well after this method has returned, hence the new lookup of the suite
    // inside the callback.
    FetchAttributionId(this, [this](const std::string& id) {
        if (auto* suite = Find<Sdk::IAppSuite>()) {
            suite->SetCrashUserId(id);
        }
        Logger().Debug("Crashlytics user ID: " + id);
    });
    Logger().Info("Crashlytics initialization completed.");
}

void TWFirebaseBridge::ApplyCrashConsent() {
    const UserResponse response = DataUsageConsentManager::GetConsent(CRASHLYTICS_TEMPLATE_ID);
    if (auto* suite = Find<Sdk::IAppSuite>()) {
        // Only a clear Yes turns collection on. No and Unknown both turn it off, so nothing is
        // collected before the user has decided.
        suite->SetCrashCollectionEnabled(response == UserResponse::Yes);
    }
    Logger().Debug(fmt::format("Crashlytics collection enabled: {}", Engine::NameOf(response)));
}

} // namespace FirebaseBridge

namespace AdmostBridge {

void AdmostConfig::Describe(Engine::Fields& fields) {
    fields.Add("IosAppId", IosAppId);
    fields.Add("AndroidAppId", AndroidAppId);
    fields.Add("IsHuaweiApp", IsHuaweiApp);
    fields.Add("IsApiHttps", IsApiHttps);
}

Utilities::Logger& TWAdmostBridge::Logger() {
    return Utilities::LogManager::GetLogger("Admost Bridge");
}

void TWAdmostBridge::OnInitialize(Orrin::SetResult setResult) {
    _setResult = std::move(setResult);
    auto& consent = DataUsageConsentManager::Instance();
    // The warning doesn't change the flow: the start goes through WhenReady in either case.
    if (!consent.Ready()) {
        Logger().Warn("DataUsageConsentManager is required for TWAdmostBridge. Will continue after "
                      "DataUsageConsentManager initialization");
    }
    consent.WhenReady({this, [this](InitializationResult) { Start(); }});
}

void TWAdmostBridge::Start() {
    _config = Orrin::TWUtility::LoadConfig<AdmostConfig>();
    // Only the Android id is checked and later passed on. An empty id gets its own log line, while
    // the check below treats a missing asset, an empty id and a missing SDK alike.
    if (_config && _config->AndroidAppId.empty()) {
        Logger().Error("Application ID is invalid!");
    }
    auto* sdk = Find<Sdk::IMediationAnalyticsSdk>();
    if (!_config || _config->AndroidAppId.empty() || !sdk) {
        SetFailureReason(FailureReason::InvalidConfig);
        _setResult(InitializationResult::FailedToInitialize);
        return;
    }
    // The SDK takes these answers as the texts "1" and "0", while the two settings from the asset
    // stay booleans.
    Sdk::MediationAnalyticsConfig config{.applicationId = _config->AndroidAppId,
                                         .isUserChild = IsChildApp ? "1" : "0",
                                         .isHuaweiApp = _config->IsHuaweiApp,
                                         .isApiHttps = _config->IsApiHttps};
    const UserResponse response = DataUsageConsentManager::GetConsent(ADMOST_TEMPLATE_ID);
    // An undecided user leaves userConsent untouched, so that "not asked yet" isn't passed on as a
    // refusal.
    if (response != UserResponse::Unknown) {
        config.userConsent = response == UserResponse::Yes ? "1" : "0";
    }
    Logger().Info(fmt::format("Admost consent: {}", Engine::NameOf(response)));
    const Area area = DataUsageConsentManager::CurrentArea();
    // At most one of the two flags is "1", because there is one current area; outside both areas
    // each is "0".
    config.subjectToGdpr = area == Area::EuropeEconomicArea ? "1" : "0";
    config.subjectToCcpa = area == Area::California ? "1" : "0";
    try {
        sdk->Start(std::move(config), Engine::OnMainThread(this, &TWAdmostBridge::OnStarted));
    } catch (const std::exception& error) {
        // A throw during the call takes the same path as a refusal reported later, so the reason
        // and the result are set in one place.
        OnStarted(false, error.what());
    }
}

void TWAdmostBridge::OnStarted(bool initialized, const std::string& errorMessage) {
    if (!initialized) {
        Logger().Error("OnInitialized: " + errorMessage);
        SetFailureReason(FailureReason::ThirdParty);
        _setResult(InitializationResult::FailedToInitialize);
        return;
    }
    Logger().Info("OnInitialized");
    _setResult(InitializationResult::Initialized);
    // The id is fetched after the result has been reported, so a slow or absent answer can't delay
    // the bridge's readiness.
    FetchAttributionId(this, [this](const std::string& id) {
        if (auto* sdk = Find<Sdk::IMediationAnalyticsSdk>()) {
            sdk->SetAttributionUserId(id);
        }
        Logger().Debug("Admost SDK adjust user id: " + id);
    });
}

} // namespace AdmostBridge

namespace FacebookBridge {

Utilities::Logger& TWFacebookBridge::Logger() {
    return Utilities::LogManager::GetLogger("Facebook Bridge");
}

void TWFacebookBridge::OnInitialize(Orrin::SetResult setResult) {
    _setResult = std::move(setResult);
    auto& consent = DataUsageConsentManager::Instance();
    if (!consent.Ready()) {
        Logger().Warn("DataUsageConsentManager is required for TWFacebookBridge. Will continue after "
                      "DataUsageConsentManager initialization");
    }
    consent.WhenReady({this, [this](InitializationResult) { Start(); }});
}

void TWFacebookBridge::Start() {
    auto* sdk = Find<Sdk::ISocialSdk>();
    // The early return, the SDK's callback and the catch all report through this one action, which
    // brings them to the main thread. The callback below keeps its own copy, since it can run
    // after this method has ended.
    const auto finish = Engine::OnMainThread(this, &TWFacebookBridge::Finish);
    try {
        if (!sdk) {
            throw std::runtime_error("the social-platform SDK is not available");
        }
        // An SDK that is already running skips Init and only needs activation and the current
        // consent.
        if (sdk->IsInitialized()) {
            sdk->ActivateApp();
            ApplyConsent();
            finish(true);
            return;
        }
        sdk->Init(Engine::OnMainThread(Engine::Action<>(this, [this, finish] {
            auto* started = Find<Sdk::ISocialSdk>();
            // The callback carries no result, so success is read from the SDK itself; an SDK that
            // has gone missing counts as a failure.
            const bool initialized = started && started->IsInitialized();
            if (initialized) {
                started->ActivateApp();
                // Consent is passed on before the result, so the SDK has it by the time the bridge
                // reports Initialized.
                ApplyConsent();
            }
            finish(initialized);
        })));
    } catch (const std::exception& error) {
        Logger().Error(error.what());
        finish(false);
    }
}

void TWFacebookBridge::Finish(bool initialized) {
    if (!initialized) {
        SetFailureReason(FailureReason::ThirdParty);
        _setResult(InitializationResult::FailedToInitialize);
        return;
    }
    _setResult(InitializationResult::Initialized);
    // Updates are followed only after a successful start, and the flag keeps a further start from
    // adding a second subscription.
    if (!_consentSubscribed) {
        _consentSubscribed = true;
        DataUsageConsentManager::ConsentUpdated().Subscribe({this, &TWFacebookBridge::ApplyConsent});
    }
}

void TWFacebookBridge::ApplyConsent() {
    const UserResponse response = DataUsageConsentManager::GetConsent(FACEBOOK_TEMPLATE_ID);
    // Unknown keeps the last decided answer: after a Yes, an update to Unknown sends true once
    // more. Until there is a first decision the SDK is told nothing and the log says "Unknown".
    if (response != UserResponse::Unknown) {
        _consent = response == UserResponse::Yes;
    }
    if (_consent) {
        if (auto* sdk = Find<Sdk::ISocialSdk>()) {
            sdk->SetAdvertiserTrackingEnabled(*_consent);
        }
    }
    Logger().Info(fmt::format("Facebook consent: {}", !_consent ? "Unknown" : *_consent ? "True" : "False"));
}

} // namespace FacebookBridge
} // namespace TarnwickGames
