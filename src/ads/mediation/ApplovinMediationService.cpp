/*
 * Brings the mediation SDK up in stages and builds the ad objects on its answer. OnInitialize
 * checks the key and the SDK, subscribes to the SDK's start event and then waits for the consent
 * manager. StartSdks follows with header bidding, when enabled, and the mediation SDK itself.
 * OnSdkInitializedEvent ends the sequence: it passes consent on, creates and initializes the ad
 * objects, and reports the result through the stored _initEvent.
 */
#include "ads/mediation/ApplovinMediationService.h"

#include "ads/mediation/BannerAds.h"
#include "ads/mediation/FullScreenAds.h"
#include "ads/mediation/MrecAd.h"
#include "consent/DataUsageConsentManager.h"
#include "engine/runtime/MainThreadQueue.h"
#include "remoteconfig/Skarn.h"
#include "sdk/attribution/AttributionSdk.h"

namespace TarnwickGames::MarloModule::Services::Applovin {
namespace {

using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using Orrin::FailureReason;
using Orrin::InitializationResult;

// Returns the slot itself by reference, so that ServiceConfig can fill it in place and Inject can
// register the same shared object that the service reads.
std::shared_ptr<ApplovinMediationServiceConfig>& CachedConfig() {
    struct Cache {
        std::shared_ptr<ApplovinMediationServiceConfig> config;
    };
    return Engine::PerRun<Cache>().config;
}

} // namespace

// These two objects exist from construction, so AppOpen() and Mrec() give a pointer even before
// the SDK has started. They are initialized only with the others, in OnSdkInitializedEvent.
ApplovinMediationService::ApplovinMediationService()
    : _appOpen(std::make_unique<FullScreenUnitAd<AppOpenTraits>>()), _mrec(std::make_unique<MrecAd>()) {}

// Defined here because the header only forward-declares the ad classes, and unique_ptr needs the
// complete types to delete them.
ApplovinMediationService::~ApplovinMediationService() = default;

Utilities::Logger& ApplovinMediationService::Logger() {
    return Utilities::LogManager::GetLogger("Marlo-Applovin");
}

void ApplovinMediationService::Inject() {
    auto& service = Instance();
    // Called for its side effect: it fills the cached slot, which would otherwise still be empty
    // when the next line registers it.
    service.ServiceConfig();
    SkarnModule::Skarn::RegisterConfig(CachedConfig());
    service.RegisterToModule();
}

void ApplovinMediationService::RegisterToModule() {
    Marlo::RegisterService(Instance());
}

const ApplovinMediationServiceConfig* ApplovinMediationService::ServiceConfig() const {
    auto& config = CachedConfig();
    if (!config) {
        config = Orrin::TWUtility::LoadConfig<ApplovinMediationServiceConfig>();
        // Callers dereference the result without a check, so a failed load must still leave an
        // object. Its SDK key is empty, which makes OnInitialize end with InvalidConfig.
        if (!config) {
            config = std::make_shared<ApplovinMediationServiceConfig>();
        }
    }
    return config.get();
}

std::string ApplovinMediationService::SDKVersion() const {
    const auto* sdk = Support::MediationSdk();
    return sdk ? sdk->Version() : std::string();
}

void ApplovinMediationService::OpenDebugMenu() {
    if (auto* sdk = Support::MediationSdk()) {
        sdk->ShowMediationDebugger();
    }
}

IAdPartialScreen* ApplovinMediationService::Banner() {
    return _banner.get();
}

IAdFullScreen* ApplovinMediationService::Interstitial() {
    return _interstitial.get();
}

IAdFullScreen* ApplovinMediationService::RewardedVideo() {
    return _rewardedVideo.get();
}

IAdFullScreen* ApplovinMediationService::AppOpen() {
    return _appOpen.get();
}

IAdPartialScreen* ApplovinMediationService::Mrec() {
    return _mrec.get();
}

void ApplovinMediationService::OnInitialize(Orrin::SetResult setResult) {
    // Stored before the checks because the early failures below and the much later SDK event all
    // report through it.
    _initEvent = std::move(setResult);
    const auto* config = ServiceConfig();
    auto* sdk = Support::MediationSdk();
    if (config->ApplicationID().empty()) {
        Logger().Error("Application ID is invalid!");
        // The reason is set before the result is reported, so that a listener can already read it
        // when it hears of the failure.
        SetFailureReason(FailureReason::InvalidConfig);
        _initEvent(InitializationResult::FailedToInitialize);
        return;
    }
    if (!sdk) {
        Logger().Error("No ad-mediation SDK is available.");
        SetFailureReason(FailureReason::ThirdParty);
        _initEvent(InitializationResult::FailedToInitialize);
        return;
    }
    // Subscribed before StartSdks can call InitializeSdk, so that the start event cannot be
    // missed.
    sdk->SdkInitialized().Subscribe({this, &ApplovinMediationService::OnSdkInitializedEvent});
    sdk->SetVerboseLogging(config->VerboseLogging);
    sdk->SetSdkKey(config->ApplicationID());
    if (auto* attribution = Engine::Runtime::Current().Find<Sdk::IAttributionSdk>()) {
        // Start-up does not wait for this id. It comes through a callback that is moved to the
        // main thread, and the SDK is looked up again at that point.
        attribution->GetAdid(Engine::OnMainThread(Engine::Action<std::string>(this, [this](const std::string& id) {
            Logger().Debug("MaxSdk user id set to: " + id);
            if (auto* mediation = Support::MediationSdk()) {
                mediation->SetUserId(id);
            }
        })));
    }
    auto& consent = DataUsageConsentManager::Instance();
    if (!consent.Ready()) {
        Logger().Warn("DataUsageConsentManager is required for ApplovinMediationService. Will continue after "
                      "DataUsageConsentManager initialization");
    }
    // The consent manager's own result is ignored: the SDKs start whichever result it reports. The
    // warning above therefore marks a delay and not a failure.
    consent.WhenReady({this, [this](InitializationResult) { StartSdks(); }});
}

void ApplovinMediationService::StartSdks() {
    if (ServiceConfig()->AmazonAdapterEnabled) {
        StartHeaderBidding();
    }
    if (auto* sdk = Support::MediationSdk()) {
        sdk->InitializeSdk();
    }
}

void ApplovinMediationService::StartHeaderBidding() {
    auto* bidding = Support::HeaderBidding();
    if (!bidding) {
        return;
    }
    const auto* config = ServiceConfig();
    const auto marloConfig = Marlo::Config();
    Logger().Debug("Initializing Amazon Adapter...");
    bidding->Initialize(config->AmazonAppId());
    // Test mode needs both a tester device and the flag in the ads module's configuration. That
    // configuration can be null, which counts as off.
    bidding->SetTestMode(Marlo::IsTesterDevice() && marloConfig && marloConfig->OpenMediationDebuggerOnTestDevices);
    bidding->EnableLogging(config->AmazonVerboseLogs);
    bidding->UseGeoLocation(config->AmazonCanUseGeoLocation);
    bidding->SetMraidPolicy(config->AmazonMraidPolicy);
    bidding->SetAdNetwork(Sdk::BidAdNetwork::AdMediation);
    bidding->SetMraidSupportedVersions(config->AmazonMraidSupportedVersions);
}

void ApplovinMediationService::OnSdkInitializedEvent(Sdk::MediationSdkConfiguration configuration) {
    auto& logger = Logger();
    logger.DebugFormat("Initialized: {0}", configuration.isSuccessfullyInitialized ? "True" : "False");
    logger.DebugFormat("Consent Status: {0}", Engine::NameOf(configuration.consentDialogState));
    logger.Debug("Country Code: " + configuration.countryCode);
    auto* sdk = Support::MediationSdk();
    sdk->SetMuted(ServiceConfig()->MuteAudio);
    sdk->SetCreativeDebuggerEnabled(Marlo::IsTesterDevice());
    const auto marloConfig = Marlo::Config();
    if (Marlo::IsTesterDevice() && marloConfig && marloConfig->OpenMediationDebuggerOnTestDevices) {
        OpenDebugMenu();
    }
    // Comes before the ad objects are created and initialized, so that whatever they ask of the
    // SDK follows the user's answer.
    SetConsent();
    // These three are built here and not in the constructor, so a null getter tells callers that
    // the SDK has not answered yet. They are created and initialized even when the SDK reports a
    // failed start.
    _banner = std::make_unique<BusinessBannerAd>();
    _interstitial = std::make_unique<BusinessFullScreenAd<BusinessInterstitialTraits>>();
    _rewardedVideo = std::make_unique<BusinessFullScreenAd<BusinessRewardedVideoTraits>>();
    _banner->Initialize();
    _interstitial->Initialize();
    _rewardedVideo->Initialize();
    _appOpen->Initialize();
    _mrec->Initialize();
    // Raised after all five objects are initialized, so that a listener that reacts at once finds
    // them ready for use.
    _initEvent(configuration.isSuccessfullyInitialized ? InitializationResult::Initialized
                                                       : InitializationResult::FailedToInitialize);
    // Later consent changes are followed only after a successful start. The flag keeps a repeated
    // start event from subscribing again, which would run SetConsent more than once for each
    // change.
    if (configuration.isSuccessfullyInitialized && !_consentSubscribed) {
        _consentSubscribed = true;
        DataUsageConsentManager::ConsentUpdated().Subscribe({this, &ApplovinMediationService::SetConsent});
    }
}

void ApplovinMediationService::SetConsent() {
    const UserResponse answer = DataUsageConsentManager::GetConsent(APPLOVIN_TEMPLATE_ID);
    // An Unknown answer leaves the SDK's setting untouched instead of passing as a refusal. Of the
    // other answers, only Yes is sent as true.
    if (auto* sdk = Support::MediationSdk(); sdk && answer != UserResponse::Unknown) {
        sdk->SetHasUserConsent(answer == UserResponse::Yes);
    }
    Logger().DebugFormat("Applovin consent: {0}", Engine::NameOf(answer));
}

} // namespace TarnwickGames::MarloModule::Services::Applovin
