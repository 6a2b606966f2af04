#include "core/managers/DateTimeUtility.h"
#include "support/RuntimeTest.h"

#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>
#include <thread>

namespace Tests {
namespace {

using namespace TarnwickGames::Orrin;

/// An SNTP server on loopback that answers each request once with the reply it is given, or never.
class TimeServer {
public:
    explicit TimeServer(std::optional<std::string> reply) : _reply(std::move(reply)) {
        _socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        EXPECT_EQ(bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~TimeServer() {
        _stopping = true;
        _thread.join();
        close(_socket);
    }

    int Port() const { return _port; }
    std::string Request() const {
        const std::lock_guard lock(_mutex);
        return _request;
    }

private:
    void Serve() {
        pollfd waiting{.fd = _socket, .events = POLLIN};
        while (poll(&waiting, 1, 20) == 0) {
            if (_stopping) {
                return;
            }
        }
        std::array<char, 64> buffer{};
        sockaddr_in client{};
        socklen_t length = sizeof client;
        const ssize_t received =
            recvfrom(_socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&client), &length);
        if (received > 0) {
            const std::lock_guard lock(_mutex);
            _request.assign(buffer.data(), static_cast<std::size_t>(received));
            if (_reply) {
                sendto(_socket, _reply->data(), _reply->size(), 0, reinterpret_cast<sockaddr*>(&client), length);
            }
        }
    }

    std::optional<std::string> _reply;
    int _socket;
    int _port = 0;
    mutable std::mutex _mutex;
    std::string _request;
    std::atomic<bool> _stopping = false;
    std::thread _thread;
};

std::string Reply(std::uint32_t seconds, std::uint32_t fraction, std::size_t size = 48) {
    std::string reply(size, '\0');
    for (int index = 0; index < 4 && size >= 48; ++index) {
        reply[40 + index] = static_cast<char>(seconds >> (24 - 8 * index));
        reply[44 + index] = static_cast<char>(fraction >> (24 - 8 * index));
    }
    return reply;
}

struct NetworkTime : RuntimeTest {
    void StartWith(const TimeServer& server) {
        SetAsset("Config/DateTimeUtilityConfig.json",
                 fmt::format(R"({{"NtpServer": "127.0.0.1", "NtpPort": {}}})", server.Port()));
        Start();
        completions.clear();
        log->Clear();
        DateTimeUtility::SyncCompleted().Subscribe([this](bool synced) { completions.push_back(synced); });
        DateTimeUtility::Start();
    }

    std::vector<bool> completions;
};

TEST_F(NetworkTime, AnAnswerSetsAClockThatTheDeviceCannotMove) {
    const TimeServer server(Reply(3'913'056'000u, 2'147'483'648u));
    StartWith(server);
    ASSERT_TRUE(Await([&] { return !completions.empty(); }));
    EXPECT_EQ(completions, std::vector{true});
    EXPECT_EQ(server.Request().size(), 48u);
    EXPECT_EQ(server.Request()[0], '\x1B');
    const DateTime expected = DateTime::FromDate(2024, 1, 1).AddSeconds(0.5);
    EXPECT_EQ(DateTimeUtility::UtcNow(), expected);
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
    runtime->Quit();
}

TEST_F(NetworkTime, OfflineNobodyIsAsked) {
    const TimeServer server(Reply(3'913'056'000u, 0));
    SetOnline(false);
    StartWith(server);
    EXPECT_EQ(completions, std::vector{false});
    Run(1);
    EXPECT_TRUE(server.Request().empty());
}

TEST(TransmitTime, IsReadFromTheReply) {
    EXPECT_EQ(DateTimeUtility::ReadTransmitTime(Reply(3'913'056'000u, 2'147'483'648u)),
              DateTime::FromDate(2024, 1, 1).AddSeconds(0.5));
    EXPECT_FALSE(DateTimeUtility::ReadTransmitTime(Reply(0, 0)));
    EXPECT_FALSE(DateTimeUtility::ReadTransmitTime(std::string(47, '\1')));
}

} // namespace
} // namespace Tests
