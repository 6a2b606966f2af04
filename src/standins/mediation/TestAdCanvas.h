#pragma once

#include "engine/base/Action.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Text;
class Runtime;
} // namespace Engine

namespace StandIns {

/// Draws the stand-in's ads on canvases of their own, so that they look the same in the desktop program and in a
/// headless run, and a touch reaches them. Every ad says plainly that it is a test ad. The cards and the debugger lie
/// above every screen, and so does the rectangle; the strip lies beneath the game's screens, so that it never covers
/// a control: it shows where a screen leaves the bottom of the screen free, as the level's controls do.
/// Places are in density-independent pixels from the top left of the screen, 360 of them across. Main thread only.
class TestAdCanvas : public Engine::Receiver {
public:
    static constexpr float ScreenWidthDp = 360;
    static constexpr int SortingOrder = 30000;
    /// Below the game's screens, which sort at 0.
    static constexpr int ViewSortingOrder = -1;

    /// Screen pixels for one density-independent pixel.
    static float Density();
    /// The screen's height in density-independent pixels.
    static float ScreenHeightDp();

    /// Shows or moves a strip or rectangle, beneath the game's screens or above them. `onClick` runs when it is
    /// touched.
    void ShowView(const std::string& key, Engine::Rect placeDp, Engine::Color background, const std::string& label,
                  bool beneathScreens, std::function<void()> onClick);
    void HideView(const std::string& key);

    /// A card over the whole screen, which blocks the game beneath it. `onClose` runs when its button is touched,
    /// `onClick` when the card itself is.
    void ShowCard(const std::string& title, const std::string& detail, std::function<void()> onClose,
                  std::function<void()> onClick);
    void SetCardDetail(const std::string& detail);
    void HideCard();

    void ShowDebugger(const std::vector<std::string>& lines, std::function<void()> onClose);
    void HideDebugger();

    /// The texts drawn now, for tests and screenshots.
    std::vector<std::string> Texts() const;
    /// The first active object of that name that is drawn, such as "Close".
    Engine::SceneObject* FindDrawn(std::string_view name) const;

private:
    Engine::SceneObject& Root(bool views = false);
    Engine::SceneObject* Find(const Engine::Handle<Engine::SceneObject>& handle) const;

    const Engine::Runtime* _runtime = nullptr;
    Engine::Handle<Engine::SceneObject> _root;
    Engine::Handle<Engine::SceneObject> _viewsRoot;
    std::map<std::string, Engine::Handle<Engine::SceneObject>> _views;
    Engine::Handle<Engine::SceneObject> _card;
    Engine::Handle<Engine::Text> _cardDetail;
    Engine::Handle<Engine::SceneObject> _debugger;
};

} // namespace StandIns
