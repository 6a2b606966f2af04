#pragma once

#include "ads/core/Marlo.h"
#include "ads/mediation/ApplovinMediationServiceConfig.h"
#include "core/lifecycle/Service.h"

namespace TarnwickGames::MarloModule::Services::Applovin {

class BusinessBannerAd;
class MrecAd;
template <class Traits>
class FullScreenUnitAd;
template <class Traits>
class BusinessFullScreenAd;
struct AppOpenTraits;
struct BusinessInterstitialTraits;
struct BusinessRewardedVideoTraits;

/// Plugs the ad-mediation SDK into the ads module: starts it once consent has been decided (and the header-bidding
/// SDK first, when that is on), passes consent and the user id on, and owns the five ad objects that the ads
/// module's controllers drive. The objects find the configuration and the logger through the one instance.
class ApplovinMediationService final
    : public Orrin::Service<ApplovinMediationService, Marlo, MarloConfig, MarloDebugger>,
      public IMediationService<ApplovinMediationServiceConfig>,
      public IAppOpenAdHandler,
      public IMrecAdHandler {
public:
    static constexpr std::string_view APPLOVIN_TEMPLATE_ID = "vEsoKIxI2";
    static constexpr std::string_view AMAZON_AD_RESPONSE = "amazon_ad_response";
    static constexpr std::string_view AMAZON_AD_ERROR = "amazon_ad_error";

    ApplovinMediationService();
    ~ApplovinMediationService() override;

    Utilities::Logger& Logger() override;
    /// The load hook: the configuration goes to remote configuration, then the service to the ads module.
    static void Inject();

    void WhenReady(Engine::Action<Orrin::InitializationResult> callback) override {
        Lifecycle::WhenReady(std::move(callback));
    }
    void Initialize() override { Lifecycle::Initialize(); }
    bool Ready() const override { return Lifecycle::Ready(); }
    std::string SDKVersion() const override;
    /// Loaded on the first read; a missing asset reads as a fresh one.
    const ApplovinMediationServiceConfig* ServiceConfig() const override;
    void OpenDebugMenu() override;
    std::string_view ServiceName() const override { return "ApplovinMediationService"; }

    /// Null until the SDK has started.
    IAdPartialScreen* Banner() override;
    IAdFullScreen* Interstitial() override;
    IAdFullScreen* RewardedVideo() override;
    IAdFullScreen* AppOpen() override;
    IAdPartialScreen* Mrec() override;

    /// Does nothing on this platform.
    void SetAdvertiserTrackingEnabled(bool) {}

protected:
    void RegisterToModule() override;

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    void StartSdks();
    void StartHeaderBidding();
    void OnSdkInitializedEvent(Sdk::MediationSdkConfiguration configuration);
    void SetConsent();

    Orrin::SetResult _initEvent;
    std::unique_ptr<BusinessBannerAd> _banner;
    std::unique_ptr<BusinessFullScreenAd<BusinessInterstitialTraits>> _interstitial;
    std::unique_ptr<BusinessFullScreenAd<BusinessRewardedVideoTraits>> _rewardedVideo;
    std::unique_ptr<FullScreenUnitAd<AppOpenTraits>> _appOpen;
    std::unique_ptr<MrecAd> _mrec;
    bool _consentSubscribed = false;
};

} // namespace TarnwickGames::MarloModule::Services::Applovin
