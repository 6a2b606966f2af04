#pragma once

#include <string>

namespace Engine {

/// The device's advertising-id service. Desktops have none.
class IAdvertisingIdService {
public:
    virtual ~IAdvertisingIdService() = default;

    /// Throws when the service fails.
    virtual std::string FetchId() = 0;
};

} // namespace Engine
