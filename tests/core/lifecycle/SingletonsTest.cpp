/*
 * Checks how the three singleton bases find or create their instance and how the two asynchronous
 * ones tell listeners about their state. The fixture sets up a Menu scene that holds a Manager and
 * an empty Game scene, then starts the runtime. The asynchronous types keep the callback from
 * OnInitialize in report, so a test must call Initialize before it reports.
 */
#include "core/lifecycle/Singletons.h"

#include "engine/scene/Scenes.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

using namespace TarnwickGames::Orrin;
using Result = InitializationResult;

struct Manager final : SingletonBehaviour<Manager> {};

struct Loader final : AsyncSingleton<Loader> {
    void OnInitialize(SetResult setResult) override { report = std::move(setResult); }
    SetResult report;
};

struct Sequencer final : AsyncSingletonBehaviour<Sequencer> {
    void OnInitialize(SetResult setResult) override { report = std::move(setResult); }
    SetResult report;
};

struct Singletons : RuntimeTest {
    Singletons() {
        // Types and assets are set before Start. In the scene list Menu is index 0 and Game is
        // index 1, the numbers the tests load by.
        AddTypes<Manager, Sequencer>();
        SetAsset("Config/ProjectSettings.json", R"({"scenes": ["Menu", "Game"]})");
        SetAsset("Menu.json", R"({"children": [{"name": "placed", "Manager": {}}]})");
        SetAsset("Game.json", R"({"children": []})");
        Start();
    }

    template <class T>
    Strings Listen(T& singleton) {
        heard.clear();
        singleton.WhenReady([this](Result result) { heard.push_back("ready " + std::string(NameOf(result))); });
        singleton.WhenInitialized([this] { heard.emplace_back("initialized"); });
        singleton.WhenFailedToInitialize([this] { heard.emplace_back("failed"); });
        return std::exchange(heard, {});
    }

    Strings heard;
};

TEST_F(Singletons, ABehaviourIsFoundInTheOpenScenesOrMadeToLast) {
    Scenes::LoadAsync(0, LoadSceneMode::Single);
    Frames();
    Manager* placed = Manager::Instance();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Owner().Name(), "placed");

    Sequencer* made = Sequencer::Instance();
    ASSERT_NE(made, nullptr);
    // A behaviour that no open scene holds is made on an object named after its type in brackets.
    EXPECT_EQ(made->Owner().Name(), "[Sequencer]");
    Scenes::LoadAsync(1, LoadSceneMode::Single);
    Frames(2);
    EXPECT_EQ(Sequencer::Instance(), made) << "survives the scene change";
    EXPECT_EQ(Manager::Instance(), nullptr) << "the found one went with its scene";
}

TEST_F(Singletons, ABehaviourDestroyedBeforeTheFirstReadAnswersNothing) {
    Scenes::LoadAsync(0, LoadSceneMode::Single);
    Frames();
    Destroy(*Scenes::FindComponent<Manager>());
    Frames();
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance(), nullptr);
    // Two reads found nothing, but the message is written once.
    EXPECT_EQ(log->Count("Manager has already destroyed, returning null."), 1);
}

TEST_F(Singletons, AnAsyncSingletonKeepsItsFirstReport) {
    Loader& loader = Loader::Instance();
    EXPECT_EQ(loader.State(), Result::FailedToInitialize);
    EXPECT_TRUE(Listen(loader).empty());
    loader.Initialize();
    loader.report(Result::Initializing);
    // Initializing is neither success nor failure, so only the WhenReady callback runs.
    EXPECT_EQ(heard, Strings{"ready Initializing"}) << "whatever the first value is";
    loader.report(Result::Initialized);
    EXPECT_EQ(loader.State(), Result::Initializing);
    // A late listener gets the first result too, not the Initialized that was reported second.
    EXPECT_EQ(Listen(loader), Strings{"ready Initializing"});
}

TEST_F(Singletons, AnAsyncBehaviourChangesStateSilentlyAfterItsFirstReport) {
    Sequencer& sequencer = *Sequencer::Instance();
    Listen(sequencer);
    sequencer.Initialize();
    sequencer.report(Result::FailedToInitialize);
    EXPECT_EQ(heard, (Strings{"ready FailedToInitialize", "failed"}));
    heard.clear();
    sequencer.report(Result::Initialized);
    EXPECT_TRUE(heard.empty()) << "waiters hear only the first report";
    EXPECT_EQ(sequencer.State().Value(), Result::Initialized);
    // Unlike the Loader above, a behaviour answers a late listener with its current state.
    EXPECT_EQ(Listen(sequencer), (Strings{"ready Initialized", "initialized"}));
}

} // namespace
} // namespace Tests
