#pragma once

#include "ads/core/AdEvents.h"
#include "ads/core/AdTraits.h"
#include "engine/runtime/Routine.h"

#include <string_view>
#include <type_traits>

namespace TarnwickGames::MarloModule {

/// What a format without a cooldown lacks.
class NoCapHandler {};

/// The cooldown of a capped format: the next show time, kept in the ads module's store under the format's key.
template <class Traits>
class AdCapHandler : public IAdCapHandler {
public:
    Engine::Event<>& Capped() override { return _capped; }
    bool IsCapped() const override { return Cooldown() > 0; }
    double Cooldown() const override;
    /// The network clock's now while nothing is stored.
    Engine::DateTime NextShowTime() const override;
    /// In the store's memory; it reaches the disk at the module's next save.
    void SetNextShowTime(Engine::DateTime value) override;

protected:
    /// Now plus `seconds`, logged as the format's next show time.
    void CapFor(int seconds);

    Engine::Event<> _capped;
};

/// The five format controllers are one implementation; what sets each apart is its traits type below. A controller
/// wraps the registered service's object of its format and adds the module's enabled and no-ads state, the retry of
/// failed loads, the banner's step aside, the stored counters and the analytics of every record.
template <class Traits>
class AdController : public AdEvents<typename Traits::Interface>,
                     public IAdLoadRetryHandler,
                     public std::conditional_t<Traits::Capped, AdCapHandler<Traits>, NoCapHandler> {
    using Events = AdEvents<typename Traits::Interface>;

public:
    using Interface = typename Traits::Interface;

    /// The module is ready, its service has an enabled object of this format and, for the formats that no-ads
    /// turns off, the player does not own it.
    bool Enabled() const override;
    bool IsLoaded() const override;
    bool IsLoading() const override;
    bool IsShowing() const override;
    AdRecord Data() const override;
    AdRevenueRecord RevenueData() const override;
    AdErrorRecord ErrorData() const override;

    int RetryAttempt() const override { return _retryAttempt; }
    void SetRetryAttempt(int value) override { _retryAttempt = value; }

    /// Subscribes to the service's object only when enabled now; otherwise the controller stays inert for the run.
    void Initialize() override;
    void Load() override;

protected:
    /// The service's object of this format, or null.
    static Interface* ServiceObject();
    void LogInfo(std::string_view what) const;
    bool RefusedAsDisabled() const;
    void SubscribeCommon(Interface& object);

    /// The handlers of the service object's events that do more than re-raise them.
    void OnLoaded();
    void OnFailedToLoad();
    void OnAdDataObtained(AdRecord record);
    void OnErrorDataObtained(AdRecord record, AdErrorRecord error);
    void OnRevenueDataObtained(AdRecord record, AdRevenueRecord revenue);

    using Events::_adDataObtained, Events::_errorDataObtained, Events::_failedToLoad, Events::_loaded;
    using Events::_revenueDataObtained;
    int _retryAttempt = 0;

private:
    /// Subscribes to the format's own events as well as the common ones.
    virtual void Subscribe(Interface& object) = 0;
    static Engine::Routine RetryLoad(AdController* controller, double delay);
};

/// An interstitial, rewarded video or app-open ad.
template <class Traits>
class FullScreenAdController : public AdController<Traits> {
    using Base = AdController<Traits>;

public:
    Engine::Event<>& FailedToShow() override { return _failedToShow; }
    Engine::Event<bool>& Closed() override { return _closed; }

    /// Refused when disabled, showing or within the cooldown; otherwise handed to the service's object, which
    /// reports a failed show when it has nothing to show.
    void Show(const std::string& adTag) override;

    /// The banner was showing when the last ad appeared and comes back when it closes.
    bool WillHideBannerOnShown() const { return _willHideBannerOnShown; }
    void SetWillHideBannerOnShown(bool value) { _willHideBannerOnShown = value; }

protected:
    void OnShown(AdRecord record);
    void OnFailedToShow();
    void OnClosed(bool completed);

    Engine::Event<> _failedToShow;
    Engine::Event<bool> _closed;
    bool _willHideBannerOnShown = false;

private:
    void Subscribe(typename Base::Interface& object) override;
    /// Refuses a show within the cooldown, through the failed-show path.
    bool RefusedAsCapped();
};

/// A banner or MREC.
template <class Traits>
class PartialScreenAdController : public AdController<Traits> {
    using Base = AdController<Traits>;

public:
    Engine::Event<>& Hidden() override { return _hidden; }
    Engine::Event<>& Destroyed() override { return _destroyed; }
    bool IsDestroyed() const override;

    void Load() override;
    void Show(const std::string& adTag) override;
    void Hide() override;
    /// Works also when disabled, so that no-ads can remove the ad.
    void Destroy() override;

private:
    void Subscribe(typename Base::Interface& object) override;
    void OnLoadedAndShow();

    Engine::Event<> _hidden;
    Engine::Event<> _destroyed;
    /// Set by Destroy and cleared by Load: while set, a load that was under way does not show the ad.
    bool _destroyRequested = false;
};

/// The banner strip, shown after each load when the configuration says so and removed for good by no-ads.
class BannerAd final : public PartialScreenAdController<BannerTraits> {};

/// Interstitials between levels, spaced by the three caps.
class InterstitialAd final : public FullScreenAdController<InterstitialTraits> {};

/// The one format the player asks for. No-ads never turns it off.
class RewardedVideoAd final : public FullScreenAdController<RewardedVideoTraits> {
public:
    /// Replaces the pending callbacks with these two, then asks the service's object to show. Nothing is tested
    /// first: a refusal comes back as a failed show, which runs `onFailCallback`.
    void Show(Engine::Action<> onSuccessCallback, Engine::Action<> onFailCallback, const std::string& adTag);
    void Show(const std::string& adTag) override { Show(nullptr, nullptr, adTag); }

    /// Run when the current video closes with the reward earned; emptied by every close and failed show.
    static Engine::Event<>& OnWatched();
    /// Run when it closes without the reward or fails to show.
    static Engine::Event<>& OnAborted();
    /// Forgets the pending callbacks.
    static void ClearCallbacks();
};

/// The app-open ad, with its own caps; nothing in the game shows it.
class AppOpenAd final : public FullScreenAdController<AppOpenTraits> {};

/// The medium rectangle, loaded only on request.
class MrecAd final : public PartialScreenAdController<MrecTraits> {};

} // namespace TarnwickGames::MarloModule
