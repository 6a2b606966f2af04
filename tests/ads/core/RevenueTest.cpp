/*
 * Checks which analytics events follow from ad revenue, loads and errors. Some tests hand a record
 * straight to MarloUtility with their own threshold lists, while others let a scripted ad report a
 * payment so that the whole path from the service is used. RecordingAnalytics plays both analytics
 * services, and its lines are compared with the expected text and order. The revenue total and the
 * impression counts live in Marlo and carry over from one payment to the next, so the order of the
 * sends matters.
 */
#include "AdsFixture.h"
#include "analytics/VistrelUtility.h"
#include "core/managers/GlobalEventsManager.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
namespace Names = TarnwickGames::VistrelModule::VistrelUtility;

struct Revenue : AdsTest {
    /// A record of the unit "unit" from the network "net".
    static AdRecord Ad(std::string format = "INTER") {
        // Every call makes a new record with the same unit id, so repeated sends look like further
        // payments for one ad unit.
        auto ad = std::make_shared<AdDTO>();
        ad->Id = "unit";
        ad->Format = std::move(format);
        ad->Source = "net";
        ad->MediationSource = "AppLovin";
        ad->Tag = "tag";
        ad->NetworkPlacement = "place";
        return ad;
    }

    static AdRevenueRecord Paid(double dollars) {
        auto revenue = std::make_shared<AdRevenueDTO>();
        revenue->SetRevenue(dollars);
        return revenue;
    }

    void Send(double dollars, std::vector<int> ecpm = {}, std::vector<int> cumulative = {},
              std::vector<std::string> custom = {}) {
        // The thresholds come from the caller here and not from the module's settings, and a list
        // left empty asks for no events of its kind.
        MarloUtility::ProcessAndSendRevenueData(Ad(), Paid(dollars), ecpm, cumulative, custom, false);
    }
};

TEST_F(Revenue, EcpmEventsGoOutForEveryThresholdAtOrBelowTheEcpmHighestFirst) {
    Start();
    const std::string e100 = Names::GetECPMEventName(100);
    const std::string e500 = Names::GetECPMEventName(500);
    struct Case {
        const char* settings;
        double dollars;
        Strings expected;
    };
    // 0.5 dollars for one impression is an eCPM of 500 dollars, or 50000 cents. Of the thresholds
    // 100, 1000 and 500, given in dollars, 500 and 100 are reached, and an equal value counts as
    // reached. With CumulativeEcpmEvents off only the highest reached one is sent. The last case
    // turns off the attribution sends and keeps the app analytics ones.
    const std::vector<Case> cases{
        {"",
         0.5,
         {"ecpm " + e500 + " 0.5 USD", "custom " + e500 + " currency=USD value=0.5 ecpm=50000 ecpm_cumulative=0.5",
          "ecpm " + e100 + " 0.5 USD", "custom " + e100 + " currency=USD value=0.5 ecpm=50000 ecpm_cumulative=0.5"}},
        {R"("CumulativeEcpmEvents": false)",
         0.5,
         {"ecpm " + e500 + " 0.5 USD", "custom " + e500 + " currency=USD value=0.5 ecpm=50000 ecpm_cumulative=0.5"}},
        {"", 2.5, {}}, // exactly the highest eCPM allowed
        {"", 0.000987, {}},
        {R"("SendEcpmEventsToAdjust": false)",
         0.1,
         {"custom " + e100 + " currency=USD value=0.1 ecpm=10000 ecpm_cumulative=0.1"}},
    };
    for (const Case& c : cases) {
        SetAsset("Config/MarloConfig.json", Settings(c.settings));
        Launch(service);
        Send(c.dollars, {100, 1000, 500});
        Strings ecpm = analytics.Starting("ecpm ");
        for (const std::string& line : analytics.Starting("custom ecpm")) {
            ecpm.push_back(line);
        }
        // The two kinds were collected separately, so this pass over the full list restores the
        // order in which they were really sent.
        Strings ordered;
        for (const std::string& line : analytics.sent) {
            if (std::ranges::find(ecpm, line) != ecpm.end()) {
                ordered.push_back(line);
            }
        }
        EXPECT_EQ(ordered, c.expected) << c.settings << " " << c.dollars;
        // The recorder outlives each launch, so it is emptied before the next case. The log is
        // not, which is why the counts below cover all the cases together.
        analytics.sent.clear();
    }
    EXPECT_EQ(log->Count("ecpmInDollar (2500) is higher than maxEcpmThreshold (2500). Not sending this event."), 1);
    EXPECT_EQ(log->Count("Sending ECPM events to Adjust is disabled."), 1);
}

TEST_F(Revenue, TheEcpmParameterIsTheWholeNumberOfCents) {
    Launch(service);
    // 0.000987 dollars * 100000 = 98.7 cents, and the fraction is cut off, not rounded, which
    // gives 98.
    Send(0.000987, {0});
    EXPECT_THAT(analytics.Starting("custom " + Names::GetECPMEventName(0)),
                ElementsAre(testing::HasSubstr(" ecpm=98 ")));
}

TEST_F(Revenue, EachRecordSendsTheAdRevenueToBothServices) {
    SetAsset("Config/MarloConfig.json", Settings(R"("SendAdRevenueEventsToAdjust": false)"));
    Launch(service);
    Send(0.25);
    // The setting stops only the attribution send; the impression for app analytics still goes
    // out.
    EXPECT_THAT(analytics.Starting("revenue"), IsEmpty());
    EXPECT_THAT(analytics.Starting("impression"),
                ElementsAre("impression 0.25 net unit INTER AppLovin USD ad_network_placement=place"));
    EXPECT_EQ(log->Count("Sending ad revenue events to Adjust is disabled."), 1);
}

TEST_F(Revenue, TheTotalCrossesEachThresholdOnceAndSurvivesARestart) {
    Launch(service);
    // The total starts just below the first threshold: 0.49 + 0.01 = 0.5 dollars reaches 50 cents,
    // while 100 cents stays out of reach.
    Marlo::SetCumulativeRevenue(0.49);
    Send(0.01, {}, {50, 100});
    const std::string c50 = Names::GetCumulativeRevenueEventName(50);
    // App analytics first, then the attribution event and its count event.
    const Strings crossing{"custom " + c50 + " currency=USD value=0.5", "ecpm " + c50 + " 0.5 USD",
                           "custom " + Names::GetCumulativeRevenueCountEventName(50)};
    Strings sentOfCrossing;
    // Other events are sent for the same payment, so only the lines of this crossing are kept, in
    // their order.
    std::ranges::copy_if(analytics.sent, std::back_inserter(sentOfCrossing),
                         [&](const std::string& line) { return std::ranges::find(crossing, line) != crossing.end(); });
    EXPECT_EQ(sentOfCrossing, crossing);
    EXPECT_EQ(analytics.Starting("custom " + Names::GetCumulativeRevenueEventName(100)).size(), 0U);
    TarnwickGames::Orrin::Managers::GlobalEventsManager::Save().Raise();

    FullScriptedService next;
    // The new launch must restore the total from the save; clearing the list makes sure that the
    // lines checked below are new.
    analytics.sent.clear();
    Launch(next);
    EXPECT_DOUBLE_EQ(Marlo::CumulativeRevenue(), 0.5);
    // 0.5 + 0.7 = 1.2 dollars passes 100 cents. The 50 cent threshold was passed before the
    // restart and must not be sent again.
    Send(0.7, {}, {50, 100});
    const std::string c100 = Names::GetCumulativeRevenueEventName(100);
    EXPECT_THAT(analytics.sent, testing::Contains(testing::StartsWith("custom " + c100)));
    EXPECT_THAT(analytics.sent, testing::Not(testing::Contains(testing::HasSubstr(c50))));
    // App analytics first, then attribution.
    const auto first =
        std::ranges::find_if(analytics.sent, [&](const auto& line) { return line.find(c100) != line.npos; });
    EXPECT_TRUE(first->starts_with("custom " + c100 + " currency=USD"));
}

TEST_F(Revenue, ARepeatedRecordIsReportedAndStillCounted) {
    Launch(service);
    Send(0.01);
    // The pause shows up in the error reason, which holds the time since the earlier record and
    // the repeated revenue: 00:00:02|0.01.
    Run(2);
    Send(0.01);
    Send(0.02); // another revenue from the same unit is no repeat
    EXPECT_THAT(analytics.Starting("custom ad_error_data"),
                ElementsAre("custom ad_error_data ad_platform=AppLovin ad_source=net ad_unit_name=unit ad_format=INTER "
                            "ad_tag=tag ad_error_type=RevenueDuplicate ad_error_reason=00:00:02|0.01"));
    EXPECT_EQ(analytics.Starting("impression").size(), 3U);
    // The repeat is reported but not dropped: 0.01 + 0.01 + 0.02 = 0.04, and three impressions are
    // sent.
    EXPECT_DOUBLE_EQ(Marlo::CumulativeRevenue(), 0.04);
    EXPECT_EQ(MarloUtility::LastRevenueDatas().at("unit")._adRevenueDTO.Revenue(), 0.02);
}

TEST_F(Revenue, TheThirtiethInterstitialOrRewardedImpressionIsCountedOnceToEachService) {
    Launch(service);
    const std::string name = Names::GetAdImpressionCountEventName(30);
    // Both formats share one count: 20 + 8 = 28, so the interstitial makes it 29 and the rewarded
    // video 30. Banner payments do not add to it.
    Marlo::SetInterstitialImpressionCount(20);
    Marlo::SetRewardedImpressionCount(8);
    service.banner.Pay(0.01);
    service.interstitial.Pay(0.01); // 29
    EXPECT_THAT(analytics.Starting("custom " + name), IsEmpty());
    service.rewardedVideo.Pay(0.01); // 30
    service.banner.Pay(0.02);
    service.interstitial.Pay(0.02); // 31
    // The two equal lines are one send to each service, since the recorder plays both. The 31st
    // impression adds no more.
    EXPECT_THAT(analytics.Starting("custom " + name), ElementsAre("custom " + name, "custom " + name));
}

TEST_F(Revenue, LoadsAndErrorsSendTheirOwnEvents) {
    Launch(service);
    service.interstitial.FinishLoad(true);
    EXPECT_THAT(
        analytics.Starting("custom inter_loaded"),
        ElementsAre(testing::StartsWith("custom inter_loaded ad_platform= ad_source= ad_unit_name=unit "
                                        "ad_format=INTER ad_tag= ad_loading_duration=0 ad_waterfall_latency=0")));
    auto error = std::make_shared<AdErrorDTO>();
    error->OpType = AdOpError::Display;
    error->Reason = "-23";
    AdErrorRecord heard;
    Marlo::Interstitial().ErrorDataObtained().Subscribe([&](AdRecord, AdErrorRecord record) { heard = record; });
    service.interstitial.errorDataObtained.Raise(service.interstitial.data, error);
    // The listener gets the very same error object, as shared pointers are compared by address.
    EXPECT_EQ(heard, error);
    EXPECT_THAT(analytics.Starting("custom ad_error_data"),
                ElementsAre(testing::EndsWith("ad_error_type=Display ad_error_reason=-23")));
}

TEST_F(Revenue, CustomEventsCarryTheAdAndAnImpressionCountsNoCustomEventForEmptyLists) {
    Launch(service);
    service.interstitial.FinishLoad(true);
    service.interstitial.Pay(0.01);
    service.banner.Pay(0.01);
    // Both ads are paid, but only the interstitial's payment gives this custom event.
    EXPECT_THAT(analytics.Starting("custom ad_revenue_total"),
                ElementsAre("custom ad_revenue_total ad_platform= ad_source= ad_unit_name=unit ad_format=INTER "
                            "value=0.01 currency=USD ad_tag= ad_network_placement="));
}

} // namespace
} // namespace Tests
