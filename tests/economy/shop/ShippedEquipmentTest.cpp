/*
 * Loads shipped levels in a pared-down scene and checks that equipped items end up on the player's
 * model and that characters hold their guns. The fixture replaces the first scene and leaves the
 * other settings as shipped. Launch then starts the managers, sets the level number and waits for
 * the level and its player. The tests read the scene tree after a few frames, because dressing is
 * not finished at once.
 */
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/PauseStateManager.h"
#include "economy/inventory/Hollin.h"
#include "economy/shop/ShopManager.h"
#include "game/combat/CharacterBehaviour.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerModelBehaviour.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"
#include "support/RuntimeTest.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Tests {
namespace {

using namespace Game::Behaviours;
using Game::GameItem;
using Game::Managers::LevelManager;
using Game::Managers::ShopManager;

/// The shipped levels, catalogue and equipment, with a game scene of just the managers, so that a level loads and
/// its player dresses as in the game.
struct ShippedEquipment : RuntimeTest {
    ShippedEquipment() {
        std::ifstream file(SourcePath("assets/Config/ProjectSettings.json"));
        // The last two arguments make a broken file throw and let the settings contain comments.
        nlohmann::json settings = nlohmann::json::parse(file, nullptr, true, true);
        // Just the first scene is exchanged; the rest of the shipped settings is written back
        // unchanged.
        settings["scenes"][0] = "Test/Game";
        SetAsset("Config/ProjectSettings.json", settings.dump());
        SetAsset("Test/Game.json", R"({"children": [{"name": "managers", "GameManager": {}, "ShopManager": {},
            "LevelManager": {"bulletPool": {"template": "@Props/Bullets#EnemyBullet"}}}]})");
        // Set in the constructor so that it holds before Launch calls Start.
        program.loadsFirstScene = true;
    }

    /// Loads the level of that number with the player ready to play; null when it does not come.
    LevelBehaviour* Launch(std::uint64_t number) {
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::PauseStateManager::Inject();
        TarnwickGames::GameUtilities::Managers::PlayerDataManager::Instance().Initialize();
        TarnwickGames::HollinModule::Hollin::Instance().Initialize();
        // The number is set after the player data is initialized and before the wait below, in
        // which the level appears.
        TarnwickGames::GameUtilities::Models::PlayerData::SetLevel(number);
        if (!RunUntil([] { return LevelManager::CurrentLevel() != nullptr; }, 3)) {
            return nullptr;
        }
        LevelBehaviour* level = LevelManager::CurrentLevel();
        // A second wait, because a level can be current before its player is ready. Both failures
        // give null, so the calling test can stop with its own assertion.
        if (!RunUntil([level] { return level->ActivePlayerBehaviour()->IsPlayerReadyToPlay(); }, 3)) {
            return nullptr;
        }
        return level;
    }

    /// The tags of what the model wears: on the body, the head and in the hand.
    static Strings Worn(const PlayerModelBehaviour& model) {
        Strings tags;
        // The order of the parents fixes the order of the result, which the tests compare exactly:
        // body, head, then hand.
        for (const SceneObject* parent :
             {model.playerTransform.Get(), model.playerHeadTransform.Get(), model.rightHand.Get()}) {
            for (const SceneObject* child : parent->Children()) {
                // Direct children with other tags are parts of the model itself and are left out.
                if (child->Tag().starts_with("Shop_") || child->Tag() == "Gun") {
                    tags.push_back(child->Name() + " " + child->Tag());
                }
            }
        }
        return tags;
    }
};

TEST_F(ShippedEquipment, ThePlayerWearsWhatIsEquippedAndFiresTheEquippedBullet) {
    LevelBehaviour* level = Launch(1);
    ASSERT_NE(level, nullptr);
    PlayerBehaviour* player = level->ActivePlayerBehaviour();
    const auto* model = player->Owner().GetComponentInChildren<PlayerModelBehaviour>();
    ASSERT_NE(model, nullptr);
    Frames(2); // the last of the four loads
    // Nothing has been equipped by the test yet, so this is the outfit of a fresh start.
    EXPECT_EQ(Worn(*model), (Strings{"Bottom0 Shop_Bottom", "Top0 Shop_Top", "Helmet0 Shop_Helmet", "Gun0 Gun"}));
    GunBehaviour* gun = player->ActiveGunBehaviour();
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->IsThisPlayerGun());
    EXPECT_EQ(gun->currentBullet, "Shop/Bullets#Bullet0");

    // Equipping elsewhere dresses the model at once: another gun replaces the first, a bullet only changes rounds.
    ShopManager& shop = *ShopManager::Instance();
    std::shared_ptr<GameItem> item;
    // A failed lookup ends the test here, before an empty item could be equipped.
    ASSERT_TRUE(ShopManager::TryGetGameItem("Gun5", item));
    shop.Equip(item);
    ASSERT_TRUE(ShopManager::TryGetGameItem("Bullet3", item));
    shop.Equip(item);
    Frames(2);
    EXPECT_EQ(Worn(*model), (Strings{"Bottom0 Shop_Bottom", "Top0 Shop_Top", "Helmet0 Shop_Helmet", "Gun5 Gun"}));
    // The gun is fetched anew, since the pointer taken above belongs to the one that was replaced.
    // The new gun must also carry the new bullet.
    EXPECT_EQ(player->ActiveGunBehaviour()->Owner().Name(), "Gun5");
    EXPECT_EQ(player->ActiveGunBehaviour()->currentBullet, "Shop/Bullets#Bullet3");

    // The count is compared with its value before the shot, so the test does not depend on the
    // size of Gun5's magazine.
    const int bullets = player->ActiveGunBehaviour()->BulletCount.Value();
    player->State.SetValue(Game::GameState::FreeLook);
    player->ScopeActivate(true);
    player->ShootTheGun();
    // The round may leave some frames after the trigger, hence a wait instead of an immediate
    // check.
    EXPECT_TRUE(RunUntil([&] { return player->ActiveGunBehaviour()->BulletCount.Value() < bullets; }, 1));
}

TEST_F(ShippedEquipment, EveryCharacterOfEveryStageHoldsTheFirstGun) {
    for (std::uint64_t number = 1; number <= 5; ++number) {
        SCOPED_TRACE(fmt::format("level {}", number));
        // Each pass starts afresh, so nothing from one level carries over in the pointers used
        // here.
        LevelBehaviour* level = Launch(number);
        ASSERT_NE(level, nullptr);
        Game::GameManager::Instance()->OnLevelStarted();
        level->LevelStarted();
        Frames(2);
        for (SceneObject* stage : level->Owner().Children()) {
            // A level has other children too; those not named as a stage are passed over.
            if (!stage->Name().starts_with("Stage")) {
                continue;
            }
            // Each stage is switched on by hand, as the test does not play through the level to
            // reach it. The frames after it give its characters time to take up their guns.
            stage->SetActive(true);
            Frames(2);
            for (CharacterBehaviour* character : stage->GetComponentsInChildren<CharacterBehaviour>()) {
                const GunBehaviour* gun = character->gunBehaviour.Get();
                // Fatal, because the next checks read through the pointer; the message tells which
                // character of which stage has no gun.
                ASSERT_NE(gun, nullptr) << stage->Name() << "/" << character->Owner().Name();
                EXPECT_EQ(gun->Owner().Name(), "Gun0");
                // A gun of the right name is not enough: it also needs its firing point set.
                EXPECT_NE(gun->bulletFirePosition.Get(), nullptr);
            }
        }
    }
}

} // namespace
} // namespace Tests
