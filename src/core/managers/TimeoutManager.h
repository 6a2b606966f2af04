#pragma once

#include "core/lifecycle/Singletons.h"

#include <map>

namespace TarnwickGames::Orrin::Managers {

/// Named one-shot deadlines in real time. Everyone who listens to a context is called once when it expires, or at
/// once when it has expired already. Main thread only.
class TimeoutManager final : public SingletonBehaviour<TimeoutManager> {
public:
    static constexpr int DefaultTimeout = 10;
    static constexpr std::string_view InitializationContext = "InitializationContext";

    /// Arms a new context, or re-arms a known one: its listeners stay and its earlier wait is called off.
    void CreateContext(const std::string& context, float timeoutIn);
    /// An unknown context is created with the default timeout. The same listener twice is called once.
    void StartListeningForTimeout(std::string_view context, const Engine::Action<>& callback);
    void StopListeningForTimeout(std::string_view context, const Engine::Action<>& callback);
    bool HasTimedOut(std::string_view context) const;
    /// Clears the expiry of a known context without starting a wait.
    void ResetTimeout(std::string_view context);

private:
    struct TimeoutContext {
        bool timedOut = false;
        std::vector<Engine::Action<>> callbacks; ///< in the order they came, without repeats
        Engine::RoutineHandle wait;
    };

    Engine::Routine Wait(std::string context, float timeoutIn);
    void Raise(TimeoutContext& context);

    std::map<std::string, TimeoutContext, std::less<>> _contexts;
};

} // namespace TarnwickGames::Orrin::Managers
