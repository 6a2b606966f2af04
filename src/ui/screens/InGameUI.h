#pragma once

#include "game/combat/GameState.h"
#include "game/flow/GameTypes.h"
#include "ui/framework/BaseModel.h"
#include "ui/screens/ScreenBases.h"

namespace Game::UI::Models {

/// "Level" (the player's level number), "Bullet" (bullets left: the configured total as text at first, then an
/// integer), "Enemy" (enemies left) and "Health" (the health bar's fill, 0 to 1).
class InGameUIModel : public TarnwickGames::PellamCore::BaseModel {
protected:
    void Initialize() override;
};

} // namespace Game::UI::Models

namespace Game::UI::Views {

/// The HUD while a level is played: level, bullets, enemies, health, the stage banner, the shot button and the
/// pause button.
class InGameUIView : public TarnwickGames::PellamCore::EmptyView<Models::InGameUIModel> {
public:
    void Describe(Engine::Fields& fields) override;

    Engine::Text* LevelText() const { return _levelText.Get(); }
    Engine::Text* BulletText() const { return _bulletText.Get(); }
    Engine::Text* EnemyText() const { return _enemyText.Get(); }
    Engine::Image* HealthBar() const { return _helathBar.Get(); }

    Engine::Handle<Engine::Button> SettingsButton;
    /// Its colour's alpha shows or hides the shot button.
    Engine::Handle<Engine::Image> ShotButton;
    Engine::Handle<Engine::SceneObject> StageInfo;
    Engine::Handle<Engine::Text> StageInfoTitle;
    Engine::Handle<Engine::Text> StageInfoText;

protected:
    void AddHandlers() override;
    void RemoveHandlers() override;

private:
    void OnLevelChanged(bool init, const TarnwickGames::PellamCore::Boxed& value);
    void OnBulletCountChanged(bool init, const TarnwickGames::PellamCore::Boxed& value);
    void OnEnemyCountChanged(bool init, const TarnwickGames::PellamCore::Boxed& value);
    void OnPlayerHealthChanged(bool init, const TarnwickGames::PellamCore::Boxed& value);

    Engine::Handle<Engine::Text> _levelText;
    Engine::Handle<Engine::Text> _bulletText;
    Engine::Handle<Engine::Text> _enemyText;
    Engine::Handle<Engine::Image> _helathBar;
    Engine::Handle<Engine::SceneObject> _shotButtonRect;
};

} // namespace Game::UI::Views

namespace Game::Behaviours {
class GunBehaviour;
class LevelBehaviour;
} // namespace Game::Behaviours

namespace Game::UI::Controllers {

/// The HUD's controller. The hub opens it once; it stays open and follows each level through the model.
class InGameUIController final : public ScreenController<Views::InGameUIView, Models::InGameUIModel> {
public:
    void Open() override;
    void AddHandlers() override;

    void OnLevelLoaded();
    /// The player's gun's bullets; a real change (not the first call) also closes the tutorial.
    void UpdateBulletCount(bool init, int value);
    void UpdateEnemyCount(bool init, int value);
    /// Moves the bar only on every `playerHealthMod`-th point, as a share of the configured health.
    void UpdatePlayerHealth(bool init, int value);
    /// Shows the banner of a flag or base stage; a standard stage shows none.
    void ActivateStageText(StageType stageType);
    /// Shows the shot button and lets the player look around: the view is back behind the player.
    void OnFreeLookCameraActive();
    /// Shows the shot button only in free look with enemies left, and hides the banner after an arrival.
    void GameStateChanged(bool init, const Game::GameState& value);
    void SettingsButtonClicked();
    /// Follows the level's bullets, enemies and health from its start to its end.
    void OnLevelStarted();
    void OnLevelFinished(bool win);

private:
    Engine::Handle<Game::Behaviours::GunBehaviour> _followedGun;
    Engine::Handle<Game::Behaviours::LevelBehaviour> _followedLevel;

    Engine::Routine HideStageInfoLater();

    void OnOpenBegin() {}
    void OnCloseEnd() {}
};

} // namespace Game::UI::Controllers

namespace Game::UI::Behaviours {

/// Flashes a red border and one or two hit overlays while enemies shoot at the player.
class PlayerShotEffect final : public Engine::Component {
public:
    enum class ShotState { None, Shot1Active, Shot2Active };

    void Describe(Engine::Fields& fields) override;

    void GameStarted();
    void GameEnded(bool win);
    void MainMenuOpened();
    /// Nothing unless armed between a level's start and its end, and the player is shooting.
    void EnemyShooting();

    ShotState State() const { return shotState; }
    bool CanShowRedAlert() const { return canShowRedAlert; }

protected:
    /// Listens to the game's start and end while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopListening();
    void ResetAllImages();
    void ShowShot1();
    void ShowShot2();
    Engine::Tween Fade(Engine::Image& image, float alpha, float duration) const;

    Engine::Handle<Engine::Image> shot1;
    Engine::Handle<Engine::Image> shot2;
    Engine::Handle<Engine::Image> redBorderToAnimate;
    bool canShowRedAlert = false;
    ShotState shotState = ShotState::None;
};

constexpr auto NamesOf(PlayerShotEffect::ShotState) {
    return Engine::SequentialNames<PlayerShotEffect::ShotState>("None", "Shot1Active", "Shot2Active");
}

} // namespace Game::UI::Behaviours
