#include "ads/core/AdRecords.h"

#include "core/managers/DateTimeUtility.h"
#include "engine/base/Random.h"
#include "engine/runtime/Runtime.h"

#include <fmt/format.h>

namespace TarnwickGames::MarloModule {
namespace {

/// The ids' own generator, so that ads take nothing from the game's chance.
struct UidSource {
    Engine::Random random{static_cast<std::uint64_t>(Orrin::DateTimeUtility::UtcNow().ticks) ^ 0x9e3779b97f4a7c15ULL};
};

} // namespace

std::string NewAdUid() {
    auto& random = Engine::PerRun<UidSource>().random;
    std::uint64_t high = random.Next();
    std::uint64_t low = random.Next();
    high = (high & ~0xf000ULL) | 0x4000ULL;           // version 4
    low = (low & ~(0xc0ULL << 56)) | (0x80ULL << 56); // the RFC variant
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xffff, high & 0xffff,
                       low >> 48, low & 0xffffffffffffULL);
}

AdDTO::AdDTO()
    : UID(NewAdUid()), StartLoadingTime(Orrin::DateTimeUtility::UtcNow()), EndLoadingTime(StartLoadingTime) {}

} // namespace TarnwickGames::MarloModule
