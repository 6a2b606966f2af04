#pragma once

#include "core/lifecycle/Singletons.h"
#include "engine/animation/Clip.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/flow/GameConfig.h"

namespace TarnwickGames::GameUtilities::Managers {

/// Starts every module and the player data in their order behind the splash screen, loads the game scene meanwhile
/// with its activation held, and lets it activate once everything has reported and the scene is ready.
class GameInitializeManager final : public Orrin::AsyncSingletonBehaviour<GameInitializeManager> {
public:
    /// Steps counted so far.
    static int InitializationProgress();
    /// The background load's progress; it stays at 0.9 while the activation is held.
    static float SceneLoadingProgress();
    /// The device's advertising id is one of the configured test devices.
    static bool IsAdTestUser();

    /// A custom process of the game is done. A name that is not awaited is ignored, so each counts once.
    void OnCustomProcessInitializationCompleted(const std::string& processName);
    /// Counts the name alone; the result and the duration are not kept.
    [[deprecated("Use OnCustomProcessInitializationCompleted(string processName) for increment initialization "
                 "progress, use Osterly for tracking process duration")]]
    void OnCustomProcessInitializationCompleted(const std::string& moduleName,
                                                Orrin::InitializationResult initializationResult,
                                                double initializationDuration);
    /// Calls back once the player data is ready with: first run or updated, updated, the previous version.
    static void WhenFirstSessionDecided(Engine::Action<bool, bool, const std::optional<std::string>&> callback);

    Engine::Event<> InitializationStarted;
    Engine::Event<> InitializationFinished;
    Engine::Event<> StartedWaitingForCustomProcesses;
    Engine::Event<float> InitializationProgressChanged;

    /// The run's one game configuration.
    static Models::GameConfig& Config();

protected:
    void OnCreate() override;
    void OnInitialize(Orrin::SetResult setResult) override;
    void OnApplicationQuit() override;

private:
    Engine::Routine Begin();
    Engine::Routine LoadingSceneRoutine();
    void CountStep();
    void RaiseProgress();
    void StartPlayerData();
    void AfterPlayerData();
    void AfterInventory();
    void AfterPrivacyPolicy();
    void AfterConsent();
    /// The ads module, once analytics has reported as well as remote configuration.
    void StartAds();
    void LogCustomProcesses();
    void LoadGame();
    void AddCommitToDebugger();
    void CheckAdIdAndOpenDebugMenu();

    std::shared_ptr<Engine::SceneOperation> _loadingSceneOperation;
    Orrin::SetResult SetResult;
    int _totalSteps = 0;
    std::vector<std::string> _customProcesses;
};

/// The splash screen: it switches the sequencer on when the logo animation ends, and draws its progress.
class SplashUIManager final : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    void Describe(Engine::Fields& fields) override;
    void DescribeAnimationEvents(Engine::AnimationEvents& events) override;

    /// Called by the logo's animation when it ends.
    void LogoAnimationFinished();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnProgress(float progress);
    void OnFinished();
    void Unsubscribe();

    Engine::Handle<Engine::Image> _loadingBarSliced;
    Engine::Handle<Engine::SceneObject> _loadingBarObject;
    Engine::Handle<Engine::SceneObject> _logo;
    Engine::Handle<Engine::SceneObject> _splashImage;
    Engine::Handle<Engine::SceneObject> _gameInitializeManager;
};

/// A label showing "v" and the build's version, and the start of the commit when the build wrote one.
class VersionTextManager final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;
    void UpdateVersionText();

protected:
    void OnCreate() override;

private:
    Engine::Handle<Engine::Text> _versionText;
    std::uint8_t _commitHashSizeLimit = 7;
};

} // namespace TarnwickGames::GameUtilities::Managers
