/*
 * Turns ad and revenue records into analytics events for Adjust and Firebase. A revenue report
 * first passes a duplicate check and then goes out as eCPM events, plain revenue,
 * cumulative-revenue events, custom events and, if asked for, impression-count events; loads,
 * errors and actions take shorter paths of their own. Two things are remembered between reports:
 * the last report for each ad id, held here for the run, and the running revenue total, held by
 * the module. The switches and limits are read from the configuration at each send.
 */
#include "ads/core/MarloUtility.h"

#include "ads/core/Marlo.h"
#include "analytics/AnalyticsServices.h"
#include "analytics/VistrelUtility.h"
#include "core/managers/DateTimeUtility.h"
#include "sdk/appsuite/AppSuite.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace TarnwickGames::MarloModule {
namespace {

using VistrelModule::AnalyticsParameters;
using VistrelModule::IAdjustAnalyticsService;
using VistrelModule::IFirebaseAnalyticsService;
using VistrelModule::Vistrel;
namespace Names = VistrelModule::VistrelUtility;
namespace Params = ::Sdk::AnalyticsNames;

constexpr std::string_view Currency = "USD";

Utilities::Logger& Log() {
    return Marlo::Instance().Logger();
}

// Falls back to a default-built configuration when the module has none, so the senders need no
// null check and work with the values in MarloConfig.h, such as a MaxEcpmThreshold of 2500.
const MarloConfig& Settings() {
    static const MarloConfig defaults;
    const auto config = Marlo::Config();
    return config ? *config : defaults;
}

// The last revenue report for each ad id. The map sits in a type of its own because the per-run
// storage is looked up by type.
struct RevenueHistory {
    std::map<std::string, RevenueDataContainer> lastRevenueDatas;
};

std::map<std::string, RevenueDataContainer>& History() {
    return Engine::PerRun<RevenueHistory>().lastRevenueDatas;
}

// The services are looked up at every send; a missing one sends nothing.
template <class Send>
void ToAttribution(Send send) {
    if (auto* service = Vistrel::Service<IAdjustAnalyticsService>()) {
        send(*service);
    }
}

template <class Send>
void ToAppAnalytics(Send send) {
    if (auto* service = Vistrel::Service<IFirebaseAnalyticsService>()) {
        send(*service);
    }
}

/// The four standard ad parameters of the record.
AnalyticsParameters AdParameters(const AdDTO& ad) {
    return {{std::string(Params::ParameterAdPlatform), ad.MediationSource},
            {std::string(Params::ParameterAdSource), ad.Source},
            {std::string(Params::ParameterAdUnitName), ad.Id},
            {std::string(Params::ParameterAdFormat), ad.Format}};
}

// The letter is taken as unsigned char because std::tolower is undefined for negative values,
// which a plain char may hold outside ASCII.
std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char letter) { return std::tolower(letter); });
    return text;
}

/// As in "1.02:03:04.5000000": [-][d.]hh:mm:ss[.fffffff].
std::string TimeSpanText(double seconds) {
    // The sign is set aside first, so the divisions and remainders below work on a positive
    // number.
    const bool negative = seconds < 0;
    // Rounding to whole ticks comes before the split, so a carry reaches the larger units: with
    // ten million ticks to a second, 59.99999999 seconds becomes 00:01:00 and never shows 60
    // seconds.
    auto ticks = static_cast<std::int64_t>(std::llround(std::abs(seconds) * Engine::DateTime::TicksPerSecond));
    const std::int64_t fraction = ticks % Engine::DateTime::TicksPerSecond;
    std::int64_t whole = ticks / Engine::DateTime::TicksPerSecond;
    // For 93,784.5 seconds this gives 1 day and leaves 7,384 seconds, which print as 02:03:04,
    // followed by the half second as .5000000.
    const std::int64_t days = whole / 86'400;
    whole %= 86'400;
    std::string text = negative ? "-" : "";
    if (days > 0) {
        text += fmt::format("{}.", days);
    }
    text += fmt::format("{:02}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
    if (fraction > 0) {
        text += fmt::format(".{:07}", fraction);
    }
    return text;
}

// Compares a report with the last one kept for the same ad id and then keeps the new one in its
// place. A match is reported as an error event, but nothing is returned, so the caller sends the
// revenue either way. Exceptions end here in the log, so a failed check does not stop the sending.
void ValidateRevenueData(const AdRecord& adDTO, const AdRevenueRecord& adRevenueDTO) {
    try {
        if (!adDTO || !adRevenueDTO) {
            throw std::invalid_argument("A revenue report came without its records");
        }
        RevenueDataContainer container{*adDTO, *adRevenueDTO, Orrin::DateTimeUtility::UtcNow()};
        auto& history = History();
        if (const auto kept = history.find(adDTO->Id); kept != history.end()) {
            if (kept->second.Matches(container)) {
                auto error = std::make_shared<AdErrorDTO>();
                error->OpType = AdOpError::RevenueDuplicate;
                // The reason joins the time since the kept report and the revenue with a bar: a
                // repeat after five seconds with a revenue of 0.01 gives "00:00:05|0.01".
                error->Reason = fmt::format("{}|{}", TimeSpanText(container.TimeStamp - kept->second.TimeStamp),
                                            adRevenueDTO->Revenue());
                MarloUtility::SendAdErrorData(adDTO, error);
            }
            // The old entry has to go first, because emplace leaves an existing key untouched and
            // the comparison would then stay with the oldest report.
            history.erase(kept);
        }
        history.emplace(adDTO->Id, std::move(container));
    } catch (const std::exception& exception) {
        Log().Error(exception.what());
    }
}

// Sends one eCPM event under the given name to each service whose switch is on; the two switches
// work independently. The value sent is the revenue of this impression, not the threshold that was
// passed.
void SendEcpmEvent(const std::string& name, const AdRevenueDTO& revenue) {
    const MarloConfig& config = Settings();
    if (!config.SendEcpmEventsToAdjust) {
        Log().Info("Sending ECPM events to Adjust is disabled.");
    } else {
        ToAttribution([&](IAdjustAnalyticsService& service) {
            service.SendECPMEvent(name, revenue.Revenue(), std::string(Currency));
        });
        Log().Debug(fmt::format("Sent ECPM Event to Adjust: {}; {}", name, revenue.Revenue()));
    }
    if (!config.SendEcpmEventsToFirebase) {
        Log().Info("Sending ECPM events to Firebase is disabled.");
    } else {
        // The eCPM goes out as text with its fraction cut off, not rounded: 123.9 becomes "123".
        const AnalyticsParameters parameters{
            {std::string(Params::ParameterCurrency), std::string(Currency)},
            {std::string(Params::ParameterValue), revenue.Revenue()},
            {"ecpm", std::to_string(static_cast<std::int64_t>(std::trunc(revenue.Ecpm())))},
            {"ecpm_cumulative", revenue.Revenue()}};
        ToAppAnalytics([&](IFirebaseAnalyticsService& service) { service.SendCustom(name, parameters); });
        Log().Debug(
            fmt::format("Sent ECPM Event to Firebase: {}; {} USD; ecpm = {}", name, revenue.Revenue(), revenue.Ecpm()));
    }
}

// Sends an event for the thresholds that the impression's eCPM reaches, the highest first. With
// thresholds of 100, 500 and 1000, an eCPM of 600 dollars skips 1000 and sends 500 and then 100;
// with CumulativeEcpmEvents off it stops after 500.
void ProcessAndSendEcpmEvents(const AdRevenueDTO& revenue, const std::vector<int>& thresholds) {
    const MarloConfig& config = Settings();
    const double ecpmInDollar = revenue.EcpmInDollar();
    Log().Debug(fmt::format("Revenue in dollars: {}", revenue.Revenue()));
    // The limit itself is already too high: with the default of 2500, an eCPM of 2500 sends no
    // eCPM event, while 2499 does. Only the eCPM events are dropped; the caller goes on with the
    // others.
    if (ecpmInDollar >= config.MaxEcpmThreshold) {
        Log().Warn(fmt::format("ecpmInDollar ({}) is higher than maxEcpmThreshold ({}). Not sending this event.",
                               ecpmInDollar, config.MaxEcpmThreshold));
        return;
    }
    // Sorted in a copy, since the list belongs to the caller. The descending order matters to the
    // break below, which must come after the highest threshold reached, whatever order the
    // configuration lists them in.
    std::vector<int> descending = thresholds;
    std::ranges::stable_sort(descending, std::greater<>());
    for (const int threshold : descending) {
        Log().Debug(fmt::format("ecpmInDollar: {} < ecpmEventThreshold: {} = {}", ecpmInDollar, threshold,
                                ecpmInDollar < threshold ? "True" : "False"));
        if (threshold > ecpmInDollar) {
            Log().Debug("skipping this threshold...");
            continue;
        }
        SendEcpmEvent(Names::GetECPMEventName(threshold), revenue);
        if (!config.CumulativeEcpmEvents) {
            break;
        }
    }
}

void SendRevenueDataToAdjust(const AdDTO& ad, const AdRevenueDTO& revenue) {
    if (!Settings().SendAdRevenueEventsToAdjust) {
        Log().Info("Sending ad revenue events to Adjust is disabled.");
        return;
    }
    ToAttribution([&](IAdjustAnalyticsService& service) {
        service.SendAdRevenue(revenue.Revenue(), ad.Source, ad.Id, ad.Tag, ad.MediationSource, std::string(Currency));
    });
    Log().Debug(fmt::format("Sent ad revenue event to Adjust: {}; {}; {}; {}; {}", revenue.Revenue(), ad.Source, ad.Id,
                            ad.Tag, ad.MediationSource));
}

void SendRevenueDataToFirebase(const AdDTO& ad, const AdRevenueDTO& revenue) {
    if (!Settings().SendAdRevenueEventsToFirebase) {
        Log().Info("Sending ad revenue events to Firebase is disabled.");
        return;
    }
    // The placement travels as an extra parameter because the call has no argument for it. Unlike
    // the Adjust event, this one carries the ad's format and not its tag.
    const AnalyticsParameters extras{{"ad_network_placement", ad.NetworkPlacement}};
    ToAppAnalytics([&](IFirebaseAnalyticsService& service) {
        service.SendAdImpression(revenue.Revenue(), ad.Source, ad.Id, ad.Format, ad.MediationSource,
                                 std::string(Currency), extras);
    });
    Log().Debug(fmt::format("Sent ad revenue event to Firebase: {}; {}; {}; {}; {}", revenue.Revenue(), ad.Source,
                            ad.Id, ad.Format, ad.MediationSource));
}

// Firebase gets one event with the running total as its value. Adjust gets two: the same name with
// the total, and a separate count event without parameters.
void SendCumulativeRevenueEvents(int threshold, double total) {
    const MarloConfig& config = Settings();
    const std::string name = Names::GetCumulativeRevenueEventName(threshold);
    if (!config.SendCumulativeRevenueEventsToFirebase) {
        Log().Info("Sending Cumulative Revenue Events to Firebase is disabled.");
    } else {
        const AnalyticsParameters parameters{{std::string(Params::ParameterCurrency), std::string(Currency)},
                                             {std::string(Params::ParameterValue), total}};
        ToAppAnalytics([&](IFirebaseAnalyticsService& service) { service.SendCustom(name, parameters); });
        Log().Debug(fmt::format("Sent Cumulative Revenue Event to Firebase: {}; {} USD;", name, total));
    }
    if (!config.SendCumulativeRevenueEventsToAdjust) {
        Log().Info("Sending Cumulative Revenue Events to Adjust is disabled.");
    } else {
        ToAttribution([&](IAdjustAnalyticsService& service) {
            service.SendECPMEvent(name, total, std::string(Currency));
            service.SendCustom(Names::GetCumulativeRevenueCountEventName(threshold), std::nullopt);
        });
        Log().Debug(fmt::format("Sent Cumulative Revenue Event to Adjust: {}; {}", name, total));
    }
}

// Adds the report to the running total and sends an event for each threshold passed on the way.
// The total is a single figure without a format, while the thresholds come from the caller, so the
// report that crosses an amount decides which list applies.
void ProcessAndSendCumulativeRevenueEvents(const AdRevenueDTO& revenue, const std::vector<int>& thresholds) {
    const double previous = Marlo::CumulativeRevenue();
    const double total = previous + revenue.Revenue();
    // Stored before anything is sent, so the next report starts from the new total.
    Marlo::SetCumulativeRevenue(total);
    Log().Debug(fmt::format("Cumulative Revenue in dollars is now: {}", total));
    for (const int threshold : thresholds) {
        // Thresholds are in cents and the total in dollars, so 50 becomes 0.5; dividing by 100.0
        // keeps the fraction that an integer division would lose.
        const double inDollars = threshold / 100.0;
        // Testing both sides makes a threshold fire only on the report that crosses it. Going from
        // 0.40 to 1.20 passes 0.5 and 1.0 together and sends both; a following step to 1.30 sends
        // neither.
        const bool crossed = previous < inDollars && total >= inDollars;
        Log().Debug(
            fmt::format("newCumulativeRevenue: {} >= thresholdInDollars: {} > previousCumulativeRevenue: {} = {}",
                        total, inDollars, previous, crossed ? "True" : "False"));
        if (crossed) {
            Log().Debug(
                fmt::format("Sending the cumulative revenue events after passing threshold: {} cents", threshold));
            SendCumulativeRevenueEvents(threshold, total);
        }
    }
}

// Sends one event per configured name, all with the same parameters; an empty list sends nothing.
void SendCustomRevenueDataToFirebase(const AdDTO& ad, const AdRevenueDTO& revenue,
                                     const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        AnalyticsParameters parameters = AdParameters(ad);
        parameters.Set(std::string(Params::ParameterValue), revenue.Revenue());
        parameters.Set(std::string(Params::ParameterCurrency), std::string(Currency));
        parameters.Set("ad_tag", ad.Tag);
        parameters.Set("ad_network_placement", ad.NetworkPlacement);
        ToAppAnalytics([&](IFirebaseAnalyticsService& service) { service.SendCustom(name, parameters); });
    }
}

void ProcessAndSendImpressionCountEvents() {
    const int count = Marlo::InterstitialImpressionCount() + Marlo::RewardedImpressionCount();
    for (const int threshold : Settings().AdImpressionCountEventThresholds) {
        // Only an exact hit sends: with thresholds of 30 and 50, 18 interstitials and 12 rewarded
        // videos make 30 and send, while totals of 29 and 31 do not.
        if (threshold != count) {
            continue;
        }
        const std::string name = Names::GetAdImpressionCountEventName(count);
        ToAppAnalytics([&](IFirebaseAnalyticsService& service) { service.SendCustom(name, std::nullopt); });
        ToAttribution([&](IAdjustAnalyticsService& service) { service.SendCustom(name, std::nullopt); });
    }
}

} // namespace

// The time stamp is left out, since two reports of the same impression differ in it. The revenues
// are compared exactly, so the slightest difference makes a new report.
bool RevenueDataContainer::Matches(const RevenueDataContainer& other) const {
    return _adDTO.Id == other._adDTO.Id && _adDTO.Format == other._adDTO.Format &&
           _adDTO.Source == other._adDTO.Source && _adRevenueDTO.Revenue() == other._adRevenueDTO.Revenue();
}

namespace MarloUtility {

// Returns the live map and not a copy, so its content changes with later revenue reports.
const std::map<std::string, RevenueDataContainer>& LastRevenueDatas() {
    return History();
}

// The path of one revenue report. The check runs before the null test so that a report without its
// records is logged before it is dropped. The caller passes the lists of its own format and says
// whether the report may trigger impression-count events.
void ProcessAndSendRevenueData(const AdRecord& adDTO, const AdRevenueRecord& adRevenueDTO,
                               const std::vector<int>& ecpmThresholds,
                               const std::vector<int>& cumulativeRevenueThresholds,
                               const std::vector<std::string>& customRevenueEvents, bool countsImpressions) {
    ValidateRevenueData(adDTO, adRevenueDTO);
    if (!adDTO || !adRevenueDTO) {
        return; // nothing to count or send
    }
    ProcessAndSendEcpmEvents(*adRevenueDTO, ecpmThresholds);
    SendRevenueDataToAdjust(*adDTO, *adRevenueDTO);
    SendRevenueDataToFirebase(*adDTO, *adRevenueDTO);
    ProcessAndSendCumulativeRevenueEvents(*adRevenueDTO, cumulativeRevenueThresholds);
    SendCustomRevenueDataToFirebase(*adDTO, *adRevenueDTO, customRevenueEvents);
    if (countsImpressions) {
        ProcessAndSendImpressionCountEvents();
    }
}

void SendAdData(const AdRecord& adDTO) {
    if (!adDTO) {
        return;
    }
    AnalyticsParameters parameters = AdParameters(*adDTO);
    parameters.Set("ad_tag", adDTO->Tag);
    parameters.Set("ad_loading_duration", adDTO->LoadingDuration());
    parameters.Set("ad_waterfall_latency", adDTO->WaterfallLatency);
    // The event name follows the format, so a Format of "Banner" gives "banner_loaded".
    const std::string name = Lower(adDTO->Format) + "_loaded";
    ToAppAnalytics([&](IFirebaseAnalyticsService& service) { service.SendCustom(name, parameters); });
    Log().Info("Sending ad data events to Firebase...");
}

// Needs both records. The duplicate check above also reports through here, with the ad record of
// the repeated report.
void SendAdErrorData(const AdRecord& adDTO, const AdErrorRecord& adErrorDTO) {
    if (!adDTO || !adErrorDTO) {
        return;
    }
    AnalyticsParameters parameters = AdParameters(*adDTO);
    parameters.Set("ad_tag", adDTO->Tag);
    parameters.Set("ad_error_type", std::string(Engine::NameOf(adErrorDTO->OpType)));
    parameters.Set("ad_error_reason", adErrorDTO->Reason);
    ToAppAnalytics([&](IFirebaseAnalyticsService& service) { service.SendCustom("ad_error_data", parameters); });
}

void SendAdAction(AdAction adAction, const AdRecord& adDTO) {
    if (!adDTO) {
        return;
    }
    AnalyticsParameters parameters = AdParameters(*adDTO);
    parameters.Set("ad_tag", adDTO->Tag);
    // The name is built from the action's enumerator, so one called Clicked would be sent as
    // "ad_clicked"; renaming an enumerator renames its event.
    const std::string name = "ad_" + Lower(std::string(Engine::NameOf(adAction)));
    ToAppAnalytics([&](IFirebaseAnalyticsService& service) { service.SendCustom(name, parameters); });
}

} // namespace MarloUtility
} // namespace TarnwickGames::MarloModule
