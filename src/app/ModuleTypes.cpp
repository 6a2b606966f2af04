/*
 * Registers the asset types of the library modules: mostly their configurations, along with the
 * prompts, views and data stores that go with them. The modules themselves are absent, because
 * LoadHooks starts them by function and no asset has to name them. A module with a configuration
 * asset therefore needs an entry here as well as its hook. The engine's audio types are registered
 * here too.
 */
#include "ads/core/MarloConfig.h"
#include "ads/core/services/dummy/DummyMediationService.h"
#include "ads/mediation/ApplovinMediationServiceConfig.h"
#include "analytics/Osterly.h"
#include "analytics/VistrelConfig.h"
#include "analytics/bridges/Bridges.h"
#include "analytics/services/AdjustAnalyticsService.h"
#include "app/Types.h"
#include "consent/DataUsageConsentConfig.h"
#include "consent/popups/ConsentPrompt.h"
#include "consent/privacy/PrivacyPolicy.h"
#include "consent/services/UsercentricsDataUsageConsentService.h"
#include "core/logging/LoggerConfig.h"
#include "core/managers/DateTimeUtility.h"
#include "economy/inventory/HollinConfig.h"
#include "economy/purchases/TessitConfig.h"
#include "engagement/crosspromo/BraxilConfig.h"
#include "engagement/crosspromo/views/CrossPromoViews.h"
#include "engagement/localization/LanguageConfig.h"
#include "engagement/localization/LocalizedView.h"
#include "engagement/rating/Quillet.h"
#include "engagement/rating/RatingPrompt.h"
#include "engine/audio/AudioSource.h"
#include "remoteconfig/Skarn.h"
#include "remoteconfig/services/RemoteConfigServices.h"

namespace App {

// There is no directive here, and the full names keep the modules apart: QuilletModule and
// BraxilModule each have a Views namespace, and several modules have one called Services.
void RegisterModuleTypes(Engine::TypeRegistry& types) {
    types.Add<TarnwickGames::Utilities::LoggerConfig, TarnwickGames::Orrin::DateTimeUtilityConfig>();
    types.Add<TarnwickGames::HollinModule::HollinConfig, TarnwickGames::HollinModule::Models::Item>();
    // These are engine types, yet they are in this list and not in RegisterWorldTypes, so look
    // here when changing what audio assets can name.
    types.Add<Engine::AudioMixer, Engine::AudioSource, Engine::AudioListener>();
    types.Add<TarnwickGames::DataUsageConsent::DataUsageConsentConfig,
              TarnwickGames::DataUsageConsent::Services::Usercentrics::UsercentricsDataUsageConsentServiceConfig,
              TarnwickGames::DataUsageConsent::DetailedConsentView,
              TarnwickGames::PrivacyPolicyPopup::PrivacyPolicyConfig,
              TarnwickGames::PrivacyPolicyPopup::PrivacyPolicyView>();
    types.Add<TarnwickGames::PrivacyPolicyPopup::MarkdownText>();
    types.Add<TarnwickGames::DataUsageConsent::DataConsentLocalizedView>();
    types.Add<TarnwickGames::TessitModule::TessitConfig, TarnwickGames::TessitModule::Models::IapProduct>();
    // Analytics, the Admost bridge, start-up telemetry and remote configuration share this call.
    // AdmostConfig belongs to the bridge's namespace, not to either of the Admost services.
    types.Add<TarnwickGames::VistrelModule::VistrelConfig,
              TarnwickGames::VistrelModule::Services::Adjust::AdjustAnalyticsServiceConfig,
              TarnwickGames::AdmostBridge::AdmostConfig, TarnwickGames::OsterlyModule::OsterlyConfig,
              TarnwickGames::SkarnModule::SkarnConfig,
              TarnwickGames::SkarnModule::Services::Firebase::FirebaseRemoteConfigServiceConfig>();
    types.Add<TarnwickGames::QuilletModule::QuilletConfig, TarnwickGames::QuilletModule::Views::RatingPromptBase,
              TarnwickGames::QuilletModule::Views::SimpleRatingPrompt,
              TarnwickGames::QuilletModule::Views::StarredRatingPrompt,
              TarnwickGames::QuilletModule::Views::StarRatingButton>();
    // DataUsageConsentConfig has a field that points to a BaseDataStore, so the consent
    // configuration relies on this call as well as on its own.
    types.Add<TarnwickGames::Localization::LanguageConfig, TarnwickGames::Localization::BaseDataStore,
              TarnwickGames::Localization::RawDataStore, TarnwickGames::Localization::LocalizedView>();
    // The dummy mediation service has a configuration type here but no row in LoadHooks; the
    // Applovin service has both, its configuration being registered in the last call.
    types.Add<TarnwickGames::MarloModule::MarloConfig,
              TarnwickGames::MarloModule::Services::Dummy::DummyMediationServiceConfig>();
    types.Add<TarnwickGames::BraxilModule::BraxilConfig, TarnwickGames::BraxilModule::Views::CrossPromoCard,
              TarnwickGames::BraxilModule::Views::CrossPromoImageView,
              TarnwickGames::BraxilModule::Views::CrossPromoVideoView>();
    types.Add<TarnwickGames::MarloModule::Services::Applovin::ApplovinMediationServiceConfig>();
}

} // namespace App
