/*
 * Turns canvas settings and the screen size into a scale and an area, and answers whether an
 * object's controls may be used. Area divides by ScaleFactor, and both read the screen at the time
 * of the call, so nothing needs updating after a resize. An enabled canvas registers with
 * CanvasSystem, which does the placing and drawing.
 */
#include "engine/ui/Canvas.h"

#include "engine/assets/Fields.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

namespace Engine {

void Canvas::Describe(Fields& fields) {
    fields.Add("sortingOrder", _sortingOrder);
    fields.Add("uiScaleMode", _scaleMode);
    fields.Add("scaleFactor", _constantScale);
    fields.Add("referenceResolution", _referenceResolution);
    fields.Add("matchWidthOrHeight", _match);
    fields.Add("referencePixelsPerUnit", _referencePixelsPerUnit);
}

float Canvas::ScaleFactor() const {
    if (_scaleMode == ScaleMode::ConstantPixelSize) {
        return _constantScale;
    }
    const Vec2 screen = Screen::Instance().size;
    // Blending logarithms treats doubling and halving alike. A 2160x1920 screen on a 1080x1920
    // reference gives 1 and 0; a match of 0.5 then gives 2^0.5, about 1.41.
    const float byWidth = std::log2(screen.x / _referenceResolution.x);
    const float byHeight = std::log2(screen.y / _referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * Clamp01(_match));
}

Rect Canvas::Area() const {
    return {Vec2(0), Screen::Instance().size / ScaleFactor()};
}

void Canvas::OnEnable() {
    CanvasSystem::Instance().Register(*this);
    EventSystem::Instance();
}

void CanvasGroup::Describe(Fields& fields) {
    fields.Add("alpha", _alpha);
    fields.Add("interactable", _interactable);
    fields.Add("blocksRaycasts", _blocksRaycasts);
    fields.Add("ignoreParentGroups", _ignoreParentGroups);
}

bool GroupsAllowInteraction(const SceneObject& object) {
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        for (const auto& component : at->Components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (!group || !group->Enabled()) {
                continue;
            }
            // Tested before IgnoreParentGroups, so a group that shuts out its parents can still
            // forbid use itself.
            if (!group->Interactable()) {
                return false;
            }
            if (group->IgnoreParentGroups()) {
                return true;
            }
        }
    }
    return true;
}

} // namespace Engine
