#pragma once

#include "ads/core/MarloConfig.h"
#include "ads/core/MediationService.h"
#include "core/debug/ModuleDebugger.h"
#include "core/lifecycle/Module.h"

namespace TarnwickGames::MarloModule {

class Marlo;

/// The ads module's page of the debug options panel.
class MarloDebugger final : public Orrin::ModuleDebugger<MarloDebugger, Marlo, MarloConfig> {
private:
    void InitializeOptionalParameters() override;
};

/// The ads module: the facade that the game calls for every advert. It keeps the first mediation service that
/// registers, starts it once remote configuration and the inventory have answered, and follows the no-ads
/// entitlement of the inventory.
class Marlo final : public Orrin::Module<Marlo, MarloConfig, MarloDebugger> {
public:
    using MediationService = IMediationService<IMediationServiceConfig>;

    Utilities::Logger& Logger() override;

    /// The first registration wins; later ones change nothing.
    static void RegisterService(MediationService& service);
    /// Null until a service registers.
    static MediationService* Service();
    /// The player owns the configured no-ads item.
    static bool NoAds();
    /// The advertising id is in the tester list. Only ever turns true.
    static bool IsTesterDevice();
    /// The service's own debugging screen, when there is a service.
    static void OpenDebugMenu();

private:
    void OnInitialize(Orrin::SetResult setResult) override;

    MediationService* _service = nullptr;
    bool _noAds = false;
    bool _isTesterDevice = false;
    Orrin::SetResult _setResult;
};

} // namespace TarnwickGames::MarloModule
