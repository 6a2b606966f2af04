/*
 * Feeds the HUD of a running level and flashes the overlays for enemy fire. Game events reach the
 * controller, which writes model keys; the view's handlers turn those into texts and the health
 * bar, while the stage banner and the shot button are set directly. The player's state is
 * subscribed when a level loads, whereas bullets, enemies and health are followed from the level's
 * start until its end. The overlay effect uses no model: it arms itself at the level's start and
 * steps through a small state machine as shots arrive.
 */
#include "ui/screens/InGameUI.h"

#include "game/combat/CameraManager.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"
#include "ui/screens/UIManager.h"

#include <fmt/format.h>

namespace Game::UI::Models {

using TarnwickGames::GameUtilities::Models::PlayerData::Level;

void InGameUIModel::Initialize() {
    // The value types matter to the readers: GameStateChanged counts enemies only if "Enemy" holds
    // an int, and the health handler accepts only a float, hence 1.0f and not 1.
    Set("Level", Level());
    Set("Bullet", std::to_string(Config()->totalBulletCount));
    Set("Enemy", 0);
    Set("Health", 1.0f);
}

} // namespace Game::UI::Models

namespace Game::UI::Views {

using TarnwickGames::PellamCore::Boxed;

void InGameUIView::Describe(Engine::Fields& fields) {
    EmptyView::Describe(fields);
    fields.Add("_levelText", _levelText);
    fields.Add("_bulletText", _bulletText);
    fields.Add("_enemyText", _enemyText);
    fields.Add("_helathBar", _helathBar);
    fields.Add("_shotButtonRect", _shotButtonRect);
    fields.Add("SettingsButton", SettingsButton);
    fields.Add("ShotButton", ShotButton);
    fields.Add("StageInfo", StageInfo);
    fields.Add("StageInfoTitle", StageInfoTitle);
    fields.Add("StageInfoText", StageInfoText);
}

void InGameUIView::AddHandlers() {
    Model()->Subscribe("Level", {this, &InGameUIView::OnLevelChanged});
    Model()->Subscribe("Bullet", {this, &InGameUIView::OnBulletCountChanged});
    Model()->Subscribe("Enemy", {this, &InGameUIView::OnEnemyCountChanged});
    Model()->Subscribe("Health", {this, &InGameUIView::OnPlayerHealthChanged});
}

void InGameUIView::RemoveHandlers() {
    Model()->Unsubscribe("Level", {this, &InGameUIView::OnLevelChanged});
    Model()->Unsubscribe("Bullet", {this, &InGameUIView::OnBulletCountChanged});
    Model()->Unsubscribe("Enemy", {this, &InGameUIView::OnEnemyCountChanged});
    Model()->Unsubscribe("Health", {this, &InGameUIView::OnPlayerHealthChanged});
}

void InGameUIView::OnLevelChanged(bool, const Boxed& value) {
    SetText(_levelText.Get(), fmt::format("LEVEL {}", value.ToString()));
}

void InGameUIView::OnBulletCountChanged(bool, const Boxed& value) {
    // ToString copes with both forms of this key, the text set by Initialize and the integer set
    // by UpdateBulletCount.
    SetText(_bulletText.Get(), value.ToString());
}

void InGameUIView::OnEnemyCountChanged(bool, const Boxed& value) {
    SetText(_enemyText.Get(), value.ToString());
}

void InGameUIView::OnPlayerHealthChanged(bool, const Boxed& value) {
    // Anything but a float leaves the bar where it was.
    if (Engine::Image* bar = _helathBar.Get(); bar && value.Is<float>()) {
        bar->SetFillAmount(value.As<float>());
    }
}

} // namespace Game::UI::Views

namespace Game::UI::Controllers {

using Managers::UIManager;
using TarnwickGames::GameUtilities::Models::PlayerData::Level;

void InGameUIController::Open() {
    ActivateOwner();
    Base::Open(); // NOLINT(bugprone-parent-virtual-call): without the background blocker
}

void InGameUIController::AddHandlers() {
    // The hub hands the level manager's LevelLoaded on to OnLevelLoaded.
    if (auto* game = GameManager::Instance()) {
        // These two events bracket the subscriptions to the gun and the level: OnLevelStarted
        // makes them and OnLevelFinished takes them away.
        game->GameStart.Subscribe({this, &InGameUIController::OnLevelStarted});
        game->GameOver.Subscribe({this, &InGameUIController::OnLevelFinished});
    }
    if (auto* cameras = Managers::CameraManager::Instance()) {
        cameras->IsFreeLookActive.Subscribe({this, &InGameUIController::OnFreeLookCameraActive});
    }
    Game::Behaviours::StageBehaviour::ActivateStageText().Subscribe({this, &InGameUIController::ActivateStageText});
    View().SettingsButton->OnClick().Subscribe({this, &InGameUIController::SettingsButtonClicked});
    View().OnOpenBegin().Subscribe({this, &InGameUIController::OnOpenBegin});
    View().OnCloseEnd().Subscribe({this, &InGameUIController::OnCloseEnd});
}

void InGameUIController::OnLevelLoaded() {
    // Written again at each load, because Initialize read the number only once and the HUD stays
    // open from level to level.
    Model()->Set("Level", Level());
    const Game::Behaviours::LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
    if (Game::Behaviours::PlayerBehaviour* player = level ? level->ActivePlayerBehaviour() : nullptr) {
        player->State.Subscribe({this, &InGameUIController::GameStateChanged});
    }
}

void InGameUIController::GameStateChanged(bool init, const GameState& value) {
    // The first call reports the state found on subscribing, not a change; acting on it could hide
    // the banner or the shot button with nothing having happened.
    if (init) {
        return;
    }
    const Views::Boxed& enemies = Model()->Get("Enemy");
    switch (value) {
    // Arrival concerns only the banner; the shot button keeps its alpha. The delayed hiding needs
    // a routine on an active owner, so an inactive HUD hides the banner at once.
    case GameState::CutSceneEnd:
        if (Owner().ActiveInHierarchy()) {
            StartRoutine(HideStageInfoLater());
        } else { // the HUD is away, and the stage's title with it
            SetShown(View().StageInfo.Get(), false);
        }
        break;
    case GameState::FreeLook:
        // With 3 enemies left the alpha becomes 1; with 0 it is left as it is, not cleared.
        if (enemies.Is<int>() && enemies.As<int>() > 0) {
            SetAlpha(View().ShotButton.Get(), 1);
        }
        break;
    // Every state not named above hides the button, and so will a state added to the enum later.
    default:
        SetAlpha(View().ShotButton.Get(), 0);
        break;
    }
}

Engine::Routine InGameUIController::HideStageInfoLater() {
    // Real time, so slowed or stopped game time does not hold the banner on screen.
    co_await Engine::WaitForSecondsRealtime{2};
    SetShown(View().StageInfo.Get(), false);
}

void InGameUIController::OnLevelStarted() {
    // Done before the level is looked up, so the bullet camera is switched off even if there is no
    // current level.
    if (auto* cameras = Managers::CameraManager::Instance()) {
        cameras->SetStateActiveBulletCamera(false);
    }
    Game::Behaviours::LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
    if (!level) {
        return;
    }
    // Remembered because the current level or its gun may be a different object by the time the
    // level ends; OnLevelFinished has to unsubscribe from the very objects subscribed to here.
    _followedLevel = level;
    if (Game::Behaviours::PlayerBehaviour* player = level->ActivePlayerBehaviour()) {
        _followedGun = player->gunBehaviour;
        if (auto* gun = _followedGun.Get()) {
            gun->BulletCount.Subscribe({this, &InGameUIController::UpdateBulletCount});
        }
    }
    level->ActiveEnemyCount.Subscribe({this, &InGameUIController::UpdateEnemyCount});
    level->PlayerHealth.Subscribe({this, &InGameUIController::UpdatePlayerHealth});
}

void InGameUIController::OnLevelFinished(bool) {
    // The gun and the level are tested apart, so that one being gone does not keep the handlers on
    // the other.
    if (auto* gun = _followedGun.Get()) {
        gun->BulletCount.Unsubscribe({this, &InGameUIController::UpdateBulletCount});
    }
    if (auto* level = _followedLevel.Get()) {
        level->ActiveEnemyCount.Unsubscribe({this, &InGameUIController::UpdateEnemyCount});
        level->PlayerHealth.Unsubscribe({this, &InGameUIController::UpdatePlayerHealth});
    }
}

void InGameUIController::UpdateBulletCount(bool init, int value) {
    Model()->Set("Bullet", value);
    // The first call still updates the model, so the HUD starts from the gun's own count. It must
    // not close the tutorial, or merely starting a level would do so.
    if (!init) {
        if (UIManager* hub = UIManager::Instance()) {
            hub->CloseTutorialUI();
        }
    }
}

void InGameUIController::UpdateEnemyCount(bool, int value) {
    Model()->Set("Enemy", value);
}

void InGameUIController::UpdatePlayerHealth(bool, int value) {
    const auto& config = Config();
    // A step of zero or less would divide by zero: every value then moves the bar.
    if (config->playerHealthMod > 0 && value % config->playerHealthMod != 0) {
        return;
    }
    // A configured health of zero or less counts as 1, which keeps the division defined. The casts
    // to float matter as well: 90 / 100 in integers would give 0.
    const float full = config->playerHealth > 0 ? static_cast<float>(config->playerHealth) : 1.0f;
    Model()->Set("Health", static_cast<float>(value) / full);
}

void InGameUIController::ActivateStageText(StageType stageType) {
    Views::InGameUIView& view = View();
    // Shown first and hidden again by the default case, so a stage type without texts also clears
    // a banner left from the stage before.
    SetShown(view.StageInfo.Get(), true);
    switch (stageType) {
    case StageType::ProtectTheFlag:
        SetText(view.StageInfoTitle.Get(), "PROTECT THE FLAG");
        SetText(view.StageInfoText.Get(), "ELIMINATE THE ENEMY");
        break;
    case StageType::DefendYourBase:
        SetText(view.StageInfoTitle.Get(), "DEFEND YOUR BASE");
        SetText(view.StageInfoText.Get(), "YOU'RE THE LAST MAN STANDING");
        break;
    default:
        SetShown(view.StageInfo.Get(), false);
        break;
    }
}

void InGameUIController::OnFreeLookCameraActive() {
    // Set here directly and not left to the state change below, so the button appears even when
    // there is no level or active player.
    SetAlpha(View().ShotButton.Get(), 1);
    const Game::Behaviours::LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
    if (Game::Behaviours::PlayerBehaviour* player = level ? level->ActivePlayerBehaviour() : nullptr) {
        // Goes through the observed State, so GameStateChanged hears of it as well when it is
        // subscribed to this player.
        player->State.SetValue(GameState::FreeLook);
    }
}

void InGameUIController::SettingsButtonClicked() {
    PlayClick();
    if (UIManager* hub = UIManager::Instance()) {
        hub->OpenInGameSettingsMenu();
    }
}

} // namespace Game::UI::Controllers

namespace Game::UI::Behaviours {

using Managers::UIManager;

void PlayerShotEffect::Describe(Engine::Fields& fields) {
    fields.Add("shot1", shot1);
    fields.Add("shot2", shot2);
    fields.Add("redBorderToAnimate", redBorderToAnimate);
}

void PlayerShotEffect::OnEnable() {
    if (auto* game = GameManager::Instance()) {
        game->GameStart.Subscribe({this, &PlayerShotEffect::GameStarted});
        game->GameOver.Subscribe({this, &PlayerShotEffect::GameEnded});
    }
}

void PlayerShotEffect::OnDisable() {
    if (auto* game = GameManager::Instance()) {
        game->GameStart.Unsubscribe({this, &PlayerShotEffect::GameStarted});
        game->GameOver.Unsubscribe({this, &PlayerShotEffect::GameEnded});
    }
}

void PlayerShotEffect::GameStarted() {
    ResetAllImages();
    // Arms EnemyShooting, which ignores shots until this is set; GameEnded clears it again.
    canShowRedAlert = true;
    // Taken off first, so that a level start that came without its end leaves one subscription all the same.
    StopListening();
    Game::Behaviours::GunBehaviour::EnemyShooting().Subscribe({this, &PlayerShotEffect::EnemyShooting});
    if (UIManager* hub = UIManager::Instance()) {
        hub->MainMenuPopupOpened.Subscribe({this, &PlayerShotEffect::MainMenuOpened});
    }
}

void PlayerShotEffect::GameEnded(bool) {
    ResetAllImages();
    canShowRedAlert = false;
    StopListening();
}

void PlayerShotEffect::MainMenuOpened() {
    // Only the shots are dropped. The menu subscription that led here stays until StopListening
    // runs at the level's end or at the next start.
    Game::Behaviours::GunBehaviour::EnemyShooting().Unsubscribe({this, &PlayerShotEffect::EnemyShooting});
}

// Also runs when nothing is subscribed, as before the first level, so it relies on Unsubscribe
// accepting a handler that is not there.
void PlayerShotEffect::StopListening() {
    Game::Behaviours::GunBehaviour::EnemyShooting().Unsubscribe({this, &PlayerShotEffect::EnemyShooting});
    if (UIManager* hub = UIManager::Instance()) {
        hub->MainMenuPopupOpened.Unsubscribe({this, &PlayerShotEffect::MainMenuOpened});
    }
}

Engine::Tween PlayerShotEffect::Fade(Engine::Image& image, float alpha, float duration) const {
    // The getter and setter run after this method has returned, so they hold a handle by value and
    // not the reference passed in.
    const Engine::Handle<Engine::Image> target(image);
    return Engine::Tweens::Fade(
        image, [target] { return target->GetColor(); }, [target](const Engine::Color& c) { target->SetColor(c); },
        alpha, duration);
}

void PlayerShotEffect::ResetAllImages() {
    // A very short fade to alpha 0 through the same path as the flashes; an image that is not set
    // is skipped.
    for (const auto& image : {shot1, shot2, redBorderToAnimate}) {
        if (image) {
            Fade(*image, 0, 0.01f);
        }
    }
}

void PlayerShotEffect::EnemyShooting() {
    const Game::Behaviours::LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
    const Game::Behaviours::PlayerBehaviour* player = level ? level->ActivePlayerBehaviour() : nullptr;
    // The player is tested before its State is read. Shots that arrive while the player is in
    // another state flash nothing.
    if (!canShowRedAlert || !player || player->State.Value() != GameState::Shooting) {
        return;
    }
    // The border flashes for 0.3 + 0.7 = 1 s on every accepted shot, even when both overlays are
    // already in use and the switch below does nothing.
    if (redBorderToAnimate) {
        Engine::Tweens::MakeSequence()
            .Append(Fade(*redBorderToAnimate, 0.7f, 0.3f))
            .Append(Fade(*redBorderToAnimate, 0, 0.7f));
    }
    // A first shot runs overlay one for 0.2 + 0.8 = 1 s. A second shot within that time adds
    // overlay two for 0.2 + 0.3 = 0.5 s. Further shots during overlay two start no new overlay.
    switch (shotState) {
    case ShotState::None:
        // Set before the call, because ShowShot1 puts it back to None when its image is missing.
        // Set afterwards, it would stay at Shot1Active with no sequence to end it.
        shotState = ShotState::Shot1Active;
        ShowShot1();
        break;
    case ShotState::Shot1Active:
        shotState = ShotState::Shot2Active;
        ShowShot2();
        break;
    case ShotState::Shot2Active:
        break;
    }
}

void PlayerShotEffect::ShowShot1() {
    if (!shot1) {
        shotState = ShotState::None;
        return;
    }
    Engine::Tweens::MakeSequence()
        .Append(Fade(*shot1, 0.7f, 0.2f))
        .Append(Fade(*shot1, 0, 0.8f))
        .AppendCallback({this, [this] { shotState = ShotState::None; }});
}

void PlayerShotEffect::ShowShot2() {
    // Without the second image the first one plays again, so the state still finds its way back to
    // None through ShowShot1's callback.
    if (!shot2) {
        shotState = ShotState::Shot1Active;
        ShowShot1();
        return;
    }
    Engine::Tweens::MakeSequence()
        .Append(Fade(*shot2, 0.7f, 0.2f))
        .Append(Fade(*shot2, 0, 0.3f))
        .AppendCallback({this, [this] {
                             // Steps back one stage and not straight to None: overlay one plays
                             // once more, and its own end then frees the state.
                             shotState = ShotState::Shot1Active;
                             ShowShot1();
                         }});
}

} // namespace Game::UI::Behaviours
