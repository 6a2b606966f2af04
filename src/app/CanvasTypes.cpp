/*
 * Registers the types that a user interface is built from, so that assets can name them. Engine
 * widgets, text and layout come first, then the views of the game's own UI framework, then input
 * and the remaining widgets. A type missing from the lists is one that assets can't name.
 */
#include "app/Types.h"
#include "engine/input/InputActions.h"
#include "engine/input/OnScreenControls.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CellScroller.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/MethodCalls.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/Text.h"
#include "ui/framework/Pellam.h"
#include "ui/framework/ScreenFit.h"
#include "ui/framework/StandaloneViews.h"

namespace App {

using namespace Engine;

void RegisterCanvasTypes(TypeRegistry& types) {
    types.Add<Canvas, CanvasGroup, RectTransform, Sprite, Font, Image, RawImage, Text, Mask, RectMask2D>();
    types.Add<Button, Toggle, ToggleGroup, ScrollRect>();
    types.Add<LayoutElement, ContentSizeFitter, HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup>();
    {
        using namespace TarnwickGames::PellamCore;
        // The block limits the PellamCore directive to these three calls, so its names can't clash
        // with Engine names in the calls below.
        types.Add<Pellam, StandaloneEmptyView, StandaloneAnimatedView, StandaloneFadedView, StandaloneScaledView>();
        types.Add<StandaloneCurveFadeView, StandaloneCurveScaleView, OpenBehaviour, CloseBehaviour>();
        types.Add<ScreenFit, HeightFit>();
    }
    types.Add<InputActionAsset, OnScreenButton, OnScreenStick>();
    types.Add<CellScroller, CellScrollerCellView, ShineEffect, ClickCalls>();
}

} // namespace App
