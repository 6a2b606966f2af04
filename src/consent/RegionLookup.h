#pragma once

#include "consent/Consent.h"
#include "consent/DataUsageConsentConfig.h"
#include "engine/base/Action.h"
#include "engine/platform/Network.h"

namespace TarnwickGames::Utilities {
class Logger;
}

namespace TarnwickGames::DataUsageConsent {

/// Asks a web service once whether the user is in the European Economic Area or in California, within the
/// consent manager's timeout context. A late answer is ignored. Main thread only.
class RegionLookup final : public Engine::Receiver {
public:
    static constexpr std::string_view PubVendorsPath = "/getconfig/pubvendors";
    static constexpr std::string_view UserLookupPath = "/api/v1/user-lookup";

    explicit RegionLookup(Utilities::Logger& logger) : _logger(logger) {}

    /// Runs once a run; later calls do nothing.
    void Start(const DataUsageConsentConfig& config);

    Area Region() const { return _region; }
    bool Failed() const { return _failed; }

    /// The region that an answer names. Throws Engine::DataError for an answer it cannot read.
    static Area ReadAnswer(GeoLocationDetectionURL method, std::string_view body);

private:
    void OnCompleted(const Engine::WebResponse& response);
    void OnTimeout();
    void StopListening();
    void Fail(std::string_view reason);

    Utilities::Logger& _logger;
    GeoLocationDetectionURL _method = GeoLocationDetectionURL::Google;
    Area _region = Area::Safe;
    bool _failed = false;
    bool _started = false;
    bool _waiting = false;
};

} // namespace TarnwickGames::DataUsageConsent
