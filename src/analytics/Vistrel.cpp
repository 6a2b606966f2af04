/*
 * Brings up the registered analytics services and reports one result for them all. Services have
 * to be registered before consent is ready, as StartServices then takes the list once, starts each
 * service and asks for its result. OnServiceReady counts those results and reports the module as
 * initialized when the last has arrived. The services are held as plain pointers and not owned, so
 * they must stay alive while the module uses them.
 */
#include "analytics/Vistrel.h"

#include "consent/DataUsageConsentManager.h"

#include <algorithm>

namespace TarnwickGames::VistrelModule {

using DataUsageConsent::DataUsageConsentManager;
using Orrin::FailureReason;
using Orrin::InitializationResult;

bool VistrelConfig::ValidateEvents(const std::map<std::string, Models::AnalyticsEvent>* eventList,
                                   std::string& errorMessage, std::optional<Models::MessageType>& messageType) {
    // No list counts as valid, and both outputs are then left as the caller had them.
    if (!eventList) {
        return true;
    }
    errorMessage.clear();
    messageType = Models::MessageType::None;
    for (const auto& [key, entry] : *eventList) {
        // The return value is not needed: the kind starts at None and no helper sets it back, so a
        // single warning in one entry makes the final check false.
        Extensions::UtilityExtensions::ValidateEvent(key, &entry, errorMessage, messageType);
    }
    return messageType == Models::MessageType::None;
}

void VistrelConfig::Describe(Engine::Fields& fields) {
    ModuleConfig::Describe(fields);
    fields.Add("Enabled", enabled);
    fields.Add("events", events);
    fields.Add("DefaultECPMEventTag", DefaultECPMEventTag);
    fields.Add("DefaultECPMEventFormatter", DefaultECPMEventFormatter);
    fields.Add("DefaultCumulativeRevenueEventTag", DefaultCumulativeRevenueEventTag);
    fields.Add("DefaultCumulativeRevenueEventFormatter", DefaultCumulativeRevenueEventFormatter);
    fields.Add("DefaultCumulativeRevenueCountEventTag", DefaultCumulativeRevenueCountEventTag);
    fields.Add("DefaultCumulativeRevenueCountEventFormatter", DefaultCumulativeRevenueCountEventFormatter);
    fields.Add("DefaultIAPEventTag", DefaultIAPEventTag);
    fields.Add("DefaultLevelEventTag", DefaultLevelEventTag);
    fields.Add("DefaultLevelEventFormatter", DefaultLevelEventFormatter);
    fields.Add("DefaultAdImpressionEventTag", DefaultAdImpressionEventTag);
}

void VistrelDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    for (IAnalyticsService* service : Vistrel::Services()) {
        // The lambda asks the service for its state instead of storing the present one. Only
        // services registered by this point get a view.
        AddRequiredView<bool>(
            std::string(service->ServiceName()), [service] { return service->Ready(); }, nullptr, Smallest + 5);
    }
}

Utilities::Logger& Vistrel::Logger() {
    return Utilities::LogManager::GetLogger("Vistrel");
}

const std::vector<IAnalyticsService*>& Vistrel::Services() {
    return Instance()._services;
}

void Vistrel::RegisterService(IAnalyticsService& service) {
    Vistrel& module = Instance();
    // Compared by address, so two services with the same name are both kept.
    if (std::ranges::find(module._services, &service) != module._services.end()) {
        module.Logger().Warn(fmt::format("{} is already added to Vistrel", service.ServiceName()));
        return;
    }
    module._services.push_back(&service);
    module.Logger().Debug(fmt::format("{} is registered to Vistrel", service.ServiceName()));
}

void Vistrel::OnInitialize(Orrin::SetResult setResult) {
    _setResultCallback = std::move(setResult);
    auto& consent = DataUsageConsentManager::Instance();
    if (!consent.Ready()) {
        Logger().Warn("DataUsageConsentManager is required for Vistrel. Will continue after DataUsageConsentManager "
                      "initialization");
    }
    // The consent result is ignored: the services start whatever it was. The warning above is only
    // a log line and does not change the path taken.
    consent.WhenReady({this, [this](InitializationResult) { StartServices(); }});
}

void Vistrel::StartServices() {
    if (_services.empty()) {
        Logger().Error("There is no service registered!");
        SetFailureReason(FailureReason::NoService);
        _setResultCallback(InitializationResult::FailedToInitialize);
        return;
    }
    // The loop walks a copy, so a service that registers another from its Initialize does not
    // invalidate it.
    const std::vector<IAnalyticsService*> services = _services;
    for (IAnalyticsService* service : services) {
        Logger().Info(fmt::format("Initializing {}", service->ServiceName()));
        service->Initialize();
        service->WhenReady({this, [this, service](InitializationResult result) { OnServiceReady(*service, result); }});
    }
}

void Vistrel::OnServiceReady(const IAnalyticsService& service, InitializationResult result) {
    ++_initializedServiceCount;
    Logger().InfoFormat("Service {0} / {1}: \"{2}\" initialization result: {3}", _initializedServiceCount,
                        _services.size(), service.ServiceName(), Engine::NameOf(result));
    // A failed service counts like any other: of three services with one failed, the third result
    // still makes the module Initialized. The cast avoids comparing a signed count with an
    // unsigned size.
    if (_initializedServiceCount >= static_cast<int>(_services.size()) && _setResultCallback) {
        _setResultCallback(InitializationResult::Initialized);
    }
}

} // namespace TarnwickGames::VistrelModule
