/*
 * Reads the device's clocks through std::chrono and the C library's local time conversion, keeping
 * no state.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>

namespace Engine {
namespace {

template <class Clock>
double SecondsSinceEpoch() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

} // namespace

double SystemClock::Monotonic() const {
    // The system clock would jump when the device's time is changed.
    return SecondsSinceEpoch<std::chrono::steady_clock>();
}

DateTime SystemClock::UtcNow() const {
    return DateTime::FromUnixSeconds(SecondsSinceEpoch<std::chrono::system_clock>());
}

double SystemClock::UtcOffset(DateTime utc) const {
    const auto moment = static_cast<std::time_t>(utc.UnixSeconds());
    std::tm local{};
    // Local time two hours ahead gives 7200; a failed conversion gives 0.
    return localtime_r(&moment, &local) ? static_cast<double>(local.tm_gmtoff) : 0;
}

} // namespace Engine
