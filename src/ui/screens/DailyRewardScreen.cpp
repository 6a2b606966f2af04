#include "ui/screens/DailyRewardScreen.h"

#include "engine/animation/Tween.h"

namespace Game::UI::Behaviours {

void DailyRewardGiftBehaviour::Describe(Engine::Fields& fields) {
    fields.Add("activePanel", activePanel);
    fields.Add("passivePanel", passivePanel);
    fields.Add("tickIcon", tickIcon);
    fields.Add("dayText", dayText);
    fields.Add("rewardText", rewardText);
    fields.Add("icon", icon);
    fields.Add("shineEffect", shineEffect);
}

void DailyRewardGiftBehaviour::Initialize(std::string day, int quantity,
                                          const std::shared_ptr<Engine::Sprite>& thumbnail, bool isPassive,
                                          bool isShiny) {
    SetText(dayText.Get(), std::move(day));
    SetText(rewardText.Get(), quantity == 1 ? std::string() : std::to_string(quantity));
    if (Engine::Image* image = icon.Get(); image && thumbnail) {
        image->SetSprite(thumbnail);
    }
    SetShown(passivePanel.Get(), isPassive);
    SetShown(activePanel.Get(), !isPassive);
    SetShown(tickIcon.Get(), !isPassive);
    if (Engine::ShineEffect* shine = shineEffect.Get()) {
        if (isShiny) {
            shine->Play();
        } else {
            shine->Stop();
        }
    }
}

void DailyRewardGiftBehaviour::MakePassive() {
    Engine::SceneObject* tick = tickIcon.Get();
    if (tick) {
        tick->SetLocalScale(Engine::Vec3(0));
    }
    SetShown(passivePanel.Get(), false);
    SetShown(tick, true);
    SetShown(activePanel.Get(), true);
    if (tick) {
        Engine::Tweens::Scale(*tick, 1, 0.3f);
    }
}

void DailyRewardGiftBehaviour::MakeActive() {
    SetShown(passivePanel.Get(), false);
    SetShown(tickIcon.Get(), false);
    SetShown(activePanel.Get(), true);
}

} // namespace Game::UI::Behaviours

namespace UI::Views {

void DailyRewardView::Describe(Engine::Fields& fields) {
    PageView::Describe(fields);
    fields.Add("rewardList", rewardList);
    fields.Add("claimButtonText", claimButtonText);
    fields.Add("cliamButton", cliamButton);
    fields.Add("beforeLevelThree", beforeLevelThree);
    fields.Add("afterLevelThree", afterLevelThree);
}

} // namespace UI::Views
