/*
 * Registers the types of the game itself: configuration and levels, combat, managers, cut-scene
 * tracks, and the shop with its payments and rewards. RegisterTypes calls it after the engine and
 * module lists and before the screens. A new behaviour or asset type has to be added here before
 * an asset can name it. The names come mainly from two places, the library namespace opened inside
 * the function and the Game namespace.
 */
#include "app/Types.h"
#include "economy/dailyrewards/DailyRewardManager.h"
#include "economy/shop/ShopManager.h"
#include "economy/shop/ShopScene.h"
#include "game/combat/BonusElements.h"
#include "game/combat/BulletBehaviour.h"
#include "game/combat/CameraManager.h"
#include "game/combat/CutSceneTracks.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/EnemyMBehaviour.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/OnScreenCustomJoystick.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PlayerModelBehaviour.h"
#include "game/combat/Ragdolls.h"
#include "game/combat/TeammateBehaviour.h"
#include "game/flow/GameConfig.h"
#include "game/flow/GameInitializeManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Levels.h"
#include "game/flow/ServiceManagers.h"

namespace App {

void RegisterGameTypes(Engine::TypeRegistry& types) {
    using namespace TarnwickGames::GameUtilities;
    // Names that begin with Models, Behaviours or Managers are found through the directive, in
    // TarnwickGames::GameUtilities. The Game namespace has inner namespaces of the same names, so
    // the Game:: prefix below must stay: Models::GameConfig and Game::Models::SoundDatabase come
    // from different namespaces.
    types.Add<Models::GameConfig, Models::TemplateLevelBaseAsset, Models::SceneLevelBaseAsset,
              Models::TemplateWithSceneLevelAsset, Behaviours::LevelBehaviourBase, Managers::GameInitializeManager,
              Managers::SplashUIManager, Managers::VersionTextManager>();
    types.Add<Game::Behaviours::GunBehaviour, Game::Behaviours::ScopeBehaviour, Game::Behaviours::PlayerBehaviour,
              Game::Behaviours::PlayerModelBehaviour, Game::Controller::PlayerController,
              Game::Behaviours::BulletBehaviour, Game::Behaviours::EnemyBulletBehaviour,
              Game::Behaviours::PlayerBulletBehaviour, Game::Behaviours::PlayerBulletSlowMotionBehaviour>();
    types.Add<Game::GameManager, Game::Managers::LevelManager, Game::Managers::SoundManager,
              Game::Managers::AnalyticsManager, Game::Models::SoundDatabase, Game::Behaviours::LevelBehaviour,
              Game::Behaviours::StageBehaviour, Game::Behaviours::RagDollChunkBehaviour,
              Game::Behaviours::RagDollBehaviour, Game::Behaviours::RagDollMBehaviour, Game::Behaviours::EnemyBehaviour,
              Game::Behaviours::EnemyMBehaviour, Game::Behaviours::GetOutFromRightCover,
              Game::Behaviours::TeammateBehaviour, Game::Behaviours::ExplosionBehaviour,
              Game::Behaviours::VandalismBehaviour, Game::Behaviours::EnemyExitPointBehaviour>();
    // The leading :: starts the lookup in the global namespace, past whatever the directive or App
    // makes visible under the name Game.
    types.Add<::Game::Managers::CameraManager>();
    types.Add<::Game::Managers::LevelSky>();
    // Each track is listed directly before its clip, six pairs in all; a new kind of track needs
    // both entries. The two third-person camera types at the end are outside the Timeline
    // namespace.
    types.Add<::Game::Timeline::Spline::SplineTrack, ::Game::Timeline::Spline::SplineClip,
              ::Game::Timeline::Rotate::RotateTrack, ::Game::Timeline::Rotate::RotateClip,
              ::Game::Timeline::Loop::LoopTrack, ::Game::Timeline::Loop::LoopClip,
              ::Game::Timeline::LevelEnd::LevelEndTrack, ::Game::Timeline::LevelEnd::LevelEndClip,
              ::Game::Timeline::DisableIK::DisableIKTrack, ::Game::Timeline::DisableIK::DisableIKClip,
              ::Game::Timeline::CutSceneEnd::CutSceneEndTrack, ::Game::Timeline::CutSceneEnd::CutSceneEndClip,
              ::Game::PassThirdPersonCamera, ::Game::PassThirdPersonCameraReceiver>();
    types.Add<Game::Utilities::OnScreenCustomJoystick>();
    // The shop is split over two calls: its data, payments and ShopManager here, the shop scene's
    // handler and views in the last call.
    types.Add<Game::GameItem, Game::Models::ShopDatabase, Game::Shop::LootBox::LootBoxDatabase, Game::Shop::CoinPayment,
              Game::Shop::RealPayment, Game::Shop::RewardedVideoPayment, Game::Managers::ShopManager>();
    types.Add<Game::Managers::AdsManager>();
    // Only the configuration of the daily rewards is registered; DailyRewardManager itself is
    // started by a row in LoadHooks.
    types.Add<TarnwickGames::DailyRewardSystem::Models::DailyRewardConfig>();
    types.Add<Game::Managers::ShopSceneManager, Game::Shop::ShopHandler, Game::Shop::ShopItemCellView,
              Game::Shop::LootBox::LootBoxPreviewBehaviour>();
}

} // namespace App
