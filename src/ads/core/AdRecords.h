#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Names.h"

#include <cstdint>
#include <string>

namespace TarnwickGames::MarloModule {

/// What kind of operation an error record is about.
enum class AdOpError : std::int32_t { Unspecified, Load, Display, RevenueDuplicate };
constexpr auto NamesOf(AdOpError) {
    return Engine::SequentialNames<AdOpError>("Unspecified", "Load", "Display", "RevenueDuplicate");
}

/// The record of one ad, made when its load starts and filled as it goes. Listeners that keep one may see it change
/// until the next load replaces it.
struct AdDTO {
    /// Strings empty, both times the network clock's now, a fresh UID.
    AdDTO();

    /// Seconds from the start of the load to its end.
    double LoadingDuration() const { return EndLoadingTime - StartLoadingTime; }
    /// From the revenue of one impression in US dollars.
    void SetEcpm(double revenue) { Ecpm = revenue * 100000; }

    /// 36 characters of lower-case hexadecimal with hyphens.
    std::string UID;
    std::string Id;
    /// "BANNER", "INTER", "REWARDED", "APPOPEN" or "MREC", once a load has started.
    std::string Format;
    std::string Tag;
    std::string MediationSource;
    std::string Source;
    std::string CreativeId;
    std::string Country;
    Engine::DateTime StartLoadingTime;
    Engine::DateTime EndLoadingTime;
    /// Milliseconds.
    std::int64_t WaterfallLatency = 0;
    std::string NetworkPlacement;
    std::string RawData;
    /// US cents per thousand impressions.
    double Ecpm = 0;
};

/// The revenue of one impression. Setting either figure sets the other.
class AdRevenueDTO {
public:
    /// US dollars for this one impression.
    double Revenue() const { return _revenue; }
    void SetRevenue(double value) {
        _revenue = value;
        _ecpm = value * 1000 * 100;
    }
    /// US cents per thousand impressions.
    double Ecpm() const { return _ecpm; }
    void SetEcpm(double value) {
        _ecpm = value;
        _revenue = value / 100000;
    }
    /// US dollars per thousand impressions.
    double EcpmInDollar() const { return _ecpm / 100; }

private:
    double _revenue = 0;
    double _ecpm = 0;
};

/// The record of one error.
struct AdErrorDTO {
    /// The SDK's numeric error code, in decimal.
    std::string Reason;
    AdOpError OpType = AdOpError::Unspecified;
};

/// A fresh record id: a random version-4 UUID in its hyphenated lower-case form.
std::string NewAdUid();

} // namespace TarnwickGames::MarloModule
