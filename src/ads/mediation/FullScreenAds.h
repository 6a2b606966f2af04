#pragma once

#include "ads/mediation/AdObjectSupport.h"

#include <atomic>

namespace TarnwickGames::MarloModule::Services::Applovin {

/// The names of an object's SDK callback handlers, as its log lines give them.
struct CallbackNames {
    std::string_view loaded;
    std::string_view loadFailed;
    std::string_view displayed;
    std::string_view displayFailed;
    std::string_view clicked;
    std::string_view hidden;
    std::string_view revenuePaid;
    std::string_view receivedReward;
};

// The traits of the family, and the names the system knows its members by.

/// What an object of the unit kind does that another does not. Texts are its log lines.
struct FullScreenUnitTraitsBase {
    /// The object's own unit id, given at construction; callbacks of other units are dropped before queueing.
    static constexpr bool OwnUnit = true;
    static constexpr bool HoldsLoads = true;
    static constexpr bool Rewarded = false;
    /// A second Initialize only logs its first line.
    static constexpr bool InitializesOnce = true;
    static constexpr bool FillsNetworkPlacement = true;
    /// The initialisation lines end with the unit id.
    static constexpr bool InitLinesNameUnit = true;
    static constexpr std::string_view InitAttempt{};
    static constexpr std::string_view InitDoing{};
    /// The prefix of the load, show and hold lines; none of those lines without it.
    static constexpr std::string_view Tag{};
    static constexpr std::string_view InvalidId{};
    /// The prefix of the callback lines, and whether the information's text carries it too.
    static constexpr std::string_view CallbackTag{};
};

struct UnitInterstitialTraits : FullScreenUnitTraitsBase {
    static constexpr Sdk::FullScreenFormat Format = Sdk::FullScreenFormat::Interstitial;
    static constexpr std::string_view Label = "INTER";
    static constexpr std::string_view Name = "UnitInterstitialAd";
    static constexpr std::string_view InitAttempt = "[UNITINTERSTITIALAD] Attempt to initialize ad: ";
    static constexpr std::string_view InitDoing = "[UNITINTERSTITIALAD] Initializing ad: ";
    static constexpr std::string_view Tag = "[UNITINTERAD] ";
    static constexpr std::string_view InvalidId = "[UNITINTERAD] Interstitial ID is invalid";
    static constexpr std::string_view CallbackTag = "[UNITINTERAD] ";
    static constexpr std::string_view ShowLine = "[UNITINTERAD] Request interstitial show: ";
    static constexpr CallbackNames Handlers{"OnInterstitialLoaded",      "OnInterstitialLoadFailed",
                                            "OnInterstitialDisplayed",   "OnInterstitialAdFailedToDisplay",
                                            "OnInterstitialClicked",     "OnInterstitialHidden",
                                            "OnInterstitialRevenuePaid", ""};
    static std::string ConfiguredId(const ApplovinMediationServiceConfig&) { return {}; }
    static bool PreBids(const ApplovinMediationServiceConfig& config, const std::string& unitId) {
        return config.AmazonAdapterEnabled && config.AmazonInterstitialEnabled && unitId == config.InterstitialID();
    }
    static std::string Slot(const ApplovinMediationServiceConfig& config) { return config.AmazonInterstitialId(); }
};

struct UnitRewardedVideoTraits : FullScreenUnitTraitsBase {
    static constexpr Sdk::FullScreenFormat Format = Sdk::FullScreenFormat::Rewarded;
    static constexpr std::string_view Label = "REWARDED";
    static constexpr std::string_view Name = "UnitRewardedVideoAd";
    static constexpr bool Rewarded = true;
    static constexpr std::string_view InitAttempt = "[UNITREWARDEDAD] Attempt to initialize ad: ";
    static constexpr std::string_view InitDoing = "[UNITREWARDEDAD] Initializing ad: ";
    static constexpr std::string_view InvalidId = "Rewarded Video ID is invalid";
    static constexpr std::string_view ShowLine{};
    static constexpr CallbackNames Handlers{
        "OnRewardedAdLoaded",  "OnRewardedAdLoadFailed", "OnRewardedAdDisplayed",   "OnRewardedAdFailedToDisplay",
        "OnRewardedAdClicked", "OnRewardedAdHidden",     "OnRewardedAdRevenuePaid", "OnRewardedAdReceivedReward"};
    static std::string ConfiguredId(const ApplovinMediationServiceConfig&) { return {}; }
    static bool PreBids(const ApplovinMediationServiceConfig& config, const std::string&) {
        return config.AmazonAdapterEnabled && config.AmazonRewardedVideoEnabled;
    }
    static std::string Slot(const ApplovinMediationServiceConfig& config) { return config.AmazonRewardedVideoId(); }
};

struct AppOpenTraits : FullScreenUnitTraitsBase {
    static constexpr Sdk::FullScreenFormat Format = Sdk::FullScreenFormat::AppOpen;
    static constexpr std::string_view Label = "APPOPEN";
    static constexpr std::string_view Name = "AppOpenAd";
    static constexpr bool OwnUnit = false;
    static constexpr bool HoldsLoads = false;
    static constexpr bool InitializesOnce = false;
    static constexpr bool FillsNetworkPlacement = false;
    static constexpr std::string_view InvalidId = "App Open ID is invalid";
    static constexpr std::string_view ShowLine{};
    static constexpr CallbackNames Handlers{
        "OnAppOpenAdLoaded",  "OnAppOpenAdLoadFailed", "OnAppOpenAdDisplayed",   "OnAppOpenAdFailedToDisplay",
        "OnAppOpenAdClicked", "OnAppOpenAdHidden",     "OnAppOpenAdRevenuePaid", ""};
    static std::string ConfiguredId(const ApplovinMediationServiceConfig& config) { return config.AppOpenID(); }
    static bool PreBids(const ApplovinMediationServiceConfig&, const std::string&) { return false; }
    static std::string Slot(const ApplovinMediationServiceConfig&) { return {}; }
};

struct SingleInterstitialTraits : UnitInterstitialTraits {
    static constexpr std::string_view Name = "InterstitialAd";
    static constexpr bool OwnUnit = false;
    static constexpr bool InitLinesNameUnit = false;
    static constexpr std::string_view InitAttempt = "[INTERSTITIALAD] Attempt to initialize ad";
    static constexpr std::string_view InitDoing = "[INTERSTITIALAD] Initializing ad";
    static constexpr std::string_view Tag{};
    static constexpr std::string_view InvalidId = "Interstitial ID is invalid";
    static constexpr std::string_view CallbackTag{};
    static constexpr std::string_view ShowLine{};
    static std::string ConfiguredId(const ApplovinMediationServiceConfig& config) { return config.InterstitialID(); }
    static bool PreBids(const ApplovinMediationServiceConfig& config, const std::string&) {
        return config.AmazonAdapterEnabled && config.AmazonInterstitialEnabled;
    }
};

struct SingleRewardedVideoTraits : UnitRewardedVideoTraits {
    static constexpr std::string_view Name = "RewardedVideoAd";
    static constexpr bool OwnUnit = false;
    static constexpr bool InitLinesNameUnit = false;
    static constexpr std::string_view InitAttempt = "[REWARDEDAD] Attempt to initialize ad";
    static constexpr std::string_view InitDoing = "[REWARDEDAD] Initializing ad";
    static std::string ConfiguredId(const ApplovinMediationServiceConfig& config) { return config.RewardedVideoID(); }
};

/// What the two multi-unit objects read and write.
struct MultiInterstitialTraits {
    using UnitTraits = UnitInterstitialTraits;
    static constexpr std::string_view Tag = "[MULTIINTERAD] ";
    static constexpr std::string_view TimeoutContext = "FirstInterstitialTimeoutContext";
    static constexpr std::string_view InitLine = "[MULTIINTERAD] Initialize interstitials";
    static constexpr std::string_view TimeoutLine = "[MULTIINTERAD] First interstitial timeout. Continue...";
    static constexpr std::string_view Title = "Interstitial";
    static constexpr std::string_view Lower = "interstitial";
    /// Load, show and hold lines, the first-unit line; Initialize skips units already initialised.
    static constexpr bool Talkative = true;
    /// The current choice in the score is the last switched-to unit, not the selected one.
    static constexpr bool ScoresLastSwitched = true;
    static bool UseFirstTimeout(const ApplovinMediationServiceConfig& config) {
        return config.UseFirstInterstitialTimeout();
    }
    static float FirstTimeout(const ApplovinMediationServiceConfig& config) {
        return config.FirstInterstitialTimeout();
    }
    static bool ForceSwitchEnabled(const ApplovinMediationServiceConfig& config) {
        return config.InterstitialForceSwitchEnabled();
    }
    static float ForceSwitchInterval(const ApplovinMediationServiceConfig& config) {
        return config.InterstitialForceSwitchInterval();
    }
    static bool AutoLoadAfterClose();
};

struct MultiRewardedVideoTraits {
    using UnitTraits = UnitRewardedVideoTraits;
    static constexpr std::string_view Tag = "[MULTIREWARDEDAD] ";
    static constexpr std::string_view TimeoutContext = "FirstRewardedVideoTimeoutContext";
    static constexpr std::string_view InitLine = "[MULTIREWARDEDAD] Initialize rewarded ads";
    static constexpr std::string_view TimeoutLine = "[MULTIREWARDEDAD] First rewarded video timeout. Continue...";
    static constexpr std::string_view Title = "Rewarded Video";
    static constexpr std::string_view Lower = "rewarded video";
    static constexpr bool Talkative = false;
    static constexpr bool ScoresLastSwitched = false;
    static bool UseFirstTimeout(const ApplovinMediationServiceConfig& config) {
        return config.UseFirstRewardedVideoTimeout();
    }
    static float FirstTimeout(const ApplovinMediationServiceConfig& config) {
        return config.FirstRewardedVideoTimeout();
    }
    static bool ForceSwitchEnabled(const ApplovinMediationServiceConfig& config) {
        return config.RewardedVideoForceSwitchEnabled();
    }
    static float ForceSwitchInterval(const ApplovinMediationServiceConfig& config) {
        return config.RewardedVideoForceSwitchInterval();
    }
    static bool AutoLoadAfterClose();
};

/// The log lines and choices of the two business objects.
struct BusinessInterstitialTraits {
    using MultiTraits = MultiInterstitialTraits;
    static constexpr bool Interstitial = true;
    /// The ads module's controller of the format.
    static const IAd& Controller();
};

struct BusinessRewardedVideoTraits {
    using MultiTraits = MultiRewardedVideoTraits;
    static constexpr bool Interstitial = false;
    static const IAd& Controller();
};

/// One full-screen ad unit over the SDK. The unit objects, the app-open object and the single-unit objects differ
/// only in what their traits say: where the unit id comes from, whether callbacks of other units are dropped,
/// whether loads can be held back, when a bid is asked for first, and their log lines.
template <class Traits>
class FullScreenUnitAd final : public UnitAdState<FullScreenUnitAd<Traits>, FullScreenAdEvents>,
                               public LoadHold<FullScreenUnitAd<Traits>, Traits::HoldsLoads> {
public:
    /// `adUnitId` is trimmed; objects whose traits read the id from the configuration ignore it.
    explicit FullScreenUnitAd(std::string_view adUnitId = {});

    const std::string& AdUnitId() const { return _adUnitId; }
    bool Initialized() const { return _initialized; }
    /// US dollars reported with the last successfully loaded ad; never reset.
    double Revenue() const { return _revenue; }
    std::string ToString() const { return std::string(Traits::Name); }
    /// Its own id, or the configured one read afresh.
    std::string UnitId() const;

    bool Enabled() const override { return !UnitId().empty(); }
    bool IsLoaded() const override;

    void Initialize() override;
    void Load() override;
    void Show(const std::string& adTag) override;

private:
    friend LoadHold<FullScreenUnitAd, Traits::HoldsLoads>;
    using State = UnitAdState<FullScreenUnitAd, FullScreenAdEvents>;
    using State::_clicked, State::_closed, State::_failedToShow, State::_loadedStatusChanged, State::_shown;
    using State::_data, State::_extraParameters, State::_isLoading, State::_isShowing;

    void HoldLoads();
    void ReleaseLoads();
    void LoadInternal();
    void PreBid();
    void LogCallback(Utilities::LogLevel level, std::string_view handler, const std::string& adUnitId,
                     const std::string& text);

    void OnLoaded(const std::string& adUnitId, const Sdk::AdInfo& info);
    void OnLoadFailed(const std::string& adUnitId, const Sdk::ErrorInfo& error);
    void OnDisplayed(const std::string& adUnitId);
    void OnDisplayFailed(const std::string& adUnitId, const Sdk::ErrorInfo& error);
    void OnClicked(const std::string& adUnitId);
    void OnHidden(const std::string& adUnitId);
    void OnRevenuePaid(const std::string& adUnitId, const Sdk::AdInfo& info);
    void OnReceivedReward(const std::string& adUnitId, const Sdk::Reward& reward);

    bool _watched = false;
    bool _blockLoad = false;
    bool _loadRequested = false;
    const std::string _adUnitId;
    bool _initialized = false;
    double _revenue = 0;
    std::shared_ptr<Sdk::IBidRequest> _amazonRequest;
};

/// Several units of one full-screen format behind one object: the first unit loads alone at the start, the others
/// once it has answered or a first-load timeout has passed; every show goes to the unit of the best revenue score.
template <class Traits>
class MultiFullScreenAd final : public FullScreenAdEvents, public Abstraction::IApplovinAd {
public:
    using Unit = FullScreenUnitAd<typename Traits::UnitTraits>;

    explicit MultiFullScreenAd(const std::vector<std::string>& ads);

    /// That of the selected unit, or empty without one.
    std::string ToString() const { return _selectedAd ? _selectedAd->ToString() : std::string(); }
    const std::vector<std::unique_ptr<Unit>>& Units() const { return _adList; }

    bool Enabled() const override;
    bool IsLoaded() const override;
    bool IsLoading() const override;
    bool IsShowing() const override;
    AdRecord Data() const override { return _selectedAd ? _selectedAd->Data() : nullptr; }
    AdRevenueRecord RevenueData() const override { return _selectedAd ? _selectedAd->RevenueData() : nullptr; }
    AdErrorRecord ErrorData() const override { return _selectedAd ? _selectedAd->ErrorData() : nullptr; }

    void Initialize() override;
    void Load() override;
    void Show(const std::string& adTag) override;
    void BlockLoad() override;
    void UnblockLoad() override;

    void RegisterEvents(IAdFullScreen* fullScreenAd);
    void UnregisterEvents(IAdFullScreen* fullScreenAd);

    /// The handlers of the units' events, which log and re-raise them.
    void OnFailedToLoad();
    void OnLoaded();
    void OnLoadedStatusChanged();
    void OnShown(AdRecord record);
    void OnClicked();
    void OnFailedToShow();
    void OnClosed(bool completed);
    void OnAdDataObtained(AdRecord record);
    void OnRevenueDataObtained(AdRecord record, AdRevenueRecord revenue);
    void OnErrorDataObtained(AdRecord record, AdErrorRecord error);

private:
    void FirstAdTimeout();
    void ContinueAfterFirstAd();
    void SelectAdByRevenue();
    double Score(const Unit& unit, Engine::DateTime now);
    void Log(std::string_view text);
    void LogHandler(std::string_view name);

    bool _init = false;
    bool _blockLoad = false;
    bool _loadRequested = false;
    std::string _lastSwitchedAd;
    Unit* _firstAd = nullptr;
    Unit* _selectedAd = nullptr;
    std::vector<std::unique_ptr<Unit>> _adList;
    std::map<std::string, Engine::DateTime> _adSwitchDates;
};

/// The object that the service hands to the ads module for a full-screen format: it passes every call to the
/// multi-unit object when revenue ranking is on for the format, else to the default unit, and can hold loads back.
template <class Traits>
class BusinessFullScreenAd final : public CurrentAdGetters<FullScreenAdEvents, IAdFullScreen>,
                                   public Abstraction::IApplovinAd {
public:
    BusinessFullScreenAd();

    IAdFullScreen* Current() const { return _current; }

    void Initialize() override;
    void Load() override;
    void Show(const std::string& adTag) override;
    void BlockLoad() override;
    void UnblockLoad() override;

    void RegisterEvents(IAdFullScreen* fullScreenAd);
    void UnregisterEvents(IAdFullScreen* fullScreenAd);

    /// The handlers of the current object's events that do more than re-raise them.
    void OnFailedToLoad();
    void OnLoaded();
    /// Raises this object's record rather than the inner one's.
    void OnShown(AdRecord) { _shown.Raise(Data()); }

private:
    std::string CurrentName() const;

    bool _blockLoad = false;
    bool _loadRequested = false;
    std::unique_ptr<MultiFullScreenAd<typename Traits::MultiTraits>> _multiAd;
    std::unique_ptr<FullScreenUnitAd<typename Traits::MultiTraits::UnitTraits>> _defaultAd;
};

namespace Interstitials {
using UnitInterstitialAd = FullScreenUnitAd<UnitInterstitialTraits>;
using MultiInterstitialAd = MultiFullScreenAd<MultiInterstitialTraits>;
using BusinessInterstitialAd = BusinessFullScreenAd<BusinessInterstitialTraits>;
/// The single-unit interstitial over the configured unit, which the service does not use.
using InterstitialAd = FullScreenUnitAd<SingleInterstitialTraits>;
} // namespace Interstitials

namespace RewardedVideos {
using UnitRewardedVideoAd = FullScreenUnitAd<UnitRewardedVideoTraits>;
using MultiRewardedVideoAd = MultiFullScreenAd<MultiRewardedVideoTraits>;
using BusinessRewardedVideoAd = BusinessFullScreenAd<BusinessRewardedVideoTraits>;
using RewardedVideoAd = FullScreenUnitAd<SingleRewardedVideoTraits>;
} // namespace RewardedVideos

/// The adapter's app-open ad over the configured unit. It takes every app-open callback and is never held back.
using AppOpenAd = FullScreenUnitAd<AppOpenTraits>;

} // namespace TarnwickGames::MarloModule::Services::Applovin
