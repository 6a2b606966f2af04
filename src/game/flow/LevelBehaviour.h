#pragma once

#include "core/events/Subject.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Timeline.h"
#include "engine/cameras/VirtualCamera.h"
#include "game/flow/GameTypes.h"
#include "game/flow/Levels.h"

#include <string_view>
#include <utility>
#include <vector>

namespace Game::Behaviours {

class StageBehaviour;
class PlayerBehaviour;
class EnemyBehaviour;
class EnemyMBehaviour;
class TeammateBehaviour;

/// A label offered to the level designer and the value it stands for.
using ChoiceList = std::vector<std::pair<std::string_view, std::string_view>>;

/// The root of a level's content: it activates its stages one after the other as they are cleared, hands the
/// cut-scene timeline from stage to stage, counts the enemies left and reports the level's end.
class LevelBehaviour final : public TarnwickGames::GameUtilities::Behaviours::LevelBehaviourBase {
public:
    /// The first cut-scene of a level starts playing.
    static Engine::Event<>& LevelBegin();

    void Describe(Engine::Fields& fields) override;
    void Initialize() override;
    void Dispose() override;

    /// Every stage's end comes here.
    void StageEnd(LevelState lState);
    /// The main menu has closed on this level.
    void LevelStarted();
    /// The player has its gun.
    void PlayerReadyToPlay();
    /// The timeline's stage-arrival clip reached its stage.
    void ArrivedToStage(Engine::PlayableDirector* director, double clipDuration);

    /// An enemy bullet reached the player: the health falls by 1 while the player looks through the scope.
    void HitPLayer();
    /// Exactly one enemy is left in the level.
    bool OneEnemyLeft() const { return ActiveEnemyCount.Value() == 1; }
    /// Stops the timeline so that a later play resumes after the clip.
    void PauseTimeline(Engine::PlayableDirector* whichOne, double clipDuration);
    void RestartClip(Engine::PlayableDirector* whichOne, double clipStartTime);
    void ResumeTimeline();
    /// Replays the level from its first stage.
    void RestartLevel();
    void SetFollowCameraFollowObject(Engine::SceneObject* target);
    void Win();
    void Lose();

    /// The number of stages activated so far; the active stage is counted from 1.
    int StageIndex() const { return stageIndex; }
    /// The main menu has closed on this level.
    bool IsLevelStarted() const { return isLevelStarted; }
    PlayerBehaviour* ActivePlayerBehaviour() const;
    StageBehaviour* ActiveStage() const { return _activeStage.Get(); }
    const std::vector<Engine::Handle<StageBehaviour>>& Stages() const { return stages; }
    void SetStages(std::vector<Engine::Handle<StageBehaviour>> list) { stages = std::move(list); }
    void SetTimeLine(Engine::PlayableDirector* director) { timeLine = director; }
    void SetAnimator(Engine::Animator* playerAnimator) { animator = playerAnimator; }
    LevelState GetLevelState() const { return levelState; }

    /// (bool win, int stage number, reason).
    Engine::Event<bool, int, LevelState> LevelEnd;
    /// The cut-scene reached a stage; the object stands between the stage's enemies.
    Engine::Event<Engine::SceneObject*> CutSceneEnd;
    TarnwickGames::Utilities::Subject<int> ActiveEnemyCount{0};
    TarnwickGames::Utilities::Subject<int> PlayerHealth{0};

private:
    void InitializeActiveStage();
    void TryStartCutScene();
    void TriggerPlayerAnimation();

    Engine::Handle<Engine::PlayableDirector> timeLine;
    Engine::Handle<PlayerBehaviour> playerBehaviour;
    Engine::Handle<Engine::VirtualCamera> followCamera;
    Engine::Handle<Engine::Animator> animator;
    std::vector<Engine::Handle<StageBehaviour>> stages;
    bool isPlayerReady = false;
    bool isLevelStarted = false;
    int stageIndex = 0;
    Engine::Handle<StageBehaviour> _activeStage;
    Engine::Handle<Engine::PlayableDirector> activeDirector;
    LevelState levelState = LevelState::None;
};

/// One stage of a level: its enemies, teammates and camera points. It counts its kills, spots double kills and ends
/// with a reason.
class StageBehaviour final : public Engine::Component {
public:
    /// The last enemy of the level was hit.
    static Engine::Event<>& LastEnemyHitten();
    /// A bullet that had already killed an enemy of the stage killed another.
    static Engine::Event<>& OnDoubleKill();
    /// A stage became active; the interface shows its title.
    static Engine::Event<StageType>& ActivateStageText();
    /// The designer's choices for the player animation: label and trigger.
    static const ChoiceList& PlayerAnimationValues();
    static const ChoiceList& StageTypeValues();

    void Describe(Engine::Fields& fields) override;
    /// Wires the stage to its level, its enemies and its teammates; called when the level activates it.
    void Initialize(LevelBehaviour& levelBehaviour);

    /// Sets the player's hold of its gun for the animation: loose for the two left-hand covers.
    const std::string& GetPlayerAnimation();
    /// Moves `LookAtPos` between the standing enemies and returns it.
    Engine::SceneObject* GetEnemiesMidPoint();
    Engine::SceneObject* GetPlayerSplineTransform() const { return PlayerSplineTransform.Get(); }
    int InitialEnemyCount() const { return static_cast<int>(enemies.size() + enemiesM.size()); }
    StageType GetStageType() const { return stageType; }

    void EnemyHit(const std::string& enemyHittedName, const std::string& bulletName);
    /// An enemy went down a moment ago: the stage ends once none is left.
    void CheckStageEnd();
    void TeammateHit();
    void PlayerFail(LevelState levelState);
    /// An enemy's hitting shot reached the player.
    void EnemyShootThePlayer();
    void OnFlagCaptured();

    void SetEnemies(std::vector<Engine::Handle<EnemyBehaviour>> list) { enemies = std::move(list); }
    void SetEnemiesM(std::vector<Engine::Handle<EnemyMBehaviour>> list) { enemiesM = std::move(list); }
    void SetTeammates(std::vector<Engine::Handle<TeammateBehaviour>> list) { teammates = std::move(list); }
    void SetStageType(StageType type) { stageType = type; }

    Engine::Event<LevelState> StageEnd;
    /// Enemies of this stage still standing.
    TarnwickGames::Utilities::Subject<int> EnemyCount{0};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FinishStage();
    /// After the pause: the player stops aiming before the stage ends.
    void FinishStageAndMoveOn();
    Engine::Routine ShootProcess();

    Engine::Handle<Engine::SceneObject> PlayerSplineTransform;
    Engine::Handle<Engine::SceneObject> LookAtPos;
    Engine::Handle<Engine::SceneObject> freeLookCameraPos;
    Engine::Handle<Engine::SceneObject> scopeCameraPos;
    std::vector<Engine::Handle<EnemyBehaviour>> enemies;
    std::vector<Engine::Handle<EnemyMBehaviour>> enemiesM;
    std::vector<Engine::Handle<TeammateBehaviour>> teammates;
    bool MakeAllEnemiesAlertedAtStart = false;
    Engine::Handle<LevelBehaviour> _levelBehaviour;
    std::vector<std::string> bulletsKilledAnEnemy;
    std::string playerAnimation;
    StageType stageType = StageType::Standard;
    bool _isCleared = false;
};

} // namespace Game::Behaviours
