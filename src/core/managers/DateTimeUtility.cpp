/*
 * Keeps a network clock by sending one SNTP request over UDP and then advancing the answer by the
 * time the engine has been running. Start launches a detached thread for Ask, which blocks on the
 * network. The result travels through the callback from Engine::OnMainThread to Finish, which
 * stores it and raises the event. The thread works on copies of the settings and on the shared
 * Query, so it may outlive the State of its run. Until synced is set, UtcNow passes on the
 * device's clock.
 */
#include "core/managers/DateTimeUtility.h"

#include "core/lifecycle/ModuleConfig.h"
#include "core/logging/Logger.h"
#include "engine/platform/Network.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace TarnwickGames::Orrin::DateTimeUtility {
namespace {

// Length of the request and least length of a usable reply: the last field read starts at byte 44
// and takes 4 bytes, 44 + 4 = 48.
constexpr std::size_t PacketSize = 48;

/// The part of a query that its thread shares with the run. The run may end first: then the thread gives up.
struct Query {
    std::atomic<bool> cancelled = false;
};

struct State {
    State() {
        config = TWUtility::LoadConfig<DateTimeUtilityConfig>();
        // A load that gives nothing falls back to the defaults, so config is never null and
        // Config() can dereference it.
        if (!config) {
            config = std::make_shared<DateTimeUtilityConfig>();
        }
    }
    ~State() {
        if (query) {
            query->cancelled = true;
        }
    }

    std::shared_ptr<DateTimeUtilityConfig> config;
    // Null until Start makes its one attempt. It stays set after the query has ended, which is
    // what stops a second one.
    std::shared_ptr<Query> query;
    GameEvent<bool> syncCompleted;
    double timeStampAtStartup = 0;
    Engine::DateTime ntpTime = Engine::DateTime::FromDate(1900, 1, 1);
    bool synced = false;
};

State& TheState() {
    return Engine::PerRun<State>();
}

// Closes the descriptor on every return and throw in Ask. Copying is deleted because two owners
// would close the same descriptor twice.
class Socket {
public:
    // A throw here means the destructor never runs, so close is not called with a negative
    // descriptor.
    explicit Socket(int descriptor) : _descriptor(descriptor) {
        if (descriptor < 0) {
            throw std::system_error(errno, std::generic_category(), "socket");
        }
    }
    ~Socket() { close(_descriptor); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int Descriptor() const { return _descriptor; }

private:
    int _descriptor;
};

/// Asks the server and waits for its answer for as long as it takes, or until the run ends.
std::optional<Engine::DateTime> Ask(const std::string& server, int port, const Query& query) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(server.c_str(), std::to_string(port).c_str(), &hints, &found); error != 0) {
        throw std::runtime_error(fmt::format("Cannot resolve {}: {}", server, gai_strerror(error)));
    }
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, freeaddrinfo);
    if (!found) {
        throw std::runtime_error(fmt::format("{} has no IPv4 address", server));
    }
    const Socket socket(::socket(AF_INET, SOCK_DGRAM, 0));
    // Connecting a UDP socket sends nothing. It fixes the peer, so send and recv need no address
    // and datagrams from other senders are not delivered.
    if (connect(socket.Descriptor(), found->ai_addr, found->ai_addrlen) != 0) {
        throw std::system_error(errno, std::generic_category(), "connect");
    }
    std::array<char, PacketSize> packet{};
    // The first byte of an SNTP request, in bits 00 011 011: no leap warning, version 3, mode 3
    // for a client.
    packet[0] = 0x1B;
    if (send(socket.Descriptor(), packet.data(), packet.size(), 0) != static_cast<ssize_t>(packet.size())) {
        throw std::system_error(errno, std::generic_category(), "send");
    }
    pollfd waiting{.fd = socket.Descriptor(), .events = POLLIN};
    // Zero from poll means that 100 ms passed without data, and that is when the cancel flag is
    // looked at.
    while (poll(&waiting, 1, 100) == 0) {
        if (query.cancelled) {
            return std::nullopt;
        }
    }
    std::array<char, PacketSize + 1> reply{}; // one more, to tell a full answer from a long one
    const ssize_t received = recv(socket.Descriptor(), reply.data(), reply.size(), 0);
    if (received < 0) {
        throw std::system_error(errno, std::generic_category(), "recv");
    }
    // Only the received bytes are passed on, so the zero padding of the buffer cannot make a short
    // reply look complete.
    const auto time = ReadTransmitTime({reply.data(), static_cast<std::size_t>(received)});
    if (!time) {
        throw std::runtime_error(fmt::format("The reply of {} bytes holds no transmit time", received));
    }
    return time;
}

// The caller must make sure that four bytes follow the offset. The cast keeps bytes above 0x7F
// from being sign-extended over the higher ones; 00 00 01 02 gives 258.
std::uint32_t ReadBigEndian(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + index]);
    }
    return value;
}

void Finish(const std::optional<Engine::DateTime>& time, const std::string& error) {
    State& state = TheState();
    if (time) {
        state.ntpTime = *time;
        state.synced = true;
    } else {
        TarnwickGames::Utilities::LogManager::GetLogger("DateTimeUtility")
            .Error("Failed to get NTP time.", std::runtime_error(error));
    }
    // Raised after a failure too, with false, so listeners learn that the attempt is over.
    state.syncCompleted.Raise(state.synced);
}

} // namespace

DateTimeUtilityConfig& Config() {
    return *TheState().config;
}

bool Synced() {
    return TheState().synced;
}

GameEvent<bool>& SyncCompleted() {
    return TheState().syncCompleted;
}

Engine::DateTime UtcNow() {
    const State& state = TheState();
    if (!state.synced) {
        return Engine::Time::UtcNow();
    }
    // With an ntpTime of 12:00:00, a stored reading of 5 s and a current one of 65 s, the result
    // is 12:01:00.
    return state.ntpTime.AddSeconds(Engine::Time::RealtimeSinceStartup() - state.timeStampAtStartup);
}

Engine::DateTime Now() {
    return Engine::Time::ToLocal(UtcNow());
}

void Start() {
    State& state = TheState();
    // An empty server name returns before anything is set, and no event is raised.
    if (state.query || state.config->NtpServer.empty()) {
        return;
    }
    state.timeStampAtStartup = Engine::Time::RealtimeSinceStartup();
    state.query = std::make_shared<Query>();
    // Finish runs inside this call, so only listeners that have subscribed already hear of it. The
    // query is set by now, so the attempt is used up.
    if (Engine::Network::Reachability() == Engine::NetworkReachability::NotReachable) {
        Finish(std::nullopt, "The network is not reachable"); // as a failed lookup would, without asking anyone
        return;
    }
    auto answer =
        Engine::OnMainThread([](std::optional<Engine::DateTime> time, std::string error) { Finish(time, error); });
    std::thread([query = state.query, server = state.config->NtpServer, port = state.config->NtpPort,
                 answer = std::move(answer)] {
        // An exception that left the thread's function would end the process, so it is turned into
        // an error text. An empty result from Ask means cancelled, and then nothing is reported.
        try {
            if (auto time = Ask(server, port, *query)) {
                answer(time, std::string());
            }
        } catch (const std::exception& exception) {
            answer(std::optional<Engine::DateTime>(), std::string(exception.what()));
        }
    }).detach(); // quitting never waits for an answer; a query of an ended run stops within 0.1 s
}

std::optional<Engine::DateTime> ReadTransmitTime(std::string_view reply) {
    if (reply.size() < PacketSize) {
        return std::nullopt;
    }
    const std::uint64_t seconds = ReadBigEndian(reply, 40);
    const std::uint64_t fraction = ReadBigEndian(reply, 44);
    if (seconds == 0 && fraction == 0) {
        return std::nullopt;
    }
    // The fraction counts in units of 1/2^32 s: 0x80000000 * 1000 >> 32 gives 500 ms. The 64-bit
    // operands keep both products from overflowing.
    const std::uint64_t milliseconds = seconds * 1000 + ((fraction * 1000) >> 32);
    return Engine::DateTime{Engine::DateTime::FromDate(1900, 1, 1).ticks +
                                static_cast<std::int64_t>(milliseconds) * (Engine::DateTime::TicksPerSecond / 1000),
                            Engine::DateTime::Kind::Utc};
}

} // namespace TarnwickGames::Orrin::DateTimeUtility
