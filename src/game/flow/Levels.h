#pragma once

#include "analytics/AnalyticsValue.h"
#include "engine/assets/Fields.h"
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"

#include <optional>
#include <vector>

namespace TarnwickGames::GameUtilities::Behaviours {
class LevelBehaviourBase;
}

namespace TarnwickGames::GameUtilities::Models {

/// A level definition: brings its content into the game scene and takes it out again, telling when each is done.
class LevelBase : public Engine::Receiver {
public:
    virtual ~LevelBase() = default;

    /// `onLoading` runs at once, `onLoaded` when the content is in.
    virtual void Load(Engine::Action<> onLoaded, Engine::Action<> onLoading);
    virtual void Unload(Engine::Action<> unLoaded, Engine::Action<> unLoading);

protected:
    Engine::Action<> Loaded;
    Engine::Action<> UnLoaded;
};

/// A level whose content root registers itself when it is created and leaves when it is destroyed.
class TemplateLevel : public LevelBase {
public:
    Behaviours::LevelBehaviourBase* BehaviourBase() const;
    /// A root counts the content in; nothing counts it out.
    virtual void SetBehaviourBase(Behaviours::LevelBehaviourBase* behaviour) = 0;

protected:
    Engine::Handle<Behaviours::LevelBehaviourBase> _behaviour;
};

/// Content made at once from a template.
class TemplateLevelBase : public TemplateLevel {
public:
    void Describe(Engine::Fields& fields);
    void Load(Engine::Action<> onLoaded, Engine::Action<> onLoading) override;
    void Unload(Engine::Action<> unLoaded, Engine::Action<> unLoading) override;
    void SetBehaviourBase(Behaviours::LevelBehaviourBase* behaviour) override;

private:
    std::string _levelTemplate;
};

/// Content that is a scene, loaded beside the others.
class SceneLevelBase : public LevelBase {
public:
    void Describe(Engine::Fields& fields);
    void Load(Engine::Action<> onLoaded, Engine::Action<> onLoading) override;
    void Unload(Engine::Action<> unLoaded, Engine::Action<> unLoading) override;

    static Engine::Event<float>& LevelLoadingProgress();
    static Engine::Event<float>& LevelUnloadingProgress();

private:
    static Engine::Routine LoadScene(SceneLevelBase* level);
    static Engine::Routine UnloadScene(SceneLevelBase* level);

    int _sceneIndex = 0;
    bool _setAsActiveScene = true;
};

/// The game's kind: an additive scene and a template that the asset catalog makes an instance of. The scene may
/// stay loaded for the next level.
class TemplateWithSceneLevel : public TemplateLevel {
public:
    void Describe(Engine::Fields& fields);
    void Load(Engine::Action<> onLoaded, Engine::Action<> onLoading) override;
    void Unload(Engine::Action<> unLoaded, Engine::Action<> unLoading) override;
    void SetBehaviourBase(Behaviours::LevelBehaviourBase* behaviour) override;

    int SceneIndex() const { return _sceneIndex; }
    bool GetPlayTutorial() const { return _playTutorial; }
    void SetLevelTemplate(std::string address) { _levelTemplate = std::move(address); }
    void SetPersistentScene(bool persistent) { _persistentScene = persistent; }

    /// (scene progress + steps done) / steps.
    static Engine::Event<float>& LoadingProgress();
    static Engine::Event<float>& UnloadingProgress();

private:
    static Engine::Routine LoadScene(TemplateWithSceneLevel* level);
    static Engine::Routine UnloadScene(TemplateWithSceneLevel* level);
    void LoadTemplate();
    void UnloadTemplate();
    void CheckLoaded();
    void CheckUnloaded();

    std::string _levelTemplate;
    int _sceneIndex = 0;
    bool _playTutorial = false;
    bool _persistentScene = true;
    Engine::Handle<Engine::SceneObject> _spawnedLevelTemplate;
    int _steps = 2;
    int _loadStep = 0;
    int _unloadStep = 0;
    bool _loaded = false;
    bool _unloaded = true;
};

/// A configuration asset holding one level definition.
template <class T>
class LevelBaseAsset : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override { fields.Add("Level", Level); }

    T Level;
};

class TemplateLevelBaseAsset final : public LevelBaseAsset<TemplateLevelBase> {};
class SceneLevelBaseAsset final : public LevelBaseAsset<SceneLevelBase> {};
class TemplateWithSceneLevelAsset final : public LevelBaseAsset<TemplateWithSceneLevel> {};

/// How long a level was played, its pauses left out.
struct LevelTimeStat {
    /// 0 while either end is missing.
    double Duration() const;

    std::optional<Engine::DateTime> StartTime;
    std::optional<Engine::DateTime> EndTime;
    std::vector<std::pair<Engine::DateTime, Engine::DateTime>> PauseIntervals;
};

} // namespace TarnwickGames::GameUtilities::Models

namespace TarnwickGames::GameUtilities::Behaviours {

/// The root of a level's content: it tells the current level that it is there and when it goes.
class LevelBehaviourBase : public Engine::Component {
public:
    virtual void Initialize() {}
    virtual void Dispose() {}

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace TarnwickGames::GameUtilities::Behaviours

namespace TarnwickGames::GameUtilities::Utilities {

/// The keeper of the current level, the level number's increment and a timer that leaves pauses out.
namespace LevelUtility {

/// Null when no level is loaded.
Models::LevelBase* CurrentLevel();
/// Refused with an error while another level is current.
void LoadLevel(Models::LevelBase& levelBase, Engine::Action<> onLoaded, Engine::Action<> onLoading);
void UnloadCurrentLevel(Engine::Action<> onUnloaded, Engine::Action<> onUnloading);

/// Raises the player's level by one; writes the player data at once with `autoSave`, and sends the "up" events of
/// the new level with `sendEvent`.
void LevelUp(bool sendEvent, bool autoSave);

/// The extra parameters of the next app-analytics level event of each kind; each send clears its own.
VistrelModule::OptionalParameters& LevelUpExtraParameters();
VistrelModule::OptionalParameters& LevelStartExtraParameters();
VistrelModule::OptionalParameters& LevelCompleteExtraParameters();
VistrelModule::OptionalParameters& LevelFailExtraParameters();

/// The attribution event and the app-analytics event of a level's start, win or loss.
void SendLevelStartEvents(std::uint64_t level);
void SendLevelCompleteEvents(std::uint64_t level);
void SendLevelFailEvents(std::uint64_t level);

void StartLevelTimer();
/// The seconds played since the start, pauses left out; 0 when the timer was not started.
double StopLevelTimer();

} // namespace LevelUtility
} // namespace TarnwickGames::GameUtilities::Utilities
