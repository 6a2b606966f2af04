#include "engine/animation/Animator.h"
#include "game/combat/EnemyMBehaviour.h"
#include "game/combat/PlayerFixture.h"

namespace Tests {
namespace {

using namespace Game::Behaviours;

/// A moving enemy 10 m ahead of a ready player in the current level, built with the steps the test gives it.
struct MovingEnemy : PlayerScene {
    MovingEnemy() {
        SetAsset("Test/LevelContent.json", R"({"name": "level", "LevelBehaviour": {"playerBehaviour": "player"},
            "children": [{"name": "player", "PlayerBehaviour": {}, "children": [{"name": "scope"}, {"name": "gun"}]}]})");
        player = EnterLevel(1).ActivePlayerBehaviour();
        player->SetScopeCameraTransform(player->Owner().FindChild("scope"));
        player->SetGunBehaviour(&player->Owner().FindChild("gun")->AddComponent<GunBehaviour>());
        Frames();
        object = &SceneObject::Create("runner");
        object->SetActive(false);
        object->SetPosition({0, 0, 10});
        object->AddComponent<Animator>();
        enemy = &object->AddComponent<EnemyMBehaviour>();
    }

    SceneObject& Point(std::string name, const Vec3& position) {
        SceneObject& point = SceneObject::Create(std::move(name));
        point.SetPosition(position);
        return point;
    }

    /// Creates the enemy: the player is in CutSceneStart already, so its actions begin at once.
    void Place() {
        object->SetActive(true);
        Frames();
    }

    SceneObject* object = nullptr;
    EnemyMBehaviour* enemy = nullptr;
};

TEST_F(MovingEnemy, APatrolEndsWithThePlayersFirstShotAndOneBegunAfterItEndsAtOnce) {
    PatrolStateInfo walk;
    walk.positionToMove = Point("post", {4, 2, 10});
    walk.duration = 1.2f;
    PatrolStateInfo idle;
    idle.patrolStateToPass = EnemyPatrolStates::Idle;
    idle.duration = 0.5f;
    enemy->SetPatrolStateList({walk, idle});
    enemy->SetPatrolling(true);
    Place();
    Run(0.5);
    EXPECT_GT(object->Position().x, 1) << "it walks before the player fires";
    EXPECT_EQ(object->Position().y, 0) << "at its own height";

    player->InvokeGunFiredAction();
    const Vec3 stopped = object->Position();
    Run(2);
    EXPECT_EQ(object->Position(), stopped);

    // A new cut-scene after the first shot starts the patrol again; every step would do nothing, so it ends.
    player->State.SetValue(GameState::FreeLook);
    player->State.SetValue(GameState::CutSceneStart);
    Run(2);
    EXPECT_EQ(object->Position(), stopped);
    EXPECT_EQ(enemy->CurrentState(), EnemyMStates::Wait) << "the empty fight list ran no step";
}

TEST_F(MovingEnemy, AResumeAfterAMissStartsFromTheFirstStepUntilAnyRanAndNeverRaisesTheFallen) {
    StateInfo run;
    run.positionToMove = Point("cover", {4, 0, 6});
    run.duration = 1;
    run.coverSide = CoverSide::Direct;
    StateInfo wait;
    wait.stateToPass = EnemyMStates::Wait;
    wait.duration = 5;
    enemy->SetStateList({wait, run});
    Place();

    enemy->FreezeCharacter();
    EXPECT_FALSE(object->GetComponent<Animator>()->Enabled());
    enemy->DeFreezeCharacter();
    EXPECT_TRUE(object->GetComponent<Animator>()->Enabled());
    Run(0.6);
    EXPECT_EQ(enemy->CurrentState(), EnemyMStates::Wait) << "the first step, after the list's half second";
    Run(5.5);
    EXPECT_EQ(enemy->CurrentState(), EnemyMStates::RunAndCover);

    // Frozen halfway to its cover it holds still; resumed, the interrupted run starts over and reaches the cover.
    enemy->FreezeCharacter();
    const Vec3 frozen = object->Position();
    Run(1);
    EXPECT_EQ(object->Position(), frozen);
    enemy->DeFreezeCharacter();
    Run(0.5 + 1.4);
    EXPECT_EQ(enemy->CurrentState(), EnemyMStates::RunAndCover);
    EXPECT_NEAR(glm::distance(object->Position(), Vec3(4, 0, 6)), 0, 0.01f);

    // Struck while frozen, it stays down when the slow motion ends.
    enemy->FreezeCharacter();
    enemy->OnHit(Collision{}, BodyParts::Head);
    enemy->DeFreezeCharacter();
    EXPECT_FALSE(object->GetComponent<Animator>()->Enabled());
}

TEST_F(MovingEnemy, OnlyAStandingEnemyFiresTheKillingShotWhenTheHealthRunsOut) {
    Place();
    SceneObject& other = SceneObject::Create("fallen");
    other.SetActive(false);
    other.AddComponent<Animator>();
    auto& fallen = other.AddComponent<EnemyMBehaviour>();
    other.SetActive(true);
    Frames();
    fallen.OnHit(Collision{}, BodyParts::Legs);

    auto& health = Game::Managers::LevelManager::CurrentLevel()->PlayerHealth;
    health.SetValue(1);
    EXPECT_FALSE(enemy->IsPlayerHit());
    health.SetValue(0);
    EXPECT_TRUE(enemy->IsPlayerHit());
    EXPECT_FALSE(fallen.IsPlayerHit());
}

} // namespace
} // namespace Tests
