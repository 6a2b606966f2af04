#pragma once

#include "core/debug/ModuleDebugger.h"
#include "core/lifecycle/Module.h"

#include <map>

namespace TarnwickGames::OsterlyModule {

/// The start-up telemetry's configuration. It never needs the internet.
class OsterlyConfig final : public Orrin::SwitchedModuleConfig {
public:
    void Describe(Engine::Fields& fields) override;

    bool InternetRequired() const override { return false; }

    /// Nothing ends the start-up by itself: the game or the debug page calls StopTrackingStartup.
    bool CustomStartupTracking = false;
};

class Osterly;

/// The page of the start-up telemetry: a button that ends the start-up measurement.
class OsterlyDebugger final : public Orrin::ModuleDebugger<OsterlyDebugger, Osterly, OsterlyConfig> {
private:
    void InitializeOptionalParameters() override;
};

/// A component whose start-up is reported, under its class name.
struct TrackedPackage {
    std::string name;
    Orrin::IInitializeHandler* package = nullptr;
    /// For a component that waits for the user; may be null.
    const Orrin::IUserResponseHandler* userResponse = nullptr;
};

/// Measures how long the application takes to start, how each module and service ends its start and how long the
/// game's named start-up processes take, and reports each through the app-analytics service once its SDK is up.
class Osterly final : public Orrin::Module<Osterly, OsterlyConfig, OsterlyDebugger> {
public:
    Utilities::Logger& Logger() override;

    /// The earliest load hook: the start-up begins now.
    static void RecordStartupTime();
    /// The components to watch, in order; handed over by the application before the start.
    static void SetTrackedPackages(std::vector<TrackedPackage> packages);

    static void StartTrackingCustomProcess(const std::string& name);
    /// Sends again on every call, with the time since the one start.
    static void StopTrackingCustomProcess(const std::string& name, const std::string& initializationResult,
                                          const std::optional<std::string>& failureReason, double userResponseDuration);
    static void StopTrackingStartup();

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    Engine::Routine WaitForSceneChange(std::string firstScene);
    void Track(const TrackedPackage& package);
    void Finished(const TrackedPackage& package, Orrin::InitializationResult result);
    /// Runs the send once the app-analytics SDK is up; never when it fails.
    static void WhenAnalyticsUp(Engine::Action<> send);

    Engine::DateTime _startupTime;
    std::vector<std::pair<std::string, std::string>> _startupProperties;
    std::map<std::string, Engine::DateTime> _customProcessStartTimes;
    std::vector<TrackedPackage> _packages;
    Orrin::SetResult _setResult;
    bool _startupRecorded = false;
};

} // namespace TarnwickGames::OsterlyModule
