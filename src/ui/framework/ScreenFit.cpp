#include "ui/framework/ScreenFit.h"

#include "engine/assets/Fields.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace TarnwickGames::PellamCore {

void ScreenFit::Describe(Engine::Fields&) {}

float ScreenFit::MatchFor(Engine::Vec2 screen, Engine::Vec2 reference) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) {
        return 0;
    }
    // Wider than the reference: the height is the side that runs out first.
    return screen.x * reference.y > reference.x * screen.y ? 1.0F : 0.0F;
}

void ScreenFit::OnEnable() {
    Fit();
}

void ScreenFit::LateUpdate() {
    Fit();
}

void ScreenFit::Fit() {
    if (auto* canvas = Owner().GetComponent<Engine::Canvas>()) {
        canvas->SetMatchWidthOrHeight(MatchFor(Engine::Screen::Instance().size, canvas->ReferenceResolution()));
    }
}

void HeightFit::Describe(Engine::Fields& fields) {
    fields.Add("aspect", aspect);
}

void HeightFit::OnEnable() {
    Fit();
}

void HeightFit::LateUpdate() {
    Fit();
}

void HeightFit::Fit() {
    auto* own = Owner().GetComponent<Engine::RectTransform>();
    Engine::SceneObject* parent = Owner().Parent();
    auto* outer = parent ? parent->GetComponent<Engine::RectTransform>() : nullptr;
    if (!own || !outer) {
        return;
    }
    // Anchored across the parent's height at its middle, so the layout of this very frame already has the height.
    own->SetAnchorMin({0.5F, 0});
    own->SetAnchorMax({0.5F, 1});
    own->SetAnchoredPosition({0, 0});
    own->SetSizeDelta({outer->LocalRect().size.y * aspect, 0});
}

} // namespace TarnwickGames::PellamCore
