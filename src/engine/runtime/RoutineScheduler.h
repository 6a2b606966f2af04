#pragma once

#include "engine/runtime/Routine.h"

#include <cstdint>
#include <vector>

namespace Engine {

enum class ResumePoint { FixedStep, Update, EndOfFrame };

/// Keeps the started routines and resumes each when its wait is over, in the order in which they were started.
class RoutineScheduler : public Receiver {
public:
    /// The routine ends with `host`, or when StopGroup is called with `group`, which may be null.
    RoutineHandle Start(const Receiver& host, const void* group, Routine routine);
    void StopGroup(const void* group);
    /// Stops the routines of a host that is about to go, and frees them now, so that their locals go before it.
    void EndRoutinesOf(const Receiver& host);
    void StopAll();
    void Resume(ResumePoint point);

private:
    std::vector<std::shared_ptr<RunningRoutine>> _routines;
    std::vector<std::shared_ptr<RunningRoutine>> _ended; // a member only to reuse its memory
    bool _resuming = false;
};

} // namespace Engine
