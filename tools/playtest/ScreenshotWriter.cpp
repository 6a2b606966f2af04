/*
 * Draws the engine's current draw list into a hidden window and saves the pixels as a PNG, behind
 * one exported factory function.
 */
#include "tools/playtest/ScreenshotWriter.h"

#include "engine/render/DrawList.h"
#include "host/Renderer.h"
#include "host/Screenshot.h"
#include "host/Window.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace Playtest {
namespace {

class OffscreenWriter final : public ScreenshotWriter {
public:
    OffscreenWriter(int width, int height) : _size(width, height) {
        // Set before the window is made, because SDL reads it when its video starts. The 1
        // replaces a value already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        _window = std::make_unique<Host::Window>("playtest", width, height);
        if (!_window->IsOpen()) {
            throw std::runtime_error("no window to draw screenshots in: " + _window->Problem());
        }
        // Made after the window, which must be open first. Members are destroyed in reverse order,
        // so the renderer also goes before its window.
        _renderer = std::make_unique<Host::Renderer>();
    }

    bool Write(const std::string& path) override {
        _renderer->Draw(Engine::DrawList::Current(), _size);
        return Host::WritePng(path, _size.x, _size.y, _renderer->ReadPixels(_size));
    }

private:
    glm::ivec2 _size;
    std::unique_ptr<Host::Window> _window;
    std::unique_ptr<Host::Renderer> _renderer;
};

} // namespace
} // namespace Playtest

extern "C" __attribute__((visibility("default"))) Playtest::ScreenshotWriter* PlaytestMakeScreenshotWriter(int width,
                                                                                                           int height) {
    return new Playtest::OffscreenWriter(width, height);
}
