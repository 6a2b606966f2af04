/*
 * Turns ad, error and reward records into one-line text, and holds the mediation interface's
 * out-of-line destructor.
 */
#include "sdk/admediation/AdMediationSdk.h"

#include <fmt/format.h>

namespace Sdk {

IAdMediationSdk::~IAdMediationSdk() = default;

std::string AdInfo::ToString() const {
    // Leaves out waterfallLatencyMillis, so the text alone does not show it.
    return fmt::format("[AdInfo: adUnitId: {}, format: {}, networkName: {}, networkPlacement: {}, "
                       "creativeId: {}, placement: {}, revenue: {}]",
                       adUnitIdentifier, adFormat, networkName, networkPlacement, creativeIdentifier, placement,
                       revenue);
}

std::string ErrorInfo::ToString() const {
    return fmt::format("[ErrorInfo: code: {}, message: {}]", code, message);
}

std::string Reward::ToString() const {
    // An amount of 5 labelled "coins" gives "Reward: 5 coins".
    return fmt::format("Reward: {} {}", amount, label);
}

} // namespace Sdk
