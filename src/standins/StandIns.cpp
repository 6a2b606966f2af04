/*
 * Registers one local implementation per SDK interface with the platform. The app-analytics,
 * attribution and mediation-analytics objects get the same data folder, so their event logs append
 * to one analytics.jsonl there. The consent platform is the one set up in detail here, from the
 * region option and the list of services.
 */
#include "standins/StandIns.h"

#include "standins/analytics/AnalyticsStandIns.h"
#include "standins/consent/ConsentPlatformStandIn.h"
#include "standins/mediation/AdMediationStandIn.h"
#include "standins/mediation/HeaderBiddingStandIn.h"
#include "standins/purchasing/StorePurchasingStandIn.h"
#include "standins/review/InAppReviewStandIn.h"

namespace StandIns {
namespace {

/// The services that the game's modules ask consent for, by the template ids they ask with.
std::vector<StandInService> GameServices() {
    return {
        {.templateId = "diWdt4yLB", .name = "App analytics", .vendorId = 755, .providerId = 0},
        {.templateId = "Jy6PlrM3", .name = "Attribution", .vendorId = 0, .providerId = 0},
        {.templateId = "cE0B0wy4Z", .name = "Crash reports", .vendorId = 0, .providerId = 0},
        {.templateId = "Dw8tBVuw1-ixeG", .name = "Adverts", .vendorId = 0, .providerId = 89},
        {.templateId = "ocv9HNX_g", .name = "Social", .vendorId = 0, .providerId = 0},
    };
}

} // namespace

void ProvideStandIns(Engine::Platform& platform, const StandInOptions& options) {
    const std::string& data = options.dataFolder;
    platform.Provide<Sdk::IAppSuite>(std::make_shared<AppSuiteStandIn>(data));
    platform.Provide<Sdk::IAttributionSdk>(std::make_shared<AttributionStandIn>(data));
    platform.Provide<Sdk::IMediationAnalyticsSdk>(std::make_shared<MediationAnalyticsStandIn>(data));
    platform.Provide<Sdk::ISocialSdk>(std::make_shared<SocialStandIn>());

    ConsentPlatformStandInSettings consent{.variant = options.consentRegion, .services = GameServices()};
    // TCF keeps the country and region codes that the settings start with. CCPA becomes US with
    // CA, and any other variant becomes JP with a blank region, so a variant added later lands in
    // JP too unless it gets a case here.
    if (options.consentRegion != Sdk::ConsentVariant::TCF) {
        consent.countryCode = options.consentRegion == Sdk::ConsentVariant::CCPA ? "US" : "JP";
        consent.regionCode = options.consentRegion == Sdk::ConsentVariant::CCPA ? "CA" : "";
    }
    // The settings are moved away here, so changes to them belong above this line.
    platform.Provide<Sdk::IConsentPlatform>(std::make_shared<ConsentPlatformStandIn>(std::move(consent)));
    platform.Provide<Sdk::IStorePurchasing>(std::make_shared<StorePurchasingStandIn>());
    platform.Provide<Sdk::IInAppReview>(std::make_shared<InAppReviewStandIn>());
    platform.Provide<Sdk::IAdMediationSdk>(std::make_shared<AdMediationStandIn>(ShippedAdUnits()));
    platform.Provide<Sdk::IHeaderBiddingSdk>(std::make_shared<HeaderBiddingStandIn>());
}

} // namespace StandIns
