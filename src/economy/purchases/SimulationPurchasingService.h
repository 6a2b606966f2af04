#pragma once

#include "economy/purchases/Tessit.h"

namespace TarnwickGames::TessitModule::Simulation {

/// A store service that answers every request from TessitConfig.simulationConfig after fixed or configured delays of
/// real time, for running the purchase flows without a store. It keeps no busy state and never checks the network;
/// requests run side by side. The game registers the store service instead.
class SimulationPurchasingService final
    : public Orrin::Service<SimulationPurchasingService, Tessit, TessitConfig, TessitDebugger>,
      public IPurchasingService {
public:
    /// Seconds of the modes that are not delayed, and the least of the delayed ones.
    static constexpr double ShortDelay = 1;
    /// Seconds that a subscription lasts at least.
    static constexpr double SubscriptionLifetime = 60;

    Utilities::Logger& Logger() override;
    Orrin::ServiceLifecycle& Lifecycle() override { return *this; }
    std::string_view Name() const override { return "SimulationPurchasingService"; }

    Models::IapStore Store() const override { return Settings().store; }
    void RequestRestore() override;
    void RequestPurchase(const std::string& productId, std::vector<std::string> tags) override;
    std::vector<ProductPointer> GetProducts(const ProductFilter& filter) override;
    ProductPointer GetProduct(std::string_view productId) override;

private:
    void RegisterToModule() override;
    void OnInitialize(Orrin::SetResult setResult) override;
    static SimulationConfig Settings();
    static double DelayOf(SimulationMode mode);
    static bool Succeeds(SimulationMode mode);

    Engine::Routine StartAfterDelay(SimulationMode mode);
    Engine::Routine RestoreAfterDelay(SimulationMode mode);
    Engine::Routine PurchaseAfterDelay(SimulationMode mode, ProductPointer product, std::vector<std::string> tags);
    Engine::Routine ExpireAfter(double seconds, ProductPointer product);

    Orrin::SetResult _setResult;
};

} // namespace TarnwickGames::TessitModule::Simulation
