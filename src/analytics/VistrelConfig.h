#pragma once

#include "analytics/Models.h"
#include "core/lifecycle/ModuleConfig.h"

#include <map>

namespace TarnwickGames::VistrelModule {

/// The analytics module's configuration: the events table and the tags that event names are built from. The module
/// always needs the internet.
class VistrelConfig final : public Orrin::SwitchedModuleConfig {
public:
    void Describe(Engine::Fields& fields) override;

    bool InternetRequired() const override { return true; }

    /// The editor's check of the events table: true when nothing was found; the messages go to `errorMessage`.
    static bool ValidateEvents(const std::map<std::string, Models::AnalyticsEvent>* eventList,
                               std::string& errorMessage, std::optional<Models::MessageType>& messageType);

    /// Keyed by event name.
    std::map<std::string, Models::AnalyticsEvent> events;
    std::string DefaultECPMEventTag = "ecpmGreaterThan";
    std::string DefaultECPMEventFormatter;
    std::string DefaultCumulativeRevenueEventTag = "cumulativeRevenueGreaterThan";
    std::string DefaultCumulativeRevenueEventFormatter;
    std::string DefaultCumulativeRevenueCountEventTag = "cumulativeRevenueCountGreaterThan";
    std::string DefaultCumulativeRevenueCountEventFormatter;
    std::string DefaultIAPEventTag = "iap_";
    std::string DefaultLevelEventTag = "level";
    std::string DefaultLevelEventFormatter;
    std::string DefaultAdImpressionEventTag = "adimpsx";
};

} // namespace TarnwickGames::VistrelModule
