#pragma once

#include "core/events/GameEvent.h"
#include "engine/assets/Fields.h"
#include "engine/base/DateTime.h"

namespace TarnwickGames::Orrin {

/// Where the network time comes from. An empty server name asks nobody.
class DateTimeUtilityConfig final : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override {
        fields.Add("NtpServer", NtpServer);
        fields.Add("NtpPort", NtpPort);
    }

    std::string NtpServer = "pool.ntp.org";
    int NtpPort = 123;
};

/// A clock that the player cannot move by changing the device's time, once one SNTP answer has come. Until then, and
/// when the query fails, it is the device's clock.
namespace DateTimeUtility {

DateTimeUtilityConfig& Config();
/// Whether the network time has been obtained.
bool Synced();
/// Raised on the main thread when the query has ended, with Synced.
GameEvent<bool>& SyncCompleted();

/// Local time.
Engine::DateTime Now();
Engine::DateTime UtcNow();

/// The load hook, before every other: asks the server once, on a thread of its own.
void Start();

/// The moment that an SNTP answer gives, or nothing for a reply that is short or has no transmit time.
std::optional<Engine::DateTime> ReadTransmitTime(std::string_view reply);

} // namespace DateTimeUtility
} // namespace TarnwickGames::Orrin
