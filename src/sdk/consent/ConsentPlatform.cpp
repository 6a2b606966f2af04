/*
 * Writes consent records as JSON indented by two spaces.
 */
#include "sdk/consent/ConsentPlatform.h"

#include <nlohmann/json.hpp>

namespace Sdk {

std::string ToJson(const ServiceConsent& consent) {
    // The ordered type keeps templateId first; plain json would sort status ahead.
    return nlohmann::ordered_json{{"templateId", consent.templateId}, {"status", consent.status}}.dump(2);
}

std::string ToJson(const ConsentMediationEvent& event) {
    return nlohmann::ordered_json{{"applied", event.applied}}.dump(2);
}

} // namespace Sdk
