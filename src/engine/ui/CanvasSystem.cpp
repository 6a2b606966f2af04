/*
 * Walks the object tree under each root canvas, placing rects, emitting quads and noting touch
 * targets in one order. Present runs the walk with the draw list in the frame's Present phase;
 * LayOutIfStale runs it without quads when the screen size or the count of scene changes differs
 * from the last layout. RaycastAll only reads the targets left by that walk, so a caller that
 * needs current answers has to call LayOutIfStale first.
 */
#include "engine/ui/CanvasSystem.h"

#include "engine/platform/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Layout.h"

#include <algorithm>

namespace Engine {
namespace {

Vec4 AsVec4(const Rect& rect) {
    return {rect.min.x, rect.min.y, rect.size.x, rect.size.y};
}

// The upright box around the corners, in screen pixels. For a rotated rect it is larger than the
// rect, so a mask clips to this box and not to the tilted edges. The extreme starting values let
// the first corner replace both.
Rect ScreenBounds(const RectTransform& transform) {
    Vec2 low(1e30f);
    Vec2 high(-1e30f);
    for (const Vec2& corner : transform.ScreenCorners()) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return {low, high - low};
}

} // namespace

CanvasSystem::CanvasSystem() {
    Runtime::Current().During(FramePhase::Present).Subscribe({this, &CanvasSystem::Present});
}

CanvasSystem& CanvasSystem::Instance() {
    return PerRun<CanvasSystem>();
}

void CanvasSystem::Register(Canvas& canvas) {
    // Handles whose canvas is gone are dropped here, and the search below keeps a canvas that is
    // enabled again from being listed twice.
    std::erase_if(_canvases, [](const Handle<Canvas>& known) { return !known; });
    if (std::ranges::find(_canvases, Handle<Canvas>(canvas)) == _canvases.end()) {
        _canvases.emplace_back(canvas);
    }
}

void CanvasSystem::Present() {
    Layout(&DrawList::Current().quads);
}

void CanvasSystem::LayOutIfStale() {
    if (_laidOutFor != Screen::Instance().size || _laidOutAfter != Runtime::Current().SceneChanges()) {
        Layout();
    }
}

void CanvasSystem::Layout(std::vector<DrawQuad>* quads) {
    _laidOutFor = Screen::Instance().size;
    _targets.clear();
    std::vector<Canvas*>& roots = _roots;
    roots.clear();
    for (const Handle<Canvas>& handle : _canvases) {
        Canvas* canvas = handle.Get();
        // A canvas below another is no root: the walk from the outer one reaches it, and starting
        // from it too would draw it twice. The search begins at the parent because the canvas
        // would otherwise find itself.
        if (canvas && canvas->IsActiveAndEnabled() &&
            !(canvas->Owner().Parent() && canvas->Owner().Parent()->GetComponentInParent<Canvas>())) {
            roots.push_back(canvas);
        }
    }
    // Stable, without the buffer that a library's stable sort takes: there are only a few canvases.
    for (std::size_t index = 1; index < roots.size(); ++index) {
        // The strict comparison stops at equal orders, so such canvases stay as they registered:
        // 1, 0, 0 becomes 0, 0, 1 without the two zeros trading places.
        for (std::size_t at = index; at > 0 && roots[at]->SortingOrder() < roots[at - 1]->SortingOrder(); --at) {
            std::swap(roots[at], roots[at - 1]);
        }
    }
    for (Canvas* canvas : roots) {
        QuadBuilder base;
        base.quads = quads;
        base.canvasScale = canvas->ScaleFactor();
        base.referencePixels = canvas->ReferencePixelsPerUnit();
        const float scale = base.canvasScale;
        const Affine toScreen(glm::vec3(scale, 0, 0), glm::vec3(0, scale, 0), glm::vec3(0, 0, 1));
        Visit(canvas->Owner(), canvas->Area(), toScreen, {}, base);
    }
    // What the layout itself set, such as a fitted size, is its result and no change to it.
    _laidOutAfter = Runtime::Current().SceneChanges();
}

// Handles one object, then its children, depth first. The context is passed by value, so what a
// group or mask changes here reaches the children but not the siblings. An object without a
// RectTransform hands its parent's rect and matrix on unchanged.
void CanvasSystem::Visit(SceneObject& object, const Rect& parentRect, const Affine& parentToScreen, Context context,
                         const QuadBuilder& base) {
    Rect rect = parentRect;
    Affine toScreen = parentToScreen;
    RectTransform* transform = object.GetComponent<RectTransform>();
    const bool isRoot = object.GetComponent<Canvas>() && object.GetComponent<Canvas>()->IsActiveAndEnabled() &&
                        !(object.Parent() && object.Parent()->GetComponentInParent<Canvas>());
    if (isRoot && transform) {
        // The root fills the screen whatever its own fields say.
        transform->SetAnchorMin(Vec2(0));
        transform->SetAnchorMax(Vec2(1));
        transform->SetSizeDelta(Vec2(0));
        transform->SetAnchoredPosition(Vec2(0));
    }
    if (transform) {
        // Fitting comes before Place so that the rect is placed with its fitted size; the rect and
        // matrix for the children are read back afterwards.
        FitContent(*transform);
        transform->Place(parentRect, parentToScreen);
        rect = transform->LocalRect();
        toScreen = transform->ToScreen();
    }
    for (const auto& component : object.Components()) {
        if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && group->Enabled()) {
            // Alphas multiply downwards: 0.5 above and 0.5 here give 0.25, or 0.5 when parent
            // groups are ignored. Likewise, touches switched off above come back only through a
            // group that ignores its parents.
            context.alpha = group->IgnoreParentGroups() ? group->Alpha() : context.alpha * group->Alpha();
            context.blocksRaycasts = group->BlocksRaycasts() && (context.blocksRaycasts || group->IgnoreParentGroups());
        }
    }
    const Mask* mask = object.GetComponent<Mask>();
    const bool masked = transform && ((mask && mask->Enabled()) || object.GetComponent<RectMask2D>());
    QuadBuilder builder = base;
    builder.toScreen = toScreen;
    // This is the clip from above. The object's own mask joins it only after its graphics are
    // done, so it limits the children and not the masking graphic.
    builder.clip = AsVec4(context.clip);
    builder.alpha = context.alpha;
    for (const auto& component : object.Components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->GetRectTransform()) {
            continue;
        }
        if (!mask || !mask->Enabled() || mask->ShowMaskGraphic()) {
            graphic->Populate(builder);
            for (const auto& other : object.Components()) {
                const auto* over = dynamic_cast<const IDrawsOverGraphic*>(other.get());
                if (over && other->IsActiveAndEnabled()) {
                    over->DrawOver(*graphic, builder);
                }
            }
        }
        // Independent of whether the graphic was drawn, so a mask with a hidden graphic can still
        // catch touches.
        if (graphic->RaycastTarget() && context.blocksRaycasts) {
            _targets.push_back({const_cast<Graphic*>(graphic), context.clip});
        }
    }
    if (masked) {
        context.clip = context.clip.Intersection(ScreenBounds(*transform));
    }
    if (transform) {
        // Has to precede the visits below, in which the children place themselves.
        ArrangeChildren(object, *transform);
    }
    // The children as they are now, in case drawing changes the hierarchy, kept on one stack for the whole walk.
    const std::size_t first = _visiting.size();
    _visiting.insert(_visiting.end(), object.Children().begin(), object.Children().end());
    const std::size_t last = _visiting.size();
    // Goes by index because a nested Visit appends to the same vector and may move its storage.
    // Each call cuts the stack back to where it began, so this range is intact when control
    // returns.
    for (std::size_t index = first; index < last; ++index) {
        if (SceneObject* child = _visiting[index]; child->ActiveSelf()) {
            Visit(*child, rect, toScreen, context, base);
        }
    }
    _visiting.resize(first);
}

std::vector<const Graphic*> CanvasSystem::RaycastAll(Vec2 screenPoint) const {
    std::vector<const Graphic*> hits;
    // Targets were added in drawing order, so going backwards yields the topmost first.
    for (auto target = _targets.rbegin(); target != _targets.rend(); ++target) {
        const Graphic* graphic = target->graphic.Get();
        // One hidden since the layout is no longer there to be touched.
        if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget() ||
            !target->clip.Contains(screenPoint)) {
            continue;
        }
        const RectTransform* transform = graphic->GetRectTransform();
        // The clip was tested in screen pixels, but the rect is tested in the element's own space,
        // which keeps hits exact for rotated elements. A point with no local counterpart is a
        // miss.
        const auto local = transform ? transform->ScreenToLocal(screenPoint) : std::nullopt;
        if (local && transform->LocalRect().Contains(*local)) {
            hits.push_back(graphic);
        }
    }
    return hits;
}

} // namespace Engine
