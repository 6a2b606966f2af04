#include "tools/playtest/driver/Report.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace Playtest {

std::string Summary(const Session& session) {
    const auto milliseconds = [&](double share) { return std::round(session.FrameMilliseconds(share) * 1000) / 1000; };
    nlohmann::ordered_json summary{
        {"levels_won", session.LevelsWon()},
        {"levels_lost", session.LevelsLost()},
        {"level", session.Level()},
        {"coins", session.Coins()},
        {"coins_min", session.LowestCoins()},
        {"errors", session.Errors()},
        {"frames", session.FrameCount()},
        {"state_hash", fmt::format("{:016x}", session.StateHash())},
        {"frame_ms_p50", milliseconds(0.5)},
        {"frame_ms_p99", milliseconds(0.99)},
    };
    return summary.dump();
}

} // namespace Playtest
