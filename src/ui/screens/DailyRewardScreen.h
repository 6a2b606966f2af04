#pragma once

#include "engine/ui/MethodCalls.h"
#include "engine/ui/ShineEffect.h"
#include "ui/screens/Pages.h"

namespace Game::UI::Behaviours {

/// One day of the daily reward page: white with its reward while it waits, green with a tick once claimed.
class DailyRewardGiftBehaviour final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    /// Shows the day, the reward's picture and its quantity (none for a single item); an unclaimed day is passive.
    /// A shiny one sweeps a shine over its picture.
    void Initialize(std::string day, int quantity, const std::shared_ptr<Engine::Sprite>& thumbnail, bool isPassive,
                    bool isShiny);
    /// The claimed look, with the tick popping in.
    void MakePassive();
    void MakeActive();

    Engine::Handle<Engine::SceneObject> activePanel;
    Engine::Handle<Engine::SceneObject> passivePanel;
    Engine::Handle<Engine::SceneObject> tickIcon;
    Engine::Handle<Engine::Text> dayText;
    Engine::Handle<Engine::Text> rewardText;
    Engine::Handle<Engine::Image> icon;
    Engine::Handle<Engine::ShineEffect> shineEffect;
};

} // namespace Game::UI::Behaviours

namespace UI::Views {

/// The daily reward page: a cell per day, the claim button and the panel shown instead before the rewards unlock.
class DailyRewardView final : public Game::UI::Views::PageView<Game::UI::Models::DailyRewardModel> {
public:
    void Describe(Engine::Fields& fields) override;

    /// One per day, in day order.
    std::vector<Engine::Handle<Game::UI::Behaviours::DailyRewardGiftBehaviour>> rewardList;
    Engine::Handle<Engine::Text> claimButtonText;
    Engine::Handle<Engine::Button> cliamButton;
    Engine::Handle<Engine::SceneObject> beforeLevelThree;
    Engine::Handle<Engine::SceneObject> afterLevelThree;
};

} // namespace UI::Views

namespace Game::UI::Controllers {

/// The daily reward page. One press claims every reward that is due, one a second, and then goes back to the map.
/// It shows the week of the next reward while one is due, and the week of the last one claimed otherwise.
class DailyRewardController final : public ScreenController<::UI::Views::DailyRewardView, Models::DailyRewardModel>,
                                    public Engine::UiMethodReceiver {
public:
    void Open() override;
    /// Shows the days and the claim button as the rewards stand now.
    void Initialize() override;
    void AddHandlers() override;
    void DescribeUiMethods(Engine::UiMethods& methods) override;
    void ClaimClicked();
    /// Back to the map tab, unless the page was closed meanwhile.
    void ToggleMap();

    bool IsActive() const { return isActive; }
    /// The claim, counted from 0, that the first day shown stands for: a multiple of the number of days.
    int FirstShownClaim() const;

private:
    void OnCloseBegin();
    Engine::Routine Claim();

    bool isActive = false;
};

} // namespace Game::UI::Controllers
