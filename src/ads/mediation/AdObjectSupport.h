#pragma once

#include "ads/core/AdEvents.h"
#include "ads/mediation/ApplovinMediationServiceConfig.h"
#include "core/logging/Logger.h"
#include "core/managers/DateTimeUtility.h"
#include "engine/runtime/MainThreadQueue.h"

#include <map>

namespace TarnwickGames::MarloModule::Services::Applovin {

namespace Abstraction {

/// An adapter ad object whose loads can be held back: while blocked, a Load is only remembered.
class IApplovinAd {
public:
    virtual ~IApplovinAd() = default;

    virtual void BlockLoad() = 0;
    /// Clears the block and performs a remembered load once.
    virtual void UnblockLoad() = 0;
};

} // namespace Abstraction

/// Gives an object the load hold of IApplovinAd when `Holds`, through its HoldLoads and ReleaseLoads.
template <class Self, bool Holds>
class LoadHold {};

template <class Self>
class LoadHold<Self, true> : public Abstraction::IApplovinAd {
public:
    void BlockLoad() override { static_cast<Self*>(this)->HoldLoads(); }
    void UnblockLoad() override { static_cast<Self*>(this)->ReleaseLoads(); }
};

/// Subscribes the owner's handlers to every event of an inner object when `on`, else unsubscribes them. A handler
/// has the event's name after "On".
template <class Owner, class Inner>
void Relay(bool on, Owner* owner, Inner& inner) {
    const auto connect = [on, owner]<class... Args, class Handler>(Engine::Event<Args...>& event, Handler handler) {
        const typename Engine::Event<Args...>::Callback callback{owner, handler};
        if (on) {
            event.Subscribe(callback);
        } else {
            event.Unsubscribe(callback);
        }
    };
    connect(inner.FailedToLoad(), &Owner::OnFailedToLoad);
    connect(inner.Loaded(), &Owner::OnLoaded);
    connect(inner.LoadedStatusChanged(), &Owner::OnLoadedStatusChanged);
    connect(inner.Shown(), &Owner::OnShown);
    connect(inner.Clicked(), &Owner::OnClicked);
    connect(inner.AdDataObtained(), &Owner::OnAdDataObtained);
    connect(inner.RevenueDataObtained(), &Owner::OnRevenueDataObtained);
    connect(inner.ErrorDataObtained(), &Owner::OnErrorDataObtained);
    if constexpr (std::derived_from<Inner, IAdPartialScreen>) {
        connect(inner.Hidden(), &Owner::OnHidden);
        connect(inner.Destroyed(), &Owner::OnDestroyed);
    } else {
        connect(inner.FailedToShow(), &Owner::OnFailedToShow);
        connect(inner.Closed(), &Owner::OnClosed);
    }
}

/// What the adapter's objects share: the service's configuration, logger and SDKs, read afresh each time.
namespace Support {

const ApplovinMediationServiceConfig& Config();
Utilities::Logger& Logger();
/// Null when the host provides none.
Sdk::IAdMediationSdk* MediationSdk();
Sdk::IHeaderBiddingSdk* HeaderBidding();

/// "app_version", "device_model" and "os_version", in this order.
std::vector<std::pair<std::string, std::string>> ExtraParameters();
/// The map as one compact JSON object, its members in order.
std::string ToJson(const std::vector<std::pair<std::string, std::string>>& parameters);

/// The record of a load that starts now.
AdRecord StartRecord(const std::string& unitId, std::string_view format);
/// Fills the record of a loaded ad from the SDK's information.
void FillRecord(AdDTO& record, const Sdk::AdInfo& info, bool withNetworkPlacement = true);
AdErrorRecord ErrorRecord(AdOpError kind, const Sdk::ErrorInfo& error);

/// The way from an outside SDK's thread to the main thread for one receiver. It is made on the main thread and
/// keeps the run's queue and the receiver's lifetime, so that a callback on another thread reads nothing of the
/// receiver, which may be gone by the time it comes.
class HandOver {
public:
    /// On the main thread.
    explicit HandOver(const Engine::Receiver& receiver);

    /// Queues the work, which runs on the main thread unless the receiver is gone by then. Any thread.
    void operator()(std::function<void()> work) const;

private:
    std::shared_ptr<Engine::MainThreadQueue> _queue;
    Engine::Receiver::Lifetime _lifetime;
};

/// The device's local time, which the player can change; the switch timers of the ranked objects follow it.
Engine::DateTime DeviceNow();

/// Whether the ads module, started, refuses the format of this controller now. A load held back during the fast
/// banner is dropped then rather than carried out: it was asked for before the format was switched off, by no-ads.
bool ModuleRefuses(const IAd& controller);

} // namespace Support

/// The flags and records of an object over one SDK unit, and the steps that all such objects take alike on the
/// SDK's answers, after their own log lines. `Self` names the unit through `UnitId()`.
template <class Self, class Events>
class UnitAdState : public Events {
public:
    bool IsLoading() const override { return _isLoading; }
    bool IsShowing() const override { return _isShowing; }
    AdRecord Data() const override { return _data; }
    AdRevenueRecord RevenueData() const override { return _revenueData; }
    AdErrorRecord ErrorData() const override { return _errorData; }

protected:
    /// `format` is the records' format. With `revenuePerPayment`, every payment gets a revenue record of its own,
    /// and a record made up for an early callback has none.
    explicit UnitAdState(std::string_view format, bool revenuePerPayment = false)
        : _extraParameters(Support::ToJson(Support::ExtraParameters())),
          _format(format),
          _revenuePerPayment(revenuePerPayment) {}

    /// Fresh records of a load that starts now.
    void StartRecords(const std::string& unitId) {
        _data = Support::StartRecord(unitId, _format);
        _errorData = std::make_shared<AdErrorDTO>();
        _revenueData = std::make_shared<AdRevenueDTO>();
    }

    /// A callback can come before any load of this object, when a show was asked first: it gets fresh records.
    void EnsureRecords() {
        if (!_data) {
            _data = Support::StartRecord(static_cast<const Self*>(this)->UnitId(), _format);
        }
        if (!_revenueData && !_revenuePerPayment) {
            _revenueData = std::make_shared<AdRevenueDTO>();
        }
    }

    /// The loaded events, then the record filled from the SDK's information. The object's other flags are its own.
    void RecordLoaded(const Sdk::AdInfo& info, bool withNetworkPlacement = true) {
        _isLoading = false;
        this->_loaded.Raise();
        this->_loadedStatusChanged.Raise();
        EnsureRecords();
        Support::FillRecord(*_data, info, withNetworkPlacement);
        this->_adDataObtained.Raise(_data);
    }

    /// The error record, with the time it ended the load or show, after the caller's failure event.
    void RecordError(AdOpError kind, const Sdk::ErrorInfo& error) {
        _errorData = Support::ErrorRecord(kind, error);
        EnsureRecords();
        _data->EndLoadingTime = Orrin::DateTimeUtility::UtcNow();
        this->_errorDataObtained.Raise(_data, _errorData);
    }

    void RecordLoadFailed(const Sdk::ErrorInfo& error) {
        _isLoading = false;
        this->_failedToLoad.Raise();
        RecordError(AdOpError::Load, error);
    }

    void RecordRevenue(const Sdk::AdInfo& info) {
        EnsureRecords();
        if (_revenuePerPayment) {
            _revenueData = std::make_shared<AdRevenueDTO>();
        }
        _revenueData->SetRevenue(info.revenue);
        this->_revenueDataObtained.Raise(_data, _revenueData);
    }

    bool _isLoading = false;
    bool _isShowing = false;
    AdRecord _data;
    AdRevenueRecord _revenueData;
    AdErrorRecord _errorData;
    /// The custom data the SDK passes on with each ad.
    const std::string _extraParameters;

private:
    const std::string_view _format;
    const bool _revenuePerPayment;
};

/// The getters of an object that passes every question to its current inner object, which is never null.
template <class Events, class Inner>
class CurrentAdGetters : public Events {
public:
    bool Enabled() const override { return _current->Enabled(); }
    bool IsLoaded() const override { return _current->IsLoaded(); }
    bool IsLoading() const override { return _current->IsLoading(); }
    bool IsShowing() const override { return _current->IsShowing(); }
    AdRecord Data() const override { return _current->Data(); }
    AdRevenueRecord RevenueData() const override { return _current->RevenueData(); }
    AdErrorRecord ErrorData() const override { return _current->ErrorData(); }

protected:
    Inner* _current = nullptr;
};

/// What a banner or MREC over one unit adds: it knows itself loaded and destroyed.
template <class Self>
class PartialScreenUnitState : public UnitAdState<Self, PartialScreenAdEvents> {
public:
    using UnitAdState<Self, PartialScreenAdEvents>::UnitAdState;

    bool IsLoaded() const override { return _isLoaded; }
    bool IsDestroyed() const override { return _isDestroyed; }

protected:
    bool _isLoaded = false;
    bool _isDestroyed = true;
};

} // namespace TarnwickGames::MarloModule::Services::Applovin
