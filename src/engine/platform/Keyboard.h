#pragma once

#include "engine/base/Action.h"
#include "engine/base/Names.h"

#include <bitset>
#include <utility>
#include <vector>

namespace Engine {

/// The keys that anything is bound to. Escape is also the phone's back key.
enum class Key { Escape, Enter, Space, W, A, S, D, UpArrow, LeftArrow, DownArrow, RightArrow };
constexpr auto NamesOf(Key) {
    return SequentialNames<Key>("Escape", "Enter", "Space", "W", "A", "S", "D", "UpArrow", "LeftArrow", "DownArrow",
                                "RightArrow");
}

class Keyboard : public Receiver {
public:
    Keyboard();
    static Keyboard& Instance();

    /// For the host. The change takes effect when the next frame begins.
    void Report(Key key, bool down) { _reports.emplace_back(key, down); }

    bool IsDown(Key key) const { return _down[static_cast<std::size_t>(key)]; }
    /// Also true for a key that came up again before the frame began.
    bool WentDownThisFrame(Key key) const { return _wentDown[static_cast<std::size_t>(key)]; }

private:
    using Keys = std::bitset<NamesOf(Key{}).size()>;

    void BeginFrame();

    std::vector<std::pair<Key, bool>> _reports;
    Keys _down;
    Keys _wentDown;
};

} // namespace Engine
