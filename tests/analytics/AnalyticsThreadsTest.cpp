/*
 * Checks that SDK callbacks raised on other threads still bring the modules to Initialized,
 * deliver the remote config and pass attribution data on to the analytics suite.
 */
#include "analytics/AnalyticsFixture.h"
#include "game/flow/GameConfig.h"

namespace Tests {
namespace {

// Named so that it also runs under the thread sanitizer.
struct AnalyticsThreads : AnalyticsTest {};

TEST_F(AnalyticsThreads, SdksAnsweringFromOtherThreadsAreHeardOnTheMainThread) {
    SetAsset("Config/GameConfig.json", R"({"totalBulletCount": 80})");
    // Differs from the bundled 80 on purpose: reading 120 later shows that the remote value was
    // applied over the asset.
    SetRemote(R"({"totalBulletCount": 120})");
    const SdkScript otherThread{.answering = Answering::OtherThread};
    Script(otherThread, otherThread, otherThread);
    Boot(true);
    StartModules();
    // The answers come from other threads at no fixed moment, so the test waits for each result
    // before it checks what depends on it.
    ASSERT_TRUE(Await([] {
        return SkarnModule::Skarn::Instance().Ready() && Vistrel::Instance().Ready() && Admost::Instance().Ready();
    }));
    EXPECT_EQ(StateOf(Firebase::Instance()), InitializationResult::Initialized);
    EXPECT_EQ(StateOf(RemoteFirebase::Instance()), InitializationResult::Initialized);
    EXPECT_EQ(Orrin::TWUtility::LoadConfig<GameUtilities::Models::GameConfig>()->totalBulletCount, 120);
    ASSERT_TRUE(Await([this] { return suite->UserId() == "standin-adid"; })) << "the attribution SDK's device id";
    attributionSdk->ChangeAttribution({.trackerName = "Organic", .trackerToken = "abc"});
    ASSERT_TRUE(Await([this] { return suite->UserProperties().size() == 2; }));
    EXPECT_EQ(suite->UserProperties().at("trackerName"), "Organic");
}

} // namespace
} // namespace Tests
