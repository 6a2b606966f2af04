/*
 * Draws test ads as scene objects under two root canvases, one for the views and one for the card
 * and the debugger page. The roots are made on first use and made again when the current runtime
 * has changed. Views are kept by key, while there is at most one card and one debugger page, and
 * showing another replaces it. Touches go back through the callbacks given when an element was
 * built. Texts and FindDrawn read the result by walking the active objects.
 */
#include "standins/mediation/TestAdCanvas.h"

#include "engine/platform/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace StandIns {
namespace {

using Engine::Color;
using Engine::Rect;
using Engine::SceneObject;
using Engine::Vec2;

/// Canvas units for one density-independent pixel: the canvas is 1080 units across.
constexpr float UnitsPerDp = 1080 / TestAdCanvas::ScreenWidthDp;

constexpr Color Ink{0.12f, 0.13f, 0.16f, 1};
constexpr Color Badge{1, 0.82f, 0.2f, 1};
constexpr Color Paper{0.97f, 0.97f, 0.94f, 1};
// Not fully opaque, so the application stays faintly visible around the card.
constexpr Color Dim{0, 0, 0, 0.78f};
constexpr Color ButtonColor{0.2f, 0.45f, 0.85f, 1};

// Stretches the object over its parent by default. When both anchors are the same point, the zero
// size delta means zero size, so such callers set a size afterwards. A transform already present
// is reused.
Engine::RectTransform& Fill(SceneObject& object, Vec2 anchorMin = Vec2(0), Vec2 anchorMax = Vec2(1)) {
    auto* transform = object.GetComponent<Engine::RectTransform>();
    if (!transform) {
        transform = &object.AddComponent<Engine::RectTransform>();
    }
    transform->SetAnchorMin(anchorMin);
    transform->SetAnchorMax(anchorMax);
    transform->SetPivot(Vec2(0.5f));
    transform->SetAnchoredPosition(Vec2(0));
    transform->SetSizeDelta(Vec2(0));
    return *transform;
}

/// Places the element by its top left corner, in density-independent pixels from the screen's top left.
void PlaceDp(SceneObject& object, const Rect& placeDp) {
    auto& transform = Fill(object, {0, 1}, {0, 1});
    transform.SetPivot({0, 1});
    // The y is negated because the place counts downwards from the top and the anchored position
    // upwards: 10 dp down becomes -10 * UnitsPerDp.
    transform.SetAnchoredPosition({placeDp.min.x * UnitsPerDp, -placeDp.min.y * UnitsPerDp});
    transform.SetSizeDelta(placeDp.size * UnitsPerDp);
}

Engine::Image& AddImage(SceneObject& object, Color color) {
    auto& image = object.AddComponent<Engine::Image>();
    image.SetColor(color);
    return image;
}

Engine::Text& AddText(SceneObject& parent, const std::string& text, int size, Color color,
                      Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter) {
    SceneObject& object = SceneObject::Create("Text", &parent);
    Fill(object);
    auto& label = object.AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(alignment);
    // The label takes no touches itself, so they reach the button it lies on.
    label.SetRaycastTarget(false);
    return label;
}

/// A touchable element that runs `onClick`.
void MakeButton(TestAdCanvas& owner, SceneObject& object, std::function<void()> onClick) {
    auto& button = object.AddComponent<Engine::Button>();
    button.SetTransition(Engine::Transition::None);
    // An empty callback is allowed; the button then does nothing.
    button.OnClick().Subscribe({&owner, [onClick = std::move(onClick)] {
                                    if (onClick) {
                                        onClick();
                                    }
                                }});
}

// The label is also the object's name, which is how FindDrawn finds a button such as "Close".
SceneObject& AddButton(TestAdCanvas& owner, SceneObject& parent, const std::string& label, Vec2 anchor, Vec2 pivot,
                       Vec2 position, Vec2 size, std::function<void()> onClick) {
    SceneObject& object = SceneObject::Create(label, &parent);
    auto& transform = Fill(object, anchor, anchor);
    transform.SetPivot(pivot);
    transform.SetAnchoredPosition(position);
    transform.SetSizeDelta(size);
    AddImage(object, ButtonColor);
    AddText(object, label, 44, Color{1, 1, 1, 1});
    MakeButton(owner, object, std::move(onClick));
    return object;
}

} // namespace

// Pixels for one dp. The screen counts as ScreenWidthDp wide whatever its pixels, so twice that
// many pixels across gives a density of 2.
float TestAdCanvas::Density() {
    return Engine::Screen::Instance().size.x / ScreenWidthDp;
}

// Uses the width's density, so a screen twice as tall as wide is 2 * ScreenWidthDp high.
float TestAdCanvas::ScreenHeightDp() {
    return Engine::Screen::Instance().size.y / Density();
}

// A handle is followed only while the runtime noted by Root is still the current one; otherwise
// the object counts as gone.
SceneObject* TestAdCanvas::Find(const Engine::Handle<SceneObject>& handle) const {
    return _runtime == &Engine::Runtime::Current() ? handle.Get() : nullptr;
}

SceneObject& TestAdCanvas::Root(bool views) {
    if (_runtime != &Engine::Runtime::Current()) {
        // A new run: what an earlier run drew went with it.
        _runtime = &Engine::Runtime::Current();
        _views.clear();
        _root = nullptr;
        _viewsRoot = nullptr;
    }
    auto& handle = views ? _viewsRoot : _root;
    if (SceneObject* root = handle.Get()) {
        return *root;
    }
    SceneObject& root = SceneObject::Create(views ? "[TestAdViews]" : "[TestAds]");
    // The ads stay when the application changes scenes.
    Engine::DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(views ? ViewSortingOrder : SortingOrder);
    // Scaling follows the width alone, which keeps the canvas 1080 units across, as UnitsPerDp
    // assumes.
    canvas.SetMatchWidthOrHeight(0);
    handle = root;
    return root;
}

// The first call for a key builds the view. Later calls change only its colour and place, so the
// label, the callback and the chosen root stay as first given until HideView removes it.
void TestAdCanvas::ShowView(const std::string& key, Rect placeDp, Color background, const std::string& label,
                            bool beneathScreens, std::function<void()> onClick) {
    // Root comes before the lookup, since it may clear `_views` and notes the runtime that Find
    // compares with.
    SceneObject& root = Root(beneathScreens);
    SceneObject* view = Find(_views[key]);
    if (!view) {
        view = &SceneObject::Create(key, &root);
        AddImage(*view, background);
        AddText(*view, label, 34, Ink);
        // A yellow corner says what it is before anything else is read.
        SceneObject& badge = SceneObject::Create("Badge", view);
        auto& transform = Fill(badge, {0, 1}, {0, 1});
        transform.SetPivot({0, 1});
        transform.SetSizeDelta({150, 44});
        AddImage(badge, Badge).SetRaycastTarget(false);
        AddText(badge, "TEST AD", 28, Ink);
        MakeButton(*this, *view, std::move(onClick));
        _views[key] = *view;
    }
    view->GetComponent<Engine::Image>()->SetColor(background);
    PlaceDp(*view, placeDp);
    view->SetActive(true);
}

void TestAdCanvas::HideView(const std::string& key) {
    const auto found = _views.find(key);
    if (found == _views.end()) {
        return;
    }
    if (SceneObject* view = Find(found->second)) {
        // Switching it off first takes it out of Texts and FindDrawn at once, whenever Destroy
        // takes effect.
        view->SetActive(false);
        Engine::Destroy(*view);
    }
    // With the entry gone, the next ShowView for this key builds a new view with its own label and
    // callback.
    _views.erase(found);
}

// Builds a dimmed full-screen backdrop with a centred panel. A touch on the panel runs `onClick`;
// the button at its foot runs `onClose`. Neither removes the card by itself: that takes HideCard
// or another ShowCard.
void TestAdCanvas::ShowCard(const std::string& title, const std::string& detail, std::function<void()> onClose,
                            std::function<void()> onClick) {
    HideCard();
    SceneObject& root = Root();
    SceneObject& card = SceneObject::Create("TestAdCard", &root);
    Fill(card);
    AddImage(card, Dim);
    SceneObject& panel = SceneObject::Create("Panel", &card);
    auto& place = Fill(panel, Vec2(0.5f), Vec2(0.5f));
    place.SetSizeDelta({900, 1200});
    AddImage(panel, Paper);
    MakeButton(*this, panel, std::move(onClick));
    SceneObject& badge = SceneObject::Create("Badge", &panel);
    auto& badgePlace = Fill(badge, {0.5f, 1}, {0.5f, 1});
    badgePlace.SetPivot({0.5f, 1});
    badgePlace.SetAnchoredPosition({0, -60});
    badgePlace.SetSizeDelta({360, 90});
    AddImage(badge, Badge).SetRaycastTarget(false);
    AddText(badge, "TEST AD", 52, Ink);
    SceneObject& heading = SceneObject::Create("Title", &panel);
    auto& headingPlace = Fill(heading, {0, 1}, {1, 1});
    headingPlace.SetPivot({0.5f, 1});
    headingPlace.SetAnchoredPosition({0, -220});
    headingPlace.SetSizeDelta({-80, 160});
    AddText(heading, title, 64, Ink);
    SceneObject& body = SceneObject::Create("Detail", &panel);
    auto& bodyPlace = Fill(body);
    // The negative size is an inset from the panel: 900 x 1200 less 120 and 640 leaves 780 x 560
    // in the middle, 320 units from the top and the bottom. The button ends 70 + 130 = 200 units
    // above the bottom, so the text stays clear of it.
    bodyPlace.SetSizeDelta({-120, -640});
    // Kept so that SetCardDetail can change the text without building the card again.
    _cardDetail = AddText(body, detail, 46, Ink);
    AddButton(*this, panel, "Close", {0.5f, 0}, {0.5f, 0}, {0, 70}, {420, 130}, std::move(onClose));
    _card = card;
}

// Does nothing when no card is up. The card is looked up through Find first, as
// `_cardDetail.Get()` alone would not check the runtime.
void TestAdCanvas::SetCardDetail(const std::string& detail) {
    if (Find(_card)) {
        if (Engine::Text* text = _cardDetail.Get()) {
            text->SetText(detail);
        }
    }
}

void TestAdCanvas::HideCard() {
    if (SceneObject* card = Find(_card)) {
        card->SetActive(false);
        Engine::Destroy(*card);
    }
    _card = nullptr;
    _cardDetail = nullptr;
}

void TestAdCanvas::ShowDebugger(const std::vector<std::string>& lines, std::function<void()> onClose) {
    HideDebugger();
    SceneObject& root = Root();
    SceneObject& page = SceneObject::Create("TestAdDebugger", &root);
    Fill(page);
    AddImage(page, Color{0.1f, 0.12f, 0.18f, 0.96f});
    SceneObject& body = SceneObject::Create("Lines", &page);
    auto& place = Fill(body);
    place.SetSizeDelta({-80, -400});
    // Moving the body up by 60 splits the 400 units of inset into 140 above and 260 below, which
    // leaves room for the button that reaches from 80 to 210.
    place.SetAnchoredPosition({0, 60});
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    AddText(body, text, 34, Color{0.92f, 0.94f, 1, 1}, Engine::TextAnchor::UpperLeft);
    AddButton(*this, page, "Close", {0.5f, 0}, {0.5f, 0}, {0, 80}, {420, 130}, std::move(onClose));
    _debugger = page;
}

void TestAdCanvas::HideDebugger() {
    if (SceneObject* page = Find(_debugger)) {
        page->SetActive(false);
        Engine::Destroy(*page);
    }
    _debugger = nullptr;
}

// Walks depth first, a parent's text before its children's, and takes the views before the card
// and the debugger page. An inactive object hides everything below it. The roots go through Find,
// so nothing is listed for an earlier run.
std::vector<std::string> TestAdCanvas::Texts() const {
    std::vector<std::string> texts;
    std::function<void(const SceneObject&)> visit = [&](const SceneObject& object) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        if (const auto* text = object.GetComponent<Engine::Text>()) {
            texts.push_back(text->GetText());
        }
        for (const SceneObject* child : object.Children()) {
            visit(*child);
        }
    };
    for (const auto* root : {Find(_viewsRoot), Find(_root)}) {
        if (root) {
            visit(*root);
        }
    }
    return texts;
}

} // namespace StandIns

namespace StandIns {

// Returns the first active object with that name, depth first, or null. The card and debugger root
// is searched before the views, the reverse of Texts, so "Badge" gives the card's badge when a
// card and a view are both up. A view is found by its key.
Engine::SceneObject* TestAdCanvas::FindDrawn(std::string_view name) const {
    std::function<SceneObject*(SceneObject&)> visit = [&](SceneObject& object) -> SceneObject* {
        if (!object.ActiveInHierarchy()) {
            return nullptr;
        }
        if (object.Name() == name) {
            return &object;
        }
        for (SceneObject* child : object.Children()) {
            if (SceneObject* found = visit(*child)) {
                return found;
            }
        }
        return nullptr;
    };
    for (SceneObject* root : {Find(_root), Find(_viewsRoot)}) {
        if (SceneObject* found = root ? visit(*root) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

} // namespace StandIns
