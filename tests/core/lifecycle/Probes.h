/*
 * Supplies a module, a service and an SDK bridge whose start-up ends only when a test says so.
 * Each one stores the callback handed to its OnInitialize in pending, and the test later calls it
 * with the result it wants. The counters record how often the framework called a hook, so tests
 * can check for repeated or missing calls.
 */
#pragma once

#include "core/debug/ModuleDebugger.h"
#include "core/lifecycle/Module.h"
#include "core/lifecycle/Service.h"
#include "core/logging/Logger.h"
#include "core/managers/TimeoutManager.h"

namespace Tests {

using namespace TarnwickGames::Orrin;
namespace LogManager = TarnwickGames::Utilities::LogManager;

struct ProbeConfig final : ModuleConfig {
    // The base fields are added first, then the two flags, under the names that a config uses.
    void Describe(Engine::Fields& fields) override {
        ModuleConfig::Describe(fields);
        fields.Add("enabled", enabled);
        fields.Add("internetRequired", internetRequired);
    }
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    bool InternetRequired() const override { return internetRequired; }

    bool enabled = true;
    bool internetRequired = false;
};

class ProbeModule;

class ProbeDebugger final : public ModuleDebugger<ProbeDebugger, ProbeModule, ProbeConfig> {
public:
    using ModuleDebuggerBase::RefreshOptionalContainer;

    int builds = 0;

private:
    void InitializeOptionalParameters() override;
};

/// A module whose start waits until the test reports for it.
class ProbeModule final : public Module<ProbeModule, ProbeConfig, ProbeDebugger> {
public:
    TarnwickGames::Utilities::Logger& Logger() override { return LogManager::GetLogger("Probe"); }
    // Needs a start first, because OnInitialize fills pending. The reason is set before the
    // callback runs, so whoever reacts to the result can already read it.
    void Report(InitializationResult result, TarnwickGames::Orrin::FailureReason reason = FailureReason::Unknown) {
        SetFailureReason(reason);
        pending(result);
    }

    SetResult pending;
    int starts = 0;

private:
    void OnInitialize(SetResult setResult) override {
        ++starts;
        pending = std::move(setResult);
    }
};

// Defined down here because the lambda reads a member of ProbeModule, which is only forward
// declared where the debugger is declared.
inline void ProbeDebugger::InitializeOptionalParameters() {
    ++builds;
    AddOptionalView<int>("Starts", [] { return Module().starts; }, nullptr, 1);
}

class ProbeService final : public Service<ProbeService, ProbeModule, ProbeConfig, ProbeDebugger> {
public:
    TarnwickGames::Utilities::Logger& Logger() override { return LogManager::GetLogger("Probe-Service"); }
    void Bound(bool abort) { StartTimeout(std::string(Managers::TimeoutManager::InitializationContext), abort); }
    // Ends the timeout that Bound started under the same context name, before the result is passed
    // on.
    void Answer(InitializationResult result) {
        StopTimeout(std::string(Managers::TimeoutManager::InitializationContext));
        pending(result);
    }

    SetResult pending;
    int registrations = 0;

private:
    // Only counts the call.
    void RegisterToModule() override { ++registrations; }
    void OnInitialize(SetResult setResult) override { pending = std::move(setResult); }
};

class ProbeBridge final : public SDKBridge<ProbeBridge> {
public:
    TarnwickGames::Utilities::Logger& Logger() override { return LogManager::GetLogger("Probe Bridge"); }

    SetResult pending;

private:
    void OnInitialize(SetResult setResult) override { pending = std::move(setResult); }
};

} // namespace Tests
