/*
 * Starts once the mediation bridge is up, with a timeout running beside it, and forwards purchases
 * and ad revenue to the mediation SDK. Purchases wait for initialization, while ad revenue is
 * passed on at once. The SDK is looked up for each report, and when none is found the report is
 * dropped.
 */
#include "analytics/services/AdmostAnalyticsService.h"

#include "analytics/bridges/Bridges.h"
#include "core/managers/TimeoutManager.h"
#include "sdk/mediationanalytics/MediationAnalyticsSdk.h"

#include <algorithm>
#include <cctype>

namespace TarnwickGames::VistrelModule::Services::Admost {

using AdmostBridge::TWAdmostBridge;
using Orrin::FailureReason;
using Orrin::InitializationResult;
using Orrin::Managers::TimeoutManager;

Utilities::Logger& AdmostAnalyticsService::Logger() {
    return Utilities::LogManager::GetLogger("Vistrel-Admost");
}

void AdmostAnalyticsService::OnInitialize(Orrin::SetResult setResult) {
    // Stored before the timeout and the bridge are set up, because both paths report through it.
    _resultCallback = std::move(setResult);
    auto* timeouts = TimeoutManager::Instance();
    if (timeouts) {
        timeouts->StartListeningForTimeout(TimeoutManager::InitializationContext,
                                           {this, &AdmostAnalyticsService::OnTimeout});
    }
    TWAdmostBridge::Instance().WhenInitialized({this, [this] {
                                                    if (auto* manager = TimeoutManager::Instance()) {
                                                        // Names the same object and method as were
                                                        // registered above, so that the stop can match the
                                                        // timeout entry.
                                                        manager->StopListeningForTimeout(
                                                            TimeoutManager::InitializationContext,
                                                            {this, &AdmostAnalyticsService::OnTimeout});
                                                    }
                                                    _resultCallback(InitializationResult::Initialized);
                                                }});
}

void AdmostAnalyticsService::OnTimeout() {
    Logger().Info("Initialized with failure. Reason: Timeout");
    // The reason is set before the result goes out, so it is in place when the receiver reacts.
    SetFailureReason(FailureReason::Timeout);
    _resultCallback(InitializationResult::FailedToInitialize);
}

void AdmostAnalyticsService::SendIapEvent(const AdmostIapEventArgs& args) {
    // args is captured by copy, since the callback can run after the caller's object is gone.
    WhenInitialized(
        {this,
         [this, args] {
             // An empty receipt counts as blank too, since all_of is true for an empty range. The
             // unsigned char parameter matters because isspace is undefined for most negative
             // values, which a plain char can give for non-ASCII bytes.
             const bool blank = std::ranges::all_of(args.receipt, [](unsigned char c) { return std::isspace(c) != 0; });
             if (blank) {
                 Logger().Error("receipt is invalid");
                 return;
             }
             if (auto* sdk = Engine::Runtime::Current().Find<Sdk::IMediationAnalyticsSdk>()) {
                 sdk->TrackIapAndroid(args.receipt, double{args.localPrice}, args.isoCurrencyCode, args.tags);
             }
         }},
        "SendIapEvent");
}

std::optional<int> AdmostAnalyticsService::TryConvertFormat(std::string_view adFormat) {
    // Doubles as the marker for an unknown word: a word mapped to 5 below would come back as
    // nothing.
    constexpr int NotRecognized = 5; // the SDK's native format, which no word names here
    int code = NotRecognized;
    // Matching is exact and case-sensitive: "MREC" gives 4, while "Banner" leaves 5 and returns
    // nothing.
    if (adFormat == "BANNER" || adFormat == "MREC") {
        code = 4;
    } else if (adFormat == "INTER") {
        code = 0;
    } else if (adFormat == "REWARDED") {
        code = 1;
    } else if (adFormat == "APPOPEN") {
        code = 3;
    } else if (adFormat == "LEADER") {
        code = 6;
    }
    return code == NotRecognized ? std::nullopt : std::optional(code);
}

void AdmostAnalyticsService::TrackAdmobRevenue(const std::string& adFormat, double revenue,
                                               const std::string& placementId, const std::string& adUnitId) {
    const std::optional<int> code = TryConvertFormat(adFormat);
    if (!code) {
        Utilities::LogManager::GetLogger("AdmostAnalyticsService")
            .Error(adFormat + " is not recognized. Failed to send admob mediation revenue.");
        return;
    }
    if (auto* sdk = Engine::Runtime::Current().Find<Sdk::IMediationAnalyticsSdk>()) {
        sdk->TrackAdmobRevenue(*code, revenue, placementId, adUnitId);
    }
}

void AdmostAnalyticsService::SendCustom(const std::string& /*eventName*/, const OptionalParameters& /*parameters*/) {
    WhenInitialized({this, [this] { Logger().Warn("Sending custom events is not available"); }}, "SendCustom");
}

} // namespace TarnwickGames::VistrelModule::Services::Admost
