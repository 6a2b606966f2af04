#pragma once

#include "ui/framework/BaseModel.h"
#include "ui/screens/ScreenBases.h"

// The shapes of the menu pages, and the three placeholder pages of the main menu.
namespace Game::UI::Models {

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

class InventoryView final : public PageView<> {};
class MissionView final : public PageView<> {};
class TeamLeaderView final : public PageView<> {};

} // namespace Game::UI::Views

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

class InventoryController final : public PageController<Views::InventoryView> {};
class MissionController final : public PageController<Views::MissionView> {};
class TeamLeaderController final : public PageController<Views::TeamLeaderView> {};

} // namespace Game::UI::Controllers
