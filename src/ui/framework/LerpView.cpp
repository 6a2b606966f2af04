#include "ui/framework/LerpView.h"

namespace TarnwickGames::PellamCore {

void Detail::SetAlpha(const std::vector<Engine::Handle<Engine::Image>>& images,
                      const std::vector<Engine::Handle<Engine::Text>>& texts, float alpha) {
    const auto fade = [alpha](Engine::Graphic* graphic) {
        if (graphic) {
            Engine::Color color = graphic->GetColor();
            color.a = alpha;
            graphic->SetColor(color);
        }
    };
    for (const auto& image : images) {
        fade(image.Get());
    }
    for (const auto& text : texts) {
        fade(text.Get());
    }
}

void Detail::GatherColorElements(Engine::SceneObject& view, Engine::Handle<Engine::SceneObject>& contentRoot,
                                 std::vector<Engine::Handle<Engine::Image>>& images,
                                 std::vector<Engine::Handle<Engine::Text>>& texts) {
    if (!contentRoot) {
        contentRoot = view;
    }
    images.clear();
    texts.clear();
    for (const auto& component : contentRoot->Components()) {
        if (auto* image = dynamic_cast<Engine::Image*>(component.get())) {
            images.emplace_back(image);
        } else if (auto* text = dynamic_cast<Engine::Text*>(component.get())) {
            texts.emplace_back(text);
        }
    }
    if (images.empty() && texts.empty()) {
        throw NotSupportedError("There is no suitable component with color element.");
    }
}

} // namespace TarnwickGames::PellamCore
