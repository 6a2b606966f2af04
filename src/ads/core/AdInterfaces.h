#pragma once

#include "ads/core/AdRecords.h"
#include "engine/base/Event.h"

#include <memory>

namespace TarnwickGames::MarloModule {

using AdRecord = std::shared_ptr<AdDTO>;
using AdRevenueRecord = std::shared_ptr<AdRevenueDTO>;
using AdErrorRecord = std::shared_ptr<AdErrorDTO>;

/// One ad of one format: an adapter's object over its SDK, or the ads module's controller over such an object.
/// Every event is raised on the main thread. Records may be null.
class IAd {
public:
    virtual ~IAd() = default;

    /// A load attempt failed.
    virtual Engine::Event<>& FailedToLoad() = 0;
    /// An ad is ready to show.
    virtual Engine::Event<>& Loaded() = 0;
    /// The loaded state may have changed; listeners read IsLoaded again.
    virtual Engine::Event<>& LoadedStatusChanged() = 0;
    /// The ad is on screen, with its record.
    virtual Engine::Event<AdRecord>& Shown() = 0;
    virtual Engine::Event<>& Clicked() = 0;
    /// The record of a freshly loaded ad is complete.
    virtual Engine::Event<AdRecord>& AdDataObtained() = 0;
    /// One paid impression, with the record of the ad that earned it.
    virtual Engine::Event<AdRecord, AdRevenueRecord>& RevenueDataObtained() = 0;
    /// A load error (OpType Load) or a display error (OpType Display).
    virtual Engine::Event<AdRecord, AdErrorRecord>& ErrorDataObtained() = 0;

    /// Whether the object may be used at all.
    virtual bool Enabled() const = 0;
    virtual bool IsLoaded() const = 0;
    virtual bool IsLoading() const = 0;
    virtual bool IsShowing() const = 0;
    /// The record of the current or last ad.
    virtual AdRecord Data() const = 0;
    virtual AdRevenueRecord RevenueData() const = 0;
    virtual AdErrorRecord ErrorData() const = 0;

    /// Wires the object to its source.
    virtual void Initialize() = 0;
    virtual void Load() = 0;
    /// `adTag` names the placement and may be empty.
    virtual void Show(const std::string& adTag) = 0;
};

/// An interstitial, rewarded video or app-open ad.
class IAdFullScreen : public IAd {
public:
    /// A show request did not put the ad on screen.
    virtual Engine::Event<>& FailedToShow() = 0;
    /// The ad left the screen; true means completed (for a rewarded video: the reward was earned). Once per shown ad.
    virtual Engine::Event<bool>& Closed() = 0;
};

/// A banner or MREC, which stays on screen beside the game.
class IAdPartialScreen : public IAd {
public:
    virtual Engine::Event<>& Hidden() = 0;
    virtual Engine::Event<>& Destroyed() = 0;
    virtual bool IsDestroyed() const = 0;
    virtual void Hide() = 0;
    /// Releases the ad's view.
    virtual void Destroy() = 0;
};

/// A format whose shows are spaced by a cooldown.
class IAdCapHandler {
public:
    virtual ~IAdCapHandler() = default;

    /// A show was refused because the cooldown still runs.
    virtual Engine::Event<>& Capped() = 0;
    /// Cooldown > 0.
    virtual bool IsCapped() const = 0;
    /// Seconds until NextShowTime on the network clock; negative once it has passed.
    virtual double Cooldown() const = 0;
    /// UTC; persisted.
    virtual Engine::DateTime NextShowTime() const = 0;
    virtual void SetNextShowTime(Engine::DateTime value) = 0;
};

/// A format whose failed loads are retried.
class IAdLoadRetryHandler {
public:
    virtual ~IAdLoadRetryHandler() = default;

    /// Failed loads since the last successful one.
    virtual int RetryAttempt() const = 0;
    virtual void SetRetryAttempt(int value) = 0;
};

/// Marks what hands out ad objects. Each property is null while the service has no object of its format.
class IAdHandler {
public:
    virtual ~IAdHandler() = default;
};

class IBannerAdHandler : public virtual IAdHandler {
public:
    virtual IAdPartialScreen* Banner() = 0;
};

class IInterstitialAdHandler : public virtual IAdHandler {
public:
    virtual IAdFullScreen* Interstitial() = 0;
};

class IRewardedVideoAdHandler : public virtual IAdHandler {
public:
    virtual IAdFullScreen* RewardedVideo() = 0;
};

class IAppOpenAdHandler : public virtual IAdHandler {
public:
    virtual IAdFullScreen* AppOpen() = 0;
};

class IMrecAdHandler : public virtual IAdHandler {
public:
    virtual IAdPartialScreen* Mrec() = 0;
};

} // namespace TarnwickGames::MarloModule
