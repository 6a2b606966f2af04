/*
 * Checks the shipped game configuration, the choice of a level order by index and the screening of
 * a remotely sent order list. The first test reads the loaded asset through Load, while the other
 * two build their own GameConfig on the stack and reach its fields by name through Fields, so
 * their changes stay out of the shared one. The fixture starts the runtime in its constructor,
 * before a test body runs.
 */
#include "game/flow/GameConfig.h"

#include "core/lifecycle/ModuleConfig.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

using namespace TarnwickGames::GameUtilities::Models;

struct Config : RuntimeTest {
    Config() { Start(); }

    static std::shared_ptr<GameConfig> Load() { return TarnwickGames::Orrin::TWUtility::LoadConfig<GameConfig>(); }
};

TEST_F(Config, TheShippedAssetSavesOnEveryWrite) {
    const auto config = Load();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->AutoSave);
    EXPECT_EQ(config->DataType, DataType::Preferences);
    EXPECT_EQ(config->totalBulletCount, 80) << "an unset field keeps its default";
    EXPECT_EQ(config, Load()) << "one asset for every reader";

    int remote = 0;
    const Fields fields = Fields::Of(*config);
    // The count covers the fields that report themselves as remote settings, so adding or removing
    // one such field changes the expected 24.
    for (const auto& field : fields.All()) {
        remote += field.RemoteSetting() ? 1 : 0;
    }
    EXPECT_EQ(remote, 24);
}

TEST_F(Config, AnOrderIndexOutsideTheOrdersPicksTheFirst) {
    GameConfig config;
    EXPECT_EQ(config.CurrentLevelOrder(), nullptr);
    // The two orders hold different levels, 7 and 8, so the value read back tells which order was
    // picked.
    config.allLevelOrder = {{0, {{7}}}, {1, {{8}}}};
    config.levelOrderIndex = 1;
    EXPECT_EQ(config.CurrentLevelOrder()->levelOrders[0].order, 8);
    // With two orders the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (const int outside : {-1, 2, 99}) {
        config.levelOrderIndex = outside;
        EXPECT_EQ(config.CurrentLevelOrder()->levelOrders[0].order, 7);
    }
}

TEST_F(Config, ARemoteLevelOrderMustNameLevelsThatExist) {
    // Level 1 is the only level given an asset here, which makes order 99 below a level that does
    // not exist.
    SetAsset("Levels/Level.1.json", "{}");
    GameConfig config;
    config.allLevelOrder = {{0, {{1}}}};
    const Fields fields = Fields::Of(config);
    const Field& orders = *fields.Find("allLevelOrder");
    // In turn: no order at all, an order without levels, and a level without an asset. Each must
    // throw before the old list is touched, hence the size check after it.
    for (const char* refused : {"[]", R"([{"levelOrders": []}])", R"([{"levelOrders": [{"order": 99}]}])"}) {
        EXPECT_ANY_THROW(orders.Assign(JsonReader::Parse(refused, "remote"))) << refused;
        EXPECT_EQ(config.allLevelOrder.size(), 1u);
    }
    // Naming the same level twice is allowed, and both entries are kept.
    orders.Assign(JsonReader::Parse(R"([{"levelOrders": [{"order": 1}, {"order": 1}]}])", "remote"));
    EXPECT_EQ(config.allLevelOrder[0].levelOrders.size(), 2u);
}

} // namespace
} // namespace Tests
