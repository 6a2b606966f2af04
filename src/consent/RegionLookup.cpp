/*
 * Finds the user's region with one web request and keeps it as an Area. Start picks the host and
 * path by the configured method, sends the request and listens for the shared timeout. Whichever
 * of OnCompleted and OnTimeout comes first clears _waiting, which makes the other return without
 * effect. Failures end in Fail, which falls back to Safe and sets a flag that the consent manager
 * reads when it reports its start.
 */
#include "consent/RegionLookup.h"

#include "core/logging/Logger.h"
#include "core/managers/InternetConnectionManager.h"
#include "core/managers/TimeoutManager.h"
#include "engine/assets/Json.h"

#include <algorithm>

namespace TarnwickGames::DataUsageConsent {
namespace {

using Orrin::Managers::InternetConnectionManager;
using Orrin::Managers::TimeoutManager;

// Has to equal the manager's TimeoutContext, the name under which the manager creates the context
// before calling Start.
constexpr std::string_view TimeoutContext = "DataUsageConsentManager";
constexpr double LookupSeconds = 7;
/// Both services answer with a small object.
constexpr std::size_t MaxAnswerBytes = 16 * 1024;

// Changes ASCII letters only and ignores the locale, so "gdpr" becomes "GDPR" on every device.
std::string ToUpperInvariant(std::string text) {
    std::ranges::transform(text, text.begin(), [](char letter) {
        return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    });
    return text;
}

} // namespace

void RegionLookup::Start(const DataUsageConsentConfig& config) {
    // One attempt per object: the flag is set before the checks, so a lookup that failed for lack
    // of a network is not repeated by a second call.
    if (_started) {
        return;
    }
    _started = true;
    _method = config.GeoLocationDetectionMethod;
    _logger.Debug("Checking connection...");
    if (InternetConnectionManager::NetworkReachability() == Engine::NetworkReachability::NotReachable) {
        Fail("No internet");
        return;
    }
    _logger.Debug("Connected to network!");
    _logger.Debug("Request geolocation check for EEA");
    const bool userLookup = _method == GeoLocationDetectionURL::UserLookup;
    const std::string& host = userLookup ? config.UserLookupHost : config.PubVendorsHost;
    if (host.empty()) {
        Fail(fmt::format("Request error - no host is set for {}", Engine::NameOf(_method)));
        return;
    }
    // Set before sending, since OnCompleted drops an answer that arrives while this is false.
    _waiting = true;
    const std::string url = host + std::string(userLookup ? UserLookupPath : PubVendorsPath);
    Engine::Network::Send({.url = url, .headers = {}, .timeout = LookupSeconds, .maxBytes = MaxAnswerBytes},
                          {this, &RegionLookup::OnCompleted});
    if (auto* timeouts = TimeoutManager::Instance()) {
        timeouts->StartListeningForTimeout(TimeoutContext, {this, &RegionLookup::OnTimeout});
    }
}

// Turns the body into a region; parse errors leave as exceptions, which OnCompleted passes to
// Fail. For Google a missing or null flag means Safe. Otherwise the identifier decides regardless
// of case: "ccpa" gives California, and an unfamiliar value gives Safe.
Area RegionLookup::ReadAnswer(GeoLocationDetectionURL method, std::string_view body) {
    const Engine::JsonReader json = Engine::JsonReader::Parse(body, "the region lookup's answer");
    if (!json.IsObject()) {
        json.Expected("an object");
    }
    if (method == GeoLocationDetectionURL::Google) {
        const auto inEea = json.Find("is_request_in_eea_or_unknown");
        return inEea && !inEea->IsNull() && inEea->AsBool() ? Area::EuropeEconomicArea : Area::Safe;
    }
    const std::string identifier = ToUpperInvariant(json.Member("identifier").AsString());
    return identifier == "GDPR" ? Area::EuropeEconomicArea : identifier == "CCPA" ? Area::California : Area::Safe;
}

void RegionLookup::OnCompleted(const Engine::WebResponse& response) {
    if (!_waiting) {
        return; // the timeout came first
    }
    // Done before the answer is judged, so a timeout during or after the reading cannot overwrite
    // the result.
    StopListening();
    if (!response.Succeeded()) {
        Fail(fmt::format("Request error - {} with {}", response.error, Engine::NameOf(_method)));
        return;
    }
    try {
        const Area region = ReadAnswer(_method, response.body);
        _logger.Info(fmt::format("Request Finished ({})", response.body));
        _logger.Info(region == Area::EuropeEconomicArea ? "Current Area is EEA"
                     : region == Area::California       ? "Current Area is California"
                                                        : "Current Area is Safe");
        _region = region;
        _failed = false;
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}

void RegionLookup::OnTimeout() {
    if (!_waiting) {
        return;
    }
    StopListening();
    Fail("request time out");
}

void RegionLookup::StopListening() {
    _waiting = false;
    if (auto* timeouts = TimeoutManager::Instance()) {
        timeouts->StopListeningForTimeout(TimeoutContext, {this, &RegionLookup::OnTimeout});
    }
}

// Safe is also a regular answer, so only _failed tells a failed lookup from a region that was
// really found.
void RegionLookup::Fail(std::string_view reason) {
    _logger.Error(fmt::format("GDPR fetching failed. Reason: {}", reason));
    _region = Area::Safe;
    _failed = true;
}

} // namespace TarnwickGames::DataUsageConsent
