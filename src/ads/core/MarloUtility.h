#pragma once

#include "ads/core/AdInterfaces.h"

#include <map>
#include <string>
#include <vector>

namespace TarnwickGames::MarloModule {

/// An action on an ad, for the ad-action event.
enum class AdAction : std::int32_t { Unknown, Loaded, Shown, Watched, Aborted, Clicked, Requested };
constexpr auto NamesOf(AdAction) {
    return Engine::SequentialNames<AdAction>("Unknown", "Loaded", "Shown", "Watched", "Aborted", "Clicked",
                                             "Requested");
}

/// The latest revenue record of one ad unit, for the duplicate check. It keeps copies of the records as they were
/// when paid: the adapter fills some records in place, and a record kept by reference would always match the next.
struct RevenueDataContainer {
    AdDTO _adDTO;
    AdRevenueDTO _adRevenueDTO;
    Engine::DateTime TimeStamp;

    /// The same unit, format and network and exactly the same revenue; the time stamps do not count.
    bool Matches(const RevenueDataContainer& other) const;
};

/// Turns the records of the ads into analytics events: ad loaded, ad error, and the revenue pipeline of eCPM,
/// revenue, cumulative-revenue, custom and impression-count events. Amounts go out in "USD".
namespace MarloUtility {

/// The seven steps, each run whatever the others did. `countsImpressions` is set for the interstitial and the
/// rewarded video, whose impressions make the impression-count events.
void ProcessAndSendRevenueData(const AdRecord& adDTO, const AdRevenueRecord& adRevenueDTO,
                               const std::vector<int>& ecpmThresholds,
                               const std::vector<int>& cumulativeRevenueThresholds,
                               const std::vector<std::string>& customRevenueEvents, bool countsImpressions);
/// The format in lower case and "_loaded".
void SendAdData(const AdRecord& adDTO);
/// "ad_error_data".
void SendAdErrorData(const AdRecord& adDTO, const AdErrorRecord& adErrorDTO);
/// "ad_" and the action in lower case.
void SendAdAction(AdAction adAction, const AdRecord& adDTO);

/// The duplicate check's map, by ad-unit id; it lives for the run.
const std::map<std::string, RevenueDataContainer>& LastRevenueDatas();

} // namespace MarloUtility
} // namespace TarnwickGames::MarloModule
