/*
 * Gives the three placeholders their logger names, warning texts and fixed answers, and registers
 * them. Each Inject goes through RegisterNew, which keeps the object in per-run storage and hands
 * a reference to Vistrel::RegisterService. The answers differ: the engine placeholder reports
 * Initialized, the other two FailedToInitialize.
 */
#include "analytics/services/NullServices.h"

namespace TarnwickGames::VistrelModule {

using Orrin::InitializationResult;

void NullAnalyticsService::Warn() const {
    // The logger is looked up by name each time and no flag is kept, so repeated sends repeat the
    // warning.
    Utilities::LogManager::GetLogger(_className).Warn(_warning);
}

namespace {

/// Placeholders live for the run in a slot of their own.
template <class T>
void RegisterNew() {
    // Local to the template, so each T gets a Holder type of its own, and with it a separate
    // PerRun slot.
    struct Holder {
        T service;
    };
    Vistrel::RegisterService(Engine::PerRun<Holder>().service);
}

} // namespace

Services::EngineAnalytics::NullEngineAnalyticsService::NullEngineAnalyticsService()
    : NullService("NullEngineAnalyticsService",
                  "You are using engine analytics service without importing it! Is this intentional?",
                  InitializationResult::Initialized) {}

void Services::EngineAnalytics::NullEngineAnalyticsService::Inject() {
    RegisterNew<NullEngineAnalyticsService>();
}

Services::GameAnalytics::NullGameAnalyticsService::NullGameAnalyticsService()
    : NullService("NullGameAnalyticsService",
                  "You are using game analytics service without importing it! Is this intentional?",
                  InitializationResult::FailedToInitialize) {}

void Services::GameAnalytics::NullGameAnalyticsService::Inject() {
    RegisterNew<NullGameAnalyticsService>();
}

Services::Facebook::NullFacebookAnalyticsService::NullFacebookAnalyticsService()
    : NullService("NullFacebookAnalyticsService",
                  "You are using facebook analytics service without importing it! Is this intentional?",
                  InitializationResult::FailedToInitialize) {}

void Services::Facebook::NullFacebookAnalyticsService::Inject() {
    RegisterNew<NullFacebookAnalyticsService>();
}

} // namespace TarnwickGames::VistrelModule
