/*
 * Checks network time against a local server that sends a prepared reply, or none. StartWith
 * points the config at that server, restarts the runtime and begins a sync, whose outcome is
 * collected in completions. A good reply sets a clock apart from the device clock, and a failed
 * sync leaves the device time in use.
 */
#include "core/managers/DateTimeUtility.h"
#include "support/RuntimeTest.h"
#include "support/TimeServer.h"

#include <fmt/format.h>

namespace Tests {
namespace {

using namespace TarnwickGames::Orrin;

struct NetworkTime : RuntimeTest {
    void StartWith(const TimeServer& server) {
        SetAsset("Config/DateTimeUtilityConfig.json",
                 fmt::format(R"({{"NtpServer": "127.0.0.1", "NtpPort": {}}})", server.Port()));
        Start();
        // Cleared after Start, so that only the sync begun below is counted, also when a test
        // calls this in a loop.
        completions.clear();
        log->Clear();
        DateTimeUtility::SyncCompleted().Subscribe([this](bool synced) { completions.push_back(synced); });
        DateTimeUtility::Start();
    }

    std::vector<bool> completions;
};

TEST_F(NetworkTime, AnAnswerSetsAClockThatTheDeviceCannotMove) {
    // The second number is a fraction of 2^32: 2'147'483'648 is half of that, hence the 0.5 s in
    // the expected time.
    const TimeServer server(Reply(3'913'056'000u, 2'147'483'648u));
    StartWith(server);
    ASSERT_TRUE(Await([&] { return !completions.empty(); }));
    EXPECT_EQ(completions, std::vector{true});
    EXPECT_EQ(server.Request().size(), 48u);
    EXPECT_EQ(server.Request()[0], '\x1B');
    const DateTime expected = DateTime::FromDate(2024, 1, 1).AddSeconds(0.5);
    EXPECT_EQ(DateTimeUtility::UtcNow(), expected);
    // The device clock jumps a day ahead, but the synced time moves on only by the 2 s that are
    // run.
    clock->SetUtcNow(clock->UtcNow().AddDays(1));
    Run(2);
    EXPECT_EQ(DateTimeUtility::UtcNow(), expected.AddSeconds(2));
}

TEST_F(NetworkTime, ABadAnswerIsAFailedQuery) {
    for (const std::string& reply : {Reply(0, 0), Reply(3'913'056'000u, 0, 47)}) {
        const TimeServer server(reply);
        StartWith(server);
        ASSERT_TRUE(Await([&] { return !completions.empty(); }));
        EXPECT_EQ(completions, std::vector{false});
        EXPECT_FALSE(DateTimeUtility::Synced());
        EXPECT_EQ(DateTimeUtility::UtcNow(), clock->UtcNow()) << "the device clock stays";
        EXPECT_EQ(log->Count("Failed to get NTP time."), 1);
    }
}

TEST_F(NetworkTime, AServerThatNeverAnswersHoldsNothingUp) {
    const TimeServer server(std::nullopt);
    StartWith(server);
    ASSERT_TRUE(Await([&] { return !server.Request().empty(); }));
    Run(30);
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(DateTimeUtility::UtcNow(), clock->UtcNow());
    // Quits while the query is still waiting for an answer.
    runtime->Quit();
}

TEST_F(NetworkTime, OfflineNobodyIsAsked) {
    const TimeServer server(Reply(3'913'056'000u, 0));
    SetOnline(false);
    StartWith(server);
    // The failure is reported before StartWith returns, without any wait.
    EXPECT_EQ(completions, std::vector{false});
    Run(1);
    EXPECT_TRUE(server.Request().empty());
}

TEST(TransmitTime, IsReadFromTheReply) {
    EXPECT_EQ(DateTimeUtility::ReadTransmitTime(Reply(3'913'056'000u, 2'147'483'648u)),
              DateTime::FromDate(2024, 1, 1).AddSeconds(0.5));
    EXPECT_FALSE(DateTimeUtility::ReadTransmitTime(Reply(0, 0)));
    // One byte short of the 48 that a full packet has.
    EXPECT_FALSE(DateTimeUtility::ReadTransmitTime(std::string(47, '\1')));
}

} // namespace
} // namespace Tests
