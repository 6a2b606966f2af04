#pragma once

#include "engine/platform/AddressOpener.h"

namespace Host {

/// Runs a program with the address as its one argument, as a child process and without a shell, so that no character
/// of the address means anything but itself.
class SpawningAddressOpener final : public Engine::IAddressOpener {
public:
    explicit SpawningAddressOpener(std::string program = "xdg-open") : _program(std::move(program)) {}

    /// Refuses an address that the program would read as an option. Does not wait for the program.
    void Open(const std::string& address) override;

private:
    std::string _program;
};

} // namespace Host
