/*
 * Plays small shoot-outs against a LevelBehaviour with its stages, enemies and teammates. The
 * fixture builds stages and characters under a root that stays off, and Begin turns it on, records
 * the level's end reports and starts the level. Hits come either straight through OnHit, which
 * leaves physics out and tests the counting, or from a ball launched by Fire, whose contact has to
 * find its way to the character, the stage and the level. Many of the waits are chosen to fall on
 * either side of a delay in the game code, so changing one can make a check meaningless.
 */
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "game/combat/BonusElements.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/EnemyMBehaviour.h"
#include "game/combat/Ragdolls.h"
#include "game/combat/TeammateBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "support/RuntimeTest.h"
#include "ui/screens/InGameBonus.h"

#include <fmt/format.h>

namespace Tests {
namespace {

using namespace Game::Behaviours;

// One LevelEnd report. The defaulted comparison lets a test compare the whole list, which checks
// the values, the count and the order together.
struct LevelEndRecord {
    bool win;
    int stage;
    LevelState reason;
    bool operator==(const LevelEndRecord&) const = default;
};

/// A level of boxes: stages of characters made of one or two body parts, and bullets to shoot at them.
struct Combat : RuntimeTest {
    Combat() {
        SetAsset("Config/ProjectSettings.json", R"({"layers": ["Default", "IgnoreRaycast", "ShotEnemy"]})");
        Start();
        root = &SceneObject::Create("level");
        // The root is off while a test builds its level, so nothing below it is active in the
        // hierarchy until stages and enemies have been assigned.
        root->SetActive(false);
        level = &root->AddComponent<LevelBehaviour>();
    }

    StageBehaviour& Stage(std::string name) {
        SceneObject& object = SceneObject::Create(std::move(name), root);
        object.SetActive(false);
        StageBehaviour& stage = object.AddComponent<StageBehaviour>();
        stages.emplace_back(stage);
        // The level receives the full list on each call, so stages run in the order in which a
        // test creates them. StageIndex counts from 1 while this list counts from 0.
        level->SetStages(stages);
        return stage;
    }

    /// A body-part box with a kinematic body under `character`.
    static SceneObject& Part(SceneObject& character, std::string name, const Vec3& position, BodyParts part,
                             std::string_view tag) {
        SceneObject& object = SceneObject::Create(std::move(name), &character);
        // This is a world position although the part is a child, so callers pass the person's x
        // and z again.
        object.SetPosition(position);
        object.SetTag(tag);
        object.AddComponent<BoxCollider>().SetSize(Vec3(0.3f));
        object.AddComponent<Rigidbody>();
        object.AddComponent<RagDollChunkBehaviour>().SetBodyPart(part);
        return object;
    }

    /// A character with an animator, a ragdoll of a head and a groin, and then T, standing at `x` metres.
    template <class Character, class Ragdoll>
    Character& Person(SceneObject& stage, std::string name, float x, std::string_view tag) {
        SceneObject& object = SceneObject::Create(std::move(name), &stage);
        object.SetPosition({x, 0, 10});
        object.SetTag(tag);
        object.AddComponent<Animator>();
        Part(object, "head", {x, 1.7f, 10}, BodyParts::Head, tag);
        Part(object, "groin", {x, 1, 10}, BodyParts::Groin, tag);
        object.AddComponent<Ragdoll>().SetUp();
        return object.AddComponent<Character>();
    }

    EnemyBehaviour& Enemy(SceneObject& stage, std::string name, float x) {
        return Person<EnemyBehaviour, RagDollBehaviour>(stage, std::move(name), x, "Enemy");
    }

    /// A fast small ball aimed along +Z at the point.
    static SceneObject& Fire(std::string name, const Vec3& at) {
        SceneObject& bullet = SceneObject::Create(std::move(name));
        bullet.SetTag("Bullet");
        bullet.SetPosition(at - Vec3(0, 0, 3));
        bullet.AddComponent<SphereCollider>().SetRadius(0.02f);
        auto& body = bullet.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetMass(0.05f);
        // An impulse of 3 on 0.05 kg gives 60 m/s, so the ball covers its 3 m in about 0.05 s.
        // With gravity off it flies straight at the height of the target.
        body.AddForce(Axis::Forward * 3.f, ForceMode::Impulse);
        return bullet;
    }

    void Begin() {
        root->SetActive(true);
        // The subscription comes before LevelStarted, so an end reported during the start is
        // recorded too.
        level->LevelEnd.Subscribe(
            [this](bool win, int stage, LevelState reason) { ends.push_back({win, stage, reason}); });
        level->LevelStarted();
    }

    SceneObject* root = nullptr;
    LevelBehaviour* level = nullptr;
    std::vector<Handle<StageBehaviour>> stages;
    std::vector<LevelEndRecord> ends;
};

TEST_F(Combat, StagesFollowEachOtherAndTheLastClearedStageWinsTheLevel) {
    std::vector<EnemyBehaviour*> enemies;
    for (int index = 0; index < 3; ++index) {
        StageBehaviour& stage = Stage(fmt::format("stage {}", index + 1));
        EnemyBehaviour& left = Enemy(stage.Owner(), fmt::format("enemy {}a", index + 1), -2);
        EnemyBehaviour& right = Enemy(stage.Owner(), fmt::format("enemy {}b", index + 1), 2);
        stage.SetEnemies({left, right});
        enemies.push_back(&left);
        enemies.push_back(&right);
    }
    int doubleKills = 0;
    int lastEnemyHits = 0;
    StageBehaviour::OnDoubleKill().Subscribe([&] { ++doubleKills; });
    StageBehaviour::LastEnemyHitten().Subscribe([&] { ++lastEnemyHits; });
    Begin();
    EXPECT_EQ(level->ActiveEnemyCount.Value(), 6);
    EXPECT_EQ(level->StageIndex(), 1);
    EXPECT_TRUE(stages[0]->Owner().ActiveInHierarchy());

    // Both hits carry the same bullet name, which is what makes them a double kill; the later
    // pairs use different names and leave the count at 1.
    enemies[0]->OnHit("Bullet_1", BodyParts::Legs);
    enemies[1]->OnHit("Bullet_1", BodyParts::Legs); // one bullet through both
    EXPECT_EQ(doubleKills, 1);
    EXPECT_EQ(stages[0]->EnemyCount.Value(), 0);
    // An enemy's stage-end check comes between 0.7 and 0.9 s after its hit, as the next test
    // measures. With the pause of 0.5 s the change falls between 1.2 and 1.4 s, so stage 1 still
    // holds at 0.85 s and stage 2 is expected at 1.35 s.
    Run(0.85); // the stage-end checks, and then the stage's 500 ms of real time
    EXPECT_EQ(level->StageIndex(), 1);
    Run(0.5);
    EXPECT_EQ(level->StageIndex(), 2);
    EXPECT_FALSE(stages[0]->Owner().ActiveInHierarchy());
    EXPECT_TRUE(stages[1]->Owner().ActiveInHierarchy());

    enemies[2]->OnHit("Bullet_2", BodyParts::Head);
    enemies[3]->OnHit("Bullet_3", BodyParts::Head);
    Run(1.5);
    EXPECT_EQ(level->StageIndex(), 3);
    enemies[4]->OnHit("Bullet_4", BodyParts::Head);
    enemies[5]->OnHit("Bullet_5", BodyParts::Head);
    enemies[5]->OnHit("Bullet_6", BodyParts::Head); // the report goes out once
    // Each of the three stages has lost its last enemy by now, yet the count is 1, so the report
    // belongs to the last enemy of the level and not of a stage.
    EXPECT_EQ(lastEnemyHits, 1);
    EXPECT_TRUE(ends.empty());
    Run(0.85); // without the pause: no enemy is left in the level
    EXPECT_EQ(ends, (std::vector<LevelEndRecord>{{true, 3, LevelState::NextStage}}));
    EXPECT_EQ(doubleKills, 1);
    EXPECT_EQ(level->ActiveEnemyCount.Value(), 0);
}

TEST_F(Combat, AnEnemyShotInTheHeadGoesLimpAndRaisesTheHeadShotBonusOnce) {
    StageBehaviour& stage = Stage("stage");
    EnemyBehaviour& enemy = Enemy(stage.Owner(), "enemy", 0);
    stage.SetEnemies({enemy});
    int headShots = 0;
    int criticalHits = 0;
    RagDollChunkBehaviour::HeadShotBonus().Subscribe([&] { ++headShots; });
    RagDollChunkBehaviour::CriticalHitBonus().Subscribe([&] { ++criticalHits; });
    std::vector<std::pair<std::string, std::string>> hits;
    enemy.Hit.Subscribe([&](const std::string& name, const std::string& bullet) { hits.emplace_back(name, bullet); });
    int checks = 0;
    enemy.CheckStageEnd.Subscribe([&] { ++checks; });
    Begin();
    SceneObject& head = *enemy.Owner().FindChild("head");
    const auto& ragdoll = enemy.Owner().RequireComponent<RagDollBehaviour>();
    Run(0.2);
    EXPECT_EQ(head.Position(), Vec3(0, 1.7f, 10)) << "held by the animator";

    Fire("Bullet_7", head.Position());
    // RunUntil stops once the hit is seen, so the checks below show what the contact itself
    // caused, before a later delay can add to it.
    ASSERT_TRUE(RunUntil([&] { return enemy.IsHit(); }, 2));
    EXPECT_EQ(headShots, 1);
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, std::string>>{{"enemy", "Bullet_7"}}));
    EXPECT_TRUE(ragdoll.Executed());
    EXPECT_FALSE(enemy.Owner().RequireComponent<Animator>().Enabled());
    for (const auto& body : ragdoll.Rigidbodies()) {
        EXPECT_FALSE(body->IsKinematic()) << body->Owner().Name();
    }
    // The hit strips the head's tag and moves the enemy to layer 2, which is ShotEnemy in the list
    // the fixture sets.
    EXPECT_EQ(head.Tag(), "Untagged");
    EXPECT_EQ(enemy.Owner().Layer(), 2);

    // The groin's position is read now because the limp body may have moved since the head was
    // struck. This second ball has to change neither the hit list nor the bonuses.
    Fire("Bullet_8", enemy.Owner().FindChild("groin")->Position());
    Run(0.7);
    EXPECT_EQ(checks, 0);
    Run(0.2);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(headShots, 1);
    EXPECT_EQ(criticalHits, 0) << "a struck enemy carries no tag that earns a bonus";
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_GT(head.Position().z, 10.05f) << "pushed along the line of fire";
}

TEST_F(Combat, AMovingEnemyRunsToItsCoverOnThePlayersFirstShotAndCapturesTheFlagThere) {
    StageBehaviour& stage = Stage("stage");
    stage.SetStageType(Game::StageType::ProtectTheFlag);
    SceneObject& object = SceneObject::Create("runner", &stage.Owner());
    object.SetTag("Enemy");
    object.AddComponent<CapsuleCollider>();
    object.AddComponent<Rigidbody>().SetKinematic(true);
    auto& enemy = object.AddComponent<EnemyMBehaviour>();
    SceneObject& cover = SceneObject::Create("cover", &stage.Owner());
    cover.SetPosition({4, 3, 6});
    StateInfo run;
    run.positionToMove = cover;
    run.duration = 1;
    run.coverSide = CoverSide::Direct;
    StateInfo wait;
    wait.stateToPass = EnemyMStates::Wait;
    // The list is worked through in order: a run of 1 s to the cover, then Wait, which is given no
    // target.
    enemy.SetStateList({run, wait});
    stage.SetEnemiesM({enemy});
    SceneObject& exit = SceneObject::Create("flag exit", &stage.Owner());
    // The exit stands where the run ends, at the cover's x and z but at the runner's height of 0,
    // so arriving is what trips the flag.
    exit.SetPosition({4, 0, 6});
    exit.AddComponent<BoxCollider>().SetTrigger(true);
    exit.AddComponent<EnemyExitPointBehaviour>();
    Begin();

    Run(2);
    EXPECT_EQ(object.Position(), Vec3(0)) << "nothing moves before the player fires";
    enemy.OnPlayerStartShooting();
    enemy.OnPlayerStartShooting(); // only the first shot starts the fight
    // The sum separates a start delay of 0.5 s from 0.4 s of running. At a steady pace the enemy
    // is then near x = 1.6 of 4, and at 1.6 s, after the delay and the full run of 1 s, it has
    // arrived.
    Run(0.5 + 0.4);
    EXPECT_EQ(enemy.CurrentState(), EnemyMStates::RunAndCover);
    EXPECT_GT(object.Position().x, 1);
    EXPECT_TRUE(ends.empty());
    Run(0.4 + 0.3);
    EXPECT_NEAR(glm::distance(object.Position(), Vec3(4, 0, 6)), 0, 0.001f) << "at its own height";
    EXPECT_NEAR(glm::distance(enemy.CoverPosition(), Vec3(4, 0, 6)), 0, 0.001f);
    EXPECT_EQ(ends, (std::vector<LevelEndRecord>{{false, 1, LevelState::FlagCaptured}}));
    Run(1);
    EXPECT_EQ(enemy.CurrentState(), EnemyMStates::Wait);
    EXPECT_EQ(log->Count("/////// Stage Behavior OnFlagCaptured ///////////"), 1);
}

TEST_F(Combat, ABonusObjectCountsOnceAndAnExplosionStaysUntilItsBannerCloses) {
    std::vector<Game::BonusType> bonuses;
    BonusElementBehaviour::BonusElementHit().Subscribe([&](Game::BonusType type) { bonuses.push_back(type); });
    const auto target = [](std::string name, float x) -> SceneObject& {
        SceneObject& object = SceneObject::Create(std::move(name));
        object.SetPosition({x, 1, 10});
        object.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
        object.AddComponent<Rigidbody>().SetKinematic(true);
        return object;
    };
    SceneObject& barrel = target("barrel", -2);
    barrel.AddComponent<ExplosionBehaviour>();
    SceneObject& bottle = target("bottle", 2);
    bottle.AddComponent<VandalismBehaviour>();
    Frames(1);
    // Two balls at the barrel and one at the bottle give two entries, so the second hit on the
    // barrel adds nothing.
    Fire("first", {-2, 1, 10});
    Fire("second", {-2, 1, 10});
    Fire("third", {2, 1, 10});
    Run(0.5);
    EXPECT_EQ(bonuses, (std::vector{Game::BonusType::Explosion, Game::BonusType::Vandalism})) << "once each";
    EXPECT_FALSE(bottle.ActiveSelf()) << "a breakable goes 0.1 s after its hit";
    Game::UI::Controllers::InGameBonusController::BonusUIClosed().Raise(Game::BonusType::HeadShot);
    Run(1);
    EXPECT_TRUE(barrel.ActiveSelf()) << "another bonus's banner leaves it";
    Game::UI::Controllers::InGameBonusController::BonusUIClosed().Raise(Game::BonusType::Explosion);
    Run(0.4);
    EXPECT_TRUE(barrel.ActiveSelf());
    Run(0.2);
    EXPECT_FALSE(barrel.ActiveSelf()) << "0.5 s after its banner closed";
}

TEST_F(Combat, ShootingATeammateLosesTheStageAtOnce) {
    StageBehaviour& stage = Stage("stage");
    EnemyBehaviour& enemy = Enemy(stage.Owner(), "enemy", 2);
    auto& teammate = Person<TeammateBehaviour, RagDollBehaviour>(stage.Owner(), "friend", -2, "Teammate");
    stage.SetEnemies({enemy});
    stage.SetTeammates({teammate});
    int headShots = 0;
    RagDollChunkBehaviour::HeadShotBonus().Subscribe([&] { ++headShots; });
    Begin();
    Run(0.1);

    Fire("Bullet_1", teammate.Owner().FindChild("head")->Position());
    ASSERT_TRUE(RunUntil([&] { return teammate.IsHit(); }, 2));
    // This is checked without running on, unlike a cleared stage, which waits for its stage-end
    // check. An enemy is still standing, so the loss does not depend on the enemy count.
    EXPECT_EQ(ends, (std::vector<LevelEndRecord>{{false, 1, LevelState::TeammateHit}})) << "in the same contact";
    EXPECT_EQ(headShots, 0) << "a teammate's head earns nothing";
    EXPECT_TRUE(teammate.Owner().RequireComponent<RagDollBehaviour>().Executed());
    EXPECT_FALSE(teammate.Owner().RequireComponent<Animator>().Enabled());

    // Another hit on the same teammate, with a full second to take effect, must not report a
    // second end.
    Fire("Bullet_2", teammate.Owner().FindChild("groin")->Position());
    Run(1);
    EXPECT_EQ(ends.size(), 1u);
}

} // namespace
} // namespace Tests
