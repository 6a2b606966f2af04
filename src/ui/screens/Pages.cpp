#include "ui/screens/Pages.h"

#include "engine/runtime/Runtime.h"
#include "ui/screens/UIManager.h"

namespace Game::UI {

using Managers::UIManager;

namespace Views {

void LootBoxClaimView::Describe(Engine::Fields& fields) {
    PageView::Describe(fields);
    fields.Add("lateAppearButton", lateAppearButton);
}

void LootBoxClaimedView::Describe(Engine::Fields& fields) {
    PageView::Describe(fields);
    fields.Add("giftNameText", giftNameText);
}

void TutorialView::Describe(Engine::Fields& fields) {
    PageView::Describe(fields);
    fields.Add("pressToAim", pressToAim);
    fields.Add("dragToAim", dragToAim);
    fields.Add("releaseToShoot", releaseToShoot);
    fields.Add("dragToLook", dragToLook);
}

void TutorialView::HideHints() {
    for (const auto& hint : {pressToAim, dragToAim, releaseToShoot, dragToLook}) {
        SetShown(hint.Get(), false);
    }
}

} // namespace Views

namespace Controllers {

template <class TView, class TModel>
void PageController<TView, TModel>::BackClicked() {
    PlayClick();
    if (UIManager* hub = UIManager::Instance()) {
        hub->MapButtonClicked();
    }
}

template class PageController<Views::ShopView, Models::ShopModel>;
template class PageController<Views::LootBoxClaimView>;
template class PageController<Views::LootBoxClaimedView>;
template class PageController<::UI::Views::DailyRewardView, Models::DailyRewardModel>;
template class PageController<Views::InventoryView>;
template class PageController<Views::MissionView>;
template class PageController<Views::TeamLeaderView>;

void ShopController::ExitButtonClicked() {
    if (UIManager* hub = UIManager::Instance()) {
        hub->OpenMapPage();
    }
}

Engine::Event<>& LootBoxClaimController::ClosedWithContinue() {
    struct Slot : Engine::Event<> {};
    return Engine::PerRun<Slot>();
}

void LootBoxClaimController::AddHandlers() {
    PageController::AddHandlers();
    View().OnOpenBegin().Subscribe({this, &LootBoxClaimController::OnOpenBegin});
}

void LootBoxClaimController::OnOpenBegin() {
    SetShown(View().lateAppearButton.Get(), false);
    StartRoutine([](Engine::Handle<Engine::SceneObject> late) -> Engine::Routine {
        co_await Engine::WaitForSecondsRealtime{Config()->UIButtonAppear};
        SetShown(late.Get(), true);
    }(View().lateAppearButton));
}

void LootBoxClaimController::ContinueClicked() {
    Close();
    ClosedWithContinue().Raise();
}

Engine::Event<>& LootBoxClaimedController::Closed() {
    struct Slot : Engine::Event<> {};
    return Engine::PerRun<Slot>();
}

void LootBoxClaimedController::ContinueClicked() {
    PlayClick();
    Closed().Raise();
    Close();
}

void TutorialController::Open() {
    ActivateOwner();
    Base::Open();
}

void TutorialController::AddHandlers() {
    View().OnCloseEnd().Subscribe({&View(), &Views::TutorialView::HideHints});
}

} // namespace Controllers
} // namespace Game::UI
