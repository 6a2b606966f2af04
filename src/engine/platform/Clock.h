#pragma once

#include "engine/base/DateTime.h"

namespace Engine {

/// The device's clocks. Game code reads them through Time.
class IClock {
public:
    virtual ~IClock() = default;

    /// Seconds since any fixed moment; never goes back.
    virtual double Monotonic() const = 0;
    virtual DateTime UtcNow() const = 0;
    /// Seconds by which local time is ahead of UTC at the given moment.
    virtual double UtcOffset(DateTime utc) const = 0;
};

class SystemClock final : public IClock {
public:
    double Monotonic() const override;
    DateTime UtcNow() const override;
    double UtcOffset(DateTime utc) const override;
};

/// A clock that moves only when it is told to.
class VirtualClock final : public IClock {
public:
    double Monotonic() const override { return _elapsed; }
    DateTime UtcNow() const override { return _start.AddSeconds(_elapsed); }
    double UtcOffset(DateTime) const override { return _utcOffset; }

    void Advance(double seconds) { _elapsed += seconds; }
    /// Moves the wall clock alone, as a player changing the device's time does.
    void SetUtcNow(DateTime now) { _start = now.AddSeconds(-_elapsed); }
    void SetUtcOffset(double seconds) { _utcOffset = seconds; }

private:
    DateTime _start = DateTime::FromDate(2025, 1, 1).AddDays(0.5);
    double _elapsed = 0;
    double _utcOffset = 0;
};

} // namespace Engine
