/*
 * Checks how values from a remote provider reach the game's config, which has three sources: the
 * asset, the remote answer and the cache kept in the preferences. The fixture replaces the config
 * asset with known values, 80 bullets and level order 1, so that a different number shows which
 * source won. A test sets the remote answer, relaunches and reads the config; a relaunch with a
 * failing provider then shows what the cache alone gives. The answer has to be set before the
 * relaunch, as the modules ask for it while they start.
 */
#include "analytics/AnalyticsFixture.h"
#include "economy/dailyrewards/DailyRewardConfig.h"
#include "economy/shop/ShopManager.h"
#include "engine/assets/Resources.h"
#include "game/flow/GameConfig.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using GameUtilities::Models::GameConfig;
using SkarnModule::Skarn;

// Plays level 2 where the asset plays level 1, so OrderPlayed tells the two apart. The remote key
// is "allLevelOrders", while the asset's field is "allLevelOrder".
constexpr std::string_view OneOrder = R"([{"levelOrders": [{"order": 2}]}])";

struct RemoteConfig : AnalyticsTest {
    RemoteConfig() {
        SetAsset("Config/GameConfig.json",
                 R"({"totalBulletCount": 80, "allLevelOrder": [{"levelOrders": [{"order": 1}]}]})");
    }

    static std::shared_ptr<GameConfig> Game() { return Orrin::TWUtility::LoadConfig<GameConfig>(); }
    static int OrderPlayed() { return Game()->allLevelOrder.at(0).levelOrders.at(0).order; }

    /// Quits in order, so that the preferences are written, and boots a run whose stand-ins follow `appSuite`.
    void Relaunch(SdkScript appSuite = {}) {
        // A test's first launch may have no run to quit.
        if (runtime) {
            runtime->Quit();
        }
        // The script has to be in place before the boot, and the modules start last, on the booted
        // run.
        Script(appSuite);
        Boot(true);
        StartModules();
    }
};

TEST_F(RemoteConfig, ARemoteValueIsUsedAtOnceCachedForAFailingProviderAndDroppedWithANewVersion) {
    // The doubled braces are literal ones to fmt; the single pair takes OneOrder.
    SetRemote(fmt::format(R"({{"totalBulletCount": 120, "allLevelOrders": {}}})", OneOrder));
    Relaunch();
    ASSERT_EQ(StateOf(Skarn::Instance()), InitializationResult::Initialized);
    EXPECT_EQ(Game()->totalBulletCount, 120);
    EXPECT_EQ(OrderPlayed(), 2);

    // This answer never arrives because the provider fails, so 120 can come from nowhere but the
    // cache of the first run.
    SetRemote(R"({"totalBulletCount": 999})");
    Relaunch(SdkScript{.fail = true});
    EXPECT_EQ(StateOf(RemoteFirebase::Instance()), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Game()->totalBulletCount, 120) << "from the cache";
    EXPECT_EQ(OrderPlayed(), 2);

    // With another version and still no provider, neither the 999 nor the cached 120 is left, and
    // the asset's 80 and order 1 return.
    platform.application.version = "1.0.1";
    Relaunch(SdkScript{.fail = true});
    EXPECT_EQ(Game()->totalBulletCount, 80) << "the cache of another version is dropped";
    EXPECT_EQ(OrderPlayed(), 1);
}

// One bad remote answer: the test's name suffix, the whole answer as JSON, and a part of the log
// line it must cause.
struct BadValue {
    const char* name;
    const char* remote;
    const char* logged;
};

class BadRemoteValues : public RemoteConfig, public testing::WithParamInterface<BadValue> {};

TEST_P(BadRemoteValues, AreLoggedAndTheConfigKeepsItsValueAlsoFromTheCache) {
    SetRemote(GetParam().remote);
    Relaunch();
    ASSERT_EQ(StateOf(Skarn::Instance()), InitializationResult::Initialized);
    EXPECT_EQ(Game()->totalBulletCount, 80);
    EXPECT_EQ(OrderPlayed(), 1);
    // At least one, since the same complaint may be logged for more than one step.
    EXPECT_GE(log->Count(GetParam().logged), 1);
    EXPECT_EQ(runtime->EscapedExceptionCount(), 0);

    Relaunch(SdkScript{.fail = true}); // the bad value, if cached, is applied from the cache
    EXPECT_EQ(Game()->totalBulletCount, 80);
    EXPECT_EQ(OrderPlayed(), 1);
}

// In MalformedJson the answer itself is valid JSON; it is the string inside it that breaks off.
// MissingLevel is well formed too, but names a level that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Remote, BadRemoteValues,
    testing::Values(BadValue{"WrongType", R"({"totalBulletCount": "many"})", "Couldn't update cache"},
                    BadValue{"Fraction", R"({"totalBulletCount": 1.5})", "Couldn't update cache"},
                    BadValue{"MalformedJson", R"({"allLevelOrders": "[{\"levelOrders\": "})", "Couldn't parse"},
                    BadValue{"NoOrder", R"({"allLevelOrders": []})", "There is no level order"},
                    BadValue{"EmptyOrder", R"({"allLevelOrders": [{"levelOrders": []}]})", "is empty"},
                    BadValue{"MissingLevel", R"({"allLevelOrders": [{"levelOrders": [{"order": 99}]}]})",
                             "There is no level 99"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfig, ACachedValueOfTheWrongTypeIsReplacedByTheAssetValue) {
    // The provider fails in both runs, so the string planted between them is the one odd value the
    // second run can meet.
    Relaunch(SdkScript{.fail = true});
    Skarn::Instance().Cordel().Set<std::string>("totalBulletCount", "many");
    Skarn::Instance().Cordel().Save();
    Relaunch(SdkScript{.fail = true});
    EXPECT_EQ(Game()->totalBulletCount, 80);
    EXPECT_EQ(log->Count("Re-adding totalBulletCount to cache"), 1);
    // The cache is repaired as well, so the next run reads a number again.
    EXPECT_EQ(Skarn::Instance().Cordel().Get<std::int32_t>("totalBulletCount"), 80);
}

TEST_F(RemoteConfig, OfflineNothingIsAppliedAndALateStartOnlyUpdatesTheCache) {
    SetRemote(R"({"totalBulletCount": 120})");
    Relaunch();
    // The steps of Relaunch are written out here so that the connection is cut after the first run
    // has quit and before the next one boots. By now the cache holds 120.
    runtime->Quit();
    SetOnline(false);
    SetRemote(R"({"totalBulletCount": 150})");
    Script();
    Boot(true);
    StartModules();
    EXPECT_EQ(Skarn::Instance().FailureReason(), FailureReason::NoInternet);
    EXPECT_EQ(Game()->totalBulletCount, 80) << "not even the cache";
    SetOnline(true);
    // Being online again lets the modules start late, in the middle of a run. The config takes the
    // 120 cached earlier, while the 150 just fetched goes to the cache for the next launch.
    Run(3);
    EXPECT_EQ(StateOf(Skarn::Instance()), InitializationResult::Initialized);
    EXPECT_EQ(Game()->totalBulletCount, 120) << "the cache, not the new answer";
    EXPECT_EQ(log->Count("[LATE INITIALIZE - CACHE UPDATE ONLY]"), 28)
        << "24 of the game, 2 of the daily rewards, 1 of each database";
    Relaunch();
    EXPECT_EQ(Game()->totalBulletCount, 150);
}

TEST_F(RemoteConfig, EveryRemoteKeyHasAProviderAndAnUnmappedKeyKeepsItsCachedValue) {
    Start();
    // A remote key added to or removed from the map changes this count.
    EXPECT_EQ(Skarn::Config()->settingProviderMap.size(), 84U);
    // The assets whose marked fields no code registers, each the one instance that its owner loads.
    std::vector<std::shared_ptr<Engine::Asset>> synced;
    for (const auto& listed : Skarn::Config()->ConfigLists) {
        synced.push_back(listed.asset);
    }
    const std::vector<std::shared_ptr<Engine::Asset>> owned{
        Game(), Engine::Resources::Load<DailyRewardSystem::Models::DailyRewardConfig>("Config/DailyRewardConfig"),
        Game::Managers::ShopManager::LootBoxDatabase(), Game::Managers::ShopManager::ShopDatabase()};
    // Shared pointers compare by address, so this asks for the same instances in the same order,
    // not for equal content. The check for null below is needed because two missing assets would
    // compare equal.
    EXPECT_EQ(synced, owned);
    EXPECT_THAT(owned, testing::Not(testing::Contains(nullptr)));
    Skarn::Config()->settingProviderMap.erase("playerHealth");
    SetRemote(R"({"playerHealth": 5})");
    Script();
    Boot(true);
    // Taken out again after the boot, so that the modules start without the mapping. The remote 5
    // then has no field to go to and is logged once.
    Skarn::Config()->settingProviderMap.erase("playerHealth");
    StartModules();
    EXPECT_EQ(Game()->playerHealth, 100);
    EXPECT_EQ(log->Count("Remote setting field \"playerHealth\" doesn't have a provider"), 1);
}

} // namespace
} // namespace Tests
