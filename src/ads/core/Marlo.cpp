#include "ads/core/Marlo.h"

namespace TarnwickGames::MarloModule {

using Orrin::FailureReason;
using Orrin::InitializationResult;

void MarloDebugger::InitializeOptionalParameters() {}

Utilities::Logger& Marlo::Logger() {
    return Utilities::LogManager::GetLogger("Marlo");
}

void Marlo::RegisterService(MediationService& service) {
    Marlo& module = Instance();
    if (!module._service) {
        module._service = &service;
    }
    module.Logger().Debug(fmt::format("Registering Service: {}", module._service->ServiceName()));
}

Marlo::MediationService* Marlo::Service() {
    return Instance()._service;
}

bool Marlo::NoAds() {
    return Instance()._noAds;
}

bool Marlo::IsTesterDevice() {
    return Instance()._isTesterDevice;
}

void Marlo::OpenDebugMenu() {
    if (auto* service = Service()) {
        service->OpenDebugMenu();
    }
}

void Marlo::OnInitialize(Orrin::SetResult setResult) {
    _setResult = std::move(setResult);
    if (!_service) {
        SetFailureReason(FailureReason::NoService);
        _setResult(InitializationResult::FailedToInitialize);
        Logger().Error("There isn't any marlo service registered. Please import a marlo service");
    }
}

} // namespace TarnwickGames::MarloModule
