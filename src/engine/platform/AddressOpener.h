#pragma once

#include <string>

namespace Engine {

/// Opens an address outside the game, in the system's browser or store. The host provides it.
class IAddressOpener {
public:
    virtual ~IAddressOpener() = default;

    virtual void Open(const std::string& address) = 0;
};

/// Hands the address to the host's opener. Where the host has none, nothing opens and a warning says so.
void OpenAddress(const std::string& address);

} // namespace Engine
