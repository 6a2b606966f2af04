#pragma once

#include "engine/base/Names.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

/// How a canvas turns its units into screen pixels.
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
constexpr auto NamesOf(ScaleMode) {
    return SequentialNames<ScaleMode>("ConstantPixelSize", "ScaleWithScreenSize");
}

/// The root of a user interface drawn over the whole screen. Its units are those of the reference resolution, scaled
/// so that the reference width, or height, or a blend of the two in logarithmic steps, fills the screen.
/// Canvases are drawn in the order of their sorting order, the later ones over the earlier ones; their elements are
/// drawn parents first, siblings in order, and touches go to the last element drawn under them.
class Canvas : public Component {
public:
    void Describe(Fields& fields) override;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) {
        NoteSceneChange();
        _sortingOrder = order;
    }
    ScaleMode UiScaleMode() const { return _scaleMode; }
    void SetUiScaleMode(ScaleMode mode) {
        NoteSceneChange();
        _scaleMode = mode;
    }
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution) {
        NoteSceneChange();
        _referenceResolution = resolution;
    }
    /// 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) {
        NoteSceneChange();
        _match = match;
    }
    /// Screen pixels for one unit of the canvas.
    float ScaleFactor() const;
    /// Sprite pixels for one unit at a pixels-per-unit multiplier of 1.
    float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    /// The canvas's whole area in its own units, the bottom left at the origin.
    Rect Area() const;

protected:
    void OnEnable() override;

private:
    int _sortingOrder = 0;
    ScaleMode _scaleMode = ScaleMode::ScaleWithScreenSize;
    float _constantScale = 1;
    Vec2 _referenceResolution{1080, 1920};
    float _match = 0;
    float _referencePixelsPerUnit = 100;
};

/// Fades a part of the user interface and switches off its touches.
class CanvasGroup : public Component {
public:
    void Describe(Fields& fields) override;

    /// Multiplies the alpha of everything below.
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) {
        NoteSceneChange();
        _alpha = alpha;
    }
    /// When false, the controls below cannot be used.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) {
        NoteSceneChange();
        _interactable = interactable;
    }
    /// When false, touches pass through everything below as if it were not there.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) {
        NoteSceneChange();
        _blocksRaycasts = blocks;
    }
    /// When true, groups further up change nothing here.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) {
        NoteSceneChange();
        _ignoreParentGroups = ignore;
    }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

/// Whether the groups above the object, and on it, let its controls be used.
bool GroupsAllowInteraction(const SceneObject& object);

} // namespace Engine
