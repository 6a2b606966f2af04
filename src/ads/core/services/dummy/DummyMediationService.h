#pragma once

#include "ads/core/AdEvents.h"
#include "ads/core/Marlo.h"
#include "core/lifecycle/Service.h"

namespace TarnwickGames::MarloModule::Services::Dummy {

/// The dummy's settings: whether its start, loads and shows succeed, and how long a load takes.
class DummyMediationServiceConfig final : public Engine::Asset,
                                          public IMediationServiceConfig,
                                          public AdConfigs::IAppOpenAdConfig,
                                          public AdConfigs::IMrecAdConfig {
public:
    void Describe(Engine::Fields& fields) override;

    std::string ApplicationID() const override { return _applicationID; }
    std::string BannerID() const override { return _bannerID; }
    std::string InterstitialID() const override { return _interstitialID; }
    std::string RewardedVideoID() const override { return _rewardedVideoID; }
    std::string AppOpenID() const override { return _appOpenID; }
    std::string MrecID() const override { return _mrecID; }
    bool IsChildApp() const override { return _isChildApp; }

    bool InitializeSuccessfully = true;
    bool LoadBannerSuccessfully = true;
    bool LoadInterstitialSuccessfully = true;
    bool LoadRewardedVideoSuccessfully = true;
    bool LoadAppOpenSuccessfully = true;
    bool LoadMrecSuccessfully = true;
    bool ShowBannerSuccessfully = true;
    bool ShowInterstitialSuccessfully = true;
    bool ShowRewardedVideoSuccessfully = true;
    bool ShowAppOpenSuccessfully = true;
    bool ShowMrecSuccessfully = true;
    /// What the rewarded video reports when it closes.
    bool GiveRewardAfterRewardedVideo = true;
    /// Seconds of real time.
    int LoadBannerDelay = 3;
    int LoadInterstitialDelay = 3;
    int LoadRewardedVideoDelay = 3;
    int LoadAppOpenDelay = 3;
    int LoadMrecDelay = 3;

private:
    std::string _applicationID;
    std::string _bannerID;
    std::string _interstitialID;
    std::string _rewardedVideoID;
    std::string _appOpenID;
    std::string _mrecID;
    bool _isChildApp = false;
};

/// The events, flags and empty records that every dummy ad has.
template <class Events>
class DummyAdBase : public Events {
public:
    bool Enabled() const override { return true; }
    bool IsLoaded() const override { return _isLoaded; }
    bool IsLoading() const override { return _isLoading; }
    bool IsShowing() const override { return _isShowing; }
    /// Never filled.
    AdRecord Data() const override { return nullptr; }
    AdRevenueRecord RevenueData() const override { return nullptr; }
    AdErrorRecord ErrorData() const override { return nullptr; }
    void Initialize() override {}

protected:
    bool _isLoaded = false;
    bool _isLoading = false;
    bool _isShowing = false;
};

/// An interstitial, rewarded video or app-open ad that loads after its delay and shows and closes at once.
template <class Traits>
class DummyFullScreenAd final : public DummyAdBase<FullScreenAdEvents> {
public:
    void Load() override;
    void Show(const std::string& adTag) override;

private:
    void Finish();
};

/// A banner or MREC that loads after its delay, once per request, and shows on request.
template <class Traits>
class DummyPartialScreenAd final : public DummyAdBase<PartialScreenAdEvents> {
public:
    bool IsDestroyed() const override { return _isDestroyed; }

    void Load() override;
    void Show(const std::string& adTag) override;
    void Hide() override;
    void Destroy() override;

private:
    void Finish();

    bool _isDestroyed = false;
};

struct DummyInterstitialTraits;
struct DummyRewardedVideoTraits;
struct DummyAppOpenTraits;
struct DummyBannerTraits;
struct DummyMrecTraits;

using DummyInterstitialAd = DummyFullScreenAd<DummyInterstitialTraits>;
using DummyRewardedVideoAd = DummyFullScreenAd<DummyRewardedVideoTraits>;
using DummyAppOpenAd = DummyFullScreenAd<DummyAppOpenTraits>;
using DummyBannerAd = DummyPartialScreenAd<DummyBannerTraits>;
using DummyMrecAd = DummyPartialScreenAd<DummyMrecTraits>;

/// A mediation service without an SDK: its ads pretend to load after a delay and to show at once, succeeding or
/// failing as its settings say. Nothing registers it by itself; a build that wants it registers it first.
class DummyMediationService final : public Orrin::Service<DummyMediationService, Marlo, MarloConfig, MarloDebugger>,
                                    public IMediationService<DummyMediationServiceConfig>,
                                    public IAppOpenAdHandler,
                                    public IMrecAdHandler {
public:
    DummyMediationService();
    ~DummyMediationService() override;

    Utilities::Logger& Logger() override;
    void RegisterToModule() override;

    void WhenReady(Engine::Action<Orrin::InitializationResult> callback) override {
        ServiceLifecycle::WhenReady(std::move(callback));
    }
    bool Ready() const override { return ServiceLifecycle::Ready(); }
    std::string SDKVersion() const override { return "1.0.0"; }
    /// Loaded on first use; the defaults when there is no asset.
    const DummyMediationServiceConfig* ServiceConfig() const override;
    void Initialize() override { ServiceLifecycle::Initialize(); }
    void OpenDebugMenu() override {}
    std::string_view ServiceName() const override { return "DummyMediationService"; }

    IAdPartialScreen* Banner() override;
    IAdFullScreen* Interstitial() override;
    IAdFullScreen* RewardedVideo() override;
    IAdFullScreen* AppOpen() override;
    IAdPartialScreen* Mrec() override;

private:
    void OnInitialize(Orrin::SetResult setResult) override;

    std::unique_ptr<DummyBannerAd> _banner;
    std::unique_ptr<DummyInterstitialAd> _interstitial;
    std::unique_ptr<DummyRewardedVideoAd> _rewardedVideo;
    std::unique_ptr<DummyAppOpenAd> _appOpen;
    std::unique_ptr<DummyMrecAd> _mrec;
    mutable std::shared_ptr<DummyMediationServiceConfig> _serviceConfig;
};

} // namespace TarnwickGames::MarloModule::Services::Dummy
