#pragma once

#include "tools/playtest/driver/Session.h"

#include <memory>
#include <set>
#include <string>

namespace Playtest {

class ScreenshotWriter;

/// Draws the frame with the desktop's renderer on a window that no display shows, and writes a PNG of every screen
/// and stage once it has settled, one file per screen and level. The renderer is loaded with the first of these.
class Screenshots {
public:
    /// Throws when the screenshot module cannot be loaded or no offscreen window can be made.
    Screenshots(std::string folder, Engine::Vec2 size);
    ~Screenshots();

    /// For after every frame.
    void AfterFrame(const Session& session);
    int Written() const { return _written; }
    /// Writes a PNG of the frame as it stands, under that name.
    void Take(const std::string& name) { Write(name); }

private:
    void Write(const std::string& name);

    std::string _folder;
    glm::ivec2 _size;
    std::unique_ptr<ScreenshotWriter> _writer;
    std::set<std::string> _taken;
    std::string _seen;
    int _steadyFrames = 0;
    int _frame = 0;
    int _written = 0;
};

} // namespace Playtest
