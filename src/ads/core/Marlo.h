#pragma once

#include "ads/core/AdControllers.h"
#include "ads/core/MarloConfig.h"
#include "ads/core/MediationService.h"
#include "core/debug/ModuleDebugger.h"
#include "core/lifecycle/Module.h"
#include "core/storage/Cordel.h"
#include "engine/platform/Network.h"

#include <optional>

namespace TarnwickGames::MarloModule {

class Marlo;

/// The ads module's page: the service's readiness, no-ads, and per format its state, its last records, its
/// threshold lists and buttons, a test placement tag and the analytics switches.
class MarloDebugger final : public Orrin::ModuleDebugger<MarloDebugger, Marlo, MarloConfig> {
public:
    /// The placement tag that every Show button passes; absent at first.
    const std::optional<std::string>& TestTag() const { return _testTag; }

protected:
    void InitializeRequiredParameters() override;

private:
    struct Slots {
        AdRecord data;
        AdRevenueRecord revenue;
    };

    void InitializeOptionalParameters() override;
    template <class TTraits, class TController>
    void AddFormat(TController& controller, Slots& slots, std::string_view prefix, std::string_view formatName,
                   int base);

    std::optional<std::string> _testTag;
    Slots _banner;
    Slots _interstitial;
    Slots _rewardedVideo;
    Slots _appOpen;
    Slots _mrec;
};

/// The ads module: the facade that the game calls for every advert. It keeps the first mediation service that
/// registers, starts it once remote configuration and the inventory have answered, follows the no-ads entitlement
/// of the inventory, keeps the counters and next show times in the encrypted store "Marlo", and reloads adverts
/// when the network returns.
class Marlo final : public Orrin::Module<Marlo, MarloConfig, MarloDebugger> {
public:
    using MediationService = IMediationService<IMediationServiceConfig>;

    static constexpr std::string_view StoreId = "Marlo";

    Utilities::Logger& Logger() override;

    /// The load hook: the debug page, the configuration handed to remote configuration, and the start when the
    /// configuration asks for it (otherwise the start-up sequencer starts the module).
    static void Inject();

    /// The first registration wins; later ones change nothing.
    static void RegisterService(MediationService& service);
    /// Null until a service registers.
    static MediationService* Service();
    /// The player owns the configured no-ads item.
    static bool NoAds();
    /// The advertising id is in the tester list. Only ever turns true.
    static bool IsTesterDevice();
    /// The service's own debugging screen, when there is a service.
    static void OpenDebugMenu();
    /// The no-ads state follows the inventory alone: this only warns.
    static void SetNoAdsActive();

    static BannerAd& Banner() { return Instance()._banner; }
    static InterstitialAd& Interstitial() { return Instance()._interstitial; }
    static RewardedVideoAd& RewardedVideo() { return Instance()._rewardedVideo; }
    static AppOpenAd& AppOpen() { return Instance()._appOpen; }
    static MrecAd& Mrec() { return Instance()._mrec; }

    /// From the first start of the app until the first save event after the service became ready.
    static bool FirstSession();
    static void SetFirstSession(bool value);
    /// US dollars earned by every paid impression so far.
    static double CumulativeRevenue();
    static void SetCumulativeRevenue(double value);
    static int BannerImpressionCount();
    static void SetBannerImpressionCount(int value);
    static int InterstitialImpressionCount();
    static void SetInterstitialImpressionCount(int value);
    static int RewardedImpressionCount();
    static void SetRewardedImpressionCount(int value);

    /// The module's store, opened on first use. It reaches the disk only at the global save event.
    static CordelModule::Cordel& Store();

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    void AfterRemoteConfiguration();
    void AfterInventory();
    void CheckTesterDevice();
    void OnServiceReady(Orrin::InitializationResult result);
    void InitializeAds();
    void AutoLoadAds();
    void OnRewardedVideoClosedForInterstitialCap(bool watched);
    void SaveCordel();
    void HollinOnItemAdded(std::string itemId, int quantity);
    void HollinOnItemRemoved(std::string itemId, int quantity);
    void OnNetworkReachabilityChanged(Engine::NetworkReachability reachability);
    bool OwnsNoAdsItem() const;

    BannerAd _banner;
    InterstitialAd _interstitial;
    RewardedVideoAd _rewardedVideo;
    AppOpenAd _appOpen;
    MrecAd _mrec;
    MediationService* _service = nullptr;
    bool _noAds = false;
    bool _isTesterDevice = false;
    /// Read once, when the service has become ready.
    int _rewardedVideoInterstitialCap = 0;
    Orrin::SetResult _setResult;
    std::unique_ptr<CordelModule::Cordel> _store;
};

} // namespace TarnwickGames::MarloModule
