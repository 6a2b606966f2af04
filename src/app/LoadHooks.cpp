/*
 * Lists the functions that start the modules and their services, each with the load stage it
 * belongs to. Game() puts the list into the Program, and nothing in the list runs while it is
 * built. One of the functions, TrackPackages, hands Osterly a name and an instance for each module
 * and service whose start is measured. The two lists are independent: a module added to the hooks
 * is not tracked until it gets an entry in TrackPackages as well, and an entry there starts
 * nothing.
 */
#include "ads/core/Marlo.h"
#include "ads/mediation/ApplovinMediationService.h"
#include "analytics/Osterly.h"
#include "analytics/bridges/Bridges.h"
#include "analytics/services/AdjustAnalyticsService.h"
#include "analytics/services/AdmostAnalyticsService.h"
#include "analytics/services/FirebaseAnalyticsService.h"
#include "analytics/services/NullServices.h"
#include "app/Types.h"
#include "consent/DataUsageConsentManager.h"
#include "consent/privacy/PrivacyPolicy.h"
#include "consent/services/UsercentricsDataUsageConsentService.h"
#include "core/managers/DateTimeUtility.h"
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/InternetConnectionManager.h"
#include "core/managers/PauseStateManager.h"
#include "economy/dailyrewards/DailyRewardManager.h"
#include "economy/inventory/Hollin.h"
#include "economy/inventory/ItemDatabase.h"
#include "economy/purchases/StoreIapService.h"
#include "economy/purchases/Tessit.h"
#include "engagement/audio/Rimsby.h"
#include "engagement/crosspromo/Braxil.h"
#include "engagement/haptics/Vibrator.h"
#include "engagement/localization/Lindqvar.h"
#include "engagement/rating/Quillet.h"
#include "game/combat/DebugOptions.h"
#include "remoteconfig/Skarn.h"
#include "remoteconfig/services/RemoteConfigServices.h"

namespace App {

using namespace TarnwickGames::Orrin;
using Engine::LoadStage;

namespace {

/// Start-up telemetry watches every module and service that reports a start, in this order.
void TrackPackages() {
    using TarnwickGames::OsterlyModule::TrackedPackage;
    namespace Vistrel = TarnwickGames::VistrelModule;
    namespace Skarn = TarnwickGames::SkarnModule;
    // The consent manager fills two fields of its entry, so the reference lets both point at the
    // same instance. The other entries give one pointer and leave the last field at its default.
    auto& consent = TarnwickGames::DataUsageConsent::DataUsageConsentManager::Instance();
    // Each entry holds the address of an instance, so Instance() has to yield an object as early
    // as this hook, which belongs to SubsystemRegistration, while the functions that start these
    // modules are listed under the other two stages. The names are plain strings that the compiler
    // doesn't compare with the types, so renaming a class leaves its label as it was. In
    // Skarn::Skarn the first word is the alias for SkarnModule and the second is the class;
    // Vistrel works the same way. The bridges, the null services and AdmostAnalyticsService have
    // hooks but no entry here.
    TarnwickGames::OsterlyModule::Osterly::SetTrackedPackages({
        {"Rimsby", &TarnwickGames::RimsbyModule::Rimsby::Instance()},
        {"Hollin", &TarnwickGames::HollinModule::Hollin::Instance()},
        {"Quillet", &TarnwickGames::QuilletModule::Quillet::Instance()},
        {"DataUsageConsentManager", &consent, &consent},
        {"UsercentricsDataUsageConsentService",
         &TarnwickGames::DataUsageConsent::Services::Usercentrics::UsercentricsDataUsageConsentService::Instance()},
        {"Tessit", &TarnwickGames::TessitModule::Tessit::Instance()},
        {"Skarn", &Skarn::Skarn::Instance()},
        {"AdmostRemoteConfigService", &Skarn::Services::Admost::AdmostRemoteConfigService::Instance()},
        {"FirebaseRemoteConfigService", &Skarn::Services::Firebase::FirebaseRemoteConfigService::Instance()},
        {"PrivacyPolicy", &TarnwickGames::PrivacyPolicyPopup::PrivacyPolicy::Instance()},
        {"Braxil", &TarnwickGames::BraxilModule::Braxil::Instance()},
        {"Vistrel", &Vistrel::Vistrel::Instance()},
        {"AdjustAnalyticsService", &Vistrel::Services::Adjust::AdjustAnalyticsService::Instance()},
        {"FirebaseAnalyticsService", &Vistrel::Services::Firebase::FirebaseAnalyticsService::Instance()},
        {"Vibrator", &TarnwickGames::VibrationModule::Vibrator::Instance()},
        {"Marlo", &TarnwickGames::MarloModule::Marlo::Instance()},
        {"ApplovinMediationService",
         &TarnwickGames::MarloModule::Services::Applovin::ApplovinMediationService::Instance()},
    });
}

} // namespace

// The caller gets its own copy of the table. DateTimeUtility and the names that begin with
// Managers are found through the directive for TarnwickGames::Orrin; the daily rewards have a
// Managers namespace too, which is why DailyRewardManager is written in full.
std::vector<Engine::LoadHook> LoadHooks() {
    // The stage of a row, not its place in the list, tells BeforeSceneLoad and AfterSceneLoad work
    // apart, since the two are mixed. ApplovinMediationService is the last row and belongs to
    // BeforeSceneLoad, while Marlo, three rows above it, belongs to AfterSceneLoad. Tessit, Skarn
    // and the consent manager are likewise a stage apart from their services. Vistrel shares a
    // stage with its six analytics services, and ItemDatabase shares one with Hollin, so there the
    // list order is the only order stated: keep the services above Vistrel and ItemDatabase above
    // Hollin.
    return {
        {LoadStage::SubsystemRegistration, DateTimeUtility::Start},
        {LoadStage::SubsystemRegistration, TarnwickGames::OsterlyModule::Osterly::RecordStartupTime},
        {LoadStage::SubsystemRegistration, TrackPackages},
        {LoadStage::BeforeSceneLoad, Managers::GlobalEventsManager::Inject},
        {LoadStage::BeforeSceneLoad, Managers::InternetConnectionManager::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::VibrationModule::Vibrator::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::HollinModule::ItemDatabase::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::HollinModule::Hollin::Inject},
        {LoadStage::AfterSceneLoad, Managers::PauseStateManager::Inject},
        {LoadStage::AfterSceneLoad, TarnwickGames::RimsbyModule::Rimsby::InjectModule},
        {LoadStage::BeforeSceneLoad, TarnwickGames::PrivacyPolicyPopup::PrivacyPolicy::Inject},
        {LoadStage::BeforeSceneLoad,
         TarnwickGames::DataUsageConsent::Services::Usercentrics::UsercentricsDataUsageConsentService::Inject},
        {LoadStage::AfterSceneLoad, TarnwickGames::DataUsageConsent::DataUsageConsentManager::Inject},
        {LoadStage::AfterSceneLoad, Game::DebugOptions::Register},
        {LoadStage::BeforeSceneLoad, TarnwickGames::TessitModule::Services::Store::StoreIapService::Inject},
        {LoadStage::AfterSceneLoad, TarnwickGames::TessitModule::Tessit::AutoInitialize},
        {LoadStage::BeforeSceneLoad, TarnwickGames::VistrelModule::Services::Adjust::AdjustAnalyticsService::Inject},
        {LoadStage::BeforeSceneLoad,
         TarnwickGames::VistrelModule::Services::Firebase::FirebaseAnalyticsService::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::VistrelModule::Services::Admost::AdmostAnalyticsService::Inject},
        {LoadStage::BeforeSceneLoad,
         TarnwickGames::VistrelModule::Services::EngineAnalytics::NullEngineAnalyticsService::Inject},
        {LoadStage::BeforeSceneLoad,
         TarnwickGames::VistrelModule::Services::GameAnalytics::NullGameAnalyticsService::Inject},
        {LoadStage::BeforeSceneLoad,
         TarnwickGames::VistrelModule::Services::Facebook::NullFacebookAnalyticsService::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::VistrelModule::Vistrel::Inject},
        {LoadStage::BeforeSceneLoad,
         TarnwickGames::SkarnModule::Services::Firebase::FirebaseRemoteConfigService::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::SkarnModule::Services::Admost::AdmostRemoteConfigService::Inject},
        {LoadStage::AfterSceneLoad, TarnwickGames::SkarnModule::Skarn::Inject},
        {LoadStage::AfterSceneLoad, TarnwickGames::FirebaseBridge::TWFirebaseBridge::Inject},
        {LoadStage::AfterSceneLoad, TarnwickGames::AdmostBridge::TWAdmostBridge::Inject},
        {LoadStage::AfterSceneLoad, TarnwickGames::FacebookBridge::TWFacebookBridge::Inject},
        {LoadStage::AfterSceneLoad, TarnwickGames::OsterlyModule::Osterly::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::QuilletModule::Quillet::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::Localization::Lindqvar::InjectDefault},
        {LoadStage::AfterSceneLoad, TarnwickGames::MarloModule::Marlo::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::DailyRewardSystem::Managers::DailyRewardManager::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::BraxilModule::Braxil::Inject},
        {LoadStage::BeforeSceneLoad, TarnwickGames::MarloModule::Services::Applovin::ApplovinMediationService::Inject},
    };
}

} // namespace App
