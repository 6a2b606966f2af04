/*
 * Watches the screen's name after each frame and has the loaded writer save a numbered PNG once
 * the name has held long enough.
 */
#include "tools/playtest/Screenshots.h"

#include "host/SharedModule.h"
#include "tools/playtest/ScreenshotWriter.h"
#include "tools/playtest/driver/Look.h"

#include <fmt/core.h>

#include <filesystem>
#include <stdexcept>

namespace Playtest {

namespace {

/// Frames that a screen must stay the same before it is taken, so that its opening animation has ended.
constexpr int SteadyFrames = 40;

} // namespace

Screenshots::Screenshots(std::string folder, Engine::Vec2 size) : _folder(std::move(folder)), _size(size) {
    std::filesystem::create_directories(_folder);
    const Host::SharedModule module(PLAYTEST_SCREENSHOT_MODULE);
    _writer.reset(
        module.Find<decltype(PlaytestMakeScreenshotWriter)>("PlaytestMakeScreenshotWriter")(_size.x, _size.y));
}

// Defined here, where ScreenshotWriter is a complete type that unique_ptr can delete.
Screenshots::~Screenshots() = default;

void Screenshots::AfterFrame(const Session& session) {
    // The name is looked up on every fifth frame only. The first sighting sets the count to 0, and
    // eight more equal ones reach 40.
    if (++_frame % 5 != 0) {
        return;
    }
    const std::string name = fmt::format("level{}-{}", session.Level(), ScreenName());
    if (name != _seen) {
        _seen = name;
        _steadyFrames = 0;
        return;
    }
    _steadyFrames += 5;
    // The name is inserted only once steady, so a screen that passes quickly can still be taken
    // later.
    if (_steadyFrames >= SteadyFrames && _taken.insert(name).second) {
        Write(name);
    }
}

void Screenshots::Write(const std::string& name) {
    const std::string path = fmt::format("{}/{:03}-{}.png", _folder, ++_written, name);
    if (!_writer->Write(path)) {
        fmt::print(stderr, "playtest: cannot write {}\n", path);
    }
}

} // namespace Playtest
