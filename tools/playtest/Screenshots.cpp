#include "tools/playtest/Screenshots.h"

#include "engine/render/DrawList.h"
#include "host/Renderer.h"
#include "host/Screenshot.h"
#include "host/Window.h"
#include "tools/playtest/driver/Look.h"

#include <fmt/core.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Playtest {

namespace {

/// Frames that a screen must stay the same before it is taken, so that its opening animation has ended.
constexpr int SteadyFrames = 40;

} // namespace

Screenshots::Screenshots(std::string folder, Engine::Vec2 size) : _folder(std::move(folder)), _size(size) {
    std::filesystem::create_directories(_folder);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    _window = std::make_unique<Host::Window>("playtest", _size.x, _size.y);
    if (!_window->IsOpen()) {
        throw std::runtime_error("no window to draw screenshots in: " + _window->Problem());
    }
    _renderer = std::make_unique<Host::Renderer>();
}

Screenshots::~Screenshots() = default;

void Screenshots::AfterFrame(const Session& session) {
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
    if (_steadyFrames >= SteadyFrames && _taken.insert(name).second) {
        Write(name);
    }
}

void Screenshots::Write(const std::string& name) {
    _renderer->Draw(Engine::DrawList::Current(), _size);
    const std::string path = fmt::format("{}/{:03}-{}.png", _folder, ++_written, name);
    if (!Host::WritePng(path, _size.x, _size.y, _renderer->ReadPixels(_size))) {
        fmt::print(stderr, "playtest: cannot write {}\n", path);
    }
}

} // namespace Playtest
