/*
 * Serves the advertising identifier from a per-run cache, or queues a fetch through
 * MainThreadDispatcher that fills the cache and then calls back.
 */
#include "core/managers/AdIdUtility.h"

#include "core/logging/Logger.h"
#include "core/managers/MainThreadDispatcher.h"
#include "engine/platform/AdvertisingId.h"

namespace TarnwickGames::Orrin::AdIdUtility {
namespace {

struct Cache {
    std::optional<std::string> value;
};

// A missing service and a throwing one both leave the cache empty. The callback runs outside the
// try, so an exception of its own is not logged as a failed fetch.
void Fetch(const Engine::Action<const std::optional<std::string>&>& callback) {
    auto& value = Engine::PerRun<Cache>().value;
    try {
        auto* service = Engine::Runtime::Current().Find<Engine::IAdvertisingIdService>();
        value.reset();
        if (service) {
            value = service->FetchId();
        }
    } catch (const std::exception& exception) {
        TarnwickGames::Utilities::LogManager::GetLogger("AdIdUtility").Error("Error while fetching Ad ID", exception);
        value.reset();
    }
    callback(value);
}

} // namespace

void FetchAndDo(Engine::Action<const std::optional<std::string>&> callback) {
    // An empty identifier counts as a miss, so the next call fetches again.
    if (const auto& value = Engine::PerRun<Cache>().value; value && !value->empty()) {
        callback(value);
        return;
    }
    if (auto* dispatcher = MainThreadDispatcher::Instance()) {
        dispatcher->Enqueue([callback = std::move(callback)] { Fetch(callback); });
    }
}

} // namespace TarnwickGames::Orrin::AdIdUtility
