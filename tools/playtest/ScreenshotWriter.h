#pragma once

#include <string>

namespace Playtest {

/// Draws the current frame with the desktop program's renderer, on a window that no display shows, and writes it as
/// a PNG. It lives in a module of its own with SDL and GL, which playtest loads only when it takes screenshots.
class ScreenshotWriter {
public:
    virtual ~ScreenshotWriter() = default;

    /// False when the file cannot be written.
    virtual bool Write(const std::string& path) = 0;
};

} // namespace Playtest

/// What the screenshot module exports: a writer of frames of that size, which the caller owns. Throws when no window
/// or renderer can be made.
extern "C" Playtest::ScreenshotWriter* PlaytestMakeScreenshotWriter(int width, int height);
