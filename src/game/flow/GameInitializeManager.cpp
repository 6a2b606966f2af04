/*
 * Runs the start-up as a chain of asynchronous steps and holds the game scene back until they have
 * all reported. Telemetry comes first, then player data, then audio, inventory, rating, haptics
 * and the privacy policy side by side. Purchases wait for the inventory, consent for the privacy
 * policy, analytics and remote configuration for consent, and ads for both of those. Reports feed
 * a shared counter, which is combined with the scene's loading progress and raised as an event.
 * The splash screen activates the sequencer, draws that progress and lets go when the start-up
 * finishes; a separate label shows the version.
 */
#include "game/flow/GameInitializeManager.h"

#include "ads/core/Marlo.h"
#include "analytics/Osterly.h"
#include "analytics/Vistrel.h"
#include "consent/DataUsageConsentManager.h"
#include "consent/privacy/PrivacyPolicy.h"
#include "core/lifecycle/ModuleConfig.h"
#include "core/logging/Extensions.h"
#include "core/managers/AdIdUtility.h"
#include "economy/inventory/Hollin.h"
#include "economy/purchases/Tessit.h"
#include "engagement/audio/Rimsby.h"
#include "engagement/crosspromo/Braxil.h"
#include "engagement/haptics/Vibrator.h"
#include "engagement/rating/Quillet.h"
#include "engine/assets/Resources.h"
#include "engine/platform/DebugPanel.h"
#include "game/combat/CombatConfig.h"
#include "game/flow/PlayerDataManager.h"
#include "remoteconfig/Skarn.h"

#include <algorithm>

namespace TarnwickGames::GameUtilities::Managers {
namespace {

using Orrin::InitializationResult;
using OsterlyModule::Osterly;
using TarnwickGames::Utilities::LogLevel;
using TarnwickGames::Utilities::Extensions::LogAs;

/// The components that the sequencer starts, each counting one step when it reports.
constexpr std::array StartedComponents{
    "Osterly",       "PlayerDataManager",       "Rimsby",  "Hollin", "Tessit", "Quillet", "Vibrator",
    "PrivacyPolicy", "DataUsageConsentManager", "Vistrel", "Skarn",  "Braxil"};
/// Started last, once remote configuration and analytics have both reported; each counts one step too.
constexpr std::array LateComponents{"Marlo"};

// Kept per run and outside the component, so the static getters can answer without an instance.
// The scene's part is a fraction of one step, while the initialization part counts whole steps.
struct Progress {
    int initializationProgress = 0;
    float sceneLoadingProgress = 0;
    bool isAdTestUser = false;
};

Progress& TheProgress() {
    return Engine::PerRun<Progress>();
}

} // namespace

int GameInitializeManager::InitializationProgress() {
    return TheProgress().initializationProgress;
}

float GameInitializeManager::SceneLoadingProgress() {
    return TheProgress().sceneLoadingProgress;
}

bool GameInitializeManager::IsAdTestUser() {
    return TheProgress().isAdTestUser;
}

Models::GameConfig& GameInitializeManager::Config() {
    return Game::Config();
}

void GameInitializeManager::OnCreate() {
    // The game scene is loaded in Single mode, which would otherwise take this object and its
    // running routine away together with the scene it started in.
    Engine::DontDestroyOnLoad(Owner());
    StartRoutine(Begin());
}

Engine::Routine GameInitializeManager::Begin() {
    if (Engine::Runtime::Current().Host().device.isMobile) {
        Engine::Runtime::Current().vSyncCount = 0;
    }
    // LogoAnimationFinished activates the sequencer first and subscribes to its events afterwards;
    // the wait leaves room for that before the first progress is raised. Real time is used, so the
    // time scale has no influence.
    co_await Engine::WaitForSecondsRealtime{0.25};
    Initialize();
}

void GameInitializeManager::OnInitialize(Orrin::SetResult setResult) {
    SetResult = std::move(setResult);
    InitializationStarted.Raise();
    const Models::GameConfig& config = Config();
    // Without custom processes this is 0 + 12 + 1 + 1 = 14. The final 1 stands for the scene load,
    // which is never counted by CountStep. A component added to the chain needs both an entry in
    // an array above and a CountStep call: an entry without a call stalls the start-up, and a call
    // without an entry lets it finish a step early.
    _totalSteps =
        static_cast<int>(config.CustomProcesses.size() + StartedComponents.size() + LateComponents.size()) + 1;
    // A working copy from which names are struck off as they report; the configuration keeps the
    // full list for the log.
    _customProcesses = config.CustomProcesses;
    auto& telemetry = Osterly::Instance();
    telemetry.Initialize();
    // The scene load and the player data both track themselves through the telemetry, so they
    // start only after it has reported. The result is ignored: whatever it says, the step counts
    // and the chain goes on.
    telemetry.WhenReady({this, [this](InitializationResult) {
                             CountStep();
                             StartRoutine(LoadingSceneRoutine());
                             StartPlayerData();
                         }});
}

void GameInitializeManager::CountStep() {
    ++TheProgress().initializationProgress;
    RaiseProgress();
}

// With 14 steps, 7 of them reported and the scene half loaded, the value raised is (0.5 + 7) / 14,
// about 0.54. _totalSteps must have been set by OnInitialize before this is called.
void GameInitializeManager::RaiseProgress() {
    const Progress& progress = TheProgress();
    InitializationProgressChanged.Raise(
        (progress.sceneLoadingProgress + static_cast<float>(progress.initializationProgress)) /
        static_cast<float>(_totalSteps));
}

void GameInitializeManager::StartPlayerData() {
    Osterly::StartTrackingCustomProcess("PlayerDataManager");
    auto& playerData = PlayerDataManager::Instance();
    playerData.Initialize();
    playerData.WhenReady({this, [this](InitializationResult result) {
                              Osterly::StopTrackingCustomProcess("PlayerDataManager",
                                                                 std::string(Engine::NameOf(result)), std::nullopt, -1);
                              CountStep();
                              AfterPlayerData();
                          }});
}

void GameInitializeManager::AfterPlayerData() {
    // Shared by the modules that nothing else waits for; those with a follow-up step have a
    // callback of their own.
    const auto countStep = Engine::Action<InitializationResult>(this, [this](InitializationResult) { CountStep(); });
    auto& audio = RimsbyModule::Rimsby::Instance();
    audio.Initialize();
    audio.WhenReady(countStep);
    auto& inventory = HollinModule::Hollin::Instance();
    inventory.Initialize();
    inventory.WhenReady({this, [this](InitializationResult) {
                             CountStep();
                             AfterInventory();
                         }});
    auto& rating = QuilletModule::Quillet::Instance();
    rating.Initialize();
    rating.WhenReady(countStep);
    auto& haptics = VibrationModule::Vibrator::Instance();
    haptics.Initialize();
    haptics.WhenReady(countStep);
    auto& privacy = PrivacyPolicyPopup::PrivacyPolicy::Instance();
    privacy.Initialize();
    privacy.WhenReady({this, [this](InitializationResult) {
                           CountStep();
                           AfterPrivacyPolicy();
                       }});
    // Custom processes are invited to start only now, when the player data has reported. One that
    // reports earlier is counted too, because the list of names was filled in OnInitialize.
    if (!Config().CustomProcesses.empty()) {
        StartedWaitingForCustomProcesses.Raise();
        LogCustomProcesses();
    }
}

void GameInitializeManager::AfterInventory() {
    auto& purchases = TessitModule::Tessit::Instance();
    purchases.Initialize();
    purchases.WhenReady({this, [this](InitializationResult) { CountStep(); }});
}

void GameInitializeManager::AfterPrivacyPolicy() {
    auto& consent = DataUsageConsent::DataUsageConsentManager::Instance();
    consent.Initialize();
    consent.WhenReady({this, [this](InitializationResult) {
                           CountStep();
                           AfterConsent();
                       }});
}

void GameInitializeManager::AfterConsent() {
    auto& analytics = VistrelModule::Vistrel::Instance();
    analytics.Initialize();
    analytics.WhenReady({this, [this](InitializationResult) { CountStep(); }});
    auto& remoteConfig = SkarnModule::Skarn::Instance();
    remoteConfig.Initialize();
    remoteConfig.WhenReady({this, [this](InitializationResult) {
                                CountStep();
                                // The switch and the list of test devices are remote settings, so
                                // they are looked at only after the remote configuration has
                                // reported.
                                CheckAdIdAndOpenDebugMenu();
                                auto& crossPromotion = BraxilModule::Braxil::Instance();
                                crossPromotion.Initialize();
                                crossPromotion.WhenReady({this, [this](InitializationResult) { CountStep(); }});
                            }});
    // A registration of its own, next to the one that counts the step. StartAds in turn waits for
    // analytics, so ads begin once both have reported, in whichever order.
    remoteConfig.WhenReady({this, [this](InitializationResult) { StartAds(); }});
}

void GameInitializeManager::StartAds() {
    VistrelModule::Vistrel::Instance().WhenReady({this, [this](InitializationResult) {
                                                      auto& ads = MarloModule::Marlo::Instance();
                                                      // When ads are not essential, their step is counted
                                                      // before they start, so a slow or silent ad module
                                                      // cannot delay the game scene. Otherwise the step
                                                      // waits for their report.
                                                      if (!Config().IsMarloInitializationEssential) {
                                                          CountStep();
                                                          ads.Initialize();
                                                          return;
                                                      }
                                                      ads.Initialize();
                                                      ads.WhenReady(
                                                          {this, [this](InitializationResult) { CountStep(); }});
                                                  }});
}

// Compares the full list in the configuration with the names still outstanding, giving one line
// per process such as "Name-Waiting".
void GameInitializeManager::LogCustomProcesses() {
    std::string status = "Custom Process Status:";
    for (const std::string& name : Config().CustomProcesses) {
        const bool waiting = std::ranges::find(_customProcesses, name) != _customProcesses.end();
        status += "\n" + name + "-" + (waiting ? "Waiting" : "Completed");
    }
    LogAs(LogLevel::Warn, &Owner(), status);
}

void GameInitializeManager::OnCustomProcessInitializationCompleted(const std::string& processName) {
    // An unknown name, or one already struck off, is ignored and does not push the counter past
    // the total. A name listed twice counts as two steps and needs two reports, since one entry is
    // erased at a time.
    if (const auto found = std::ranges::find(_customProcesses, processName); found != _customProcesses.end()) {
        _customProcesses.erase(found);
        CountStep();
    }
}

// The result and the number are dropped, so a process that reports a failure completes its step as
// well.
void GameInitializeManager::OnCustomProcessInitializationCompleted(const std::string& moduleName,
                                                                   Orrin::InitializationResult, double) {
    OnCustomProcessInitializationCompleted(moduleName);
}

void GameInitializeManager::WhenFirstSessionDecided(
    Engine::Action<bool, bool, const std::optional<std::string>&> callback) {
    // The callback is moved into the lambda because it may run long after this call has returned.
    PlayerDataManager::Instance().WhenReady([callback = std::move(callback)](InitializationResult) {
        bool firstSession = false;
        Models::PlayerData::TryGetFirstSession(firstSession);
        const bool updated = Models::PlayerData::IsGameUpdated();
        // The first argument is true for an update as well as for a first session; the second
        // tells the two apart. An updated game that has been played before gives true, true.
        callback(firstSession || updated, updated, Models::PlayerData::PreviousVersion());
    });
}

Engine::Routine GameInitializeManager::LoadingSceneRoutine() {
    Osterly::StartTrackingCustomProcess("LoadingScene");
    // Read once, so that the scene looked up at the end is the one that was loaded even if the
    // setting changes in between.
    const int sceneId = Config().sceneId;
    _loadingSceneOperation = Engine::Scenes::LoadAsync(sceneId, Engine::LoadSceneMode::Single);
    // Keeps the loaded scene from taking over until LoadGame permits it. Loading then rests at
    // 0.9, which is why the test further down asks for 0.9 and not for 1.
    _loadingSceneOperation->allowSceneActivation = false;
    bool finished = false;
    Progress& progress = TheProgress();
    for (;;) {
        // The scene is the one step missing from the counter: with 14 in total, 13 reports are
        // enough. `progress` is a reference, so steps counted during the wait are seen in the next
        // round.
        const bool everyStep = progress.initializationProgress + 1 >= _totalSteps;
        // Reached in a round after LoadGame has permitted the activation, once the scene is really
        // there and can be made the active one.
        if (_loadingSceneOperation->isDone && _loadingSceneOperation->allowSceneActivation && everyStep) {
            if (auto* scene = Engine::Scenes::Find(sceneId)) {
                Engine::Scenes::SetActive(*scene);
            }
            co_return;
        }
        progress.sceneLoadingProgress = _loadingSceneOperation->progress;
        RaiseProgress();
        // The loop keeps turning after LoadGame until the scene is done; without `finished` the
        // event and the result would be raised again every 0.1 seconds.
        if (!finished && progress.sceneLoadingProgress >= 0.9f && everyStep) {
            Osterly::StopTrackingCustomProcess("LoadingScene", "Initialized", std::nullopt, -1);
            // Raised before the activation is permitted, so listeners in the splash scene still
            // exist and can unsubscribe.
            InitializationFinished.Raise();
            LoadGame();
            finished = true;
        }
        co_await Engine::WaitForSecondsRealtime{0.1};
    }
}

void GameInitializeManager::LoadGame() {
    Engine::Runtime::Current().targetFrameRate = Config().TargetFrameRate;
    _loadingSceneOperation->allowSceneActivation = true;
    // Reports this sequencer itself as initialized, through the function handed to OnInitialize;
    // it waits until here because the steps and the scene must be ready first.
    SetResult(InitializationResult::Initialized);
    AddCommitToDebugger();
}

void GameInitializeManager::AddCommitToDebugger() {
    auto& panel = Engine::DebugPanel::Instance();
    if (!panel.IsInitialized()) {
        return;
    }
    if (const auto commit = Engine::Resources::LoadText("commit_hash")) {
        // The text is captured by value, since the panel may call the getter after `commit` has
        // gone out of scope.
        panel.AddOption(Engine::DebugOption::Value<std::string>(
            "Commit", [commit = *commit] { return commit; }, nullptr, "Game Utilities", 0));
    }
}

void GameInitializeManager::CheckAdIdAndOpenDebugMenu() {
    const Models::GameConfig& config = Config();
    // Tested before the ID is requested, so nothing is fetched when no device could match.
    if (!config.OpenDebugMenuOnTestDevices || config.TestDeviceIds.empty()) {
        return;
    }
    Orrin::AdIdUtility::FetchAndDo(
        {this, [this](const std::optional<std::string>& id) {
             // An absent ID and an empty one are treated alike, before the list is searched.
             if (!id || id->empty()) {
                 LogAs(LogLevel::Debug, &Owner(), "Ad ID is invalid.");
             } else if (std::ranges::find(Config().TestDeviceIds, *id) == Config().TestDeviceIds.end()) {
                 LogAs(LogLevel::Debug, &Owner(), "Ad Id isn't in the testers list.");
             } else {
                 LogAs(LogLevel::Debug, &Owner(), "Ad Id is in the testers list. Opening debug panel.");
                 Engine::DebugPanel::Instance().Initialize();
                 TheProgress().isAdTestUser = true;
             }
         }});
}

void GameInitializeManager::OnApplicationQuit() {
    // Cleared on the way out and not at the start, so WhenFirstSessionDecided can still report a
    // first session while that session is running.
    Models::PlayerData::SetFirstSession(false);
    AsyncSingletonBehaviour::OnApplicationQuit();
}

void SplashUIManager::Describe(Engine::Fields& fields) {
    fields.Add("loadingBarSliced", _loadingBarSliced);
    fields.Add("loadingBarObject", _loadingBarObject);
    fields.Add("logo", _logo);
    fields.Add("splashImage", _splashImage);
    fields.Add("gameInitializeManager", _gameInitializeManager);
}

void SplashUIManager::DescribeAnimationEvents(Engine::AnimationEvents& events) {
    // The animation clip calls the method by this string, so the string has to stay as it is in
    // the clip even if the method is renamed.
    events.Add("LogoAnimationFinished", this, &SplashUIManager::LogoAnimationFinished);
}

void SplashUIManager::OnCreate() {
    if (auto* bar = _loadingBarSliced.Get()) {
        bar->SetFillAmount(0);
    }
}

// Called by the logo's animation. Each object is optional and tested by itself, so a missing image
// or bar does not keep the sequencer from starting.
void SplashUIManager::LogoAnimationFinished() {
    if (auto* sequencer = _gameInitializeManager.Get()) {
        sequencer->SetActive(true);
    }
    if (auto* splash = _splashImage.Get()) {
        splash->SetActive(true);
    }
    if (auto* logo = _logo.Get()) {
        logo->SetActive(false);
    }
    if (auto* bar = _loadingBarObject.Get()) {
        bar->SetActive(true);
    }
    if (auto* sequencer = GameInitializeManager::Instance()) {
        sequencer->InitializationProgressChanged.Subscribe({this, &SplashUIManager::OnProgress});
        sequencer->InitializationFinished.Subscribe({this, &SplashUIManager::OnFinished});
    }
}

void SplashUIManager::OnProgress(float progress) {
    if (auto* bar = _loadingBarSliced.Get()) {
        // Anything above 0.85 is drawn as full. With 14 steps, 11.5 shows as 0.82 but 12, about
        // 0.857, fills the bar. The raw value is about 0.99 when the start-up finishes with the
        // scene at 0.9, so it would not fill the bar by itself.
        bar->SetFillAmount(progress > 0.85f ? 1 : progress);
    }
}

void SplashUIManager::OnFinished() {
    Unsubscribe();
}

void SplashUIManager::OnDestroy() {
    Unsubscribe();
}

// Reached from OnFinished and again from OnDestroy, so removing a handler a second time has to
// stay harmless. The sequencer may already be gone by then, hence the null test.
void SplashUIManager::Unsubscribe() {
    if (auto* sequencer = GameInitializeManager::Instance()) {
        sequencer->InitializationProgressChanged.Unsubscribe({this, &SplashUIManager::OnProgress});
        sequencer->InitializationFinished.Unsubscribe({this, &SplashUIManager::OnFinished});
    }
}

void VersionTextManager::Describe(Engine::Fields& fields) {
    fields.Add("versionText", _versionText);
    fields.Add("commitHashSizeLimit", _commitHashSizeLimit);
}

void VersionTextManager::OnCreate() {
    // A label assigned in the asset wins; the text on the same object is only the fallback.
    if (!_versionText) {
        _versionText = Owner().GetComponent<Engine::Text>();
    }
    UpdateVersionText();
}

void VersionTextManager::UpdateVersionText() {
    auto* label = _versionText.Get();
    if (!label) {
        return;
    }
    std::string text = "v" + Engine::Runtime::Current().Host().application.version;
    if (const auto commit = Engine::Resources::LoadText("commit_hash")) {
        // With a limit of 4, a commit text of "abcdef" adds "-abcd", while one of 4 characters or
        // fewer is added whole. Without the resource the label shows the version alone.
        text += "-" + (commit->size() > _commitHashSizeLimit ? commit->substr(0, _commitHashSizeLimit) : *commit);
    }
    label->SetText(std::move(text));
}

} // namespace TarnwickGames::GameUtilities::Managers
