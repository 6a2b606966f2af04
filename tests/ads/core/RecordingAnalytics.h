/*
 * A test double that stands in for both analytics services and turns the sends the ads tests care
 * about into text lines. All lines go into one shared list in call order, so a test can check what
 * was sent, with which values, and which service was called first. Calls that return nothing of
 * interest here are accepted and leave no line.
 */
#pragma once

#include "analytics/AnalyticsServices.h"
#include "support/QuietAnalytics.h"
#include "support/RuntimeTest.h"

#include <fmt/format.h>

namespace Tests {

namespace Vistrel = TarnwickGames::VistrelModule;
using TarnwickGames::Orrin::InitializationResult;
using TarnwickGames::VistrelModule::OptionalParameters;

/// Both analytics services, recording each send as one line.
class RecordingAnalytics final : public Vistrel::IAdjustAnalyticsService, public QuietAppAnalytics {
public:
    void WhenReady(Engine::Action<InitializationResult> callback) override {
        // The answer comes within the call itself, so code that waits for the service goes on at
        // once without a frame passing.
        callback(InitializationResult::Initialized);
    }
    void Initialize() override {}
    // One definition answers for both services, so the line does not tell which of them was
    // called. An event sent to each appears as two equal lines.
    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override {
        sent.push_back(fmt::format("custom {}{}", eventName, Text(parameters)));
    }
    bool Ready() const override { return true; }
    std::string_view ServiceName() const override { return "RecordingAnalytics"; }

    void SendAdRevenue(double revenue, const std::string& networkName, const std::string& adUnitId,
                       const std::string& placement, const std::string& sdkSource,
                       const std::string& currency) override {
        sent.push_back(
            fmt::format("revenue {} {} {} {} {} {}", revenue, networkName, adUnitId, placement, sdkSource, currency));
    }
    void SendECPMEvent(const std::string& eventName, double ecpm, const std::string& currency) override {
        // The line starts with the kind of send and then the event name, so the prefix "ecpm "
        // selects these calls and leaves out custom events whose name begins with ecpm.
        sent.push_back(fmt::format("ecpm {} {} {}", eventName, ecpm, currency));
    }
    void SendInAppPurchaseRevenueEvent(const std::string&, double, const std::string&) override {}
    void SendInAppPurchaseRevenueEvent(const std::string&, const std::string&, const std::string&, const std::string&,
                                       double, const std::string&, std::optional<Engine::DateTime>) override {}
    void UpdateConversion(const Vistrel::Models::ConversionValue&) override {}
    void GetAttribution(Engine::Action<std::shared_ptr<const Vistrel::IAttributionInfo>>) override {}
    void SetAttributionChangeCallback(Vistrel::AttributionChangedDelegate) override {}

    void SendAdImpression(double revenue, const std::string& networkName, const std::string& adUnitId,
                          const std::string& adFormat, const std::string& sdkSource, const std::string& currency,
                          const OptionalParameters& extraParameters) override {
        sent.push_back(fmt::format("impression {} {} {} {} {} {}{}", revenue, networkName, adUnitId, adFormat,
                                   sdkSource, currency, Text(extraParameters)));
    }

    /// The sends whose line starts with `prefix`.
    Strings Starting(std::string_view prefix) const {
        // The matches are copies in their original order, so they stay valid after the list is
        // cleared.
        Strings found;
        for (const std::string& line : sent) {
            if (line.starts_with(prefix)) {
                found.push_back(line);
            }
        }
        return found;
    }

    // Grows over the whole test, restarts included, until the test clears it.
    Strings sent;

private:
    static std::string Text(const OptionalParameters& parameters) {
        std::string text;
        if (parameters) {
            for (const auto& [key, value] : *parameters) {
                // Each pair brings its own leading space, so the text can follow the event name
                // directly and absent parameters add nothing. Pairs keep the container's order, on
                // which the expected lines depend.
                text += fmt::format(" {}={}", key, Vistrel::ToText(value));
            }
        }
        return text;
    }
};

} // namespace Tests
