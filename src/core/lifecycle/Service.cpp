#include "core/lifecycle/Service.h"

#include "core/managers/TimeoutManager.h"

namespace TarnwickGames::Orrin {

using Managers::TimeoutManager;

ServiceLifecycle::~ServiceLifecycle() = default;

void ServiceLifecycle::WhenInitialized(Engine::Action<> callback, std::string_view methodName) {
    if (Ready() || methodName.empty()) {
        Lifecycle::WhenInitialized(std::move(callback));
        return;
    }
    Logger().Warn(fmt::format("{} will be invoked after successful initialization", methodName));
    Lifecycle::WhenInitialized([this, callback = std::move(callback), name = std::string(methodName)] {
        callback();
        Logger().Info(fmt::format("{} invoked after successful initialization", name));
    });
}

void ServiceLifecycle::StartTimeout(const std::string& context, bool abortInitializationOnTimeout) {
    _abortInitializationOnTimeout = abortInitializationOnTimeout;
    if (auto* manager = TimeoutManager::Instance()) {
        manager->StartListeningForTimeout(context, {this, &ServiceLifecycle::OnTimeout});
    }
}

void ServiceLifecycle::StopTimeout(const std::string& context) {
    if (auto* manager = TimeoutManager::Instance()) {
        manager->StopListeningForTimeout(context, {this, &ServiceLifecycle::OnTimeout});
    }
}

void ServiceLifecycle::OnTimeout() {
    StopTimeout(std::string(TimeoutManager::InitializationContext));
    SetFailureReason(FailureReason::Timeout);
    if (_abortInitializationOnTimeout) {
        SetState(InitializationResult::FailedToInitialize);
    }
}

} // namespace TarnwickGames::Orrin
