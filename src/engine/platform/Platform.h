#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

struct ApplicationInfo {
    std::string identifier = "com.vantari.blitz.arena";
    std::string productName = "Vantari";
    std::string version = "1.0.0";
    /// The address that the app was started with, as a link opens it; empty for none.
    std::string absoluteURL;
};

struct DeviceInfo {
    std::string model = "Desktop";
    std::string operatingSystem = "Linux";
    std::string language = "en"; ///< ISO 639-1.
    bool isMobile = false;
};

/// What a host hands to the Runtime: facts about the machine, and its side of each interface to the outside.
/// IClock and ILogSink are required; whoever uses any other interface copes with its absence.
class Platform {
public:
    ApplicationInfo application;
    DeviceInfo device;
    std::string assetsFolder;
    std::string dataFolder; ///< Where the player's data lives. It need not exist yet.
    std::uint64_t seed = 0;

    /// Replaces an earlier implementation. Name the interface: `Provide<IClock>(clock)`.
    template <class Interface>
    void Provide(std::type_identity_t<std::shared_ptr<Interface>> implementation) {
        _interfaces[typeid(Interface)] = std::move(implementation);
    }

    template <class Interface>
    Interface* Find() const {
        const auto found = _interfaces.find(typeid(Interface));
        return found == _interfaces.end() ? nullptr : static_cast<Interface*>(found->second.get());
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> _interfaces;
};

} // namespace Engine
