#pragma once

#include "engine/base/Names.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Sdk {

/// How the header-bidding SDK treats rich-media ads; the numbers are the SDK's own.
enum class MraidPolicy : std::int32_t { AutoDetect, FirstPlatform, SecondPlatform, Custom, None };
constexpr auto NamesOf(MraidPolicy) {
    return Engine::SequentialNames<MraidPolicy>("AutoDetect", "FirstPlatform", "SecondPlatform", "Custom", "None");
}

/// Which ad-mediation SDK hands the bids on.
enum class BidAdNetwork { AdMediation, Other };

/// A bid that came back. The mediation SDK takes its native object as it is.
struct BidResponse {
    std::any nativeResponse;
    /// Of the price class, for logs.
    std::string pricePoint;
};

/// Why no bid came back.
struct BidError {
    int code = 0;
    std::string message;
    std::any nativeError;
};

/// One bid request for one slot. Exactly one of its two handlers follows each Load, on any thread.
class IBidRequest {
public:
    virtual ~IBidRequest();

    virtual void SetHandlers(std::function<void(BidResponse)> onSuccess, std::function<void(BidError)> onFailure) = 0;
    virtual void Load() = 0;
    /// Releases what a banner request keeps fetching.
    virtual void StopAutoRefresh() = 0;
};

/// A header-bidding SDK, whose pre-bid answers the ad-mediation SDK accepts. Main thread only, but for the
/// requests' handlers.
class IHeaderBiddingSdk {
public:
    virtual ~IHeaderBiddingSdk();

    virtual void Initialize(const std::string& appId) = 0;
    virtual void SetTestMode(bool enabled) = 0;
    virtual void EnableLogging(bool enabled) = 0;
    virtual void UseGeoLocation(bool enabled) = 0;
    virtual void SetMraidPolicy(MraidPolicy policy) = 0;
    virtual void SetAdNetwork(BidAdNetwork network) = 0;
    virtual void SetMraidSupportedVersions(std::vector<std::string> versions) = 0;

    virtual std::shared_ptr<IBidRequest> MakeBannerRequest(int width, int height, const std::string& slotId) = 0;
    virtual std::shared_ptr<IBidRequest> MakeVideoRequest(int width, int height, const std::string& slotId) = 0;
};

} // namespace Sdk
