/*
 * Sends game events to Firebase Analytics and keeps collection and consent in step with the user's
 * answers. Start-up goes from the bridge's answer to InnerStart, which applies consent before it
 * reports success. The typed event methods describe their event as a lambda; TryThenHold runs it
 * at once and, after an exception, queues it until initialization is done. Inside the lambda, Send
 * merges fixed and extra parameters, calls the suite and logs the event. Because the lambdas may
 * run late, they hold copies of their arguments.
 */
#include "analytics/services/FirebaseAnalyticsService.h"

#include "analytics/VistrelUtility.h"
#include "analytics/bridges/Bridges.h"
#include "consent/DataUsageConsentManager.h"
#include "core/logging/Extensions.h"
#include "core/managers/TimeoutManager.h"
#include "engine/runtime/MainThreadQueue.h"
#include "sdk/attribution/AttributionSdk.h"

namespace TarnwickGames::VistrelModule::Services::Firebase {
namespace {

using namespace Sdk::AnalyticsNames;
using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using FirebaseBridge::TWFirebaseBridge;
using Orrin::FailureReason;
using Orrin::InitializationResult;
using Orrin::Managers::TimeoutManager;
using Parameters = std::vector<Sdk::EventParameter>;

std::string ValueText(const Sdk::EventParameter& parameter) {
    return std::visit(
        [](const auto& value) -> std::string {
            // value is a const reference, so decay_t strips that part first; without it the
            // comparison would be false even for a string.
            if constexpr (std::same_as<std::decay_t<decltype(value)>, std::string>) {
                return value;
            } else {
                return fmt::format("{}", value);
            }
        },
        parameter.value);
}

Sdk::EventParameter Text(std::string_view name, std::string value) {
    return {std::string(name), std::move(value)};
}

} // namespace

Utilities::Logger& FirebaseAnalyticsService::Logger() {
    return Utilities::LogManager::GetLogger("Vistrel-Firebase");
}

// Looked up anew for each call, so no pointer to the suite is kept here.
Sdk::IAppSuite& FirebaseAnalyticsService::Suite() const {
    return Engine::Runtime::Current().Require<Sdk::IAppSuite>();
}

void FirebaseAnalyticsService::OnInitialize(Orrin::SetResult setResult) {
    // Must be stored before WhenReady, whose callback reports through it.
    _resultCallback = std::move(setResult);
    auto& bridge = TWFirebaseBridge::Instance();
    Logger().DebugFormat("Firebase ready: {0}", bridge.Ready() ? "True" : "False");
    if (!bridge.Ready()) {
        // Remembers that there is a timeout to stop; with a bridge that is already ready none is
        // started. It has to be set before WhenReady, since OnBridgeReady reads it.
        _timeoutStarted = true;
        StartTimeout(std::string(TimeoutManager::InitializationContext), true);
    }
    bridge.WhenReady({this, &FirebaseAnalyticsService::OnBridgeReady});
}

void FirebaseAnalyticsService::OnBridgeReady(InitializationResult result) {
    if (_timeoutStarted) {
        _timeoutStarted = false;
        StopTimeout(std::string(TimeoutManager::InitializationContext));
    }
    // Any other result goes on to InnerStart. A failed bridge is put down to the third party, with
    // the reason set before the result is reported.
    if (result == InitializationResult::FailedToInitialize) {
        SetFailureReason(FailureReason::ThirdParty);
        _resultCallback(InitializationResult::FailedToInitialize);
        return;
    }
    InnerStart();
}

void FirebaseAnalyticsService::InnerStart() {
    // A std::exception thrown on the way turns into a failed initialization with ThirdParty as its
    // reason, instead of leaving the bridge callback.
    try {
        // The attribution SDK is optional: without it the service still starts, but no user id is
        // set here.
        if (auto* attribution = Engine::Runtime::Current().Find<Sdk::IAttributionSdk>()) {
            // The id arrives through a callback, so initialization does not wait for it and may
            // finish first. OnMainThread wraps the handler so that the suite is called on the main
            // thread, whichever thread the SDK answers on.
            attribution->GetAdid(Engine::OnMainThread(Engine::Action<std::string>(this, [this](const std::string& id) {
                Suite().SetUserId(id);
                Logger().Debug("Firebase user id set to: " + id);
            })));
        }
        // Comes before the result is reported, so that events released by a successful start
        // already meet the user's collection and consent settings.
        ApplyConsent();
        _resultCallback(InitializationResult::Initialized);
        // Keeps a repeated start from subscribing twice, which would apply each consent change
        // twice.
        if (!_consentSubscribed) {
            _consentSubscribed = true;
            DataUsageConsentManager::ConsentUpdated().Subscribe({this, &FirebaseAnalyticsService::ApplyConsent});
        }
    } catch (const std::exception& error) {
        Utilities::Extensions::Log(error, "Error occurred while initializing firebase");
        SetFailureReason(FailureReason::ThirdParty);
        _resultCallback(InitializationResult::FailedToInitialize);
    }
}

// Runs at start-up and again on each consent update. It is not told what changed but reads the
// current answers anew, so a repeated call gives the same settings for the same answers.
void FirebaseAnalyticsService::ApplyConsent() {
    const UserResponse collection = DataUsageConsentManager::GetConsent(GOOGLE_ANALYTICS_FOR_FIREBASE_TEMPLATE_ID);
    // Anything but a Yes switches collection off; the four consents below follow the same rule.
    Suite().SetAnalyticsCollectionEnabled(collection == UserResponse::Yes);
    Logger().Debug(fmt::format("Firebase analytics collection enabled: {}", Engine::NameOf(collection)));
    const auto ask = [](std::vector<int> purposes) {
        return DataUsageConsentManager::GetConsent(GOOGLE_ADVERSTING_PLATFORM_VENDOR_ID, purposes);
    };
    const UserResponse analyticsStorage = ask({9, 10});
    const UserResponse adStorage = ask({1});
    const UserResponse adUserData = ask({1, 7});
    const UserResponse adPersonalization = ask({3, 4});
    Suite().SetConsent({{Sdk::ConsentType::AnalyticsStorage, analyticsStorage == UserResponse::Yes},
                        {Sdk::ConsentType::AdStorage, adStorage == UserResponse::Yes},
                        {Sdk::ConsentType::AdUserData, adUserData == UserResponse::Yes},
                        {Sdk::ConsentType::AdPersonalization, adPersonalization == UserResponse::Yes}});
    // The logs name the answer itself and not the yes-or-no sent to the suite, so different
    // answers that count as no can be told apart.
    Logger().Debug(fmt::format("Firebase consent for analytics storage: {}", Engine::NameOf(analyticsStorage)));
    Logger().Debug(fmt::format("Firebase consent for ad storage: {}", Engine::NameOf(adStorage)));
    Logger().Debug(fmt::format("Firebase consent for ad user data: {}", Engine::NameOf(adUserData)));
    Logger().Debug(fmt::format("Firebase consent for ad personalization: {}", Engine::NameOf(adPersonalization)));
}

// Reduces the extras to three types: 64-bit integer, double and string. Missing extras give an
// empty list, and the rest keep the order in which the input is walked.
std::vector<Sdk::EventParameter>
FirebaseAnalyticsService::ValidateExtraParameters(const OptionalParameters& extraParameters) {
    Parameters parameters;
    if (!extraParameters) {
        return parameters;
    }
    for (const auto& [name, value] : *extraParameters) {
        if (const auto* i32 = std::get_if<std::int32_t>(&value)) {
            parameters.push_back({name, std::int64_t{*i32}});
        } else if (const auto* f32 = std::get_if<float>(&value)) {
            parameters.push_back({name, double{*f32}});
        } else if (const auto* i64 = std::get_if<std::int64_t>(&value)) {
            parameters.push_back({name, *i64});
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            parameters.push_back({name, *text});
        } else if (const auto* f64 = std::get_if<double>(&value)) {
            parameters.push_back({name, *f64});
        } else if (const auto* u64 = std::get_if<std::uint64_t>(&value)) {
            Logger().Warn(fmt::format("Parameter {} is ulong. Casted to long", name));
            // Values above the signed 64-bit maximum wrap to negative: 18446744073709551615
            // becomes -1.
            parameters.push_back({name, static_cast<std::int64_t>(*u64)});
        } else if (const auto* u32 = std::get_if<std::uint32_t>(&value)) {
            Logger().Warn(fmt::format("Parameter {} is uint. Casted to int", name));
            // Goes through a signed 32-bit value first, so 3000000000 becomes -1294967296; values
            // up to 2147483647 are unchanged.
            parameters.push_back({name, std::int64_t{static_cast<std::int32_t>(*u32)}});
        } else {
            // Drops this parameter alone; the loop goes on and the event is still sent with the
            // rest.
            Logger().Error(
                fmt::format("Parameter {} isn't int, float, long, double or string. Thus it won't be sent", name));
        }
    }
    return parameters;
}

void FirebaseAnalyticsService::Send(std::string_view operation, std::string eventName, Parameters fixed,
                                    const OptionalParameters& extraParameters, bool bareWithoutExtras) {
    // Applies when the extras are absent, not when they are present but empty. This branch ignores
    // fixed, so a caller that sets the flag must have no fixed parameters.
    if (bareWithoutExtras && !extraParameters) {
        Suite().LogEvent(eventName, {});
        Logger().Debug(fmt::format("{} ({})", operation, eventName));
        return;
    }
    Parameters extras = ValidateExtraParameters(extraParameters);
    // Opens a parenthesis that the final log call closes. The text is built before LogEvent
    // because that call moves eventName and fixed away.
    std::string text = fmt::format("{} ({}\nParameters:\n", operation, eventName);
    for (const Sdk::EventParameter& parameter : fixed) {
        text += fmt::format("{}: {}\n", parameter.name, ValueText(parameter));
    }
    for (const Sdk::EventParameter& parameter : extras) {
        text += fmt::format("[{}, {}]\n", parameter.name, ValueText(parameter));
    }
    // Extras follow the fixed parameters without a check for equal names: an extra named like a
    // fixed one puts two entries in the list.
    fixed.insert(fixed.end(), extras.begin(), extras.end());
    Suite().LogEvent(std::move(eventName), std::move(fixed));
    Logger().Debug(text + ")");
}

// Sends at once without asking whether initialization is done, and lets an exception decide. A
// std::exception is logged and the same send is queued under holdName; an exception from that
// second run is not caught here. A send that returns normally, even after refusing bad input, is
// not repeated.
void FirebaseAnalyticsService::TryThenHold(std::string_view holdName, std::string warning, std::function<void()> send) {
    try {
        send();
    } catch (const std::exception& error) {
        Logger().Warn(warning, error);
        WhenInitialized({this, [send] { send(); }}, holdName);
    }
}

// This and SetUserProperty call the suite directly, without TryThenHold, so an exception reaches
// the caller and nothing is queued.
void FirebaseAnalyticsService::SetUserId(const std::string& userId) {
    Suite().SetUserId(userId);
}

void FirebaseAnalyticsService::SetUserProperty(const std::string& property, const std::string& value) {
    Suite().SetUserProperty(property, value);
}

void FirebaseAnalyticsService::SendAppOpen(const OptionalParameters& extraParameters) {
    // Capturing with = copies the objects behind the reference parameters, which a held send needs
    // after this call has returned. The final true allows the bare form when there are no extras.
    TryThenHold("SendAppOpen", "SendAppOpen produced an exception, sending WhenInitialized",
                [=, this] { Send("SendAppOpen", std::string(EventAppOpen), {}, extraParameters, true); });
}

void FirebaseAnalyticsService::SendAdImpression(double revenue, const std::string& networkName,
                                                const std::string& adUnitId, const std::string& adFormat,
                                                const std::string& sdkSource, const std::string& currency,
                                                const OptionalParameters& extraParameters) {
    TryThenHold("SendAdImpression", "SendAdImpressionInternal produced an exception, sending WhenInitialized",
                [=, this] {
                    Send("SendAdImpression", std::string(EventAdImpression),
                         {Text(ParameterAdPlatform, sdkSource),
                          Text(ParameterAdSource, networkName),
                          Text(ParameterAdUnitName, adUnitId),
                          Text(ParameterAdFormat, adFormat),
                          {std::string(ParameterValue), revenue},
                          Text(ParameterCurrency, currency)},
                         extraParameters);
                });
}

void FirebaseAnalyticsService::SendCustomInAppPurchase(const std::string& token, const std::string& itemId,
                                                       const std::string& currencyCode, float price,
                                                       const OptionalParameters& extraParameters) {
    TryThenHold("SendCustomInAppPurchase",
                "SendCustomInAppPurchaseInternal produced an exception, sending WhenInitialized", [=, this] {
                    // An empty token ends the send normally, so it is logged once and not queued.
                    if (token.empty()) {
                        Logger().Error("eventName is invalid!");
                        return;
                    }
                    // If the lookup yields no value, value() throws, and TryThenHold treats that
                    // like a failed send and queues it.
                    Send("SendCustomInAppPurchase", VistrelUtility::GetToken<IFirebaseAnalyticsService>(token).value(),
                         {Text(ParameterItemId, itemId),
                          Text(ParameterCurrency, currencyCode),
                          {std::string(ParameterPrice), double{price}}},
                         extraParameters);
                });
}

// Separate overloads keep a whole amount an integer in the event and a fractional one a double. A
// plain int converts equally well to both, so such a call is ambiguous: pass std::int64_t{5} or
// 5.0.
void FirebaseAnalyticsService::SendEarnVirtualCurrency(const std::string& currency, std::int64_t amount,
                                                       const OptionalParameters& extraParameters) {
    SendEarn(currency, amount, extraParameters);
}

void FirebaseAnalyticsService::SendEarnVirtualCurrency(const std::string& currency, double amount,
                                                       const OptionalParameters& extraParameters) {
    SendEarn(currency, amount, extraParameters);
}

template <class Amount>
void FirebaseAnalyticsService::SendEarn(const std::string& currency, Amount amount,
                                        const OptionalParameters& extraParameters) {
    TryThenHold("SendEarnVirtualCurrency",
                "SendEarnVirtualCurrencyInternal produced an exception, sending WhenInitialized", [=, this] {
                    Send("SendEarnVirtualCurrency", std::string(EventEarnVirtualCurrency),
                         {Text(ParameterVirtualCurrencyName, currency), {std::string(ParameterValue), amount}},
                         extraParameters);
                });
}

void FirebaseAnalyticsService::SendLevelStart(const std::string& levelName, const OptionalParameters& extraParameters) {
    TryThenHold("SendLevelStart", "SendLevelStartInternal produced an exception, sending WhenInitialized", [=, this] {
        Send("SendLevelStart", std::string(EventLevelStart), {Text(ParameterLevelName, levelName)}, extraParameters);
    });
}

void FirebaseAnalyticsService::SendLevelEnd(const std::string& levelName, bool success,
                                            const OptionalParameters& extraParameters) {
    TryThenHold("SendLevelEnd", "SendLevelEndInternal produced an exception, sending WhenInitialized", [=, this] {
        // The outcome goes out as the text "True" or "False", not as a number.
        Send("SendLevelEnd", std::string(EventLevelEnd),
             {Text(ParameterLevelName, levelName), Text(ParameterSuccess, success ? "True" : "False")},
             extraParameters);
    });
}

void FirebaseAnalyticsService::SendLevelUp(std::int64_t level, const OptionalParameters& extraParameters) {
    TryThenHold("SendLevelUp", "SendLevelUpInternal produced an exception, sending WhenInitialized", [=, this] {
        Send("SendLevelUp", std::string(EventLevelUp), {{std::string(ParameterLevel), level}}, extraParameters);
    });
}

void FirebaseAnalyticsService::SendLevelUp(std::int64_t level, const std::string& character,
                                           const OptionalParameters& extraParameters) {
    TryThenHold("SendLevelUp", "SendLevelUpInternal produced an exception, sending WhenInitialized", [=, this] {
        Send("SendLevelUp", std::string(EventLevelUp),
             {{std::string(ParameterLevel), level}, Text(ParameterCharacter, character)}, extraParameters);
    });
}

void FirebaseAnalyticsService::SendScreenView(const std::string& screenClass, const std::string& screenName,
                                              const OptionalParameters& extraParameters) {
    TryThenHold("SendScreenView", "SendScreenViewInternal produced an exception, sending WhenInitialized", [=, this] {
        Send("SendScreenView", std::string(EventScreenView),
             {Text(ParameterScreenName, screenName), Text(ParameterScreenClass, screenClass)}, extraParameters);
    });
}

void FirebaseAnalyticsService::SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName,
                                                        std::int64_t amount,
                                                        const OptionalParameters& extraParameters) {
    SendSpend(currency, itemName, amount, extraParameters);
}

void FirebaseAnalyticsService::SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName,
                                                        double amount, const OptionalParameters& extraParameters) {
    SendSpend(currency, itemName, amount, extraParameters);
}

// Works like SendEarn with the item name added; Amount decides whether the value is sent as an
// integer or a double.
template <class Amount>
void FirebaseAnalyticsService::SendSpend(const std::string& currency, const std::string& itemName, Amount amount,
                                         const OptionalParameters& extraParameters) {
    TryThenHold("SendSpendVirtualCurrency",
                "SendSpendVirtualCurrencyInternal produced an exception, sending WhenInitialized", [=, this] {
                    Send("SendSpendVirtualCurrency", std::string(EventSpendVirtualCurrency),
                         {Text(ParameterItemName, itemName),
                          Text(ParameterVirtualCurrencyName, currency),
                          {std::string(ParameterValue), amount}},
                         extraParameters);
                });
}

void FirebaseAnalyticsService::SendTutorialBegin(const OptionalParameters& extraParameters) {
    TryThenHold("SendTutorialBegin", "SendTutorialBeginInternal produced an exception, sending WhenInitialized",
                [=, this] { Send("SendTutorialBegin", std::string(EventTutorialBegin), {}, extraParameters, true); });
}

void FirebaseAnalyticsService::SendTutorialEnd(const OptionalParameters& extraParameters) {
    // Sent under the tutorial-complete event name, while the log and the queue say
    // SendTutorialEnd.
    TryThenHold("SendTutorialEnd", "SendTutorialEndInternal produced an exception, sending WhenInitialized",
                [=, this] { Send("SendTutorialEnd", std::string(EventTutorialComplete), {}, extraParameters, true); });
}

void FirebaseAnalyticsService::SendCustom(const std::string& eventName, const OptionalParameters& parameters) {
    TryThenHold("SendCustom", fmt::format("SendCustom ({}) produced an exception, sending WhenInitialized", eventName),
                [=, this] {
                    // As with an empty purchase token, an empty name is logged and not queued.
                    if (eventName.empty()) {
                        Logger().Error("EventName is invalid: Empty");
                        return;
                    }
                    Send("SendCustom", VistrelUtility::GetToken<IFirebaseAnalyticsService>(eventName).value(), {},
                         parameters);
                });
}

} // namespace TarnwickGames::VistrelModule::Services::Firebase
