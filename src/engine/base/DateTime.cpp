/*
 * Converts ticks to and from dates, Unix seconds and text, bridging std::chrono's days since 1970
 * and ticks since year 1.
 */
#include "engine/base/DateTime.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Engine {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UnixEpochDay = 719'162;
constexpr DateTime UnixEpoch{UnixEpochDay * DateTime::TicksPerDay, DateTime::Kind::Utc};

} // namespace

DateTime DateTime::FromDate(int year, int month, int day, Kind kind) {
    const std::chrono::sys_days date = std::chrono::year(year) / month / day;
    return {(UnixEpochDay + date.time_since_epoch().count()) * TicksPerDay, kind};
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    return UnixEpoch.AddSeconds(seconds);
}

double DateTime::UnixSeconds() const {
    return *this - UnixEpoch;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // Clamping to the calendar's whole span keeps the step and the sum below within 64 bits. NaN
    // counts as 0.
    constexpr auto limit = static_cast<double>(MaxTicks / TicksPerSecond + 1); // NOLINT(bugprone-integer-division)
    double whole = 0;
    // Whole seconds are scaled as integers because a double cannot hold every large tick count;
    // only the fraction is rounded. 1.5 gives 10'000'000 + 5'000'000 ticks.
    const double fraction = std::modf(std::isnan(seconds) ? 0 : std::clamp(seconds, -limit, limit), &whole);
    const std::int64_t step =
        static_cast<std::int64_t>(whole) * TicksPerSecond + std::llround(fraction * TicksPerSecond);
    return {std::clamp<std::int64_t>(ticks + step, 0, MaxTicks), kind};
}

std::string DateTime::ToString() const {
    const std::chrono::year_month_day date(
        std::chrono::sys_days(std::chrono::days(ticks / TicksPerDay - UnixEpochDay)));
    // The second within the day: 86'399 prints as 23:59:59.
    const std::int64_t second = ticks % TicksPerDay / TicksPerSecond;
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), static_cast<int>(date.year()), second / 3600,
                       second / 60 % 60, second % 60);
}

} // namespace Engine
