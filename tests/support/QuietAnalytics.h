/*
 * Gives test services a base in which the calls they do not care about are already answered with
 * nothing. A test derives from it, overrides the calls it wants to see and adds the functions left
 * open here. Because each function is marked as an override, a changed signature in the interface
 * stops the build here instead of silently leaving a call unhandled.
 */
#pragma once

#include "analytics/AnalyticsServices.h"

namespace Tests {

/// The app-analytics service's own calls, each doing nothing, for a test service that records only what it
/// overrides. What every analytics service has (start, custom events, name) is left to the test.
class QuietAppAnalytics : public TarnwickGames::VistrelModule::IFirebaseAnalyticsService {
public:
    using OptionalParameters = TarnwickGames::VistrelModule::OptionalParameters;

    void SetUserId(const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SendAppOpen(const OptionalParameters&) override {}
    void SendAdImpression(double, const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&, const OptionalParameters&) override {}
    void SendCustomInAppPurchase(const std::string&, const std::string&, const std::string&, float,
                                 const OptionalParameters&) override {}
    // Amounts come as whole numbers or as doubles, each with its own overload. A derived class
    // that overrides one sees the other hidden by name, though calls through the interface still
    // reach it; to record all earnings it must override both.
    void SendEarnVirtualCurrency(const std::string&, std::int64_t, const OptionalParameters&) override {}
    void SendEarnVirtualCurrency(const std::string&, double, const OptionalParameters&) override {}
    void SendLevelStart(const std::string&, const OptionalParameters&) override {}
    void SendLevelEnd(const std::string&, bool, const OptionalParameters&) override {}
    void SendLevelUp(std::int64_t, const OptionalParameters&) override {}
    void SendLevelUp(std::int64_t, const std::string&, const OptionalParameters&) override {}
    void SendScreenView(const std::string&, const std::string&, const OptionalParameters&) override {}
    void SendSpendVirtualCurrency(const std::string&, const std::string&, std::int64_t,
                                  const OptionalParameters&) override {}
    void SendSpendVirtualCurrency(const std::string&, const std::string&, double, const OptionalParameters&) override {}
    void SendTutorialBegin(const OptionalParameters&) override {}
    void SendTutorialEnd(const OptionalParameters&) override {}
};

} // namespace Tests
