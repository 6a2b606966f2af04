/*
 * Keeps the score of one level and settles it when the game is over. LevelManager adds and removes
 * the listeners once in its own lifetime, while OnLevelLoad zeroes the bonus counters for each
 * level and waits for the player to be ready. PlayerReady then follows the gun's bullets and the
 * level's enemies, and OnGameOver turns those counts into an accuracy, coins and lifetime totals.
 */
#include "game/flow/LevelStatBehaviour.h"

#include "economy/inventory/Hollin.h"
#include "economy/inventory/HollinItemIds.h"
#include "engagement/audio/Rimsby.h"
#include "game/combat/BonusElements.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/Ragdolls.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"

#include <algorithm>

namespace Game::Behaviours {
namespace {

using TarnwickGames::RimsbyModule::Rimsby;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

} // namespace

// Each subscription here needs its counterpart in RemoveListeners, or an event could call into a
// destroyed object.
void LevelStatBehaviour::AddListeners() {
    RagDollChunkBehaviour::HeadShotBonus().Subscribe({this, &LevelStatBehaviour::OnHeadShotBonus});
    RagDollChunkBehaviour::CriticalHitBonus().Subscribe({this, &LevelStatBehaviour::OnCriticalHitBonus});
    BonusElementBehaviour::BonusElementHit().Subscribe({this, &LevelStatBehaviour::OnBonusElementHit});
    if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->GameOver.Subscribe({this, &LevelStatBehaviour::OnGameOver});
    }
    StageBehaviour::OnDoubleKill().Subscribe({this, &LevelStatBehaviour::OnDoubleKillBonus});
}

void LevelStatBehaviour::RemoveListeners() {
    RagDollChunkBehaviour::HeadShotBonus().Unsubscribe({this, &LevelStatBehaviour::OnHeadShotBonus});
    RagDollChunkBehaviour::CriticalHitBonus().Unsubscribe({this, &LevelStatBehaviour::OnCriticalHitBonus});
    BonusElementBehaviour::BonusElementHit().Unsubscribe({this, &LevelStatBehaviour::OnBonusElementHit});
    if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->GameOver.Unsubscribe({this, &LevelStatBehaviour::OnGameOver});
    }
    StageBehaviour::OnDoubleKill().Unsubscribe({this, &LevelStatBehaviour::OnDoubleKillBonus});
}

void LevelStatBehaviour::OnHeadShotBonus() {
    Rimsby::PlaySingleAudio("HeadShot", nullptr);
    ++Headshots;
}

void LevelStatBehaviour::OnCriticalHitBonus() {
    Rimsby::PlaySingleAudio("CriticalHit", nullptr);
    ++CriticalHits;
}

void LevelStatBehaviour::OnDoubleKillBonus() {
    Rimsby::PlaySingleAudio("DoubleKill", nullptr);
    ++DoubleKillShots;
}

// Other bonus types pass through uncounted.
void LevelStatBehaviour::OnBonusElementHit(BonusType type) {
    if (type == BonusType::Explosion) {
        ++ExplosionShots;
    } else if (type == BonusType::Vandalism) {
        ++VandalismShots;
    }
}

void LevelStatBehaviour::OnLevelLoad() {
    if (const LevelBehaviour* level = Managers::LevelManager::CurrentLevel()) {
        if (PlayerBehaviour* player = level->ActivePlayerBehaviour()) {
            // The gun is looked up only when this event arrives, not at load time.
            player->PlayerReadyToPlay.Subscribe({this, &LevelStatBehaviour::PlayerReady});
        }
    }
    Headshots = CriticalHits = VandalismShots = ExplosionShots = DoubleKillShots = 0;
    Accuracy = 100;
}

void LevelStatBehaviour::PlayerReady() {
    LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
    if (!level) {
        return;
    }
    if (const PlayerBehaviour* player = level->ActivePlayerBehaviour()) {
        if (GunBehaviour* gun = player->ActiveGunBehaviour()) {
            gun->BulletCount.Subscribe({this, &LevelStatBehaviour::UpdateBulletCount});
        }
    }
    // The subscription is made on the level itself, so it works even when no player or gun was
    // found above.
    level->ActiveEnemyCount.Subscribe({this, &LevelStatBehaviour::UpdateEnemyCount});
}

// The init call gives the starting count and later calls give what is left: 10 and then 7 mean 3
// bullets fired.
void LevelStatBehaviour::UpdateBulletCount(bool init, const int& value) {
    if (init) {
        _bulletCountAtTheStart = value;
        _updateBulletFirstTime = true;
    } else {
        _bulletCountAtTheEnd = value;
        // Before the first init call there is no starting count to compare with, so the value is
        // only noted.
        if (!_updateBulletFirstTime) {
            return;
        }
    }
    // When the remaining count rises above the start, say 12 against 10, the start moves up to 12
    // so that the difference does not turn negative.
    if (_bulletCountAtTheEnd > _bulletCountAtTheStart) {
        _bulletCountAtTheStart = _bulletCountAtTheEnd;
    }
}

void LevelStatBehaviour::UpdateEnemyCount(bool init, const int& value) {
    // Later values shrink as enemies fall, but the accuracy needs the number there were at the
    // beginning, so they are ignored.
    if (init) {
        _levelTotalEnemyCount = value;
    }
}

void LevelStatBehaviour::OnGameOver(bool /*win*/) {
    int fired = _bulletCountAtTheStart - _bulletCountAtTheEnd;
    // Counts left from a previous level can make the difference negative; that counts as no shot at all.
    if (fired <= 0) {
        fired = 100;
    }
    // Multiplying first keeps the integer division useful: 3 enemies and 6 shots give 300 / 6 =
    // 50. One bullet can kill two enemies, so 3 enemies with 2 shots would give 150, which is cut
    // to 100.
    Accuracy = std::clamp(_levelTotalEnemyCount * 100 / fired, 0, 100);
    GameManager* gameManager = GameManager::Instance();
    const auto* config = gameManager ? gameManager->Config().get() : nullptr;
    if (config && config->accuracyStep != 0) {
        // Only whole steps pay, because the division comes first: accuracy 50 with a step of 20
        // and a bonus of 5 gives 2 * 5 = 10 coins. A step of zero is excluded above.
        const int coins = Accuracy / config->accuracyStep * config->accuracyBonus;
        TarnwickGames::HollinModule::Hollin::AddItem(TarnwickGames::HollinModule::HollinItemIds::Coin, coins);
    }
    PlayerData::SetTotalHeadShot(PlayerData::TotalHeadShot() + static_cast<std::uint64_t>(Headshots));
    PlayerData::SetTotalDoubleKill(PlayerData::TotalDoubleKill() + static_cast<std::uint64_t>(DoubleKillShots));
    PlayerData::SetTotalVandalism(PlayerData::TotalVandalism() + static_cast<std::uint64_t>(VandalismShots));
    PlayerData::SetTotalExplosion(PlayerData::TotalExplosion() + static_cast<std::uint64_t>(ExplosionShots));
    // Half the weight goes to the level just played and half to everything before it: an old value
    // of 80 and a new 50 give 65.
    PlayerData::SetTotalAvarageAccuracy(
        (PlayerData::TotalAvarageAccuracy() + static_cast<std::uint32_t>(std::max(0, Accuracy))) / 2);
}

} // namespace Game::Behaviours
