/*
 * Looks up debug options by category and name, works them through their get, set and press
 * callables, and compares the outcome with the live value behind each one. That value may sit in
 * the combat configuration, the input system's settings or the inventory. The fixture starts the
 * runtime and registers the options before a test body runs.
 */
#include "game/combat/DebugOptions.h"

#include "economy/inventory/Hollin.h"
#include "engine/input/InputSystem.h"
#include "game/combat/CombatConfig.h"
#include "support/RuntimeTest.h"

#include <fmt/format.h>

namespace Tests {
namespace {

struct TesterOptions : RuntimeTest {
    TesterOptions() {
        Start();
        Game::DebugOptions::Register();
    }

    // A miss is reported with EXPECT, because a fatal ASSERT cannot stand in a function that
    // returns a value; the caller then goes on with a default option.
    static DebugOption Option(std::string_view category, std::string_view name) {
        auto option = FindOption(category, name);
        EXPECT_TRUE(option) << name;
        return option.value_or(DebugOption{});
    }
};

TEST_F(TesterOptions, ShowTheirOwnValuesAndWriteTheLiveConfiguration) {
    auto& config = Game::Config();
    DebugOption speed = Option("Bullet Properties", "BulletSpeed");
    // The option starts with its own 7 while the game runs with 7.1; they agree once a value is
    // set, as 9.5 shows.
    EXPECT_EQ(std::get<float>(speed.get()), 7);
    EXPECT_EQ(config.bulletSpeed, 7.1f);
    speed.set(9.5f);
    EXPECT_EQ(config.bulletSpeed, 9.5f);
    EXPECT_EQ(std::get<float>(speed.get()), 9.5f);

    DebugOption burst = Option("Bullet Properties", "BurstBulletCount");
    // This option reads the configuration on each get, so a change made directly there shows.
    config.burstBulletCount = 4;
    EXPECT_EQ(std::get<int>(burst.get()), 4);
    burst.set(2);
    EXPECT_EQ(config.burstBulletCount, 2);

    DebugOption zoom = Option("Gun Properties", "ScopeCameraZoomValue");
    // Out of range values are clamped, not refused: 500 is stored as 179.
    zoom.set(500.0f);
    EXPECT_EQ(config.scopeCameraZoomValue, 179);
    Option("Player Properties", "PlayerRotationYRangeMin").set(-20.0f);
    EXPECT_EQ(config.playerRotationYRange, Vec2(-20, 180));

    DebugOption deadZone = Option("Input", "DeadZoneMax");
    EXPECT_EQ(std::get<float>(deadZone.get()), 0.925f);
    deadZone.set(0.5f);
    EXPECT_EQ(InputSystem::Instance().Settings().defaultDeadzoneMax, 0.5f);

    Option("Bullet Properties", "SetInfiniteBullet").press();
    EXPECT_EQ(config.totalBulletCount, 999999);
    EXPECT_EQ(std::get<int>(Option("Bullet Properties", "BulletCount").get()), 999999);

    const DebugOption headshots = Option("Analytics", "TotalHeadshots");
    EXPECT_FALSE(headshots.set);
}

TEST_F(TesterOptions, RotationLimitsShowTheValueInTheirRangeThatTheGameUses) {
    auto& config = Game::Config();
    struct Case {
        const char* name;
        float typed;
        float used;
        // A reference into the configuration, so the check after set reads the new value and not
        // an earlier copy.
        const float& live;
    };
    // Minimums are held to -180 to 0 and maximums to 0 to 180, so 15 typed as a minimum and -5
    // typed as a maximum both become 0.
    const Case cases[] = {
        {"PlayerRotationXRangeMin", -200, -180, config.playerRotationXRange.x},
        {"PlayerRotationXRangeMin", 15, 0, config.playerRotationXRange.x},
        {"PlayerRotationXRangeMax", 270, 180, config.playerRotationXRange.y},
        {"PlayerRotationXRangeMax", -5, 0, config.playerRotationXRange.y},
        {"PlayerRotationYRangeMin", -45, -45, config.playerRotationYRange.x},
        {"PlayerRotationYRangeMin", 30, 0, config.playerRotationYRange.x},
        {"PlayerRotationYRangeMax", 181, 180, config.playerRotationYRange.y},
        {"PlayerRotationYRangeMax", 75, 75, config.playerRotationYRange.y},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(fmt::format("{} {}", test.name, test.typed));
        DebugOption option = Option("Player Properties", test.name);
        option.set(test.typed);
        EXPECT_EQ(test.live, test.used);
        EXPECT_EQ(std::get<float>(option.get()), test.used);
    }
}

TEST_F(TesterOptions, GrantCoinsToTheInventory) {
    using TarnwickGames::HollinModule::Hollin;
    Hollin::Instance().Initialize();
    ASSERT_TRUE(RunUntil([] { return Hollin::Instance().Ready(); }));
    const int before = Hollin::GetOwnedQuantity("coin");
    Option("Cheats", "Give50KCoin").press();
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), before + 50000);
}

} // namespace
} // namespace Tests
