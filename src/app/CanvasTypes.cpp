#include "app/Types.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace App {

using namespace Engine;

void RegisterCanvasTypes(TypeRegistry& types) {
    types.Add<Canvas, CanvasGroup, RectTransform, Sprite, Font, Image, RawImage, Text, Mask, RectMask2D>();
    types.Add<Button, Toggle, ToggleGroup, ScrollRect>();
    types.Add<LayoutElement, ContentSizeFitter, HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup>();
}

} // namespace App
