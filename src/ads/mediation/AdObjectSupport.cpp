/*
 * Serves the adapter's ad objects with lookups of what they share, with the records they report
 * and with a hop to the main thread. The lookups ask the service's one instance or the current
 * runtime at each call, so no SDK pointer is kept here. A load's record begins in StartRecord and
 * is completed by FillRecord once the SDK has answered, while ErrorRecord covers the failures.
 */
#include "ads/mediation/AdObjectSupport.h"

#include "ads/core/Marlo.h"
#include "ads/mediation/ApplovinMediationService.h"
#include "core/managers/DateTimeUtility.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

#include <nlohmann/json.hpp>

namespace TarnwickGames::MarloModule::Services::Applovin::Support {

const ApplovinMediationServiceConfig& Config() {
    return *ApplovinMediationService::Instance().ServiceConfig();
}

Utilities::Logger& Logger() {
    return ApplovinMediationService::Instance().Logger();
}

Sdk::IAdMediationSdk* MediationSdk() {
    return Engine::Runtime::Current().Find<Sdk::IAdMediationSdk>();
}

Sdk::IHeaderBiddingSdk* HeaderBidding() {
    return Engine::Runtime::Current().Find<Sdk::IHeaderBiddingSdk>();
}

std::vector<std::pair<std::string, std::string>> ExtraParameters() {
    const Engine::Platform& host = Engine::Runtime::Current().Host();
    return {{"app_version", host.application.version},
            {"device_model", host.device.model},
            {"os_version", host.device.operatingSystem}};
}

std::string ToJson(const std::vector<std::pair<std::string, std::string>>& parameters) {
    // Starting from an explicit object makes an empty list come out as {} and not as null.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) {
        json[key] = value;
    }
    return json.dump();
}

AdRecord StartRecord(const std::string& unitId, std::string_view format) {
    auto record = std::make_shared<AdDTO>();
    record->Id = unitId;
    record->Format = std::string(format);
    record->StartLoadingTime = Orrin::DateTimeUtility::UtcNow();
    record->MediationSource = "AppLovin";
    return record;
}

void FillRecord(AdDTO& record, const Sdk::AdInfo& info, bool withNetworkPlacement) {
    record.EndLoadingTime = Orrin::DateTimeUtility::UtcNow();
    // The id and format that StartRecord set give way here to what the SDK reports.
    record.Id = info.adUnitIdentifier;
    record.Tag = info.placement;
    record.Format = info.adFormat;
    record.Source = info.networkName;
    if (const auto* sdk = MediationSdk()) {
        record.Country = sdk->Configuration().countryCode;
    }
    record.CreativeId = info.creativeIdentifier;
    record.WaterfallLatency = info.waterfallLatencyMillis;
    if (withNetworkPlacement) {
        record.NetworkPlacement = info.networkPlacement;
    }
    record.SetEcpm(info.revenue);
}

AdErrorRecord ErrorRecord(AdOpError kind, const Sdk::ErrorInfo& error) {
    auto record = std::make_shared<AdErrorDTO>();
    record->OpType = kind;
    // Only the code is kept, as decimal text: code 204 becomes "204".
    record->Reason = std::to_string(error.code);
    return record;
}

HandOver::HandOver(const Engine::Receiver& receiver)
    : _queue(Engine::MainThreadQueue::Current()), _lifetime(receiver.GetLifetime()) {}

void HandOver::operator()(std::function<void()> work) const {
    if (!_queue) {
        return;
    }
    // The lifetime is tested when the work runs, not when it is queued, since the receiver can go
    // in between. The lambda holds its own copies, so the HandOver need not outlive the call.
    _queue->Post([lifetime = _lifetime, work = std::move(work)] {
        if (!lifetime.expired()) {
            work();
        }
    });
}

Engine::DateTime DeviceNow() {
    return Engine::Time::ToLocal(Engine::Time::UtcNow());
}

bool ModuleRefuses(const IAd& controller) {
    // Until the module is ready the answer is false, even for a disabled controller.
    return Marlo::Instance().Ready() && !controller.Enabled();
}

} // namespace TarnwickGames::MarloModule::Services::Applovin::Support
