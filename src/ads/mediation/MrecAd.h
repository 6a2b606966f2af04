#pragma once

#include "ads/mediation/AdObjectSupport.h"

namespace TarnwickGames::MarloModule::Services::Applovin {

/// The adapter's MREC: a view of the configured unit at the centre of the screen, shown and hidden on request, which
/// the SDK refreshes by itself. Its loads can be held back.
class MrecAd final : public PartialScreenAdEvents, public LoadHold<MrecAd, true> {
public:
    MrecAd();

    bool Enabled() const override { return !Support::Config().MrecID().empty(); }
    bool IsLoaded() const override { return _isLoaded; }
    bool IsLoading() const override { return _isLoading; }
    bool IsShowing() const override { return _isShowing; }
    bool IsDestroyed() const override { return _isDestroyed; }
    AdRecord Data() const override { return _data; }
    AdRevenueRecord RevenueData() const override { return _revenueData; }
    AdErrorRecord ErrorData() const override { return _errorData; }

    void Initialize() override;
    void Load() override;
    void Show(const std::string& adTag) override;
    void Hide() override;
    void Destroy() override;

private:
    friend LoadHold<MrecAd, true>;

    void HoldLoads() { _blockLoad = true; }
    void ReleaseLoads();
    void Queue(std::function<void()> work);
    void EnsureRecords();

    void OnLoaded(const std::string& adUnitId, const Sdk::AdInfo& info);
    void OnLoadFailed(const std::string& adUnitId, const Sdk::ErrorInfo& error);
    void OnClicked(const std::string& adUnitId);
    void OnRevenuePaid(const std::string& adUnitId, const Sdk::AdInfo& info);

    bool _blockLoad = false;
    bool _loadRequested = false;
    bool _isLoaded = false;
    bool _isLoading = false;
    bool _isShowing = false;
    bool _isDestroyed = true;
    AdRecord _data;
    AdRevenueRecord _revenueData;
    AdErrorRecord _errorData;
    const std::string _extraParameters;
    std::shared_ptr<Engine::MainThreadQueue> _queue;
};

} // namespace TarnwickGames::MarloModule::Services::Applovin
