#pragma once

#include "ads/mediation/AdObjectSupport.h"
#include "engine/runtime/Routine.h"

#include <atomic>
#include <mutex>

namespace TarnwickGames::MarloModule::Services::Applovin {

// The traits of the banner family, and the names the system knows its members by.

/// The unit object: one per unit id for the run, talkative at information level, its lines tagged with its name.
struct UnitBannerTraits {
    static constexpr std::string_view Name = "UnitBannerAd";
    /// At most one object per unit id, through `New`.
    static constexpr bool Registered = true;
    /// The load, show, hide, destroy and view lines; none of those lines without it.
    static constexpr bool Talkative = true;
    static constexpr std::string_view Tag = "[UNITBANNERAD] ";
    static constexpr std::string_view InitAttempt = "[UNITBANNERAD] Attempt to initialize banner: ";
    static constexpr std::string_view InitDoing = "[UNITBANNERAD] Initializing banner: ";
    static constexpr bool InitLinesNameUnit = true;
    /// The levels of the callback lines: the ordinary ones and the load failure.
    static constexpr Utilities::LogLevel CallbackLevel = Utilities::LogLevel::Info;
    static constexpr Utilities::LogLevel FailureLevel = Utilities::LogLevel::Info;
    /// The expanded line goes to the engine's console rather than the service's logger.
    static constexpr bool ExpandedToConsole = true;
    /// The loading flags are set, and the change raised, before the view is asked for rather than after.
    static constexpr bool FlagsBeforeView = true;
    /// The share of the usable width that a "google admob" banner keeps at least; 0 for none.
    static constexpr float AdMobMinShare = 0.95f;
    /// The view is shown at once after a resize, or only 100 ms later, before the layout is read.
    static constexpr bool ShowsAfterDelay = false;
    static std::string InvalidIdLine(const std::string& id) {
        return "[UNITBANNERAD] Banner ID is invalid (" + id + ")";
    }
    static constexpr Utilities::LogLevel InvalidIdLevel = Utilities::LogLevel::Info;
    /// A bid is asked for first only for the configured default banner unit.
    static bool PreBids(const ApplovinMediationServiceConfig& config, const std::string& unitId) {
        return config.AmazonAdapterEnabled && config.AmazonBannerEnabled && unitId == config.BannerID();
    }
};

/// The single-unit object: the configured default banner unit, quiet but for its callbacks.
struct SingleBannerTraits {
    static constexpr std::string_view Name = "BannerAd";
    static constexpr bool Registered = false;
    static constexpr bool Talkative = false;
    static constexpr std::string_view Tag = "[BANNERAD] ";
    static constexpr std::string_view InitAttempt = "[BANNERAD] Attempt to initialize banner";
    static constexpr std::string_view InitDoing = "[BANNERAD] Initializing banner";
    static constexpr bool InitLinesNameUnit = false;
    static constexpr Utilities::LogLevel CallbackLevel = Utilities::LogLevel::Debug;
    static constexpr Utilities::LogLevel FailureLevel = Utilities::LogLevel::Error;
    static constexpr bool ExpandedToConsole = false;
    static constexpr bool FlagsBeforeView = false;
    static constexpr float AdMobMinShare = 0;
    static constexpr bool ShowsAfterDelay = true;
    static std::string InvalidIdLine(const std::string&) { return "Banner ID is invalid"; }
    static constexpr Utilities::LogLevel InvalidIdLevel = Utilities::LogLevel::Error;
    static bool PreBids(const ApplovinMediationServiceConfig& config, const std::string&) {
        return config.AmazonAdapterEnabled && config.AmazonBannerEnabled;
    }
};

/// One banner unit of the SDK. It creates the unit's view, asks for a bid first when its traits say so, and turns
/// the view's callbacks, the first ad and every refresh, into the events of the contract. The unit object serves the
/// id it was made for, at most one object per unit id for the run (`New`); the single-unit object serves the
/// configured default banner unit and hears its unit only once a load has started.
template <class Traits>
class BannerUnit final : public PartialScreenUnitState<BannerUnit<Traits>>, public LoadHold<BannerUnit<Traits>, true> {
public:
    /// The object of the trimmed id, made on first use.
    static BannerUnit& New(std::string_view id)
        requires Traits::Registered;

    /// `id` is ignored by an object that reads its unit from the configuration.
    explicit BannerUnit(std::string id = {});

    const std::string& BannerUnitId() const { return _bannerUnitId; }
    bool Initialized() const { return _initialized; }
    /// US dollars of the last loaded ad, the ranking score of the multi-unit banner.
    double Revenue() const { return _revenue; }
    std::string ToString() const { return std::string(Traits::Name); }
    /// Its own id, or the configured one read afresh.
    std::string UnitId() const;

    bool Enabled() const override { return !UnitId().empty(); }

    void Initialize() override;
    void Load() override;
    void Show(const std::string& adTag) override;
    void Hide() override;
    /// Also calls off a view that a bid still waits for, and drops callbacks queued before it.
    void Destroy() override;
    /// Hides, destroys and detaches the object from the SDK; a unit object stays registered.
    void Dispose();

private:
    friend LoadHold<BannerUnit, true>;
    using State = PartialScreenUnitState<BannerUnit>;
    using State::_clicked;
    using State::_data, State::_isDestroyed, State::_isLoaded, State::_isLoading, State::_isShowing;
    using State::_destroyed, State::_extraParameters, State::_hidden, State::_loadedStatusChanged, State::_shown;

    void HoldLoads() { _blockLoad = true; }
    void ReleaseLoads();
    /// What the SDK's threads read of this object. Its callbacks hold it, so that they never read the object itself,
    /// which may be gone by the time they come.
    struct Heard {
        /// Moves on with every Destroy: a callback that came before one is stale.
        std::atomic<int> destroys = 0;
        std::mutex mutex;
        /// The unit id of the current record, for the single-unit object's filter.
        std::string id;
    };

    /// Whether a callback of this unit id is the object's, whose own id is `unit`; on the SDK's thread.
    static bool Hears(Heard& heard, const std::string& unit, const std::string& adUnitId);
    void BidFirst(int view);
    void CreateView(int view);
    void AdjustBannerSizeForNetwork();
    void PrintBannerLayout();
    void Talk(const std::string& line) const;
    /// Subscribes the six view callbacks of the SDK when `on`, else unsubscribes them.
    void Connect(bool on, Sdk::ViewCallbacks& callbacks);

    void OnLoaded(const std::string& adUnitId, const Sdk::AdInfo& info);
    void OnLoadFailed(const std::string& adUnitId, const Sdk::ErrorInfo& error);
    void OnClicked(const std::string& adUnitId);
    void OnRevenuePaid(const std::string& adUnitId, const Sdk::AdInfo& info);

    bool _blockLoad = false;
    bool _loadRequested = false;
    std::string _networkName;
    float _dpScreenWidth = 0;
    std::shared_ptr<Sdk::IBidRequest> _amazonRequest;
    const std::string _bannerUnitId;
    bool _initialized = false;
    double _revenue = 0;
    const std::shared_ptr<Heard> _heard = std::make_shared<Heard>();
    /// Moves on with every load and destruction: a bid answered for an earlier one brings no view.
    int _views = 0;
    Engine::Action<std::string, Sdk::AdInfo> _onLoaded;
    Engine::Action<std::string, Sdk::ErrorInfo> _onLoadFailed;
    Engine::Action<std::string, Sdk::AdInfo> _onClicked;
    Engine::Action<std::string, Sdk::AdInfo> _onRevenuePaid;
    Engine::Action<std::string, Sdk::AdInfo> _onExpanded;
    Engine::Action<std::string, Sdk::AdInfo> _onCollapsed;
};

using UnitBannerAd = BannerUnit<UnitBannerTraits>;
/// The adapter's single-unit banner; the ads module's controller of the same name lives in the module's namespace.
using BannerAd = BannerUnit<SingleBannerTraits>;
extern template class BannerUnit<UnitBannerTraits>;
extern template class BannerUnit<SingleBannerTraits>;

/// Several banner units as one banner: all load and refresh side by side, the selected one is shown, and a poll
/// switches to the loaded unit of the best revenue, or away from one that has been on screen too long.
class MultipleBannerAd final : public PartialScreenAdEvents, public LoadHold<MultipleBannerAd, true> {
public:
    MultipleBannerAd(const std::vector<std::string>& ids, const std::vector<UnitBannerAd*>& existing);

    UnitBannerAd* SelectedBanner() const { return _selectedBanner; }
    const std::vector<UnitBannerAd*>& Banners() const { return _bannerList; }

    bool Enabled() const override { return _selectedBanner && !_selectedBanner->BannerUnitId().empty(); }
    bool IsLoaded() const override { return _selectedBanner && _selectedBanner->IsLoaded(); }
    bool IsLoading() const override { return _selectedBanner && _selectedBanner->IsLoading(); }
    bool IsShowing() const override { return _selectedBanner && _selectedBanner->IsShowing(); }
    bool IsDestroyed() const override { return _selectedBanner && _selectedBanner->IsDestroyed(); }
    AdRecord Data() const override { return _selectedBanner ? _selectedBanner->Data() : nullptr; }
    AdRevenueRecord RevenueData() const override { return _selectedBanner ? _selectedBanner->RevenueData() : nullptr; }
    AdErrorRecord ErrorData() const override { return _selectedBanner ? _selectedBanner->ErrorData() : nullptr; }

    void Initialize() override;
    void Load() override;
    void Show(const std::string& adTag) override;
    void Hide() override;
    void Destroy() override;
    void Dispose();
    /// One poll of the selection routine.
    void SelectAdByRevenue();

private:
    friend LoadHold<MultipleBannerAd, true>;

    void HoldLoads() { _blockLoad = true; }
    void ReleaseLoads();
    Engine::Routine SelectRoutine();
    double SecondsSinceShown(const UnitBannerAd& unit) const;
    void SwitchTo(UnitBannerAd& choice);

    UnitBannerAd* _selectedBanner = nullptr;
    std::vector<UnitBannerAd*> _bannerList;
    bool _blockLoad = false;
    bool _loadRequested = false;
    std::string _currentAdTag;
    std::map<std::string, Engine::DateTime> _lastShownDate;
};

/// The banner that the service hands to the ads module. With a fast banner unit, the run's first banner comes from
/// it alone while the interstitial, rewarded-video and MREC objects wait; once it has shown, or the fast-banner
/// timeout has passed, they are released and the banner moves on to the multi-unit banner.
class BusinessBannerAd final : public CurrentAdGetters<PartialScreenAdEvents, IAdPartialScreen>,
                               public LoadHold<BusinessBannerAd, true> {
public:
    static constexpr std::string_view FastBannerTimeoutContext = "FastBannerTimeout";

    BusinessBannerAd();

    IAdPartialScreen* Current() const { return _current; }
    UnitBannerAd* FastBanner() const { return _fastBanner; }
    MultipleBannerAd* MultiBanner() const { return _multiBanner.get(); }

    bool IsDestroyed() const override { return _current->IsDestroyed(); }

    void Initialize() override;
    void Load() override;
    void Show(const std::string& adTag) override;
    void Hide() override;
    /// Destroys every inner banner. During the fast phase it ends the phase at once: the other formats are
    /// released, and no banner loads or shows until the next Load.
    void Destroy() override;
    void Dispose();

private:
    friend LoadHold<BusinessBannerAd, true>;

    void HoldLoads();
    void ReleaseLoads();
    void Register(IAdPartialScreen* banner);
    void Unregister(IAdPartialScreen* banner);
    void HoldOthers(bool hold);
    void OnFastBannerTimeout();
    void OnFastBannerShown(AdRecord record);
    void EndFastPhase();
    void OnMultiLoaded();
    void OnDefaultLoaded();
    std::string Which(IAdPartialScreen* banner) const;

    std::string _adTag;
    bool _blockLoad = false;
    bool _loadRequested = false;
    IAdPartialScreen* _adObjectBeforeMultiBannerIsSetAsCurrent = nullptr;
    UnitBannerAd* _fastBanner = nullptr;
    std::unique_ptr<MultipleBannerAd> _multiBanner;
    UnitBannerAd* _defaultBanner = nullptr;
    bool _inFastPhase = false;
    /// Destroyed since the last Load: nothing pending may bring a banner back.
    bool _destroyedSinceLoad = false;
};

} // namespace TarnwickGames::MarloModule::Services::Applovin
