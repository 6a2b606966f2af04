/*
 * Condenses a session into one line of JSON, whose keys keep the order in which they are assigned
 * here.
 */
#include "tools/playtest/driver/Report.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace Playtest {

std::string Summary(const Session& session) {
    // Rounds to three decimals: 16.66667 becomes 16667, then 16.667.
    const auto milliseconds = [&](double share) { return std::round(session.FrameMilliseconds(share) * 1000) / 1000; };
    nlohmann::ordered_json summary;
    summary["levels_won"] = session.LevelsWon();
    summary["levels_lost"] = session.LevelsLost();
    summary["level"] = session.Level();
    summary["coins"] = session.Coins();
    summary["coins_min"] = session.LowestCoins();
    summary["errors"] = session.Errors();
    summary["frames"] = session.FrameCount();
    // Goes out as zero-padded hex text, since many JSON readers lose digits of integers above
    // 2^53.
    summary["state_hash"] = fmt::format("{:016x}", session.StateHash());
    summary["frame_ms_p50"] = milliseconds(0.5);
    summary["frame_ms_p99"] = milliseconds(0.99);
    return summary.dump();
}

} // namespace Playtest
