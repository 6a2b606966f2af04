/*
 * Loads and unloads levels built from a template, a scene or both, and times and reports their
 * progress to analytics. LevelUtility keeps one current level per run and starts its Load or
 * Unload, which store the callbacks first and then do the work. A level's behaviour registers
 * itself with the current level when created and withdraws when destroyed, and those two moments,
 * together with the scene routines, decide when Loaded and UnLoaded are called. A level must be
 * unloaded before the next LoadLevel, and the level object must outlive the routines that point to
 * it.
 */
#include "game/flow/Levels.h"

#include "analytics/AnalyticsServices.h"
#include "analytics/VistrelUtility.h"
#include "core/events/Subject.h"
#include "core/logging/Logger.h"
#include "core/managers/PauseStateManager.h"
#include "core/managers/RoutineManager.h"
#include "engine/assets/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "game/flow/PlayerDataManager.h"

namespace TarnwickGames::GameUtilities {
namespace {

using Orrin::Managers::PauseStateManager;
namespace Routines = Orrin::Routines::Extensions;

/// The progress events of the level kinds, for the run.
struct Progress {
    Engine::Event<float> sceneLoading;
    Engine::Event<float> sceneUnloading;
    Engine::Event<float> loading;
    Engine::Event<float> unloading;
};

// One set of events per run, shared by the levels of a kind: listeners hear about progress without
// knowing which level it belongs to.
Progress& TheProgress() {
    return Engine::PerRun<Progress>();
}

TarnwickGames::Utilities::Logger& TheLogger() {
    return TarnwickGames::Utilities::LogManager::GetLogger("LevelUtility");
}

} // namespace

namespace Models {

// The callback is stored before anything is announced or created, because a derived level may
// finish as soon as its work starts.
void LevelBase::Load(Engine::Action<> onLoaded, Engine::Action<> onLoading) {
    Loaded = std::move(onLoaded);
    onLoading();
}

void LevelBase::Unload(Engine::Action<> unLoaded, Engine::Action<> unLoading) {
    UnLoaded = std::move(unLoaded);
    unLoading();
}

Behaviours::LevelBehaviourBase* TemplateLevel::BehaviourBase() const {
    return _behaviour.Get();
}

void TemplateLevelBase::Describe(Engine::Fields& fields) {
    fields.Add("levelTemplate", _levelTemplate);
}

// Loaded is not called here: the instance's behaviour does it by registering through
// SetBehaviourBase from its OnCreate.
void TemplateLevelBase::Load(Engine::Action<> onLoaded, Engine::Action<> onLoading) {
    LevelBase::Load(std::move(onLoaded), std::move(onLoading));
    if (Engine::SceneObject* original = Engine::Resources::LoadTemplate(_levelTemplate)) {
        Engine::Instantiate(*original);
    }
}

// Destroying the owner leads to the behaviour's OnDestroy, which calls SetBehaviourBase with null
// and so UnLoaded.
void TemplateLevelBase::Unload(Engine::Action<> unLoaded, Engine::Action<> unLoading) {
    LevelBase::Unload(std::move(unLoaded), std::move(unLoading));
    if (auto* behaviour = BehaviourBase()) {
        Engine::Destroy(behaviour->Owner());
    }
}

// Registering means the level is loaded, withdrawing that it is unloaded; with no scene to wait
// for, one call is enough.
void TemplateLevelBase::SetBehaviourBase(Behaviours::LevelBehaviourBase* behaviour) {
    _behaviour = behaviour;
    (behaviour ? Loaded : UnLoaded)();
}

void SceneLevelBase::Describe(Engine::Fields& fields) {
    fields.Add("sceneIndex", _sceneIndex);
    fields.Add("setAsActiveScene", _setAsActiveScene);
}

Engine::Event<float>& SceneLevelBase::LevelLoadingProgress() {
    return TheProgress().sceneLoading;
}

Engine::Event<float>& SceneLevelBase::LevelUnloadingProgress() {
    return TheProgress().sceneUnloading;
}

void SceneLevelBase::Load(Engine::Action<> onLoaded, Engine::Action<> onLoading) {
    LevelBase::Load(std::move(onLoaded), std::move(onLoading));
    Routines::Start(LoadScene(this));
}

void SceneLevelBase::Unload(Engine::Action<> unLoaded, Engine::Action<> unLoading) {
    LevelBase::Unload(std::move(unLoaded), std::move(unLoading));
    Routines::Start(UnloadScene(this));
}

Engine::Routine SceneLevelBase::LoadScene(SceneLevelBase* level) {
    const auto operation = Engine::Scenes::LoadAsync(level->_sceneIndex, Engine::LoadSceneMode::Additive);
    // Activation is held back until the progress reaches 0.9, tested on each pass of the loop.
    operation->allowSceneActivation = false;
    while (!operation->isDone) {
        LevelLoadingProgress().Raise(operation->progress);
        operation->allowSceneActivation = operation->progress >= 0.9f;
        co_await Engine::WaitForSecondsRealtime{0.1};
    }
    // A failed load ends without calling Loaded.
    if (operation->failed) {
        co_return;
    }
    // The scene becomes active before Loaded is called, so the listeners already find it active.
    if (auto* scene = Engine::Scenes::Find(level->_sceneIndex); scene && level->_setAsActiveScene) {
        Engine::Scenes::SetActive(*scene);
    }
    level->Loaded();
}

// Polls ten times a second and calls UnLoaded only when the operation succeeded.
Engine::Routine SceneLevelBase::UnloadScene(SceneLevelBase* level) {
    const auto operation = Engine::Scenes::UnloadAsync(level->_sceneIndex);
    while (!operation->isDone) {
        LevelUnloadingProgress().Raise(operation->progress);
        co_await Engine::WaitForSecondsRealtime{0.1};
    }
    if (!operation->failed) {
        level->UnLoaded();
    }
}

void TemplateWithSceneLevel::Describe(Engine::Fields& fields) {
    fields.Add("levelTemplate", _levelTemplate);
    fields.Add("sceneIndex", _sceneIndex);
    fields.Add("playTutorial", _playTutorial);
    fields.Add("persistentScene", _persistentScene);
}

Engine::Event<float>& TemplateWithSceneLevel::LoadingProgress() {
    return TheProgress().loading;
}

Engine::Event<float>& TemplateWithSceneLevel::UnloadingProgress() {
    return TheProgress().unloading;
}

// Loading has two parts, the scene and the template's behaviour. Each adds one to _loadStep, and
// CheckLoaded reports once _steps of them are in.
void TemplateWithSceneLevel::Load(Engine::Action<> onLoaded, Engine::Action<> onLoading) {
    // The flags and counters are reset before any work, so steps left from an earlier load or
    // unload cannot count towards this one. Setting _unloaded keeps CheckUnloaded silent while the
    // level loads.
    _loaded = false;
    _unloaded = true;
    _behaviour = nullptr;
    _loadStep = _unloadStep = 0;
    LevelBase::Load(std::move(onLoaded), std::move(onLoading));
    // A scene that is already active, as after a level with a persistent scene, counts as the
    // finished scene step and only the template is loaded.
    if (Engine::Scenes::Active().BuildIndex() == _sceneIndex) {
        ++_loadStep;
        LoadTemplate();
    } else {
        Routines::Start(LoadScene(this));
    }
}

Engine::Routine TemplateWithSceneLevel::LoadScene(TemplateWithSceneLevel* level) {
    const auto operation = Engine::Scenes::LoadAsync(level->_sceneIndex, Engine::LoadSceneMode::Additive);
    operation->allowSceneActivation = false;
    for (;;) {
        if (operation->isDone) {
            // Making the scene active is also what lets a later Load recognise it and skip this
            // routine.
            if (auto* scene = Engine::Scenes::Find(level->_sceneIndex)) {
                Engine::Scenes::SetActive(*scene);
            }
            // The scene step is counted before the template is requested, so the behaviour's
            // registration can complete the load.
            ++level->_loadStep;
            level->LoadTemplate();
            co_return;
        }
        // Finished steps and the running one share the scale: with _steps at 2, no step done and
        // the operation at 0.5, the event carries 0.25.
        LoadingProgress().Raise((operation->progress + static_cast<float>(level->_loadStep)) /
                                static_cast<float>(level->_steps));
        if (operation->progress >= 0.9f) {
            operation->allowSceneActivation = true;
        }
        co_await Engine::WaitForSecondsRealtime{0.1};
    }
}

// The callback only remembers the instance for the later release. The template's step is counted
// in SetBehaviourBase, when its behaviour registers.
void TemplateWithSceneLevel::LoadTemplate() {
    Engine::Catalog::InstantiateAsync(
        _levelTemplate, {this, [this](Engine::SceneObject* instance) { _spawnedLevelTemplate = instance; }});
}

// Called with the behaviour when it is created and with null when it is destroyed; each counts as
// one step of the load or the unload.
void TemplateWithSceneLevel::SetBehaviourBase(Behaviours::LevelBehaviourBase* behaviour) {
    _behaviour = behaviour;
    if (behaviour) {
        ++_loadStep;
        CheckLoaded();
    } else {
        ++_unloadStep;
        CheckUnloaded();
    }
}

// The _loaded flag makes the report happen once per load. State is settled before Loaded is
// called, since a listener may begin the unload from inside it.
void TemplateWithSceneLevel::CheckLoaded() {
    if (!_loaded && _loadStep >= _steps) {
        _loaded = true;
        _unloaded = false;
        _loadStep = _unloadStep = 0;
        Loaded();
    }
}

void TemplateWithSceneLevel::Unload(Engine::Action<> unLoaded, Engine::Action<> unLoading) {
    // This and the stored callback must come before UnloadTemplate: releasing the instance can
    // bring the behaviour's withdrawal, and CheckUnloaded ignores steps while _unloaded is true.
    _unloaded = false;
    LevelBase::Unload(std::move(unLoaded), std::move(unLoading));
    UnloadTemplate();
    // A persistent scene stays, so its step is counted at once and only the behaviour's withdrawal
    // remains to be waited for.
    if (_persistentScene) {
        ++_unloadStep;
        CheckUnloaded();
    } else {
        Routines::Start(UnloadScene(this));
    }
}

void TemplateWithSceneLevel::UnloadTemplate() {
    if (auto* instance = _spawnedLevelTemplate.Get()) {
        // The stored instance is preferred; the behaviour's owner stands in when the instance
        // callback has left none.
        Engine::Catalog::ReleaseInstance(*instance);
    } else if (auto* behaviour = BehaviourBase()) {
        Engine::Catalog::ReleaseInstance(behaviour->Owner());
    }
}

// Counts the scene's step when the operation is done. The behaviour's step may come before or
// after it, as CheckUnloaded looks only at the sum.
Engine::Routine TemplateWithSceneLevel::UnloadScene(TemplateWithSceneLevel* level) {
    const auto operation = Engine::Scenes::UnloadAsync(level->_sceneIndex);
    for (;;) {
        if (operation->isDone) {
            ++level->_unloadStep;
            level->CheckUnloaded();
            co_return;
        }
        UnloadingProgress().Raise((operation->progress + static_cast<float>(level->_unloadStep)) /
                                  static_cast<float>(level->_steps));
        co_await Engine::WaitForSecondsRealtime{0.1};
    }
}

void TemplateWithSceneLevel::CheckUnloaded() {
    if (!_unloaded && _unloadStep >= _steps) {
        _loadStep = _unloadStep = 0;
        _loaded = false;
        _unloaded = true;
        // This comes last because LevelManager loads the next level from this callback, possibly
        // this same object, and Load sets the fields anew.
        UnLoaded();
    }
}

// Playing time in seconds without the pauses: 100 seconds from start to end, with pauses of 10 and
// 5, give 85. It is 0 while either end is missing.
double LevelTimeStat::Duration() const {
    if (!StartTime || !EndTime) {
        return 0;
    }
    double duration = *EndTime - *StartTime;
    for (const auto& [start, end] : PauseIntervals) {
        duration -= end - start;
    }
    return duration;
}

} // namespace Models

namespace Behaviours {

// Registration comes before Initialize and can complete the load, so listeners of Loaded may run
// before the behaviour has been initialised.
void LevelBehaviourBase::OnCreate() {
    if (auto* level = dynamic_cast<Models::TemplateLevel*>(Utilities::LevelUtility::CurrentLevel())) {
        level->SetBehaviourBase(this);
    }
    Initialize();
}

// Dispose runs first, while the level still knows this behaviour; reporting the withdrawal may
// complete the unload and start the next level. The identity check keeps a behaviour that is no
// longer the registered one from clearing its successor.
void LevelBehaviourBase::OnDestroy() {
    Dispose();
    if (auto* level = dynamic_cast<Models::TemplateLevel*>(Utilities::LevelUtility::CurrentLevel());
        level && level->BehaviourBase() == this) {
        level->SetBehaviourBase(nullptr);
    }
}

} // namespace Behaviours

namespace Utilities::LevelUtility {
namespace {

// What LevelUtility remembers during a run: the current level, the extra parameters for the next
// events and the level timer. It is a receiver so that it can listen to pauses.
struct State : Engine::Receiver {
    void OnPause(bool init, const bool& paused) {
        // An init call reports the present state rather than a change, and without a start time
        // there is no level to time.
        if (init || !levelTimeStat.StartTime) {
            return;
        }
        if (paused) {
            pauseStart = Engine::Time::UtcNow();
            return;
        }
        pauseEnd = Engine::Time::UtcNow();
        // A resume with no recorded pause start, such as a pause that began before the timer did,
        // adds no interval.
        if (pauseStart && pauseEnd) {
            levelTimeStat.PauseIntervals.emplace_back(*pauseStart, *pauseEnd);
            TheLogger().InfoFormat("Level had been paused for {0} seconds.", *pauseEnd - *pauseStart);
            pauseStart.reset();
            pauseEnd.reset();
        }
    }

    // Not owned: whoever calls LoadLevel keeps the object alive until it is unloaded.
    Models::LevelBase* currentLevel = nullptr;
    VistrelModule::OptionalParameters levelUpExtraParameters;
    VistrelModule::OptionalParameters levelStartExtraParameters;
    VistrelModule::OptionalParameters levelCompleteExtraParameters;
    VistrelModule::OptionalParameters levelFailExtraParameters;
    // Stays true after the first start, so the pause event is subscribed to once per run.
    bool timingInitialized = false;
    Models::LevelTimeStat levelTimeStat;
    std::optional<Engine::DateTime> pauseStart;
    std::optional<Engine::DateTime> pauseEnd;
};

State& TheState() {
    return Engine::PerRun<State>();
}

} // namespace

Models::LevelBase* CurrentLevel() {
    return TheState().currentLevel;
}

// A level counts as current from this call until its unload has finished, and a second load in
// between is refused with a logged error and without calling either callback.
void LoadLevel(Models::LevelBase& levelBase, Engine::Action<> onLoaded, Engine::Action<> onLoading) {
    State& state = TheState();
    if (state.currentLevel) {
        TheLogger().Error("Current Level is not unloaded!");
        return;
    }
    // Set before Load, because the new behaviour looks up CurrentLevel in its OnCreate to
    // register.
    state.currentLevel = &levelBase;
    levelBase.Load(std::move(onLoaded), std::move(onLoading));
}

void UnloadCurrentLevel(Engine::Action<> onUnloaded, Engine::Action<> onUnloading) {
    State& state = TheState();
    if (!state.currentLevel) {
        TheLogger().Error("CurrentLevel is already null");
        return;
    }
    // The level stays current during the unload, since the behaviour finds it through CurrentLevel
    // when it withdraws.
    state.currentLevel->Unload(
        [onUnloaded = std::move(onUnloaded)] {
            // Cleared before the caller's callback, which would otherwise be refused when it loads
            // the next level.
            TheState().currentLevel = nullptr;
            onUnloaded();
        },
        std::move(onUnloading));
}

namespace {

using VistrelModule::IAdjustAnalyticsService;
using VistrelModule::IFirebaseAnalyticsService;
using VistrelModule::OptionalParameters;
using VistrelModule::Vistrel;

// Does nothing when the service is not registered; the level number is part of the event's name.
void SendAttributionEvent(std::uint64_t level, std::string_view eventType) {
    if (auto* attribution = Vistrel::Service<IAdjustAnalyticsService>()) {
        attribution->SendCustom(VistrelModule::VistrelUtility::GetLevelEventName(level, eventType), std::nullopt);
    }
}

std::string LevelName(std::uint64_t level) {
    return fmt::format("level{}", level);
}

} // namespace

// The four accessors return references, so a caller can fill in extras ahead of an event. They
// serve one event and are reset afterwards.
OptionalParameters& LevelUpExtraParameters() {
    return TheState().levelUpExtraParameters;
}

OptionalParameters& LevelStartExtraParameters() {
    return TheState().levelStartExtraParameters;
}

OptionalParameters& LevelCompleteExtraParameters() {
    return TheState().levelCompleteExtraParameters;
}

OptionalParameters& LevelFailExtraParameters() {
    return TheState().levelFailExtraParameters;
}

// The stored number is raised first, so the event carries the level reached: from 4, both the save
// and the event see 5.
void LevelUp(bool sendEvent, bool autoSave) {
    const std::uint64_t level = Models::PlayerData::Level() + 1;
    Models::PlayerData::SetLevel(level);
    TheLogger().InfoFormat("Level is now {0}", level);
    if (autoSave) {
        Managers::PlayerDataManager::Save();
    }
    if (sendEvent) {
        SendAttributionEvent(level, "up");
        if (auto* analytics = Vistrel::Service<IFirebaseAnalyticsService>()) {
            analytics->SendLevelUp(static_cast<std::int64_t>(level), LevelUpExtraParameters());
        }
    }
    // The extras are dropped even when no event was sent, so they cannot slip into a later
    // level-up.
    LevelUpExtraParameters().reset();
}

void SendLevelStartEvents(std::uint64_t level) {
    SendAttributionEvent(level, "start");
    if (auto* analytics = Vistrel::Service<IFirebaseAnalyticsService>()) {
        analytics->SendLevelStart(LevelName(level), LevelStartExtraParameters());
    }
    LevelStartExtraParameters().reset();
}

// The level is the caller's to give: after LevelUp the stored number is already the next one.
void SendLevelCompleteEvents(std::uint64_t level) {
    SendAttributionEvent(level, "complete");
    if (auto* analytics = Vistrel::Service<IFirebaseAnalyticsService>()) {
        analytics->SendLevelEnd(LevelName(level), true, LevelCompleteExtraParameters());
    }
    LevelCompleteExtraParameters().reset();
}

// Sends the same level-end event as a completed level, with false for success and its own set of
// extras.
void SendLevelFailEvents(std::uint64_t level) {
    SendAttributionEvent(level, "fail");
    if (auto* analytics = Vistrel::Service<IFirebaseAnalyticsService>()) {
        analytics->SendLevelEnd(LevelName(level), false, LevelFailExtraParameters());
    }
    LevelFailExtraParameters().reset();
}

void StartLevelTimer() {
    State& state = TheState();
    if (!state.timingInitialized) {
        state.levelTimeStat = {};
        state.timingInitialized = true;
        // The subscription outlasts StopLevelTimer; between levels OnPause ignores pauses because
        // StartTime is empty.
        PauseStateManager::Paused().Subscribe({&state, &State::OnPause});
    }
    const Engine::DateTime now = Engine::Time::UtcNow();
    state.levelTimeStat.StartTime = now;
    TheLogger().InfoFormat("Timer has started at {0}.", now.ToString());
}

// Returns 0 with a logged error if no timer was started in this run. A second stop without a new
// start also gives 0, as the start time has been cleared.
double StopLevelTimer() {
    State& state = TheState();
    if (!state.timingInitialized) {
        TheLogger().Error("Timer has not been started.");
        return 0;
    }
    const Engine::DateTime now = Engine::Time::UtcNow();
    state.levelTimeStat.EndTime = now;
    const double duration = state.levelTimeStat.Duration();
    TheLogger().InfoFormat("Timer has stopped at {0}. Duration: {1}", now.ToString(), duration);
    // Cleared only after the duration is taken, so the next level begins without this one's
    // pauses.
    state.levelTimeStat = {};
    return duration;
}

} // namespace Utilities::LevelUtility
} // namespace TarnwickGames::GameUtilities
