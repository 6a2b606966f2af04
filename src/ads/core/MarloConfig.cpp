/*
 * Binds the ads configuration's members to their asset names and remote keys, and checks the
 * configured thresholds against the analytics events. Describe does the binding, with templates
 * that build the names repeated for each format from the format's own name. Validate goes through
 * the threshold lists, lets ValidateThresholds turn each number into an event name and look it up,
 * and returns only the checks that failed. Neither changes a setting itself.
 */
#include "ads/core/MarloConfig.h"

#include "ads/core/JoinedNames.h"
#include "analytics/VistrelConfig.h"
#include "analytics/VistrelUtility.h"

#include <fmt/ranges.h>

namespace TarnwickGames::MarloModule {
namespace {

/// The revenue events of one format: its eCPM and cumulative-revenue thresholds and its custom events.
template <Literal Format>
void DescribeRevenueEvents(Engine::Fields& fields, std::vector<int>& ecpm, std::vector<int>& cumulativeRevenue,
                           std::vector<std::string>& custom) {
    // With "Banner" as the format this gives "BannerEcpmEventThresholds". The format's text is
    // part of the stored names, so changing it would detach the values already held in assets.
    // None of these three lists gets a remote key.
    fields.Add(Joined<Format, "EcpmEventThresholds">::name, ecpm);
    fields.Add(Joined<Format, "CumulativeRevenueEventThresholds">::name, cumulativeRevenue);
    // Here the format stands in the middle: "Banner" gives "CustomBannerRevenueEventsToFirebase".
    fields.Add(Joined<"Custom", Format, "RevenueEventsToFirebase">::name, custom);
}

/// A format's auto-load flags under the names and remote keys that follow its name.
template <Literal Format>
void DescribeAutoLoad(Engine::Fields& fields, bool& afterInit) {
    // The asset name and the remote key differ only in their first letter: "Banner" gives
    // "AutoLoadBannerAfterInit" and "autoLoadBannerAfterInit".
    fields.Add(Joined<"AutoLoad", Format, "AfterInit">::name, afterInit)
        .Remote(Joined<"autoLoad", Format, "AfterInit">::name);
}

// The overload for the full-screen formats, which can also load again after closing. Banner and
// Mrec use the one with a single flag.
template <Literal Format>
void DescribeAutoLoad(Engine::Fields& fields, bool& afterInit, bool& afterClose) {
    DescribeAutoLoad<Format>(fields, afterInit);
    fields.Add(Joined<"AutoLoad", Format, "AfterClose">::name, afterClose)
        .Remote(Joined<"autoLoad", Format, "AfterClose">::name);
}

} // namespace

void MarloConfig::Describe(Engine::Fields& fields) {
    using Parser = Engine::RemoteSettingAttribute::Parser;
    ModuleConfig::Describe(fields);
    // The remote key is not the field name with a small first letter, as it is for most of the
    // others, so it cannot be derived from it.
    fields.Add("Enabled", enabled).Remote("adsEnabled");
    // Has no remote key, so the item that removes adverts is set in the asset alone.
    fields.Add("_noAdsItem", _noAdsItem);
    DescribeAutoLoad<"Banner">(fields, AutoLoadBannerAfterInit);
    fields.Add("AutoShowBannerAfterLoad", AutoShowBannerAfterLoad).Remote("autoShowBannerAfterLoad");
    DescribeRevenueEvents<"Banner">(fields, BannerEcpmEventThresholds, BannerCumulativeRevenueEventThresholds,
                                    CustomBannerRevenueEventsToFirebase);
    DescribeAutoLoad<"Interstitial">(fields, AutoLoadInterstitialAfterInit, AutoLoadInterstitialAfterClose);
    fields.Add("FirstInterstitialShowCap", FirstInterstitialShowCap).Remote("firstInterstitialShowCap");
    fields.Add("RewardedVideoInterstitialCap", RewardedVideoInterstitialCap).Remote("rewardedVideoInterstitialCap");
    fields.Add("InterstitialShowCap", InterstitialShowCap).Remote("interstitialShowCap");
    DescribeRevenueEvents<"Interstitial">(fields, InterstitialEcpmEventThresholds,
                                          InterstitialCumulativeRevenueEventThresholds,
                                          CustomInterstitialRevenueEventsToFirebase);
    DescribeAutoLoad<"RewardedVideo">(fields, AutoLoadRewardedVideoAfterInit, AutoLoadRewardedVideoAfterClose);
    DescribeRevenueEvents<"RewardedVideo">(fields, RewardedVideoEcpmEventThresholds,
                                           RewardedVideoCumulativeRevenueEventThresholds,
                                           CustomRewardedVideoRevenueEventsToFirebase);
    DescribeAutoLoad<"AppOpen">(fields, AutoLoadAppOpenAfterInit, AutoLoadAppOpenAfterClose);
    fields.Add("FirstAppOpenShowCap", FirstAppOpenShowCap).Remote("firstAppOpenShowCap");
    fields.Add("AppOpenShowCap", AppOpenShowCap).Remote("appOpenShowCap");
    DescribeRevenueEvents<"AppOpen">(fields, AppOpenEcpmEventThresholds, AppOpenCumulativeRevenueEventThresholds,
                                     CustomAppOpenRevenueEventsToFirebase);
    DescribeAutoLoad<"Mrec">(fields, AutoLoadMrecAfterInit);
    DescribeRevenueEvents<"Mrec">(fields, MrecEcpmEventThresholds, MrecCumulativeRevenueEventThresholds,
                                  CustomMrecRevenueEventsToFirebase);
    fields.Add("FullscreenAdWrapperEnabled", FullscreenAdWrapperEnabled).Remote("fullscreenAdWrapperEnabled");
    fields.Add("FullscreenAdWrapperIntersBeforeForcedRewarded", FullscreenAdWrapperIntersBeforeForcedRewarded)
        .Remote("fullscreenAdWrapperIntersBeforeForcedRewarded");
    // This field and the next have no remote key, unlike the sending switches that follow.
    fields.Add("CumulativeEcpmEvents", CumulativeEcpmEvents);
    fields.Add("MaxEcpmThreshold", MaxEcpmThreshold);
    fields.Add("SendEcpmEventsToAdjust", SendEcpmEventsToAdjust).Remote("sendEcpmEventsToAdjust");
    fields.Add("SendAdRevenueEventsToAdjust", SendAdRevenueEventsToAdjust).Remote("sendAdRevenueEventsToAdjust");
    fields.Add("SendCumulativeRevenueEventsToAdjust", SendCumulativeRevenueEventsToAdjust)
        .Remote("sendCumulativeRevenueEventsToAdjust");
    fields.Add("SendEcpmEventsToFirebase", SendEcpmEventsToFirebase).Remote("sendEcpmEventsToFirebase");
    fields.Add("SendAdRevenueEventsToFirebase", SendAdRevenueEventsToFirebase).Remote("sendAdRevenueEventsToFirebase");
    fields.Add("SendCumulativeRevenueEventsToFirebase", SendCumulativeRevenueEventsToFirebase)
        .Remote("sendCumulativeRevenueEventsToFirebase");
    fields.Add("OpenMediationDebuggerOnTestDevices", OpenMediationDebuggerOnTestDevices)
        .Remote("openMediationDebuggerOnTestDevices");
    // Another key that differs from its field name. The value is a list, so it is read with the
    // JSON parser, and Marlo tests that the list is present before searching it.
    fields.Add("TestDeviceIds", TestDeviceIds).Remote("adsTestDevices", Parser::JSON);
    fields.Add("AdImpressionCountEventThresholds", AdImpressionCountEventThresholds);
}

// Checks one list of thresholds. The caller passes the function that makes an event name from a
// number, so the same loop serves the eCPM, cumulative revenue and impression count events. The
// label goes into the text for an empty list and also decides how severe missing events are.
ConfigCheck MarloConfig::ValidateThresholds(const std::vector<int>& thresholds,
                                            const std::function<std::string(int)>& eventName, std::string_view label,
                                            const VistrelModule::VistrelConfig& analytics) {
    using VistrelModule::Models::MessageType;
    // An empty list counts as not valid but only as a warning, since it merely means that no such
    // events are sent.
    if (thresholds.empty()) {
        return {false, fmt::format("The list is empty. Thus, {} events will not be sent for this ad type.", label),
                MessageType::Warning};
    }
    std::vector<std::string> missing;
    // Collects all the missing names instead of stopping at the first. With thresholds 10 and 50
    // and only the event for 10 defined, the message lists the name made for 50.
    for (const int threshold : thresholds) {
        if (std::string name = eventName(threshold); !analytics.events.contains(name)) {
            missing.push_back(std::move(name));
        }
    }
    if (missing.empty()) {
        // The default ConfigCheck is the passing answer, which Validate's keep then drops.
        return {};
    }
    // Missing count events are a warning, while missing events under any other label are an error.
    // The label is compared by its text, so the caller must pass
    // EventLabels::CumulativeRevenueCount itself to get the milder answer.
    return {false, fmt::format("These events are missing in Vistrel.Events:\n{}", fmt::join(missing, "\n")),
            label == EventLabels::CumulativeRevenueCount ? MessageType::Warning : MessageType::Error};
}

// Returns the failed checks in the order they are made: the no-ads item, eCPM, cumulative revenue,
// then impression counts. An empty result means that every check passed.
std::vector<ConfigCheck> MarloConfig::Validate(const VistrelModule::VistrelConfig& analytics) const {
    using VistrelModule::Models::MessageType;
    namespace Names = VistrelModule::VistrelUtility;
    std::vector<ConfigCheck> failed;
    const auto keep = [&failed](ConfigCheck check) {
        if (!check.valid) {
            failed.push_back(std::move(check));
        }
    };
    if (!_noAdsItem) {
        keep({false, "NoAds Item is null.", MessageType::Error});
    }
    // Goes through pointers, so the vectors are not copied. A new format has to be added here and
    // to the cumulative revenue loop below, or its thresholds go unchecked.
    for (const auto* list :
         {&BannerEcpmEventThresholds, &InterstitialEcpmEventThresholds, &RewardedVideoEcpmEventThresholds,
          &AppOpenEcpmEventThresholds, &MrecEcpmEventThresholds}) {
        keep(ValidateThresholds(*list, Names::GetECPMEventName, EventLabels::Ecpm, analytics));
    }
    for (const auto* list : {&BannerCumulativeRevenueEventThresholds, &InterstitialCumulativeRevenueEventThresholds,
                             &RewardedVideoCumulativeRevenueEventThresholds, &AppOpenCumulativeRevenueEventThresholds,
                             &MrecCumulativeRevenueEventThresholds}) {
        // Each cumulative revenue threshold stands for two events, one for the revenue and one for
        // the count, so the same list is checked twice under different names.
        const ConfigCheck revenue =
            ValidateThresholds(*list, Names::GetCumulativeRevenueEventName, EventLabels::CumulativeRevenue, analytics);
        const ConfigCheck count = ValidateThresholds(*list, Names::GetCumulativeRevenueCountEventName,
                                                     EventLabels::CumulativeRevenueCount, analytics);
        // Joins the two answers into one entry, which passes only if both halves do. An empty list
        // gives both warnings in one message, with a blank line between them. The greater severity
        // is taken with std::max, which relies on the order of the MessageType values.
        keep({revenue.valid && count.valid, fmt::format("{}\n\n{}", revenue.message, count.message),
              std::max(revenue.severity, count.severity)});
    }
    // These names are the analytics tag followed directly by the number: a tag of "imp_" and a
    // threshold of 5 give "imp_5". The label is not the count label tested in ValidateThresholds,
    // so missing events are errors here.
    keep(ValidateThresholds(
        AdImpressionCountEventThresholds,
        [&analytics](int threshold) { return fmt::format("{}{}", analytics.DefaultAdImpressionEventTag, threshold); },
        "Ad Impression Count", analytics));
    return failed;
}

} // namespace TarnwickGames::MarloModule
