#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace Engine {

/// A calendar time, in ticks of 100 ns since 0001-01-01. Comparisons and differences ignore the kind.
struct DateTime {
    enum class Kind : std::uint8_t { Unspecified, Utc, Local };

    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86'400;
    /// The last tick of the year 9999.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;
    Kind kind = Kind::Unspecified;

    static DateTime FromDate(int year, int month, int day, Kind kind = Kind::Utc);
    static DateTime FromUnixSeconds(double seconds);

    double UnixSeconds() const;
    /// Stops at the ends of the calendar.
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const { return AddSeconds(days * 86'400); }
    /// The midnight that began this day.
    DateTime Date() const { return {ticks - ticks % TicksPerDay, kind}; }
    /// As in "12/31/2024 23:59:59".
    std::string ToString() const;

    /// In seconds.
    double operator-(const DateTime& earlier) const {
        return static_cast<double>(ticks - earlier.ticks) / TicksPerSecond;
    }
    bool operator==(const DateTime& other) const { return ticks == other.ticks; }
    auto operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }
};

} // namespace Engine
