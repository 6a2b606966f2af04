/*
 * Drives the preferences through whole runs against a real data folder and looks at what is left
 * on disk. Start begins a run that reads the stored file, Save writes it back, and a later Start
 * or Restart shows what was kept. Trouble comes from two sides: damaged content written before a
 * start, or one chosen step of the file system made to fail through files->failing. The log is
 * read alongside, since trouble should be told once and name the file.
 */
#include "engine/platform/Preferences.h"

#include "support/RuntimeTest.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace Tests {
namespace {

struct PreferencesFile : RuntimeTest {
    std::string Path() const { return dataFolder.Path() + "/preferences.json"; }

    // Gives nothing when the file cannot be opened, so a missing file differs from an empty one.
    std::optional<std::string> Content() const {
        std::ifstream file(Path(), std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    void Write(std::string_view content) const { std::ofstream(Path(), std::ios::binary) << content; }

    /// The files in the data folder.
    Strings Files() const {
        Strings names;
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder.Path())) {
            names.push_back(entry.path().filename());
        }
        // A directory is listed in no fixed order, so the names are sorted to compare with a plain
        // list.
        std::ranges::sort(names);
        return names;
    }
};

TEST_F(PreferencesFile, IsOneFlatObjectAndAValueOfAnotherTypeCountsAsAbsent) {
    Start();
    EXPECT_EQ(Preferences::GetInt("level", 1), 1);
    Preferences::SetString("name", "Ada");
    Preferences::SetInt("level", 3);
    Preferences::SetInt("doomed", 1);
    Preferences::DeleteKey("doomed");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(Files(), Strings{"preferences.json"});
    EXPECT_EQ(nlohmann::json::parse(Content().value()), nlohmann::json({{"name", "Ada"}, {"level", 3}}));

    Start();
    EXPECT_EQ(Preferences::GetString("name"), "Ada");
    EXPECT_EQ(Preferences::GetInt("level"), 3);
    EXPECT_FALSE(Preferences::HasKey("doomed"));
    EXPECT_TRUE(Preferences::HasKey("name"));
    // The stored "Ada" is no number, so the caller's fallback -1 comes back, as "none" does for
    // the number 3 below.
    EXPECT_EQ(Preferences::GetInt("name", -1), -1);
    EXPECT_EQ(Preferences::GetString("level", "none"), "none");
}

TEST_F(PreferencesFile, ADamagedFileIsSetAsideWithOneClearLineAndTheRunStartsEmpty) {
    // Cut-off JSON, an empty file, valid JSON that is no object, and an object holding a byte that
    // is not UTF-8 all count as damage.
    for (const std::string_view damaged : {"{\"level\": 3", "", "[1, 2]", "\"text\"", "null", "{\"a\": \"\xff\"}"}) {
        SCOPED_TRACE(damaged);
        Write(damaged);
        log->Clear();
        Start();
        EXPECT_FALSE(Preferences::HasKey("level"));
        ASSERT_EQ(log->Errors().size(), 1u);
        EXPECT_NE(log->Errors()[0].find(Path() + " is damaged"), std::string::npos) << log->Errors()[0];
        EXPECT_EQ(Files(), (Strings{"preferences.json.damaged"}));

        Preferences::SetInt("level", 4);
        EXPECT_TRUE(Preferences::Save());
        Start();
        EXPECT_EQ(Preferences::GetInt("level"), 4);
        // Without this, the copy from one round would satisfy the file check of the next even if
        // the damaged file were simply deleted then.
        std::filesystem::remove(Path() + ".damaged");
    }
}

TEST_F(PreferencesFile, AFailedSaveLeavesTheOldFileWholeAndKeepsTheChangesPending) {
    using Step = TestFileSystem::Step;
    for (const Step step : {Step::Create, Step::Write, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        std::filesystem::remove(Path());
        Start();
        Preferences::SetInt("level", 1);
        ASSERT_TRUE(Preferences::Save());
        const auto saved = Content();

        Preferences::SetInt("level", 2);
        files->failing = step;
        log->Clear();
        EXPECT_FALSE(Preferences::Save());
        EXPECT_EQ(Content(), saved);
        EXPECT_EQ(Files(), Strings{"preferences.json"});
        ASSERT_EQ(log->Errors().size(), 1u);
        EXPECT_NE(log->Errors()[0].find(Path()), std::string::npos);
        EXPECT_EQ(Preferences::GetInt("level"), 2);
        Preferences::SetInt("level", 3);
        EXPECT_FALSE(Preferences::Save());
        EXPECT_EQ(log->Errors().size(), 1u) << "the same trouble again says nothing new";

        // The fault must be gone before the restart, because the value 3 has not reached the disk
        // yet and the save on quitting has to store it.
        files->failing = Step::None;
        Restart(); // quitting saves what is still pending
        EXPECT_EQ(Preferences::GetInt("level"), 3);
    }
}

TEST_F(PreferencesFile, AFailureAfterASuccessfulSaveIsToldAgain) {
    Start();
    // Each round fails once and then succeeds. The success between the two failures makes the
    // second one news again, hence two errors and not one.
    for (int round = 1; round <= 2; ++round) {
        Preferences::SetInt("level", round);
        files->failing = TestFileSystem::Step::Create;
        EXPECT_FALSE(Preferences::Save());
        files->failing = TestFileSystem::Step::None;
        EXPECT_TRUE(Preferences::Save());
    }
    EXPECT_EQ(log->Errors().size(), 2u);
}

TEST_F(PreferencesFile, ADamagedFileThatCannotBeSetAsideStaysWholeAndTheRunSavesNothing) {
    Write("{\"level\": 3");
    files->failing = TestFileSystem::Step::Rename;
    files->failure = std::errc::read_only_file_system;
    Start();
    EXPECT_FALSE(Preferences::HasKey("level"));
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_NE(log->Errors()[0].find(Path() + " is damaged"), std::string::npos) << log->Errors()[0];
    EXPECT_NE(log->Errors()[0].find("Read-only file system"), std::string::npos) << log->Errors()[0];
    // With the file system working again, the refused save comes from the run itself, which will
    // not overwrite a damaged file that has no copy.
    files->failing = TestFileSystem::Step::None;
    Preferences::SetInt("level", 4);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Content(), "{\"level\": 3");
}

} // namespace
} // namespace Tests
