/*
 * Checks which messages get through the level filter, what text they become and what the logging
 * extensions do with missing sources or contexts. The fixture configures two loggers by name
 * before the runtime starts. Written condenses the captured log to one string per line, which the
 * tests compare in order.
 */
#include "core/logging/Logger.h"

#include "core/logging/Extensions.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

using namespace TarnwickGames::Utilities;

struct Logging : RuntimeTest {
    Logging() {
        // Pinned at 0 reads back as Debug, while 5 for Silent lets none of the five levels
        // through.
        SetAsset("Config/LoggerConfig.json", R"({"Loggers": {"Pinned": 0, "Silent": 5}})");
        Start();
    }

    /// The texts written, each as level letter and first line.
    Strings Written() const {
        Strings written;
        for (const auto& line : log->Lines()) {
            written.push_back(std::string(NameOf(line.channel)) + ' ' + line.tag + ": " +
                              line.text.substr(0, line.text.find('\n')));
        }
        return written;
    }

    static void Everything(ILog& logger) {
        for (const LogLevel level :
             {LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error, LogLevel::Fatal}) {
            logger.Log(level, NameOf(level));
        }
    }
};

TEST_F(Logging, TheStricterOfTheGlobalAndTheOwnLevelWins) {
    LogManager::SetGlobalLevel(LogLevel::Warn);
    Everything(LogManager::GetLogger("Pinned"));
    Everything(LogManager::GetLogger("Silent"));
    LogManager::SetGlobalLevel(LogLevel::Info);
    Everything(LogManager::GetLogger("Follower"));
    // With the global level at Warn, Pinned loses Debug and Info although its own level allows
    // them. Follower has no entry and takes the global Info, so it loses only Debug. Fatal has no
    // channel of its own and arrives on Error with a [!] mark.
    EXPECT_EQ(Written(),
              (Strings{"Warning Pinned: Warn", "Error Pinned: Error", "Error Pinned: [!] Fatal", "Log Follower: Info",
                       "Warning Follower: Warn", "Error Follower: Error", "Error Follower: [!] Fatal"}));
    EXPECT_EQ(&LogManager::GetLogger("Follower"), &LogManager::GetLogger("Follower"));
    // The level getter passed here does not replace the configured level.
    EXPECT_EQ(LogManager::GetLogger("Pinned", [] { return LogLevel::Off; }).Level(), LogLevel::Debug);
    // The level functions give something that tests false when the level is filtered out, so a
    // caller can skip the work of building a message.
    EXPECT_FALSE(LogManager::Debug(LogManager::GetLogger("Follower")));
    EXPECT_TRUE(LogManager::Info(LogManager::GetLogger("Follower")));
}

TEST_F(Logging, ALineEndsWithTheApplicationIdentifier) {
    Logger& logger = LogManager::GetLogger("Skarn");
    logger.Fatal("broken");
    logger.InfoFormat("{0} of {1}", 3, "five");
    logger.Info("");
    logger.Error("failed", std::runtime_error("because"));
    const auto lines = log->Lines();
    // Four calls give five lines, because an error with an exception writes its message and then
    // the exception.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].channel, LogChannel::Error);
    EXPECT_EQ(lines[0].tag, "Skarn");
    EXPECT_EQ(lines[0].text, "[!] broken\n[com.vantari.blitz.arena]");
    // The formatted variant leaves a blank after the identifier, which InfoFormat alone shows
    // here.
    EXPECT_EQ(lines[1].text, "3 of five\n[com.vantari.blitz.arena] ");
    EXPECT_EQ(lines[2].text, "\n[com.vantari.blitz.arena]");
    EXPECT_EQ(lines[4].channel, LogChannel::Exception);
    EXPECT_EQ(lines[4].text, "because");
}

struct Plain final : ILog {
    LogLevel Level() const override { return LogLevel::Debug; }
    // Records a marker instead of the message when a context arrives, so a context that slipped
    // through would show up in written.
    void Write(LogLevel, std::string_view message, bool, const std::exception*, const SceneObject* context) override {
        written.emplace_back(context ? "with context" : std::string(message));
    }
    Strings written;
};

TEST_F(Logging, ExtensionsNeedASourceAndContextsNeedALogger) {
    const Plain* nobody = nullptr;
    Extensions::Info(nobody, "lost");
    Extensions::Log(std::runtime_error("lost"), "lost", nullptr);
    SceneObject& crate = SceneObject::Create("Crate");
    Extensions::Warn(&crate, "cracked");
    Extensions::Log(std::logic_error("bad"), "thrown");
    Plain plain;
    // The extension logs under the type name of its source and does not go through the Write of
    // plain.
    Extensions::Info(&plain, "typed");
    // A context needs a Logger, and Plain is only an ILog, so this message reaches neither the log
    // nor written.
    Extensions::LogAs(LogLevel::Info, plain, &crate, "dropped");
    LogManager::Info(plain)->Call(&crate, "dropped");
    LogManager::Info(plain)->Call("kept");
    EXPECT_EQ(Written(), (Strings{"Warning Crate: cracked", "Error logic_error: [!] thrown",
                                  "Exception logic_error: bad", "Log Plain: typed"}));
    EXPECT_EQ(log->Lines()[0].context, "Crate");
    EXPECT_EQ(plain.written, Strings{"kept"});
}

} // namespace
} // namespace Tests
