#pragma once

#include "support/RuntimeTest.h"

#include <string_view>

namespace Tests {

/// The whole game, as the desktop program starts it, with the local stand-ins and their screens, on a 540 by 960
/// screen, the test's file system and a data folder that a test prepares before Launch.
class WholeGame : public RuntimeTest {
protected:
    WholeGame();

    /// Starts a run, as a new process would.
    void Launch();
    /// Taps through the start, the consent notice and any popup until the map's start button shows.
    testing::AssertionResult ReachMap();
    /// Taps the map's start button and waits until the level's play begins.
    bool StartLevel();
    /// Taps the topmost button of that name that a touch can reach now. False when there is none.
    bool Tap(std::string_view name);

    std::string DataFile(std::string_view name) const { return dataFolder.Path() + "/" + std::string(name); }
    /// The file's bytes; nothing when it does not exist.
    std::optional<std::string> ReadFile(std::string_view name) const;
    void WriteFile(std::string_view name, std::string_view content) const;

    int gameStarts = 0;
};

} // namespace Tests
