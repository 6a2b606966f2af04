/*
 * Sets up a run, drives its frames and tears it down in a fixed order. The constructor checks the
 * host's services and publishes the object through `current`, which Current relies on. Start then
 * runs the load hooks, and each Frame advances the clock, the world and the routines between its
 * phases. Slots are made on demand under one mutex and listed by age, so that teardown can take
 * them from the back.
 */
#include "engine/runtime/Runtime.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/base/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"

#include <fmt/core.h>

#include <cassert>
#include <stdexcept>

namespace Engine {
namespace {

Runtime* current = nullptr;
std::uint32_t runCount = 0; // not state of a run: it only tells the runs of this process apart

} // namespace

// The run count is raised before use, so the first run's table gets 1 and does not match the 0 of
// a default ObjectId.
Runtime::Runtime(Platform platform, Program program)
    : _platform(std::move(platform)),
      _program(std::move(program)),
      _mainThread(std::make_shared<MainThreadQueue>()),
      _objects(std::make_unique<ObjectTable>(++runCount)),
      _chance(std::make_unique<Random>(_platform.seed)) {
    if (current) {
        throw std::logic_error("Only one Runtime can exist at a time");
    }
    Require<IClock>();
    Require<ILogSink>();
    // Runs before `current` is set, so the callback must work on the registry it is given and not
    // call Runtime::Current.
    if (_program.registerTypes) {
        _program.registerTypes(Slot<TypeRegistry>());
    }
    // Has to precede the slots below: the constructor of FrameClock reads the host's clock through
    // Current.
    current = this;
    // Made first so that they go last: the destructors of all other slots may rely on them.
    Slot<FrameClock>();
    Slot<RoutineScheduler>();
    Slot<World>();
}

Runtime::~Runtime() {
    _mainThread->Close();
    Slot<World>().DestroyEverything();
    Slot<RoutineScheduler>().StopAll();
    std::unique_lock lock(_slotMutex);
    // Tests for emptiness each time round, because a destructor may ask for a slot that is already
    // gone and so have it made anew.
    while (!_slots.empty()) {
        auto [key, slot] = std::move(_slots.back());
        _slots.pop_back();
        lock.unlock(); // a slot's end may wait for a thread that asks for another
        slot.reset();
        lock.lock();
        _slotByKey.erase(key);
    }
    _platform = {}; // stand-ins may hold handles, or threads that are still logging
    current = nullptr;
}

Runtime& Runtime::Current() {
    assert(current && "no Runtime exists");
    return *current;
}

void Runtime::Start() {
    RunHooks(LoadStage::SubsystemRegistration);
    RunHooks(LoadStage::BeforeSceneLoad);
    if (_program.loadsFirstScene) {
        Scenes::LoadFirst();
    }
    RunHooks(LoadStage::AfterSceneLoad);
}

void Runtime::Frame() {
    if (_hasQuit) {
        return;
    }
    auto& clock = Slot<FrameClock>();
    auto& world = Slot<World>();
    auto& routines = Slot<RoutineScheduler>();

    clock.BeginFrame();
    RunPhase(FramePhase::Devices);
    RunPhase(FramePhase::Input);
    // With 0.05 s to simulate and steps of 0.02 s this runs twice and carries 0.01 s over. The
    // last call, which returns false, also clears inFixedStep, so that DeltaTime gives the frame's
    // length again.
    while (clock.BeginFixedStep()) {
        world.FixedUpdate();
        RunPhase(FramePhase::Physics);
        routines.Resume(ResumePoint::FixedStep);
    }
    RunPhase(FramePhase::AfterPhysics);
    _mainThread->Drain();
    Scenes::FinishLoads();
    world.Update();
    routines.Resume(ResumePoint::Update);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Timelines);
    RunPhase(FramePhase::Animation);
    world.LateUpdate();
    RunPhase(FramePhase::Cameras);
    routines.Resume(ResumePoint::EndOfFrame);
    world.DestroyDoomed();
    DrawList::Current().Clear();
    RunPhase(FramePhase::Present);
}

void Runtime::SetPaused(bool paused) {
    if (!_hasQuit && std::exchange(_paused, paused) != paused) {
        Slot<World>().NotifyPause(paused);
        Preferences::Save();
    }
}

void Runtime::SetFocused(bool focused) {
    if (!_hasQuit && std::exchange(_focused, focused) != focused) {
        Slot<World>().NotifyFocus(focused);
    }
}

void Runtime::Quit() {
    // The flag is set first, so a quit hook that calls Quit again changes nothing.
    if (!std::exchange(_hasQuit, true)) {
        Slot<World>().NotifyQuit();
        Preferences::Save();
    }
}

void Runtime::ReportEscaped(const std::exception& exception, std::string_view context) {
    ++_escapedExceptions;
    Log::Exception(exception, context);
}

void Runtime::ThrowMissing(std::string_view interface) {
    throw std::runtime_error(fmt::format("The host provides no {}", interface));
}

void* Runtime::Slot(const void* key, std::shared_ptr<void> (*make)()) {
    const std::lock_guard lock(_slotMutex);
    if (const auto found = _slotByKey.find(key); found != _slotByKey.end()) {
        return found->second;
    }
    // Listed only once it is made, so slots first made by its constructor stand before it and
    // outlive it. If making throws, this key stays unrecorded and the next request tries again.
    std::shared_ptr<void> slot = make(); // may fill other slots
    _slots.emplace_back(key, slot);
    return _slotByKey[key] = slot.get();
}

void Runtime::RunHooks(LoadStage stage) {
    for (const LoadHook& hook : _program.hooks) {
        if (hook.stage == stage) {
            Guarded(hook.run);
        }
    }
}

void Runtime::RunPhase(FramePhase phase) {
    // Each system is guarded by itself, so one that throws a std::exception does not keep the rest
    // of the phase from running.
    During(phase).ForEach([](const Action<>& system) { Guarded(system); });
}

} // namespace Engine
