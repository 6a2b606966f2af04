/*
 * Sends custom events, ad revenue and purchases to the attribution SDK, and passes the tracker it
 * reports to the Firebase analytics service as user properties. Initialization checks the
 * configuration, hooks up deep links, pauses and network changes, starts the SDK and then gives it
 * the user's consent. Most send methods hand their work to WhenInitialized, turn the event name
 * into a token and end in Track. An attribution change is held in `_attributionInfo` and its
 * tracker is saved in the preferences, from where the next run can read it. A polling coroutine
 * answers those who ask for the attribution before it is known.
 */
#include "analytics/services/AdjustAnalyticsService.h"

#include "analytics/VistrelUtility.h"
#include "consent/DataUsageConsentManager.h"
#include "core/managers/InternetConnectionManager.h"
#include "core/managers/MainThreadDispatcher.h"
#include "core/managers/PauseStateManager.h"
#include "engine/base/Strings.h"
#include "engine/platform/DeepLinks.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/MainThreadQueue.h"
#include "sdk/social/SocialSdk.h"

#include <algorithm>
#include <cctype>

namespace TarnwickGames::VistrelModule::Services::Adjust {
namespace {

using DataUsageConsent::Area;
using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using Orrin::FailureReason;
using Orrin::InitializationResult;
using Orrin::Managers::InternetConnectionManager;

// These keys name values that outlive the run. Changing one would leave the tracker stored by
// earlier runs unread.
constexpr std::string_view TrackerNameKey = "__trackerName__";
constexpr std::string_view TrackerTokenKey = "__trackerToken__";

/// The SDK's name of the mediation platform, or empty when it is none that the SDK knows.
std::string SourceOf(std::string_view sdkSource) {
    std::string lower(sdkSource);
    // Matching ignores case and accepts the word anywhere: "AppLovin MAX" contains "applovin" and
    // gives "applovin_max_sdk". The parameter is an unsigned char because std::tolower is
    // undefined for negative char values.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [word, source] : {std::pair{"applovin", "applovin_max_sdk"}, std::pair{"admost", "admost_sdk"},
                                       std::pair{"admob", "admob_sdk"}, std::pair{"ironsource", "ironsource_sdk"}}) {
        if (lower.find(word) != std::string::npos) {
            return source;
        }
    }
    return {};
}

void AppendReportLine(std::string& text, std::string_view label, const std::optional<std::string>& value) {
    // An absent field adds no line at all, so the log shows just what the SDK delivered.
    if (value) {
        text += fmt::format("\n{}{}", label, *value);
    }
}

std::string ReportText(std::string_view title, const Sdk::AttributionReport& report, bool eventFields) {
    std::string text(title);
    AppendReportLine(text, "Message: ", report.message);
    AppendReportLine(text, "Timestamp: ", report.timestamp);
    AppendReportLine(text, "Adid: ", report.adid);
    // Session reports pass false here, so their text leaves out the event token and the callback
    // id.
    if (eventFields) {
        AppendReportLine(text, "EventToken: ", report.eventToken);
        AppendReportLine(text, "CallbackId: ", report.callbackId);
    }
    return text;
}

} // namespace

void PartnerSharing::Describe(Engine::Fields& fields) {
    fields.Add("partner", partner);
    fields.Add("templateId", templateId);
}

void AdjustAnalyticsServiceConfig::Describe(Engine::Fields& fields) {
    fields.Add("androidAppToken", androidAppToken);
    fields.Add("iosAppToken", iosAppToken);
    fields.Add("deeplink", deeplink);
    fields.Add("iapPriceRevenueFactor", iapPriceRevenueFactor);
    fields.Add("AdjustLogLevel", AdjustLogLevel);
    fields.Add("Environment", Environment);
    fields.Add("sendInBackground", sendInBackground);
    fields.Add("launchDeferredDeeplink", launchDeferredDeeplink);
    fields.Add("needsCost", needsCost);
    fields.Add("coppaCompliant", coppaCompliant);
    fields.Add("linkMe", linkMe);
    fields.Add("defaultTracker", defaultTracker);
    fields.Add("preinstallTracking", preinstallTracking);
    fields.Add("preinstallFilePath", preinstallFilePath);
    fields.Add("playStoreKidsApp", playStoreKidsApp);
    fields.Add("adServicesInfoReading", adServicesInfoReading);
    fields.Add("idfaInfoReading", idfaInfoReading);
    fields.Add("skAdNetworkHandling", skAdNetworkHandling);
    fields.Add("partnerSharingDictonary", partnerSharingDictonary);
}

// The one shared instance of a run also marks "no attribution yet". WaitForAttribution compares
// pointers with it, so returning a new object from each call would end that wait at once with an
// empty answer.
const std::shared_ptr<const NullAttribution>& NullAttribution::Instance() {
    struct Holder {
        std::shared_ptr<const NullAttribution> instance = std::make_shared<const NullAttribution>();
    };
    return Engine::PerRun<Holder>().instance;
}

Utilities::Logger& AdjustAnalyticsService::Logger() {
    return Utilities::LogManager::GetLogger("Vistrel-Adjust");
}

// The asset is loaded on first use and then shared for the rest of the run. A load that gives null
// isn't remembered, so the next call tries again.
std::shared_ptr<AdjustAnalyticsServiceConfig> AdjustAnalyticsService::ServiceConfig() {
    struct Cache {
        std::shared_ptr<AdjustAnalyticsServiceConfig> config;
    };
    auto& cache = Engine::PerRun<Cache>();
    if (!cache.config) {
        cache.config = Orrin::TWUtility::LoadConfig<AdjustAnalyticsServiceConfig>();
    }
    return cache.config;
}

// Looked up on each call instead of being stored, so callers have to handle null each time.
Sdk::IAttributionSdk* AdjustAnalyticsService::AttributionSdk() const {
    return Engine::Runtime::Current().Find<Sdk::IAttributionSdk>();
}

void AdjustAnalyticsService::OnInitialize(Orrin::SetResult setResult) {
    const auto config = ServiceConfig();
    auto* sdk = AttributionSdk();
    // This check comes before any subscription or SDK call, so a start that fails here leaves
    // nothing behind and can be repeated.
    if (!config || config->AppToken().empty() || !sdk) {
        Logger().Error("App Token is invalid.");
        SetFailureReason(FailureReason::InvalidConfig);
        setResult(InitializationResult::FailedToInitialize);
        return;
    }
    if (!_subscribed) { // once, though a failed start is tried again
        _subscribed = true;
        auto& links = Engine::DeepLinks::Instance();
        links.DeepLinkActivated().Subscribe({this, &AdjustAnalyticsService::OnDeeplinkActivated});
        // A link that is already present, such as the one that opened the app, came before the
        // subscription above, so it is handed to the SDK here.
        if (!links.AbsoluteURL().empty()) {
            sdk->ProcessDeeplink(links.AbsoluteURL());
        }
        Orrin::Managers::PauseStateManager::Paused().Subscribe({this, &AdjustAnalyticsService::OnPaused});
        InternetConnectionManager::NetworkReachabilityChanged().Subscribe(
            {this, &AdjustAnalyticsService::OnReachabilityChanged});
    }
    // Suppress sets both the permission flag and the numeric level. The options are copied in one
    // piece from the configuration's own base, so a new field in that base needs no extra line
    // here.
    Sdk::AttributionConfig settings{
        .appToken = config->AppToken(),
        .environment = static_cast<int>(config->Environment),
        .allowSuppressLogLevel = config->AdjustLogLevel == AdjustLogLevel::Suppress,
        .logLevel = static_cast<int>(config->AdjustLogLevel),
        .options = static_cast<const Sdk::AttributionOptions&>(*config),
        .fbAppId = {},
    };
    if (const auto* social = Engine::Runtime::Current().Find<Sdk::ISocialSdk>()) {
        std::string appId = social->AppId();
        // An id of nothing but white space counts as none and leaves fbAppId empty. Trimming
        // serves only this test; the id is passed on as it was read.
        if (!Engine::Trim(appId).empty()) {
            Logger().Debug("Setting Facebook App Id: " + appId);
            settings.fbAppId = std::move(appId);
        }
    }
    // The SDK may call back on a thread of its own. The wrappers bring each answer to the main
    // thread, where the handlers change `_attributionInfo` and write the preferences without a
    // lock.
    sdk->Start(std::move(settings),
               {.eventTracked = Engine::OnMainThread(this, &AdjustAnalyticsService::OnEventTracked),
                .eventFailed = Engine::OnMainThread(this, &AdjustAnalyticsService::OnEventFailed),
                .sessionTracked = Engine::OnMainThread(this, &AdjustAnalyticsService::OnSessionTracked),
                .sessionFailed = Engine::OnMainThread(this, &AdjustAnalyticsService::OnSessionFailed),
                .deferredDeeplink = Engine::OnMainThread(this, &AdjustAnalyticsService::OnDeferredDeeplink),
                .attributionChanged = Engine::OnMainThread(this, &AdjustAnalyticsService::OnAttributionChanged)});
    // A decision made before this point raises no further update, so the current consent is sent
    // by hand once the SDK has been started.
    ApplyConsent();
    // The subscription tells of changes only. A start without a connection therefore has to be put
    // into offline mode here; the later change switches it back.
    if (InternetConnectionManager::NetworkReachability() == Engine::NetworkReachability::NotReachable) {
        sdk->SwitchToOfflineMode();
    }
    setResult(InitializationResult::Initialized);
    DataUsageConsentManager::ConsentUpdated().Subscribe({this, &AdjustAnalyticsService::ApplyConsent});
    // Gives Firebase the tracker saved by an earlier run, so its user properties don't have to
    // wait for a new attribution change. If the service isn't registered or doesn't reach
    // Initialized, this step is left out.
    if (auto* firebase = Vistrel::Service<IFirebaseAnalyticsService>()) {
        firebase->WhenReady({this, [this](InitializationResult result) {
                                 if (result != InitializationResult::Initialized) {
                                     return;
                                 }
                                 Orrin::MainThreadDispatcher::Instance()->Enqueue(Engine::Action<>(this, [] {
                                     auto* service = Vistrel::Service<IFirebaseAnalyticsService>();
                                     for (const auto& [key, property] : {std::pair{TrackerNameKey, "trackerName"},
                                                                         std::pair{TrackerTokenKey, "trackerToken"}}) {
                                         // On a first run there may be no stored tracker yet. The
                                         // test keeps an empty value from being set as a property.
                                         if (Engine::Preferences::HasKey(key)) {
                                             service->SetUserProperty(property, Engine::Preferences::GetString(key));
                                         }
                                     }
                                 }));
                             }});
    }
}

// Runs after the start and again on each consent update. It sends the whole current state each
// time and not just the difference, so it has to stay harmless when repeated.
void AdjustAnalyticsService::ApplyConsent() {
    auto* sdk = AttributionSdk();
    if (!sdk) {
        return;
    }
    const UserResponse measurement = DataUsageConsentManager::GetConsent(ADJUST_TEMPLATE_ID);
    // While the user hasn't decided, nothing is sent, so the SDK isn't told of a refusal that was
    // never given.
    if (measurement != UserResponse::Unknown) {
        sdk->TrackMeasurementConsent(measurement == UserResponse::Yes);
        Logger().DebugFormat("Track Measurement Consent: {0}", Engine::NameOf(measurement));
    }
    // The same vendor is asked about twice with different id lists. The two answers are
    // independent, so one may be Yes while the other is No or still Unknown.
    const UserResponse personalization =
        DataUsageConsentManager::GetConsent(GOOGLE_ADVERSTING_PLATFORM_VENDOR_ID, {3, 4});
    const UserResponse userData = DataUsageConsentManager::GetConsent(GOOGLE_ADVERSTING_PLATFORM_VENDOR_ID, {1, 7});
    const bool eea = DataUsageConsentManager::CurrentArea() == Area::EuropeEconomicArea;
    Sdk::ThirdPartySharing google;
    // The area is sent in each case, the two consents only once they are decided. In the European
    // area with personalization at Yes and user data still Unknown, the list holds eea "1" and
    // ad_personalization "1" and nothing else.
    google.granularOptions.push_back({"google_dma", "eea", eea ? "1" : "0"});
    if (personalization != UserResponse::Unknown) {
        google.granularOptions.push_back(
            {"google_dma", "ad_personalization", personalization == UserResponse::Yes ? "1" : "0"});
    }
    if (userData != UserResponse::Unknown) {
        google.granularOptions.push_back({"google_dma", "ad_user_data", userData == UserResponse::Yes ? "1" : "0"});
    }
    sdk->TrackThirdPartySharing(std::move(google));
    Logger().DebugFormat("Third Party Sharing Settings has set for Google. Ad Personalization Consent = {0}; Ad User "
                         "Data Consent = {1}; Is EEA User = {2}",
                         Engine::NameOf(personalization), Engine::NameOf(userData), eea ? "True" : "False");
    // The configuration can be used unchecked, since OnInitialize returns before calling or
    // subscribing this method when there is none. The pointer returned here is a temporary; the
    // cache in ServiceConfig keeps the table alive during the loop.
    for (const PartnerSharing& row : ServiceConfig()->partnerSharingDictonary) {
        const UserResponse response = DataUsageConsentManager::GetConsent(row.templateId);
        if (response == UserResponse::Unknown) {
            // An undecided partner is passed over without stopping the rows after it.
            continue;
        }
        const bool granted = response == UserResponse::Yes;
        Sdk::ThirdPartySharing sharing;
        // One answer covers three settings: a Yes for a partner gives install, events and sessions
        // all true in a single call to the SDK.
        for (const char* key : {"install", "events", "sessions"}) {
            sharing.partnerSharingSettings.push_back({row.partner, key, granted});
        }
        sdk->TrackThirdPartySharing(std::move(sharing));
        Logger().DebugFormat("Third Party Sharing Settings has set for {0} ({1}). Consent = {2}", row.partner,
                             row.templateId, Engine::NameOf(response));
    }
}

void AdjustAnalyticsService::OnPaused(bool init, const bool& paused) {
    auto* sdk = AttributionSdk();
    // A call flagged as init is no change of state, so it must not reach the SDK as a pause or a
    // resume.
    if (init || !sdk) {
        return;
    }
    paused ? sdk->OnPause() : sdk->OnResume();
}

void AdjustAnalyticsService::OnReachabilityChanged(Engine::NetworkReachability reachability) {
    if (auto* sdk = AttributionSdk()) {
        // Any value other than NotReachable counts as online, so a change between two kinds of
        // connection calls SwitchBackToOnlineMode again.
        reachability == Engine::NetworkReachability::NotReachable ? sdk->SwitchToOfflineMode()
                                                                  : sdk->SwitchBackToOnlineMode();
    }
}

// The common exit for events that carry a token; ad revenue has its own SDK call. The event is
// dropped without a message when there is no SDK.
void AdjustAnalyticsService::Track(Sdk::AttributionEvent event) {
    if (auto* sdk = AttributionSdk()) {
        sdk->TrackEvent(std::move(event));
    }
}

void AdjustAnalyticsService::SendCustom(const std::string& eventName, const OptionalParameters& parameters) {
    // The action owns copies of the name and the parameters, because it may run after the caller's
    // objects are gone.
    WhenInitialized({this,
                     [this, eventName, parameters] {
                         // The empty name has to be turned away first: GetTokenOf returns nothing
                         // for it, and value() would then throw.
                         if (eventName.empty()) {
                             Logger().Error("eventName is invalid!");
                             return;
                         }
                         Sdk::AttributionEvent event{
                             .token = VistrelUtility::GetToken<IAdjustAnalyticsService>(eventName).value()};
                         std::string lines;
                         if (parameters) {
                             for (const auto& [key, value] : *parameters) {
                                 // The SDK takes text only, so numbers and other values are
                                 // converted by ToText, and the log shows the same text that is
                                 // sent.
                                 event.callbackParameters.emplace_back(key, ToText(value));
                                 lines += fmt::format("{}: {}\n", key, ToText(value));
                             }
                         }
                         Logger().DebugFormat("Send custom event: {0} ({1})", eventName, event.token);
                         if (parameters) {
                             Logger().Debug("Parameters:\n" + lines);
                         }
                         // Comes last because the event is moved away here, while the log line
                         // above still reads its token.
                         Track(std::move(event));
                     }},
                    "SendCustom");
}

void AdjustAnalyticsService::SendAdRevenue(double revenue, const std::string& networkName, const std::string& adUnitId,
                                           const std::string& placement, const std::string& sdkSource,
                                           const std::string& currency) {
    WhenInitialized({this,
                     [=, this] {
                         const std::string source = SourceOf(sdkSource);
                         // Zero is refused as well as negative amounts. SendECPMEvent has no such
                         // check and passes on the value it gets.
                         if (revenue <= 0) {
                             Logger().Error("Revenue value is invalid.");
                             return;
                         }
                         if (source.empty()) {
                             Logger().Error("source is invalid!");
                             return;
                         }
                         if (auto* sdk = AttributionSdk()) {
                             // The values are matched by position. Most of them are strings, so
                             // two in the wrong order would still compile and end up in each
                             // other's place.
                             sdk->TrackAdRevenue({source, revenue, currency, networkName, adUnitId, placement});
                         }
                         Logger().DebugFormat("Send ad revenue event: {0} ({1}): {2} {3}; {4}; {5}", source,
                                              networkName, revenue, currency, adUnitId, placement);
                     }},
                    "SendAdRevenue");
}

void AdjustAnalyticsService::SendECPMEvent(const std::string& eventName, double ecpm, const std::string& currency) {
    WhenInitialized({this,
                     [=, this] {
                         if (eventName.empty()) {
                             Logger().Error("eventName is invalid!");
                             return;
                         }
                         const std::string token = VistrelUtility::GetToken<IAdjustAnalyticsService>(eventName).value();
                         // The eCPM goes out as the event's revenue unchanged, without the factor
                         // that purchases are multiplied by.
                         Track({.token = token, .revenue = ecpm, .currency = currency});
                         Logger().DebugFormat("Send ECPM event: {0} ({1})", eventName, token);
                     }},
                    "SendECPMEvent");
}

void AdjustAnalyticsService::SendInAppPurchaseRevenueEvent(const std::string& eventName, double price,
                                                           const std::string& currency) {
    // No transaction id is given as nullopt and not as an empty string, so the shared method can
    // tell the two apart in its log.
    TrackPurchaseRevenue(eventName, std::nullopt, price, currency);
}

// Sends at once and not through WhenInitialized, so it can run before the service is ready. The
// purchase date isn't used.
void AdjustAnalyticsService::SendInAppPurchaseRevenueEvent(const std::string& eventName, const std::string& productId,
                                                           const std::string& transactionId,
                                                           const std::string& purchaseToken, double price,
                                                           const std::string& currency,
                                                           std::optional<Engine::DateTime> /*purchaseDate*/) {
    if (eventName.empty()) {
        Engine::Log::Error("eventName is invalid!");
        return;
    }
    const std::string token = VistrelUtility::GetToken<IAdjustAnalyticsService>(eventName).value();
    const auto config = ServiceConfig();
    Track({.token = token,
           .revenue = price * (config ? config->iapPriceRevenueFactor : 0.85f),
           .currency = currency,
           .productId = productId,
           .transactionId = transactionId,
           .purchaseToken = purchaseToken});
    Logger().DebugFormat("Send IAP Revenue event with transactionId: {0} - {1} ({2})", eventName, transactionId, token);
}

// The second string of this overload is the transaction id. In the longer overload that position
// holds the product id, so an argument can be mistaken without an error from the compiler.
void AdjustAnalyticsService::SendInAppPurchaseRevenueEvent(const std::string& eventName,
                                                           const std::string& transactionId, double price,
                                                           const std::string& currency) {
    TrackPurchaseRevenue(eventName, transactionId, price, currency);
}

void AdjustAnalyticsService::TrackPurchaseRevenue(const std::string& eventName,
                                                  const std::optional<std::string>& transactionId, double price,
                                                  const std::string& currency) {
    WhenInitialized({this,
                     [=, this] {
                         if (eventName.empty()) {
                             Logger().Error("eventName is invalid!");
                             return;
                         }
                         const std::string token = VistrelUtility::GetToken<IAdjustAnalyticsService>(eventName).value();
                         // Initialization fails without a configuration, which is why the factor
                         // is read unchecked here. With a factor of 0.7 a price of 10.00 is sent
                         // as 7.00. A missing transaction id goes out as an empty string.
                         Track({.token = token,
                                .revenue = price * ServiceConfig()->iapPriceRevenueFactor,
                                .currency = currency,
                                .transactionId = transactionId.value_or("")});
                         if (transactionId) {
                             Logger().DebugFormat("Send IAP Revenue event with transaction: {0} - {1} ({2})", eventName,
                                                  *transactionId, token);
                         } else {
                             Logger().DebugFormat("Send IAP Revenue event: {0} ({1})", eventName, token);
                         }
                     }},
                    "SendInAppPurchaseRevenueEvent");
}

void AdjustAnalyticsService::UpdateConversion(const Models::ConversionValue& /*conversionValue*/) {
    WhenInitialized({this, [] {}}, "UpdateConversion"); // the conversion value has no effect on Android
}

void AdjustAnalyticsService::UpdateConversion(const std::string& /*eventName*/) {}

void AdjustAnalyticsService::SendTokenForUninstallTrack() {}

void AdjustAnalyticsService::SetAttributionChangeCallback(AttributionChangedDelegate callback) {
    // There is room for one callback: a new one replaces the old. A change that has already been
    // reported isn't repeated to it.
    _attributionChangedDelegate = std::move(callback);
}

void AdjustAnalyticsService::OnAttributionChanged(Sdk::Attribution attribution) {
    // Built from a copy, because the tracker is still needed below. Replacing the pointer also
    // ends any wait in WaitForAttribution, and it happens before the delegate runs, so code called
    // from there already finds the new state.
    _attributionInfo = std::make_shared<AttributionInfo>(attribution);
    if (_attributionChangedDelegate) {
        _attributionChangedDelegate(_attributionInfo);
    }
    StoreTracker(attribution);
}

void AdjustAnalyticsService::StoreTracker(const Sdk::Attribution& attribution) {
    // Saved before Firebase is asked, so the tracker is there for the next run even if that
    // service never becomes ready in this one.
    Engine::Preferences::SetString(TrackerNameKey, attribution.trackerName);
    Engine::Preferences::SetString(TrackerTokenKey, attribution.trackerToken);
    if (auto* firebase = Vistrel::Service<IFirebaseAnalyticsService>()) {
        // The attribution is captured by value, since the answer may come after the reference has
        // ended. The service is then looked up again and checked before use.
        firebase->WhenReady({this, [attribution](InitializationResult result) {
                                 auto* service = Vistrel::Service<IFirebaseAnalyticsService>();
                                 if (result == InitializationResult::Initialized && service) {
                                     service->SetUserProperty("trackerToken", attribution.trackerToken);
                                     service->SetUserProperty("trackerName", attribution.trackerName);
                                 }
                             }});
    }
}

void AdjustAnalyticsService::GetAttribution(Engine::Action<std::shared_ptr<const IAttributionInfo>> callback) {
    if (auto* sdk = AttributionSdk()) {
        // The answer only fills `_attributionInfo`. Unlike a reported change, it neither calls the
        // delegate nor stores the tracker.
        sdk->GetAttribution(
            Engine::OnMainThread(Engine::Action<Sdk::Attribution>(this, [this](Sdk::Attribution attribution) {
                _attributionInfo = std::make_shared<AttributionInfo>(std::move(attribution));
            })));
    }
    // The wait begins whether or not the SDK could be asked. If an attribution is already known,
    // the caller gets that one without waiting for the new answer; otherwise the first to arrive,
    // from this request or from a change, is delivered.
    Engine::StartTask(*this, WaitForAttribution(std::move(callback)));
}

// The callback is taken by value so that it lives in the coroutine's frame; a reference could be
// gone after the first wait.
Engine::Routine
AdjustAnalyticsService::WaitForAttribution(Engine::Action<std::shared_ptr<const IAttributionInfo>> callback) {
    // Looks ten times a second, in real time and so independent of the game's time scale. There is
    // no time limit: the callback runs only once an attribution is known.
    while (_attributionInfo == NullAttribution::Instance()) {
        co_await Engine::WaitForSecondsRealtime{0.1};
    }
    callback(_attributionInfo);
}

void AdjustAnalyticsService::OnDeferredDeeplink(const std::string& url) {
    if (url.empty()) {
        return;
    }
    // The setting decides only whether an event is sent. The address is logged either way.
    if (ServiceConfig()->deeplink) {
        SendDeeplink(url);
    }
    Logger().Debug("Deeplink URL: " + url);
}

// Passes on links that are opened after the subscription. Those that the SDK itself delivers late
// arrive in OnDeferredDeeplink instead and aren't given back to it.
void AdjustAnalyticsService::OnDeeplinkActivated(const std::string& url) {
    if (auto* sdk = AttributionSdk()) {
        sdk->ProcessDeeplink(url);
    }
}

void AdjustAnalyticsService::SendDeeplink(const std::string& url) {
    WhenInitialized({this,
                     [this, url] {
                         // "onDeeplink" is looked up in the events table like any other event
                         // name. If the table lacks it, the name itself is used as the token. The
                         // address travels as a callback parameter.
                         Track({.token = VistrelUtility::GetToken<IAdjustAnalyticsService>("onDeeplink").value(),
                                .callbackParameters = {{"deeplink", url}}});
                     }},
                    "OnDeeplink");
}

// The four report handlers only write to the log; no event is sent again from here.
void AdjustAnalyticsService::OnSessionTracked(const Sdk::AttributionReport& report) {
    std::string text = ReportText("Session tracked successfully!", report, false);
    AppendReportLine(text, "JsonResponse: ", report.jsonResponse);
    Logger().Debug(text);
}

void AdjustAnalyticsService::OnSessionFailed(const Sdk::AttributionReport& report) {
    std::string text = ReportText("Session tracking failed!", report, false);
    // Shows whether the SDK means to try again by itself, which tells a delay from a loss when
    // reading the log.
    text += fmt::format("\nWillRetry: {}", report.willRetry ? "True" : "False");
    AppendReportLine(text, "JsonResponse: ", report.jsonResponse);
    Logger().Debug(text);
}

void AdjustAnalyticsService::OnEventTracked(const Sdk::AttributionReport& report) {
    std::string text = ReportText("Event tracked successfully!", report, true);
    AppendReportLine(text, "JsonResponse: ", report.jsonResponse);
    Logger().Debug(text);
}

void AdjustAnalyticsService::OnEventFailed(const Sdk::AttributionReport& report) {
    // True adds the event token and the callback id, so a failure can be matched with the event
    // that was sent.
    std::string text = ReportText("Event tracking failed!", report, true);
    AppendReportLine(text, "JsonResponse: ", report.jsonResponse);
    text += fmt::format("\nWillRetry: {}", report.willRetry ? "True" : "False");
    Logger().Debug(text);
}

} // namespace TarnwickGames::VistrelModule::Services::Adjust
