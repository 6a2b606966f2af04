/*
 * Starts the program with the address as its argument; a refused address or a failed start is only
 * logged.
 */
#include "host/AddressOpener.h"

#include "engine/platform/Log.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>
#include <vector>

extern char** environ; // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace Host {

void SpawningAddressOpener::Open(const std::string& address) {
    if (address.empty() || address.starts_with('-')) {
        Engine::Log::Error(fmt::format("Cannot open \"{}\"", address));
        return;
    }
    std::vector<char*> arguments{_program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself instead of setting errno.
    if (const int failed = posix_spawnp(&child, _program.c_str(), nullptr, nullptr, arguments.data(), environ)) {
        Engine::Log::Error(fmt::format("Cannot run {}: {}", _program, std::strerror(failed)));
        return;
    }
    // An ended child stays a zombie until it is waited for; a detached thread does that without
    // holding up the caller.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

} // namespace Host
