/*
 * Follows the player data across several starts of the game: first session, updates, saving and a
 * damaged store. Each Launch stands for a new start on the same device, so what a test reads after
 * it comes from the stored preferences and not from memory. Whether a change survives depends on
 * the auto save setting, an explicit save or a pause before the next Launch. The last test needs
 * no runtime and checks the parsing of version numbers alone.
 */
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/PauseStateManager.h"
#include "engine/platform/Preferences.h"
#include "game/flow/Levels.h"
#include "game/flow/PlayerDataManager.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

using namespace TarnwickGames::GameUtilities;
using Managers::PlayerDataManager;
using TarnwickGames::Orrin::InitializationResult;
namespace PlayerData = Models::PlayerData;

struct Progress : RuntimeTest {
    // The version and the configuration have to be in place before the start, as the
    // initialization at the end compares the version with the stored one and the configuration
    // decides about auto save.
    void Launch(std::string version, bool autoSave = true) {
        platform.application.version = std::move(version);
        SetAsset("Config/GameConfig.json", fmt::format(R"({{"AutoSave": {}}})", autoSave));
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::PauseStateManager::Inject();
        PlayerDataManager::Instance().Initialize();
    }
};

TEST_F(Progress, AFreshInstallIsTheFirstSession) {
    // The runtime runs but the player data is not initialized yet. The three readers answer this
    // differently: the first returns false, the second throws, and Level falls back to its default
    // of 1 with a log line.
    Start();
    bool first = true;
    EXPECT_FALSE(PlayerData::TryGetFirstSession(first));
    EXPECT_THROW(PlayerData::FirstSession(), std::logic_error);
    EXPECT_EQ(PlayerData::Level(), 1u);
    EXPECT_EQ(log->Count("Cordel is null, returning defaultValue for Level"), 1);

    Launch("1.3");
    EXPECT_EQ(PlayerDataManager::Instance().State(), InitializationResult::Initialized);
    EXPECT_TRUE(PlayerData::FirstSession());
    EXPECT_FALSE(PlayerData::IsGameUpdated());
    // There is no earlier version on a first start, so the optional is empty.
    EXPECT_FALSE(PlayerData::PreviousVersion());
    EXPECT_EQ(PlayerData::Level(), 1u);
    EXPECT_EQ(PlayerData::TotalHeadShot(), 1u);
    EXPECT_EQ(PlayerData::TotalAvarageAccuracy(), 100u);
    EXPECT_TRUE(PlayerData::Vibration());

    // The same version again is neither a first session nor an update.
    Launch("1.3");
    EXPECT_FALSE(PlayerData::FirstSession());
}

TEST_F(Progress, AnUpdateIsToldOnceWithThePreviousVersion) {
    Launch("1.2");
    // Versions are compared by their numbers and may differ in length: 1.3.0 is newer than 1.2
    // because 3 is greater than 2 in the second place.
    Launch("1.3.0");
    EXPECT_FALSE(PlayerData::FirstSession());
    EXPECT_TRUE(PlayerData::IsGameUpdated());
    EXPECT_EQ(PlayerData::PreviousVersion(), "1.2");
    EXPECT_EQ(PlayerData::AppVersion(), "1.3.0");

    Launch("1.1"); // an older version is stored, but is no update
    EXPECT_FALSE(PlayerData::IsGameUpdated());
    EXPECT_EQ(PlayerData::AppVersion(), "1.1");
    Launch("beta");
    EXPECT_EQ(PlayerData::AppVersion(), "1.1") << "an unparseable version changes nothing";
}

TEST_F(Progress, WithoutAutoSaveALevelUpNeedsASave) {
    Launch("1.0", false);
    // The second argument asks for a save. Without it, and with auto save off, the new level
    // exists in memory only.
    Utilities::LevelUtility::LevelUp(false, false);
    EXPECT_EQ(PlayerData::Level(), 2u);
    EXPECT_EQ(log->Count("Level is now 2"), 1);
    // The new start reads the store, which never received level 2, so the level is 1 again.
    Launch("1.0", false); // killed before any pause
    EXPECT_EQ(PlayerData::Level(), 1u);

    Utilities::LevelUtility::LevelUp(false, false);
    runtime->SetPaused(true); // going to the background saves
    Launch("1.0", false);
    EXPECT_EQ(PlayerData::Level(), 2u);

    // This time the save is asked for, so level 3 outlives the next start even though auto save
    // was off when it was reached.
    Utilities::LevelUtility::LevelUp(false, true);
    Launch("1.0", true);
    EXPECT_EQ(PlayerData::Level(), 3u);
    // Removing a key takes effect in memory at once, and reading it gives the default, but even
    // with auto save on the store still holds 3.
    PlayerDataManager::Remove("Level");
    EXPECT_EQ(PlayerData::Level(), 1u);
    Launch("1.0", true);
    EXPECT_EQ(PlayerData::Level(), 3u) << "a removal waits for the next save";
}

TEST_F(Progress, ADamagedStoreStartsEmptyAndFails) {
    Launch("1.0");
    PlayerData::SetLevel(7);
    // The runtime is ended before the stored text is changed and again afterwards, so that the
    // following Launch reads the damaged text from the preferences.
    runtime->Quit();
    Start();
    const std::string key = platform.application.identifier + "_playerData";
    std::string stored = Preferences::GetString(key);
    // Whatever character stands there, it is replaced by a different one, so the text is sure to
    // change.
    stored[2] = stored[2] == 'A' ? 'B' : 'A'; // in the salt: the key no longer fits
    Preferences::SetString(key, stored);
    runtime->Quit();

    // The damaged store is not fatal: the data starts empty, so Level gives its default of 1
    // instead of the 7 saved before.
    Launch("1.0");
    EXPECT_EQ(PlayerDataManager::Instance().State(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(log->Count("Error loading cordel: CorruptedFile"), 1);
    EXPECT_EQ(PlayerData::Level(), 1u);
    EXPECT_FALSE(PlayerData::FirstSession()) << "the version check is skipped";
}

TEST(Version, HasTwoToFourWholeNumbers) {
    using Version = std::vector<std::uint64_t>;
    EXPECT_EQ(PlayerData::ParseVersion("1.2"), (Version{1, 2}));
    EXPECT_EQ(PlayerData::ParseVersion("10.0.3.4"), (Version{10, 0, 3, 4}));
    // The refused texts have too few or too many parts, an empty part in the middle or at the end,
    // a suffix, a sign, or nothing at all.
    for (const char* refused : {"1", "1.2.3.4.5", "1..2", "1.2-beta", "", "-1.2", "1.2."}) {
        EXPECT_FALSE(PlayerData::ParseVersion(refused)) << refused;
    }
}

} // namespace
} // namespace Tests
