/*
 * Plays the store's part with timers. Each request reads the configured mode, raises the busy
 * state, and starts a routine that waits, lowers the busy state and raises the outcome. A
 * successful subscription purchase also starts a second routine that later raises its expiry. No
 * state links the requests, so their routines can overlap.
 */
#include "economy/purchases/SimulationPurchasingService.h"

#include "core/managers/RoutineManager.h"

namespace TarnwickGames::TessitModule::Simulation {
namespace {

using Orrin::InitializationResult;
namespace Routines = Orrin::Routines::Extensions;

} // namespace

Utilities::Logger& SimulationPurchasingService::Logger() {
    return Utilities::LogManager::GetLogger("Tessit-Dummy");
}

void SimulationPurchasingService::RegisterToModule() {
    Tessit::RegisterService(*this);
}

SimulationConfig SimulationPurchasingService::Settings() {
    const auto config = Tessit::Config();
    // Without a configuration the defaults of SimulationConfig apply.
    return config ? config->simulationConfig : SimulationConfig{};
}

double SimulationPurchasingService::DelayOf(SimulationMode mode) {
    const bool delayed = mode == SimulationMode::OkDelayed || mode == SimulationMode::FailDelayed;
    // A configured delay of 0.5 seconds still waits 1, and one of 5 waits 5. The modes that are
    // not delayed wait 1 whatever is configured.
    return delayed ? std::max<double>(Settings().operationDelay, ShortDelay) : ShortDelay;
}

bool SimulationPurchasingService::Succeeds(SimulationMode mode) {
    return mode == SimulationMode::Ok || mode == SimulationMode::OkDelayed;
}

void SimulationPurchasingService::OnInitialize(Orrin::SetResult setResult) {
    // Stored before the routine starts, since the routine reports through it.
    _setResult = std::move(setResult);
    Routines::Start(StartAfterDelay(Settings().initMode));
}

Engine::Routine SimulationPurchasingService::StartAfterDelay(SimulationMode mode) {
    co_await Engine::WaitForSecondsRealtime{DelayOf(mode)};
    _setResult(Succeeds(mode) ? InitializationResult::Initialized : InitializationResult::FailedToInitialize);
}

void SimulationPurchasingService::RequestRestore() {
    BusyStateChanged().Raise(true);
    Routines::Start(RestoreAfterDelay(Settings().restoreMode));
}

Engine::Routine SimulationPurchasingService::RestoreAfterDelay(SimulationMode mode) {
    co_await Engine::WaitForSecondsRealtime{DelayOf(mode)};
    // Listeners see the busy state end before they hear the outcome.
    BusyStateChanged().Raise(false);
    if (Succeeds(mode)) {
        RestoreSuccess().Raise();
    } else {
        RestoreFailed().Raise();
    }
}

void SimulationPurchasingService::RequestPurchase(const std::string& productId, std::vector<std::string> tags) {
    // One copy serves the whole request, so the purchase and the subscription's expiry follow the
    // same mode.
    const SimulationConfig settings = Settings();
    ProductPointer product = GetProduct(productId);
    BusyStateChanged().Raise(true);
    // The product is copied here because the expiry routine below still needs it.
    Routines::Start(PurchaseAfterDelay(settings.purchaseMode, product, std::move(tags)));
    if (product && product->type == Models::ProductType::Subscription && Succeeds(settings.purchaseMode)) {
        // The lifetime counts from the request, not from the purchase event. With 120 configured,
        // OkDelayed expires after 120 seconds and Ok after 60; with 30 configured, both expire
        // after 60.
        const double lifetime = settings.purchaseMode == SimulationMode::OkDelayed
                                    ? std::max<double>(settings.subscriptionExpireDuration, SubscriptionLifetime)
                                    : SubscriptionLifetime;
        Routines::Start(ExpireAfter(lifetime, std::move(product)));
    }
}

Engine::Routine SimulationPurchasingService::PurchaseAfterDelay(SimulationMode mode, ProductPointer product,
                                                                std::vector<std::string> tags) {
    co_await Engine::WaitForSecondsRealtime{DelayOf(mode)};
    BusyStateChanged().Raise(false);
    if (Succeeds(mode)) {
        Purchased().Raise(Models::PurchaseInfo{.PurchaseTags = std::move(tags), .PurchasedProduct = product}, true,
                          false);
    } else {
        // The reason is read when the wait ends, whereas the mode was fixed at the request. The
        // product is null for an id that is not configured.
        Failed().Raise(product, Settings().failReason, true);
    }
}

Engine::Routine SimulationPurchasingService::ExpireAfter(double seconds, ProductPointer product) {
    co_await Engine::WaitForSecondsRealtime{seconds};
    Expired().Raise(product);
}

std::vector<ProductPointer> SimulationPurchasingService::GetProducts(const ProductFilter& filter) {
    return ConfiguredProducts(filter);
}

ProductPointer SimulationPurchasingService::GetProduct(std::string_view productId) {
    return ConfiguredProduct(productId);
}

} // namespace TarnwickGames::TessitModule::Simulation
