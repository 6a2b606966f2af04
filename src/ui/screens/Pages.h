#pragma once

#include "ui/framework/BaseModel.h"
#include "ui/screens/ScreenBases.h"

// The pages and panels that the hub mounts beside the main screens: the shop, the loot-box panels, the daily
// reward page, the tutorial hints and the three placeholder pages of the main menu.
namespace Game::UI::Models {

class ShopModel : public TarnwickGames::PellamCore::BaseModel {};
class DailyRewardModel : public TarnwickGames::PellamCore::BaseModel {};

} // namespace Game::UI::Models

namespace Game::UI::Views {

/// A view of a page with nothing to bind.
template <class TModel = void>
class PageView : public TarnwickGames::PellamCore::EmptyView<TModel> {
protected:
    void AddHandlers() override {}
    void RemoveHandlers() override {}
};

class ShopView final : public PageView<Models::ShopModel> {};
class LootBoxClaimView final : public PageView<> {
public:
    void Describe(Engine::Fields& fields) override;
    Engine::Handle<Engine::SceneObject> lateAppearButton;
};
class LootBoxClaimedView final : public PageView<> {
public:
    void Describe(Engine::Fields& fields) override;
    Engine::Handle<Engine::Text> giftNameText;
};
class TutorialView final : public PageView<> {
public:
    void Describe(Engine::Fields& fields) override;
    /// Hides the four hints.
    void HideHints();
    Engine::Handle<Engine::SceneObject> pressToAim;
    Engine::Handle<Engine::SceneObject> dragToAim;
    Engine::Handle<Engine::SceneObject> releaseToShoot;
    Engine::Handle<Engine::SceneObject> dragToLook;
};
class InventoryView final : public PageView<> {};
class MissionView final : public PageView<> {};
class TeamLeaderView final : public PageView<> {};

} // namespace Game::UI::Views

namespace UI::Views {

class DailyRewardView final : public Game::UI::Views::PageView<Game::UI::Models::DailyRewardModel> {};

} // namespace UI::Views

namespace Game::UI::Controllers {

/// A page whose Open activates it, raises the background blocker and opens the view, whose closing drops the
/// blocker, and whose optional back button returns to the map.
template <class TView, class TModel = void>
class PageController : public ScreenController<TView, TModel> {
public:
    void Describe(Engine::Fields& fields) override {
        ScreenController<TView, TModel>::Describe(fields);
        fields.Add("backButton", backButton);
    }
    void AddHandlers() override {
        this->View().OnCloseBegin().Subscribe({this, &PageController::DropBgLock});
        if (backButton) {
            backButton->OnClick().Subscribe({this, &PageController::BackClicked});
        }
    }

protected:
    virtual void BackClicked();

private:
    Engine::Handle<Engine::Button> backButton;
};

class ShopController final : public PageController<Views::ShopView, Models::ShopModel> {
public:
    /// Back to the map page.
    void ExitButtonClicked();

protected:
    void BackClicked() override { ExitButtonClicked(); }
};

/// After a won level with a loot box: claim it or continue without it.
class LootBoxClaimController final : public PageController<Views::LootBoxClaimView> {
public:
    static Engine::Event<>& ClosedWithContinue();
    void AddHandlers() override;
    void ContinueClicked();

protected:
    void BackClicked() override { ContinueClicked(); }

private:
    void OnOpenBegin();
};

class LootBoxClaimedController final : public PageController<Views::LootBoxClaimedView> {
public:
    static Engine::Event<>& Closed();
    void ContinueClicked();

protected:
    void BackClicked() override { ContinueClicked(); }
};

class DailyRewardController final : public PageController<::UI::Views::DailyRewardView, Models::DailyRewardModel> {};

/// The aiming hints of a tutorial level, drawn in the overlay.
class TutorialController final : public ScreenController<Views::TutorialView> {
public:
    void Open() override;
    void AddHandlers() override;
};

class InventoryController final : public PageController<Views::InventoryView> {};
class MissionController final : public PageController<Views::MissionView> {};
class TeamLeaderController final : public PageController<Views::TeamLeaderView> {};

} // namespace Game::UI::Controllers
