#pragma once

#include "ads/mediation/AdObjectSupport.h"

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
};

} // namespace TarnwickGames::MarloModule::Services::Applovin
