#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// A graphic that catches touches, as the last layout placed it.
struct RaycastTarget {
    Handle<Graphic> graphic;
    Rect clip; ///< In screen pixels.
};

/// Lays out every canvas, fills the draw list with their quads and finds what lies under a point. Hits and drawing
/// come from one walk, so the element that a touch reaches is the one drawn topmost under it.
class CanvasSystem : public Receiver {
public:
    CanvasSystem();
    static CanvasSystem& Instance();

    /// The canvases call it as they are enabled.
    void Register(Canvas& canvas);

    /// Places every element and notes the raycast targets; with `quads`, also adds what is drawn, in order.
    void Layout(std::vector<DrawQuad>* quads = nullptr);
    /// Lays out unless the last layout still holds: nothing in the scenes or in what places their UI elements has
    /// changed since, nor the screen's size. Drawing lays out at the end of every frame, so within frames touches
    /// meet what was drawn without a second layout.
    void LayOutIfStale();
    /// The raycast targets under a screen point, the topmost first, as of the last layout.
    std::vector<const Graphic*> RaycastAll(Vec2 screenPoint) const;

private:
    struct Context {
        Rect clip{Vec2(-1e9f), Vec2(2e9f)};
        float alpha = 1;
        bool blocksRaycasts = true;
    };

    void Present();
    void Visit(SceneObject& object, const Rect& parentRect, const Affine& parentToScreen, Context context,
               const QuadBuilder& base);

    std::vector<Handle<Canvas>> _canvases;
    std::vector<RaycastTarget> _targets;
    std::optional<Vec2> _laidOutFor; ///< The screen's size at the last layout.
    std::uint64_t _laidOutAfter = 0; ///< The run's count of scene changes when the last layout ended.
    // Reused from frame to frame, so that a layout allocates nothing once the screens have been seen.
    std::vector<Canvas*> _roots;
    std::vector<SceneObject*> _visiting;
};

} // namespace Engine
