/*
 * Runs a one-shot UDP time server on its own thread, so that a test can point a client at a
 * loopback port and then read what the client sent. The constructor binds the socket and starts
 * the thread, which waits for one datagram, stores it and sends the prepared reply. The test and
 * the thread share the stored request under a mutex and the stop flag as an atomic.
 */
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Tests {

/// An SNTP server on loopback that answers each request once with the reply it is given, or never.
class TimeServer {
public:
    explicit TimeServer(std::optional<std::string> reply) : _reply(std::move(reply)) {
        _socket = socket(AF_INET, SOCK_DGRAM, 0);
        // Port 0 lets the system pick a free port, which getsockname reads back below.
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        EXPECT_EQ(bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    // The socket is closed only after the join, because the thread may still be polling it. The 20
    // ms poll timeout bounds that wait.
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
            // The lock is held from storing to sending, so a client that has its reply finds its
            // request in Request().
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

/// A reply of `size` bytes whose transmit time is `seconds` since 1900 and `fraction` of a second in 2 to the 32.
inline std::string Reply(std::uint32_t seconds, std::uint32_t fraction, std::size_t size = 48) {
    // Both numbers are big-endian: seconds of 0x01020304 put 1, 2, 3, 4 into bytes 40 to 43. Below
    // 48 bytes the fields would not fit, so they are left out.
    std::string reply(size, '\0');
    for (int index = 0; index < 4 && size >= 48; ++index) {
        reply[40 + index] = static_cast<char>(seconds >> (24 - 8 * index));
        reply[44 + index] = static_cast<char>(fraction >> (24 - 8 * index));
    }
    return reply;
}

} // namespace Tests
