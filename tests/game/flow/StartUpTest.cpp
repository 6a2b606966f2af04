/*
 * Runs the start of the game from the splash scene to the active game scene. Launch starts the
 * runtime, reports the end of the logo animation, which brings up the sequencer, and then listens
 * to its progress and its end. The tests run on until InGame holds, and that check also confirms
 * the consent notice, without which a first start would not go on. Custom processes named in the
 * configuration hold the splash scene until they are reported by name. A second fixture does the
 * same with the shipped scenes to check the version label and the debug panel.
 */
#include "app/App.h"
#include "consent/popups/ConsentPrompt.h"
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/InternetConnectionManager.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "game/flow/GameInitializeManager.h"
#include "game/flow/PlayerDataManager.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

using namespace TarnwickGames::GameUtilities::Managers;
using TarnwickGames::Orrin::InitializationResult;

struct StartUp : RuntimeTest {
    StartUp() {
        // The splash asset below names these two components, so their types have to be registered
        // before it is loaded.
        AddTypes<GameInitializeManager, SplashUIManager>();
        SetAsset("Config/ProjectSettings.json", R"({"scenes": ["Splash", "Game"]})");
        // The sequencer object is inactive in the asset, so the start-up sequence does not begin
        // with the scene. Picture and bar are inactive as well, and only the logo is shown at
        // first.
        SetAsset("Splash.json", R"({"children": [
            {"name": "Splash", "SplashUIManager": {"logo": "Logo", "splashImage": "Picture",
                                                   "loadingBarObject": "Bar", "gameInitializeManager": "Sequencer"},
             "children": [{"name": "Logo"}, {"name": "Picture", "active": false}, {"name": "Bar", "active": false},
                          {"name": "Sequencer", "active": false, "GameInitializeManager": {}}]}]})");
        SetAsset("Game.json", R"({"children": [{"name": "Hub"}]})");
        program.loadsFirstScene = true;
    }

    void Launch(const std::string& config) {
        SetAsset("Config/GameConfig.json", config);
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
        // One frame lets the splash scene come up, so that its manager can be found in the next
        // line.
        Frames();
        // Stands in for the end of the logo animation. The sequencer is looked up only after this
        // call, since its object is inactive until then.
        Scenes::FindComponent<SplashUIManager>()->LogoAnimationFinished();
        sequencer = GameInitializeManager::Instance();
        ASSERT_NE(sequencer, nullptr);
        // Both subscriptions are made before another frame runs, so the progress of later frames
        // is recorded from the start.
        sequencer->InitializationProgressChanged.Subscribe([this](float value) { progress.push_back(value); });
        sequencer->InitializationFinished.Subscribe([this] { ++finished; });
    }

    /// A first start waits for the player to confirm the consent notice; this player does at once.
    static void AnswerNotice() {
        // The notice is there only for part of the start, or not at all, so finding none is
        // normal.
        if (auto* notice = Scenes::FindComponent<TarnwickGames::DataUsageConsent::DetailedConsentView>()) {
            notice->Confirm();
        }
    }
    // Used as the condition of RunUntil, so it is evaluated again and again and confirms the
    // notice as soon as it appears. It is static because the second fixture uses it too.
    static bool InGame() {
        AnswerNotice();
        return Scenes::Active().Name() == "Game";
    }

    GameInitializeManager* sequencer = nullptr;
    std::vector<float> progress;
    int finished = 0;
};

TEST_F(StartUp, TheGameSceneActivatesOnceEveryComponentHasReported) {
    Launch(R"({"TargetFrameRate": 90})");
    EXPECT_EQ(Scenes::Active().Name(), "Splash");
    // The logo is switched off once its animation is reported as finished, while the splash scene
    // is still the active one.
    EXPECT_FALSE(Scenes::Find(0)->Roots()[0]->FindChild("Logo")->ActiveSelf());
    ASSERT_TRUE(RunUntil(InGame, 5));
    EXPECT_EQ(finished, 1);
    // The progress is a count of reports, not a share: 13 components report here, whether their
    // start succeeded or not.
    EXPECT_EQ(GameInitializeManager::InitializationProgress(), 13) << "a failed start counts too";
    EXPECT_TRUE(PlayerDataManager::Instance().IsReady());
    EXPECT_EQ(sequencer->State().Value(), InitializationResult::Initialized);
    EXPECT_EQ(runtime->targetFrameRate, 90);
    EXPECT_TRUE(std::ranges::is_sorted(progress)) << "the bar never goes back";
    // The game scene is active by now, and the instance is still the one found during the splash
    // screen.
    EXPECT_EQ(GameInitializeManager::Instance(), sequencer) << "the sequencer outlives the splash scene";
}

TEST_F(StartUp, CustomProcessesHoldTheSplashScreenUntilEachIsReported) {
    Launch(R"({"CustomProcesses": ["Shaders", "Levels"]})");
    // Run does not evaluate InGame, so the notice has to be answered by hand here.
    Run(0.5);
    AnswerNotice();
    EXPECT_EQ(log->Count("Custom Process Status:\nShaders-Waiting\nLevels-Waiting"), 1);
    sequencer->OnCustomProcessInitializationCompleted("Shaders");
    // Three seconds are ample for the rest of the start, so the splash scene can only still be
    // active because Levels has not been reported.
    Run(3);
    EXPECT_EQ(Scenes::Active().Name(), "Splash");
    EXPECT_EQ(finished, 0);
    // Neither a repeated name nor an unknown one is counted: the 13 components and Shaders make
    // 14.
    sequencer->OnCustomProcessInitializationCompleted("Shaders");
    sequencer->OnCustomProcessInitializationCompleted("Unknown");
    EXPECT_EQ(GameInitializeManager::InitializationProgress(), 14) << "each name counts once";
    sequencer->OnCustomProcessInitializationCompleted("Levels");
    ASSERT_TRUE(RunUntil(InGame, 2));
}

TEST_F(StartUp, TheObsoleteReportWithAResultAndADurationCountsTheNameAlone) {
    Launch(R"({"CustomProcesses": ["Shaders"]})");
    Run(0.5);
    AnswerNotice();
    // The count is taken as a baseline after the other components had time to report, so the
    // difference comes from the two calls below.
    const int before = GameInitializeManager::InitializationProgress();
    // The failed result and the duration have no influence: the name counts as reported, and the
    // second call with a better result adds nothing.
    sequencer->OnCustomProcessInitializationCompleted("Shaders", InitializationResult::FailedToInitialize, 2.5);
    sequencer->OnCustomProcessInitializationCompleted("Shaders", InitializationResult::Initialized, 1);
    EXPECT_EQ(GameInitializeManager::InitializationProgress(), before + 1);
    ASSERT_TRUE(RunUntil(InGame, 5));
}

/// The shipped splash and game scenes with the whole game's load hooks, and no outside SDKs.
struct ShippedStartUp : RuntimeTest {
    // The program is replaced in the constructor, so it is in place before a test calls Start.
    ShippedStartUp() { program = App::Game(); }
};

TEST_F(ShippedStartUp, TheVersionLabelShowsTheCommitCutToSevenCharactersAndThePanelShowsItWhole) {
    struct Case {
        std::optional<std::string> commit;
        std::string label;
    };
    // The 40 characters are cut to the first seven, 0123456; five characters are fewer than the
    // limit and stay as they are; without a commit the dash is left out too.
    for (const Case& test : {Case{"0123456789abcdef0123456789abcdef01234567", "v1.0.0-0123456"},
                             Case{"abcde", "v1.0.0-abcde"}, Case{std::nullopt, "v1.0.0"}}) {
        SCOPED_TRACE(test.label);
        // An empty optional stands for a missing resource, so the last case does not inherit the
        // commit of the one before.
        SetAsset("commit_hash.txt", test.commit);
        Start();
        DebugPanel::Instance().Initialize();
        Frames();
        const auto* version = Scenes::FindComponent<VersionTextManager>();
        ASSERT_NE(version, nullptr) << "the splash scene has its label";
        const auto* label = version->Owner().GetComponent<Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), test.label);

        // The label was read first because it belongs to the splash scene; the option is looked up
        // once the game scene is active.
        ASSERT_TRUE(RunUntil(StartUp::InGame, 20));
        const auto commit = FindOption("Game Utilities", "Commit");
        ASSERT_EQ(commit.has_value(), test.commit.has_value()) << "no resource, no option";
        if (commit) {
            EXPECT_EQ(std::get<std::string>(commit->get()), *test.commit);
            EXPECT_FALSE(commit->set) << "read-only";
        }
    }
}

} // namespace
} // namespace Tests
