#pragma once

#include "game/flow/GameTypes.h"
#include "ui/framework/BaseModel.h"
#include "ui/screens/ScreenBases.h"

namespace Game::UI::Models {

/// One bool key for each bonus, named as the bonus type: whether its picture shows.
class InGameBonusModel : public TarnwickGames::PellamCore::BaseModel {
protected:
    void Initialize() override;
};

} // namespace Game::UI::Models

namespace Game::UI::Views {

/// The bonus banner: one picture for each kind of bonus, scaled in and out over 0.5 s of real time.
class InGameBonusView : public ScaleTweenView<Models::InGameBonusModel> {
public:
    InGameBonusView() { _timeBase = Engine::TimeBase::Real; }
    void Describe(Engine::Fields& fields) override;

protected:
    void AddHandlers() override;
    void RemoveHandlers() override;

private:
    void OnHeadShot(bool init, const TarnwickGames::PellamCore::Boxed& value);
    void OnVandalism(bool init, const TarnwickGames::PellamCore::Boxed& value);
    void OnExplosion(bool init, const TarnwickGames::PellamCore::Boxed& value);
    void OnDoubleKill(bool init, const TarnwickGames::PellamCore::Boxed& value);
    void OnCriticalHit(bool init, const TarnwickGames::PellamCore::Boxed& value);

    Engine::Handle<Engine::SceneObject> headShotRoot;
    Engine::Handle<Engine::SceneObject> vandalismRoot;
    Engine::Handle<Engine::SceneObject> explosionRoot;
    Engine::Handle<Engine::SceneObject> doubleKillRoot;
    Engine::Handle<Engine::SceneObject> criticalHitRoot;
};

} // namespace Game::UI::Views

namespace Game::UI::Controllers {

/// Pops a banner for each bonus earned in a level, for 2 s of game time, then tells the level's bonus objects.
class InGameBonusController final : public ScreenController<Views::InGameBonusView, Models::InGameBonusModel> {
public:
    /// The banner closed by its timer, with the bonus set last.
    static Engine::Event<BonusType>& BonusUIClosed();

    void Open() override;
    /// Closes at once, and stops the timers of earlier openings: a banner closed by the pause popup or a level's
    /// end reports nothing. A timer closes it without stopping the others: every opening's timer reports.
    void Close() override;
    void AddHandlers() override;
    /// Shows that bonus's picture.
    void SetModelData(BonusType bonusType);
    void SetModelData(int bonusType);

protected:
    void OnEnable() override;

private:
    void OnOpenEnd();
    void StartCloseTimer();
    Engine::Routine CloseAfterDelay();

    BonusType _bonusType = BonusType::HeadShot;
    bool _opening = false;
};

} // namespace Game::UI::Controllers
