#include "app/Types.h"
#include "consent/DataUsageConsentManager.h"
#include "consent/privacy/PrivacyPolicy.h"
#include "consent/services/ConsentPlatformService.h"
#include "core/managers/DateTimeUtility.h"
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/InternetConnectionManager.h"
#include "core/managers/PauseStateManager.h"
#include "economy/inventory/Hollin.h"
#include "economy/inventory/ItemDatabase.h"
#include "economy/purchases/StoreIapService.h"
#include "economy/purchases/Tessit.h"
#include "engagement/audio/Rimsby.h"
#include "engagement/haptics/Vibrator.h"
#include "game/combat/DebugOptions.h"

namespace App {

using namespace TarnwickGames::Orrin;
using Engine::LoadStage;

std::vector<Engine::LoadHook> LoadHooks() {
    return {
        {LoadStage::SubsystemRegistration, DateTimeUtility::Start},
        {LoadStage::BeforeSceneLoad, Managers::GlobalEventsManager::Inject},
        {LoadStage::BeforeSceneLoad, Managers::InternetConnectionManager::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::VibrationModule::Vibrator::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::HollinModule::ItemDatabase::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::HollinModule::Hollin::Inject},
        {LoadStage::AfterSceneLoad, Managers::PauseStateManager::Inject},
        {LoadStage::AfterSceneLoad, TarnwickGames::RimsbyModule::Rimsby::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::PrivacyPolicyPopup::PrivacyPolicy::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::DataUsageConsent::Services::ConsentPlatformService::Inject},
        {LoadStage::AfterSceneLoad, TarnwickGames::DataUsageConsent::DataUsageConsentManager::Inject},
        {LoadStage::AfterSceneLoad, Game::DebugOptions::Register},
        {LoadStage::BeforeSceneLoad, TarnwickGames::TessitModule::Services::Store::StoreIapService::Inject},
        {LoadStage::AfterSceneLoad, TarnwickGames::TessitModule::Tessit::AutoInitialize},
    };
}

} // namespace App
