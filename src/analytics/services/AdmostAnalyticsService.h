#pragma once

#include "analytics/AnalyticsServices.h"

namespace TarnwickGames::VistrelModule::Services::Admost {

/// Reports purchases, and on request the ad revenue of one mediated network, to the second ad-mediation SDK once its
/// bridge is up.
class AdmostAnalyticsService final : public AnalyticsService<AdmostAnalyticsService, IAdmostAnalyticsService> {
public:
    Utilities::Logger& Logger() override;

    void SendIapEvent(const AdmostIapEventArgs& args) override;
    void TrackAdmobRevenue(const std::string& adFormat, double revenue, const std::string& placementId,
                           const std::string& adUnitId) override;
    /// Only says that custom events are not available.
    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override;

    /// The SDK's number of an ad-format word, or nothing for a word it does not know.
    static std::optional<int> TryConvertFormat(std::string_view adFormat);

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    void OnTimeout();

    Orrin::SetResult _resultCallback;
};

} // namespace TarnwickGames::VistrelModule::Services::Admost
