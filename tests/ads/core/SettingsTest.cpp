/*
 * Checks the ads settings: the shipped config against the analytics config, the validation
 * messages, and the names under which the fields are loaded. Validation looks up the event name of
 * each threshold among the analytics events, so a threshold needs a matching entry there for its
 * event to pass. Its results carry a severity, which tells a missing required event from a missing
 * optional one.
 */
#include "AdsFixture.h"
#include "analytics/VistrelConfig.h"
#include "analytics/VistrelUtility.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using TarnwickGames::VistrelModule::VistrelConfig;
using TarnwickGames::VistrelModule::Models::MessageType;
namespace Names = TarnwickGames::VistrelModule::VistrelUtility;

struct Settings : RuntimeTest {};

TEST_F(Settings, TheShippedSettingsPassTheirChecksAndKeepInterstitialsApart) {
    Start();
    const auto config = Marlo::Config();
    ASSERT_TRUE(config);
    const auto analytics = TarnwickGames::Orrin::TWUtility::LoadConfig<VistrelConfig>();
    // The real config assets are checked against each other here, so adding a threshold without
    // its analytics event makes this test fail.
    for (const ConfigCheck& check : config->Validate(*analytics)) {
        EXPECT_NE(check.severity, MessageType::Error) << check.message; // the count events are optional
    }
    EXPECT_EQ(config->NoAdsItem()->Id(), "noads");
    EXPECT_GE(config->InterstitialShowCap, 30);
    EXPECT_GT(config->FirstInterstitialShowCap, 0);
    EXPECT_GT(config->RewardedVideoInterstitialCap, 0);
}

TEST_F(Settings, TheChecksNameWhatIsMissing) {
    Start();
    VistrelConfig analytics;
    // Assigning an empty value is enough, because the check asks only whether the name is present.
    analytics.events[Names::GetECPMEventName(100)] = {};
    analytics.events[Names::GetCumulativeRevenueEventName(50)] = {};
    // 100 is registered and 500 is not, so the message lists the name for 500 alone.
    const auto ecpm = MarloConfig::ValidateThresholds({100, 500}, Names::GetECPMEventName, "eCPM", analytics);
    EXPECT_FALSE(ecpm.valid);
    EXPECT_EQ(ecpm.message, "These events are missing in Vistrel.Events:\n" + Names::GetECPMEventName(500));
    EXPECT_EQ(ecpm.severity, MessageType::Error);
    EXPECT_TRUE(MarloConfig::ValidateThresholds({100}, Names::GetECPMEventName, "eCPM", analytics).valid);
    // The event for 50 cents is registered, but its count event has a name of its own and is
    // missing. That gives only a warning.
    const auto count = MarloConfig::ValidateThresholds({50}, Names::GetCumulativeRevenueCountEventName,
                                                       "Cumulative Revenue Count", analytics);
    EXPECT_EQ(count.severity, MessageType::Warning);
    // An empty list is reported as a warning, since it simply means that no events are sent.
    const auto empty = MarloConfig::ValidateThresholds({}, Names::GetECPMEventName, "eCPM", analytics);
    EXPECT_EQ(empty.message, "The list is empty. Thus, eCPM events will not be sent for this ad type.");
    EXPECT_EQ(empty.severity, MessageType::Warning);

    MarloConfig fresh;
    const auto failed = fresh.Validate(analytics);
    ASSERT_FALSE(failed.empty());
    // The missing item is the first result, so the order of the checks matters to this test.
    EXPECT_EQ(failed.front().message, "NoAds Item is null.");
}

TEST(MarloSettings, EachFormatsRevenueEventListsLoadUnderTheirOwnNames) {
    MarloConfig config;
    const auto fields = Engine::Fields::Of(config);
    const auto ints = [&](std::string_view name) { return fields.Find(name)->As<std::vector<int>>(); };
    const auto texts = [&](std::string_view name) { return fields.Find(name)->As<std::vector<std::string>>(); };
    // Comparing addresses proves that the name leads to this very member. Two lists registered
    // under each other's names would hold equal, empty values and could not be told apart by
    // content.
    EXPECT_EQ(ints("BannerEcpmEventThresholds"), &config.BannerEcpmEventThresholds);
    EXPECT_EQ(ints("InterstitialCumulativeRevenueEventThresholds"),
              &config.InterstitialCumulativeRevenueEventThresholds);
    EXPECT_EQ(ints("MrecCumulativeRevenueEventThresholds"), &config.MrecCumulativeRevenueEventThresholds);
    EXPECT_EQ(texts("CustomRewardedVideoRevenueEventsToFirebase"), &config.CustomRewardedVideoRevenueEventsToFirebase);
    EXPECT_EQ(texts("CustomAppOpenRevenueEventsToFirebase"), &config.CustomAppOpenRevenueEventsToFirebase);
    EXPECT_EQ(fields.Find("AppOpenEcpmEventThresholds")->RemoteSetting(), std::nullopt);
}

} // namespace
} // namespace Tests
