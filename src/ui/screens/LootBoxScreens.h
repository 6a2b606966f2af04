#pragma once

#include "engine/ui/MethodCalls.h"
#include "ui/screens/Pages.h"

#include <memory>

namespace Game {
class GameItem;
}

namespace Game::UI::Views {

class LootBoxClaimView final : public PageView<> {
public:
    void Describe(Engine::Fields& fields) override;
    /// The way on without the box, shown a little after the panel opens.
    Engine::Handle<Engine::SceneObject> lateAppearButton;
};

class LootBoxClaimedView final : public PageView<> {
public:
    void Describe(Engine::Fields& fields) override;
    Engine::Handle<Engine::Text> giftNameText;
};

} // namespace Game::UI::Views

namespace Game::UI::Controllers {

/// After a won level with a loot box: claim its item by watching rewarded videos, or continue without it.
class LootBoxClaimController final : public ScreenController<Views::LootBoxClaimView>, public Engine::UiMethodReceiver {
public:
    /// The panel closed without the box: the level-end sequence is over.
    static Engine::Event<>& ClosedWithContinue();

    void AddHandlers() override;
    void DescribeUiMethods(Engine::UiMethods& methods) override;
    void ClaimClicked();
    void ContinueClicked();

private:
    void OnOpenBegin();
    void OnOpenEnd();
    void OnCloseBegin();
    void PurchaseSuccessful(const std::shared_ptr<GameItem>& item);
    void PurchaseFailed(const std::shared_ptr<GameItem>& item);
    Engine::Routine ShowLateButton();
};

/// Names the item just won while its model turns in the middle of the screen.
class LootBoxClaimedController final : public ScreenController<Views::LootBoxClaimedView>,
                                       public Engine::UiMethodReceiver {
public:
    /// The player went on with the item.
    static Engine::Event<>& Closed();

    void AddHandlers() override;
    void DescribeUiMethods(Engine::UiMethods& methods) override;
    void ContinueClicked();

private:
    void OnOpenBegin();
    void OnCloseEnd();
};

} // namespace Game::UI::Controllers
