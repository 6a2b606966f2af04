/*
 * Runs a level as a sequence of stages joined by a cut-scene timeline. LevelBehaviour activates a
 * stage, plays the timeline until ArrivedToStage stops it, and resumes it when the next stage is
 * activated. StageBehaviour wires enemies, teammates and the player to itself, counts kills, and
 * raises StageEnd with a reason; LevelBehaviour::StageEnd turns that into the next stage or into
 * LevelEnd. Two counters run side by side: EnemyCount for the stage and ActiveEnemyCount for the
 * level. Initialize must run before LevelStarted, since it subscribes to the stages and resets the
 * index and the start flags.
 */
#include "game/flow/LevelBehaviour.h"

#include "engagement/audio/Rimsby.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/combat/BonusElements.h"
#include "game/combat/CameraManager.h"
#include "game/combat/CutSceneTracks.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/EnemyMBehaviour.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/TeammateBehaviour.h"
#include "game/flow/GameManager.h"

#include <algorithm>

namespace Game::Behaviours {
namespace {

using TarnwickGames::RimsbyModule::Rimsby;

// These events belong to the run and not to one level or stage, so listeners can subscribe before
// a stage exists. They also outlast the scene objects, which is why a listener has to unsubscribe
// when it goes away.
struct StaticEvents {
    Engine::Event<> levelBegin;
    Engine::Event<> lastEnemyHitten;
    Engine::Event<> onDoubleKill;
    Engine::Event<StageType> activateStageText;
};

StaticEvents& TheEvents() {
    return Engine::PerRun<StaticEvents>();
}

} // namespace

Engine::Event<>& LevelBehaviour::LevelBegin() {
    return TheEvents().levelBegin;
}

void LevelBehaviour::Describe(Engine::Fields& fields) {
    fields.Add("timeLine", timeLine);
    fields.Add("playerBehaviour", playerBehaviour);
    fields.Add("followCamera", followCamera);
    fields.Add("animator", animator);
    fields.Add("stages", stages);
}

void LevelBehaviour::Initialize() {
    Timeline::CutSceneEnd::CutSceneEndBehaviour::ArrivedStage().Subscribe({this, &LevelBehaviour::ArrivedToStage});
    if (PlayerBehaviour* player = playerBehaviour.Get()) {
        player->PlayerReadyToPlay.Subscribe({this, &LevelBehaviour::PlayerReadyToPlay});
    }
    for (const auto& stage : stages) {
        if (StageBehaviour* found = stage.Get()) {
            found->StageEnd.Subscribe({this, &LevelBehaviour::StageEnd});
            // Sums the enemies over the stages, while a stage's own EnemyCount covers just that
            // stage. Stages of 3 and 4 enemies add 7 here; after the first stage is cleared, 4 are
            // left.
            ActiveEnemyCount.SetValue(ActiveEnemyCount.Value() + found->InitialEnemyCount());
        }
    }
    stageIndex = 0;
    isPlayerReady = false;
    isLevelStarted = false;
    GameManager* gameManager = GameManager::Instance();
    // Health starts at 0 when the manager or its configuration is missing.
    PlayerHealth.SetValue(gameManager && gameManager->Config() ? gameManager->Config()->playerHealth : 0);
    PlayerBehaviour* player = playerBehaviour.Get();
    StageBehaviour* first = stages.empty() ? nullptr : stages.front().Get();
    if (player && first) {
        player->SetInitialPosition(first->GetPlayerSplineTransform());
    }
}

void LevelBehaviour::Dispose() {
    Timeline::CutSceneEnd::CutSceneEndBehaviour::ArrivedStage().Unsubscribe({this, &LevelBehaviour::ArrivedToStage});
    if (PlayerBehaviour* player = playerBehaviour.Get()) {
        player->PlayerReadyToPlay.Unsubscribe({this, &LevelBehaviour::PlayerReadyToPlay});
    }
    for (const auto& stage : stages) {
        if (StageBehaviour* found = stage.Get()) {
            found->StageEnd.Unsubscribe({this, &LevelBehaviour::StageEnd});
        }
    }
}

void LevelBehaviour::LevelStarted() {
    InitializeActiveStage();
    isLevelStarted = true;
    TryStartCutScene();
}

void LevelBehaviour::PlayerReadyToPlay() {
    isPlayerReady = true;
    TryStartCutScene();
}

// Waits for two signals that may come in either order: LevelStarted and the player's
// PlayerReadyToPlay. The first one returns here, and the second starts the timeline and raises
// LevelBegin.
void LevelBehaviour::TryStartCutScene() {
    if (!isPlayerReady || !isLevelStarted) {
        return;
    }
    TriggerPlayerAnimation();
    if (auto* director = timeLine.Get()) {
        director->Play();
    }
    LevelBegin().Raise();
}

void LevelBehaviour::TriggerPlayerAnimation() {
    StageBehaviour* stage = _activeStage.Get();
    if (!stage) {
        return;
    }
    // Fetched before the animator is checked because GetPlayerAnimation also sets the player's IK
    // weight, which is wanted even when there is no trigger to fire.
    const std::string& trigger = stage->GetPlayerAnimation();
    if (Engine::Animator* playerAnimator = animator.Get(); playerAnimator && !trigger.empty()) {
        playerAnimator->SetTrigger(trigger);
    }
}

// Afterwards stageIndex is one past the active stage, so it doubles as that stage's number counted
// from one. With three stages, the first call activates stages[0] and leaves 1, and the third
// activates stages[2] and leaves 3. A call at 3 changes nothing.
void LevelBehaviour::InitializeActiveStage() {
    if (stageIndex >= static_cast<int>(stages.size())) {
        return;
    }
    if (stageIndex > 0) {
        if (StageBehaviour* previous = stages[static_cast<std::size_t>(stageIndex - 1)].Get()) {
            previous->Owner().SetActive(false);
        }
    }
    StageBehaviour* next = stages[static_cast<std::size_t>(stageIndex)].Get();
    if (next) {
        next->Owner().SetActive(true);
        next->Initialize(*this);
    }
    // Must be set before the timeline resumes, because TriggerPlayerAnimation takes the trigger
    // from _activeStage.
    _activeStage = next;
    ++stageIndex;
    // No director is held before the first arrival at a stage, so the first activation skips this
    // and TryStartCutScene starts the timeline instead.
    if (activeDirector) {
        ResumeTimeline();
    }
}

void LevelBehaviour::ArrivedToStage(Engine::PlayableDirector* director, double clipDuration) {
    PauseTimeline(director, clipDuration);
    if (StageBehaviour* stage = _activeStage.Get()) {
        CutSceneEnd.Raise(stage->GetEnemiesMidPoint());
    }
}

void LevelBehaviour::PauseTimeline(Engine::PlayableDirector* whichOne, double clipDuration) {
    activeDirector = whichOne;
    if (whichOne) {
        // The time is read before Stop, so the new position does not depend on what stopping does
        // to it. Arriving at 4.0 with a clip of 1.5 leaves the director at 5.5, past the clip, and
        // ResumeTimeline plays on from there.
        const double time = whichOne->Time();
        whichOne->Stop();
        whichOne->SetTime(time + clipDuration);
    }
}

void LevelBehaviour::RestartClip(Engine::PlayableDirector* whichOne, double clipStartTime) {
    activeDirector = whichOne;
    if (whichOne) {
        whichOne->SetTime(clipStartTime);
    }
}

void LevelBehaviour::ResumeTimeline() {
    TriggerPlayerAnimation();
    if (auto* director = activeDirector.Get()) {
        director->Play();
    }
}

void LevelBehaviour::RestartLevel() {
    for (const auto& stage : stages) {
        if (StageBehaviour* found = stage.Get()) {
            found->Owner().SetActive(false);
        }
    }
    // Back at 0, InitializeActiveStage has no previous stage to hide, hence the loop above that
    // switches them off. The director is rewound before the activation, since the activation
    // resumes it. Both start flags are still set from the first play, so TryStartCutScene passes
    // at once.
    stageIndex = 0;
    if (auto* director = activeDirector.Get()) {
        director->SetTime(0);
    }
    InitializeActiveStage();
    TryStartCutScene();
}

void LevelBehaviour::SetFollowCameraFollowObject(Engine::SceneObject* target) {
    if (auto* camera = followCamera.Get()) {
        camera->SetFollow(target);
        camera->SetLookAt(target);
    }
}

void LevelBehaviour::Win() {
    LevelEnd.Raise(true, stageIndex + 1, LevelState::None);
}

void LevelBehaviour::Lose() {
    LevelEnd.Raise(false, stageIndex + 1, LevelState::None);
}

PlayerBehaviour* LevelBehaviour::ActivePlayerBehaviour() const {
    return playerBehaviour.Get();
}

void LevelBehaviour::HitPLayer() {
    const PlayerBehaviour* player = playerBehaviour.Get();
    // Hits outside the Shooting state, such as during a cut scene, cost no health.
    if (player && player->State.Value() == Game::GameState::Shooting) {
        PlayerHealth.SetValue(PlayerHealth.Value() - 1);
    }
}

void LevelBehaviour::StageEnd(LevelState lState) {
    if (const PlayerBehaviour* player = playerBehaviour.Get()) {
        if (GunBehaviour* gun = player->ActiveGunBehaviour()) {
            gun->OnStageStart();
        }
    }
    levelState = lState;
    switch (lState) {
    case LevelState::NextStage:
        // stageIndex already points at the next stage. With three stages, clearing the second
        // arrives with 2 and activates stages[2]; clearing the third arrives with 3 and ends the
        // level as won, reporting stage 3.
        if (stageIndex < static_cast<int>(stages.size())) {
            InitializeActiveStage();
        } else {
            LevelEnd.Raise(true, stageIndex, LevelState::NextStage);
        }
        return;
    case LevelState::PlayerWin:
        LevelEnd.Raise(true, stageIndex, LevelState::PlayerWin);
        return;
    case LevelState::PlayerHit:
        LevelEnd.Raise(false, stageIndex, LevelState::PlayerHit);
        Rimsby::PlaySingleAudio("PlayerHitFull", nullptr);
        return;
    case LevelState::TeammateHit:
    case LevelState::BulletsOver:
    case LevelState::FlagCaptured:
        LevelEnd.Raise(false, stageIndex, lState);
        return;
    case LevelState::None:
        return;
    }
}

Engine::Event<>& StageBehaviour::LastEnemyHitten() {
    return TheEvents().lastEnemyHitten;
}

Engine::Event<>& StageBehaviour::OnDoubleKill() {
    return TheEvents().onDoubleKill;
}

Engine::Event<StageType>& StageBehaviour::ActivateStageText() {
    return TheEvents().activateStageText;
}

const ChoiceList& StageBehaviour::PlayerAnimationValues() {
    // The first string of a pair is a readable label and the second is the animator trigger.
    // GetPlayerAnimation compares against two of these triggers by their text, so renaming one
    // means changing it there as well.
    static const ChoiceList values{{"Crouch Idle", "IsIdleCrouch"},
                                   {"Crouch Rapid Fire", "IsRapidFire"},
                                   {"Firing Rifle", "IsFiringRifle"},
                                   {"Rifle Aiming", "IsRifleAiming"},
                                   {"Prone Idle", "IsProneIdle"},
                                   {"Cover Idle Left", "IsCoverIdleLeft"},
                                   {"Cover Idle Right", "IsCoverIdleRight"},
                                   {"Cover Low Left", "IsCoverLowLeft"},
                                   {"Cover Low Right", "IsCoverLowRight"}};
    return values;
}

const ChoiceList& StageBehaviour::StageTypeValues() {
    static const ChoiceList values{
        {"Standard", "Standard"}, {"Protect The Flag", "ProtectTheFlag"}, {"Defend Your Base", "DefendYourBase"}};
    return values;
}

void StageBehaviour::Describe(Engine::Fields& fields) {
    fields.Add("PlayerSplineTransform", PlayerSplineTransform);
    fields.Add("LookAtPos", LookAtPos);
    fields.Add("freeLookCameraPos", freeLookCameraPos);
    fields.Add("scopeCameraPos", scopeCameraPos);
    fields.Add("enemies", enemies);
    fields.Add("enemiesM", enemiesM);
    fields.Add("teammates", teammates);
    fields.Add("MakeAllEnemiesAlertedAtStart", MakeAllEnemiesAlertedAtStart);
    fields.Add("playerAnimation", playerAnimation);
    fields.Add("stageType", stageType);
}

void StageBehaviour::Initialize(LevelBehaviour& levelBehaviour) {
    _levelBehaviour = levelBehaviour;
    _isCleared = false;
    Engine::SceneObject* scopeAnchor = scopeCameraPos.Get();
    Engine::SceneObject* thirdPersonAnchor = freeLookCameraPos.Get();
    if (Managers::CameraManager* cameras = Managers::CameraManager::Instance();
        cameras && scopeAnchor && thirdPersonAnchor) {
        // Needs both anchors, because the call takes them by reference; with either one missing
        // the cameras keep their previous targets.
        cameras->SetScopeCameraLookAtFollowTransforms(*scopeAnchor, *thirdPersonAnchor);
    }
    PlayerBehaviour* player = levelBehaviour.ActivePlayerBehaviour();
    if (player) {
        player->SetScopeCameraTransform(scopeCameraPos.Get());
        player->SetThirdPersonCameraTransform(freeLookCameraPos.Get());
        player->PlayerFail.Unsubscribe({this, &StageBehaviour::PlayerFail});
        player->PlayerFail.Subscribe({this, &StageBehaviour::PlayerFail});
        player->SetInitialPosition(PlayerSplineTransform.Get());
    }
    GunBehaviour::PlayerShot().Unsubscribe({this, &StageBehaviour::EnemyShootThePlayer});
    GunBehaviour::PlayerShot().Subscribe({this, &StageBehaviour::EnemyShootThePlayer});
    // Subscribing after an unsubscribe keeps one subscription when a replayed level activates the stage again.
    for (const auto& handle : enemies) {
        if (EnemyBehaviour* enemy = handle.Get()) {
            enemy->Hit.Unsubscribe({this, &StageBehaviour::EnemyHit});
            enemy->Hit.Subscribe({this, &StageBehaviour::EnemyHit});
            enemy->CheckStageEnd.Unsubscribe({this, &StageBehaviour::CheckStageEnd});
            enemy->CheckStageEnd.Subscribe({this, &StageBehaviour::CheckStageEnd});
            // The enemies in this list also follow the stage's count; those in enemiesM are wired
            // for hits and the end check alone.
            EnemyCount.Unsubscribe({enemy, &EnemyBehaviour::StageActiveEnemyCountChanged});
            EnemyCount.Subscribe({enemy, &EnemyBehaviour::StageActiveEnemyCountChanged});
        }
    }
    for (const auto& handle : enemiesM) {
        if (EnemyMBehaviour* enemy = handle.Get()) {
            enemy->Hit.Unsubscribe({this, &StageBehaviour::EnemyHit});
            enemy->Hit.Subscribe({this, &StageBehaviour::EnemyHit});
            enemy->CheckStageEnd.Unsubscribe({this, &StageBehaviour::CheckStageEnd});
            enemy->CheckStageEnd.Subscribe({this, &StageBehaviour::CheckStageEnd});
        }
    }
    // Written after the subscriptions above, so the enemies' handlers are in place when the
    // starting count is set.
    EnemyCount.SetValue(InitialEnemyCount());
    for (const auto& handle : teammates) {
        if (TeammateBehaviour* teammate = handle.Get()) {
            teammate->InjectLevelBehaviour(&levelBehaviour);
            teammate->Hit.Unsubscribe({this, &StageBehaviour::TeammateHit});
            teammate->Hit.Subscribe({this, &StageBehaviour::TeammateHit});
        }
    }
    // Comes last, once enemies and teammates are wired, so that whatever the alarm sets off finds
    // the stage's handlers attached.
    if (MakeAllEnemiesAlertedAtStart && player) {
        player->InvokeGunFiredAction();
    }
}

void StageBehaviour::OnEnable() {
    ActivateStageText().Raise(stageType);
    // The event is shared by the stages, so it is held just while this one is enabled; otherwise a
    // captured flag would also end stages that are switched off.
    EnemyExitPointBehaviour::FlagCaptured().Subscribe({this, &StageBehaviour::OnFlagCaptured});
}

void StageBehaviour::OnDisable() {
    EnemyExitPointBehaviour::FlagCaptured().Unsubscribe({this, &StageBehaviour::OnFlagCaptured});
    if (const LevelBehaviour* level = _levelBehaviour.Get()) {
        if (PlayerBehaviour* player = level->ActivePlayerBehaviour()) {
            player->PlayerFail.Unsubscribe({this, &StageBehaviour::PlayerFail});
        }
    }
}

void StageBehaviour::EnemyHit(const std::string& /*enemyHittedName*/, const std::string& bulletName) {
    LevelBehaviour* level = _levelBehaviour.Get();
    if (level) {
        // Both counters drop on the hit itself, whereas the stage ends later through
        // CheckStageEnd. With 4 left in the level and 1 in the stage, they become 3 and 0.
        level->ActiveEnemyCount.SetValue(level->ActiveEnemyCount.Value() - 1);
    }
    EnemyCount.SetValue(EnemyCount.Value() - 1);
    // A bullet is known by its name. Its first kill stores the name, its second finds it and
    // raises the double kill, and a third would raise it again.
    if (std::ranges::find(bulletsKilledAnEnemy, bulletName) != bulletsKilledAnEnemy.end()) {
        OnDoubleKill().Raise();
    } else {
        bulletsKilledAnEnemy.push_back(bulletName);
    }
    if (level && level->ActiveEnemyCount.Value() <= 0) {
        LastEnemyHitten().Raise();
    }
}

void StageBehaviour::CheckStageEnd() {
    // Enemies that fell together each check; the stage is cleared once.
    if (EnemyCount.Value() > 0 || _isCleared) {
        return;
    }
    // Set before the delay below, so that another enemy's check during the half second does not
    // finish the stage a second time.
    _isCleared = true;
    const LevelBehaviour* level = _levelBehaviour.Get();
    // Enemies left in the level while this stage has none mean that another stage follows, so the
    // last fall gets half a second before the move. When the level's count is also 0, the stage
    // finishes at once.
    if (level && level->ActiveEnemyCount.Value() >= 1) {
        Engine::DelayRealtime(0.5, {this, &StageBehaviour::FinishStageAndMoveOn});
        return;
    }
    FinishStage();
}

void StageBehaviour::FinishStageAndMoveOn() {
    if (const LevelBehaviour* level = _levelBehaviour.Get()) {
        if (PlayerBehaviour* player = level->ActivePlayerBehaviour()) {
            // The player goes into the cut-scene state before StageEnd is raised, because that
            // event activates the next stage and resumes the timeline.
            player->State.SetValue(Game::GameState::CutSceneStart);
        }
    }
    FinishStage();
}

void StageBehaviour::FinishStage() {
    StageEnd.Raise(LevelState::NextStage);
    // Names are kept per stage, so a bullet from a cleared stage cannot make a double kill when
    // the stage is played again.
    bulletsKilledAnEnemy.clear();
}

void StageBehaviour::TeammateHit() {
    StageEnd.Raise(LevelState::TeammateHit);
}

void StageBehaviour::PlayerFail(LevelState levelState) {
    StageEnd.Raise(levelState);
}

void StageBehaviour::OnFlagCaptured() {
    Engine::Log::Info("/////// Stage Behavior OnFlagCaptured ///////////");
    StageEnd.Raise(LevelState::FlagCaptured);
}

void StageBehaviour::EnemyShootThePlayer() {
    // Dropped on the first shot, so one shot ends the stage once however many follow; Initialize
    // subscribes again for a replay. The event is shared, so a stage already switched off may
    // still hear it, and the check below keeps it from starting the routine.
    GunBehaviour::PlayerShot().Unsubscribe({this, &StageBehaviour::EnemyShootThePlayer});
    if (Owner().ActiveInHierarchy()) {
        StartRoutine(ShootProcess());
    }
}

Engine::Routine StageBehaviour::ShootProcess() {
    if (const LevelBehaviour* level = _levelBehaviour.Get()) {
        if (PlayerBehaviour* player = level->ActivePlayerBehaviour()) {
            // The state changes at once, while the stage's end follows half a second later,
            // leaving that time for the failure to be seen.
            player->State.SetValue(Game::GameState::FailShootByEnemy);
        }
    }
    co_await Engine::WaitForSeconds{0.5};
    StageEnd.Raise(LevelState::PlayerHit);
}

const std::string& StageBehaviour::GetPlayerAnimation() {
    const LevelBehaviour* level = _levelBehaviour.Get();
    if (PlayerBehaviour* player = level ? level->ActivePlayerBehaviour() : nullptr) {
        // Reading the trigger has a side effect: the two left-cover poses turn the player's IK
        // weight off, and the other values, including an empty one, turn it fully on.
        player->IKWeight = playerAnimation == "IsCoverIdleLeft" || playerAnimation == "IsCoverLowLeft" ? 0.f : 1.f;
    }
    return playerAnimation;
}

Engine::SceneObject* StageBehaviour::GetEnemiesMidPoint() {
    Engine::Vec3 sum(0);
    const auto add = [&](Engine::SceneObject* point) {
        if (point) {
            sum += point->Position();
        }
    };
    for (const auto& enemy : enemies) {
        if (enemy) {
            add(enemy->PlayerAimPosition());
        }
    }
    for (const auto& enemy : enemiesM) {
        if (enemy) {
            add(enemy->PlayerAimPosition());
        }
    }
    Engine::SceneObject* lookAt = LookAtPos.Get();
    // The sum is divided by the enemies still counted, and a count of 0 leaves the anchor where it
    // was, avoiding a division by zero. Two enemies at x = 2 and x = 6 put it at x = 4. The result
    // is null when the stage has no LookAtPos, so listeners of CutSceneEnd have to allow for that.
    if (lookAt && EnemyCount.Value() > 0) {
        lookAt->SetPosition(sum / static_cast<float>(EnemyCount.Value()));
    }
    return lookAt;
}

} // namespace Game::Behaviours
