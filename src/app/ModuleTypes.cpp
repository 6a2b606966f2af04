#include "app/Types.h"
#include "consent/DataUsageConsentConfig.h"
#include "consent/popups/ConsentPrompt.h"
#include "consent/privacy/PrivacyPolicy.h"
#include "consent/services/ConsentPlatformService.h"
#include "core/logging/LoggerConfig.h"
#include "core/managers/DateTimeUtility.h"
#include "economy/inventory/HollinConfig.h"
#include "economy/purchases/TessitConfig.h"
#include "engine/audio/AudioSource.h"

namespace App {

void RegisterModuleTypes(Engine::TypeRegistry& types) {
    types.Add<TarnwickGames::Utilities::LoggerConfig, TarnwickGames::Orrin::DateTimeUtilityConfig>();
    types.Add<TarnwickGames::HollinModule::HollinConfig, TarnwickGames::HollinModule::Models::Item>();
    types.Add<Engine::AudioMixer, Engine::AudioSource, Engine::AudioListener>();
    types.Add<TarnwickGames::DataUsageConsent::DataUsageConsentConfig,
              TarnwickGames::DataUsageConsent::Services::ConsentPlatformServiceConfig,
              TarnwickGames::DataUsageConsent::DetailedConsentView,
              TarnwickGames::PrivacyPolicyPopup::PrivacyPolicyConfig,
              TarnwickGames::PrivacyPolicyPopup::PrivacyPolicyView>();
    types.Add<TarnwickGames::TessitModule::TessitConfig, TarnwickGames::TessitModule::Models::IapProduct>();
}

} // namespace App
