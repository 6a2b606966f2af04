#pragma once

#include "ads/mediation/AdObjectSupport.h"

#include <atomic>

namespace TarnwickGames::MarloModule::Services::Applovin {

/// The adapter's MREC: a view of the configured unit at the centre of the screen, shown and hidden on request, which
/// the SDK refreshes by itself. Its loads can be held back.
class MrecAd final : public PartialScreenUnitState<MrecAd>, public LoadHold<MrecAd, true> {
public:
    MrecAd();

    /// The configured unit, read afresh.
    std::string UnitId() const { return Support::Config().MrecID(); }

    bool Enabled() const override { return !UnitId().empty(); }

    void Initialize() override;
    void Load() override;
    void Show(const std::string& adTag) override;
    void Hide() override;
    /// Also drops the callbacks queued before it.
    void Destroy() override;

private:
    friend LoadHold<MrecAd, true>;

    void HoldLoads() { _blockLoad = true; }
    void ReleaseLoads();

    void OnLoaded(const std::string& adUnitId, const Sdk::AdInfo& info);
    void OnLoadFailed(const std::string& adUnitId, const Sdk::ErrorInfo& error);
    void OnClicked(const std::string& adUnitId);
    void OnRevenuePaid(const std::string& adUnitId, const Sdk::AdInfo& info);

    bool _blockLoad = false;
    bool _loadRequested = false;
    /// Moves on with every Destroy; the SDK's threads read it through their callbacks, never through this object.
    const std::shared_ptr<std::atomic<int>> _destroys = std::make_shared<std::atomic<int>>(0);
};

} // namespace TarnwickGames::MarloModule::Services::Applovin
