#pragma once

#include "ads/core/AdInterfaces.h"
#include "ads/mediation/ApplovinMediationServiceConfig.h"
#include "core/logging/Logger.h"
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

/// The events of every ad object, with the getters of the contract.
template <class Interface>
class AdEvents : public Interface, public Engine::Receiver {
public:
    Engine::Event<>& FailedToLoad() override { return _failedToLoad; }
    Engine::Event<>& Loaded() override { return _loaded; }
    Engine::Event<>& LoadedStatusChanged() override { return _loadedStatusChanged; }
    Engine::Event<AdRecord>& Shown() override { return _shown; }
    Engine::Event<>& Clicked() override { return _clicked; }
    Engine::Event<AdRecord>& AdDataObtained() override { return _adDataObtained; }
    Engine::Event<AdRecord, AdRevenueRecord>& RevenueDataObtained() override { return _revenueDataObtained; }
    Engine::Event<AdRecord, AdErrorRecord>& ErrorDataObtained() override { return _errorDataObtained; }

protected:
    Engine::Event<> _failedToLoad;
    Engine::Event<> _loaded;
    Engine::Event<> _loadedStatusChanged;
    Engine::Event<AdRecord> _shown;
    Engine::Event<> _clicked;
    Engine::Event<AdRecord> _adDataObtained;
    Engine::Event<AdRecord, AdRevenueRecord> _revenueDataObtained;
    Engine::Event<AdRecord, AdErrorRecord> _errorDataObtained;
};

class FullScreenAdEvents : public AdEvents<IAdFullScreen> {
public:
    Engine::Event<>& FailedToShow() override { return _failedToShow; }
    Engine::Event<bool>& Closed() override { return _closed; }

protected:
    Engine::Event<> _failedToShow;
    Engine::Event<bool> _closed;
};

class PartialScreenAdEvents : public AdEvents<IAdPartialScreen> {
public:
    Engine::Event<>& Hidden() override { return _hidden; }
    Engine::Event<>& Destroyed() override { return _destroyed; }

protected:
    Engine::Event<> _hidden;
    Engine::Event<> _destroyed;
};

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

/// Queues the work on the main thread, where it runs unless the receiver is gone by then. Any thread.
void OnMainThread(const std::shared_ptr<Engine::MainThreadQueue>& queue, const Engine::Receiver& receiver,
                  std::function<void()> work);

} // namespace Support
} // namespace TarnwickGames::MarloModule::Services::Applovin
