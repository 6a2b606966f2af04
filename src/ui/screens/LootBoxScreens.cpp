#include "ui/screens/LootBoxScreens.h"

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

} // namespace Views

namespace Controllers {

// The claim panel

Engine::Event<>& LootBoxClaimController::ClosedWithContinue() {
    struct Slot : Engine::Event<> {};
    return Engine::PerRun<Slot>();
}

void LootBoxClaimController::AddHandlers() {
    View().OnCloseBegin().Subscribe({this, &LootBoxClaimController::OnCloseBegin});
    View().OnOpenBegin().Subscribe({this, &LootBoxClaimController::OnOpenBegin});
    View().OnOpenEnd().Subscribe({this, &LootBoxClaimController::OnOpenEnd});
}

void LootBoxClaimController::DescribeUiMethods(Engine::UiMethods& methods) {
    methods.Add("ClaimClicked", this, &LootBoxClaimController::ClaimClicked);
    methods.Add("ContinueClicked", this, &LootBoxClaimController::ContinueClicked);
}

void LootBoxClaimController::OnOpenBegin() {
    SetShown(View().lateAppearButton.Get(), false);
    if (UIManager* hub = UIManager::Instance()) {
        hub->CloseCoinUI();
    }
}

void LootBoxClaimController::OnOpenEnd() {
    StartRoutine(ShowLateButton());
}

Engine::Routine LootBoxClaimController::ShowLateButton() {
    co_await Engine::WaitForSecondsRealtime{Config()->UIButtonAppear};
    SetShown(View().lateAppearButton.Get(), true);
}

void LootBoxClaimController::ClaimClicked() {
    PlayClick();
}

void LootBoxClaimController::ContinueClicked() {
    Close();
    ClosedWithContinue().Raise();
}

void LootBoxClaimController::OnCloseBegin() {
    DropBgLock();
}

// The claimed panel

Engine::Event<>& LootBoxClaimedController::Closed() {
    struct Slot : Engine::Event<> {};
    return Engine::PerRun<Slot>();
}

void LootBoxClaimedController::AddHandlers() {
    View().OnOpenBegin().Subscribe({this, &LootBoxClaimedController::OnOpenBegin});
    View().OnCloseBegin().Subscribe({this, &LootBoxClaimedController::DropBgLock});
    View().OnCloseEnd().Subscribe({this, &LootBoxClaimedController::OnCloseEnd});
}

void LootBoxClaimedController::DescribeUiMethods(Engine::UiMethods& methods) {
    methods.Add("ContinueClicked", this, &LootBoxClaimedController::ContinueClicked);
}

void LootBoxClaimedController::OnOpenBegin() {}

void LootBoxClaimedController::OnCloseEnd() {
    if (UIManager* hub = UIManager::Instance()) {
        hub->OpenCoinUI();
    }
}

void LootBoxClaimedController::ContinueClicked() {
    PlayClick();
    Closed().Raise();
    Close();
}

} // namespace Controllers
} // namespace Game::UI
