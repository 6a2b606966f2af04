/*
 * Times the application's start and turns each outcome into an analytics event. The clock starts
 * in RecordStartupTime and stops in StopTrackingStartup, which a scene change triggers unless the
 * custom setting leaves it to a caller. Meanwhile each watched package is reported through
 * Finished, at once if its result is already decided, otherwise from a state subscription. Sends
 * go through WhenAnalyticsUp and may run much later, so their lambdas capture by value.
 */
#include "analytics/Osterly.h"

#include "analytics/AnalyticsServices.h"
#include "analytics/bridges/Bridges.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"

#include <algorithm>

namespace TarnwickGames::OsterlyModule {
namespace {

using Orrin::InitializationResult;
using VistrelModule::AnalyticsParameters;
using VistrelModule::IFirebaseAnalyticsService;
using VistrelModule::Vistrel;

std::string Seconds(double seconds) {
    return fmt::format("{}", seconds);
}

// The service is looked up at send time; when there is none, the event is dropped without a log
// line.
void SendCustom(const std::string& eventName, const AnalyticsParameters& parameters) {
    if (auto* service = Vistrel::Service<IFirebaseAnalyticsService>()) {
        service->SendCustom(eventName, parameters);
    }
}

} // namespace

void OsterlyConfig::Describe(Engine::Fields& fields) {
    ModuleConfig::Describe(fields);
    fields.Add("Enabled", enabled);
    fields.Add("CustomStartupTracking", CustomStartupTracking);
}

void OsterlyDebugger::InitializeOptionalParameters() {
    AddOptionalButton("StopTrackingStartup", [] { Osterly::StopTrackingStartup(); }, 0);
}

Utilities::Logger& Osterly::Logger() {
    return Utilities::LogManager::GetLogger("Osterly");
}

void Osterly::RecordStartupTime() {
    Osterly& module = Instance();
    module._startupTime = Engine::Time::UtcNow();
    module._startupRecorded = true;
}

void Osterly::SetTrackedPackages(std::vector<TrackedPackage> packages) {
    Instance()._packages = std::move(packages);
}

void Osterly::WhenAnalyticsUp(Engine::Action<> send) {
    FirebaseBridge::TWFirebaseBridge::Instance().WhenInitialized(std::move(send));
}

void Osterly::OnInitialize(Orrin::SetResult setResult) {
    _setResult = std::move(setResult);
    // Falls back to the current time when the early hook did not run; durations then leave out
    // whatever came before this point.
    if (!_startupRecorded) {
        RecordStartupTime();
    }
    if (!Config()->CustomStartupTracking) {
        Engine::StartTask(*this, WaitForSceneChange(Engine::Scenes::Active().Name()));
    }
    for (const TrackedPackage& package : _packages) {
        Track(package);
    }
    // Reported without waiting for the packages, the scene change or the analytics SDK.
    _setResult(InitializationResult::Initialized);
}

// The name is taken by value because the routine outlives the call that started it. As names are
// compared, reloading the same scene does not end the wait.
Engine::Routine Osterly::WaitForSceneChange(std::string firstScene) {
    co_await Engine::WaitUntil{[firstScene] { return Engine::Scenes::Active().Name() != firstScene; }};
    Logger().DebugFormat("Active scene changed to {0}. It took {1} seconds.", Engine::Scenes::Active().Name(),
                         Engine::Time::UtcNow() - _startupTime);
    StopTrackingStartup();
}

void Osterly::StopTrackingStartup() {
    Osterly& module = Instance();
    // Fixed here, so a wait for the SDK does not lengthen the reported value. The times per
    // package go to the log only; the event carries just the total.
    const double duration = Engine::Time::UtcNow() - module._startupTime;
    std::string text = fmt::format("Stopping tracking startup. It took {} seconds.\n", duration);
    for (const auto& [name, seconds] : module._startupProperties) {
        text += fmt::format("{}: {}\n", name, seconds);
    }
    module.Logger().Debug(text);
    WhenAnalyticsUp([duration] { SendCustom("TWSDK_Startup", {{"StartupDuration", duration}}); });
}

void Osterly::Track(const TrackedPackage& package) {
    // Read before subscribing, because a package may have finished before this module began and
    // would then have no further change to announce.
    const InitializationResult state = package.package->State().Value();
    if (Orrin::IsDecided(state)) {
        Finished(package, state);
        return;
    }
    using Callback = Utilities::Subject<InitializationResult>::SubscriptionCallback;
    // The cast is there because State() gives a const reference and the subscription is made on a
    // mutable subject. The lambda copies the package, but the pointers inside it must stay valid
    // until the result arrives.
    const_cast<Utilities::Subject<InitializationResult>&>(package.package->State())
        .Subscribe(Callback(this, [this, package](bool init, const InitializationResult& result) {
            if (init) {
                return;
            }
            if (result == InitializationResult::Initializing) {
                Logger().Debug("Package " + package.name + " is initializing...");
            } else if (Orrin::IsDecided(result)) {
                Finished(package, result);
            }
        }));
}

void Osterly::Finished(const TrackedPackage& package, InitializationResult result) {
    // The result is the one captured here, while the duration, failure reason and response time
    // are read when the send runs, so the package must still exist then.
    WhenAnalyticsUp([package, result] {
        AnalyticsParameters parameters{{"PackageName", package.name},
                                       {"PackageInitResult", std::string(Engine::NameOf(result))},
                                       {"PackageInitDuration", package.package->InitializationDuration()}};
        if (package.package->State().Value() == InitializationResult::FailedToInitialize) {
            parameters.Set("PackageInitFailureReason", std::string(Engine::NameOf(package.package->FailureReason())));
        }
        if (package.userResponse) {
            parameters.Set("UserResponseDuration", package.userResponse->UserResponseDuration());
        }
        SendCustom("TWSDK_PackageInitialization", parameters);
    });
    Logger().Debug("Package " + package.name + " initialization completed.");
    // A second result under the same name still sends its event but leaves the logged duration as
    // it was.
    if (std::ranges::find(_startupProperties, package.name, &std::pair<std::string, std::string>::first) ==
        _startupProperties.end()) {
        _startupProperties.emplace_back(package.name, Seconds(package.package->InitializationDuration()));
    }
}

void Osterly::StartTrackingCustomProcess(const std::string& name) {
    Osterly& module = Instance();
    // A repeated start is refused rather than restarting the clock, so the first start time
    // stands.
    if (module._customProcessStartTimes.contains(name)) {
        module.Logger().Error("Already tracking custom process " + name);
        return;
    }
    module._customProcessStartTimes.emplace(name, Engine::Time::UtcNow());
    module.Logger().Debug("Starting tracking custom process " + name);
}

void Osterly::StopTrackingCustomProcess(const std::string& name, const std::string& initializationResult,
                                        const std::optional<std::string>& failureReason, double userResponseDuration) {
    Osterly& module = Instance();
    const auto found = module._customProcessStartTimes.find(name);
    if (found == module._customProcessStartTimes.end()) {
        module.Logger().Error("No tracking found for custom process " + name);
        return;
    }
    const double duration = Engine::Time::UtcNow() - found->second;
    module.Logger().DebugFormat("Ending tracking custom process {0}. It took {1} seconds.", name, duration);
    // The process duration goes out as text, 2.5 seconds as "2.5", whereas the response time below
    // stays a number.
    AnalyticsParameters parameters{
        {"ProcessName", name}, {"ProcessInitResult", initializationResult}, {"ProcessInitDuration", Seconds(duration)}};
    if (failureReason && !failureReason->empty()) {
        parameters.Set("ProcessInitFailureReason", *failureReason);
    }
    // A negative duration means that there was no user response and is left out; zero is sent.
    if (userResponseDuration >= 0) {
        parameters.Set("UserResponseDuration", userResponseDuration);
    }
    WhenAnalyticsUp([parameters] { SendCustom("TWSDK_ProcessInitialization", parameters); });
}

} // namespace TarnwickGames::OsterlyModule
