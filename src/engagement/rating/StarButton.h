#pragma once

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <vector>

// What every star prompt shares: the star buttons and the row they stand in.
namespace TarnwickGames::QuilletModule::Views {

/// One star of a prompt: while enabled it reports presses to its prompt's `Toggle`, and it is lit by showing its
/// fill. `Star` is the star's own class, handed to `Prompt::Toggle(Star&)`.
template <class Star, class Prompt>
class StarButtonBase : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override {
        fields.Add("prompt", prompt);
        fields.Add("button", button);
        fields.Add("fill", fill);
    }

    /// Shows or hides the fill's object.
    void SetLit(bool lit) {
        if (Engine::Image* image = fill.Get()) {
            image->Owner().SetActive(lit);
        }
    }
    bool Lit() const {
        const Engine::Image* image = fill.Get();
        return image && image->Owner().ActiveSelf();
    }

    Engine::Handle<Prompt> prompt;
    Engine::Handle<Engine::Button> button;
    Engine::Handle<Engine::Image> fill;

protected:
    void OnEnable() override {
        if (Engine::Button* hooked = button.Get()) {
            hooked->OnClick().Subscribe({this, &StarButtonBase::OnPressed});
        }
    }
    void OnDisable() override {
        if (Engine::Button* hooked = button.Get()) {
            hooked->OnClick().Unsubscribe({this, &StarButtonBase::OnPressed});
        }
    }

private:
    void OnPressed() {
        if (Prompt* owner = prompt.Get()) {
            owner->Toggle(static_cast<Star&>(*this));
        }
    }
};

/// The place of the star in the row, from 0, or -1 when the row does not list it.
template <class Star>
int StarIndex(const std::vector<Engine::Handle<Star>>& row, const Star& star) {
    const auto found = std::ranges::find_if(row, [&](const auto& listed) { return listed.Get() == &star; });
    return found == row.end() ? -1 : static_cast<int>(found - row.begin());
}

/// Lights the stars of the row up to and with `last`, and darkens the others; -1 darkens them all.
template <class Star>
void LightStars(const std::vector<Engine::Handle<Star>>& row, int last) {
    for (int index = 0; index < static_cast<int>(row.size()); ++index) {
        if (Star* star = row[static_cast<std::size_t>(index)].Get()) {
            star->SetLit(index <= last);
        }
    }
}

/// Whether that many stars reach the configured minimum, which alone leads on to the store.
bool AllowsReview(int stars);

} // namespace TarnwickGames::QuilletModule::Views
