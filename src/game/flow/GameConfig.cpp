/*
 * Lists the configuration's fields by name for the engine, ties a part of them to remote keys, and
 * picks the level order to play. Values flow from the asset or a remote setting through Describe
 * into the public members. A level order that arrives remotely is tested by CheckLevelOrders,
 * while a bad index into the orders is tolerated and resolved in CurrentLevelOrder when it is
 * read.
 */
#include "game/flow/GameConfig.h"

#include "engine/assets/Resources.h"

#include <fmt/format.h>

#include <stdexcept>

namespace TarnwickGames::GameUtilities::Models {

using Json = Engine::RemoteSettingAttribute::Parser;

namespace {

/// A level order from outside must name levels that exist, or every later launch would fail on it.
void CheckLevelOrders(const std::vector<LevelOrderList>& orders) {
    // Refusal is signalled by throwing and acceptance by returning normally. The first fault found
    // ends the check, so the message names one problem even if the data holds several.
    if (orders.empty()) {
        throw std::invalid_argument("There is no level order");
    }
    for (const LevelOrderList& list : orders) {
        // An order without slots would pass the loop below unnoticed, since there would be nothing
        // in it to look up.
        if (list.levelOrders.empty()) {
            throw std::invalid_argument(fmt::format("The level order {} is empty", list.levelOrderIndex));
        }
        for (const LevelOrder& slot : list.levelOrders) {
            // A slot whose order is 12 needs the resource "Levels/Level.12". The slot's index and
            // the list's levelOrderIndex play no part in the lookup.
            if (!Engine::Resources::Exists(fmt::format("Levels/Level.{}", slot.order))) {
                throw std::invalid_argument(fmt::format("There is no level {}", slot.order));
            }
        }
    }
}

} // namespace

void LevelOrder::Describe(Engine::Fields& fields) {
    fields.Add("order", order);
    fields.Add("persistentScene", persistentScene);
    fields.Add("index", index);
}

void LevelOrderList::Describe(Engine::Fields& fields) {
    fields.Add("levelOrderIndex", levelOrderIndex);
    fields.Add("levelOrders", levelOrders);
}

void CrossPromoLevels::Describe(Engine::Fields& fields) {
    fields.Add("mainSmall", mainSmall);
    fields.Add("winSmall", winSmall);
    fields.Add("winLarge", winLarge);
}

// The first string is the field's own name and the one given to Remote is the key of the remote
// setting. They are independent and sometimes differ, as with burstBulletCount and
// "BurstBulletCount" or sceneId and "gameSceneId", so renaming one must not silently rename the
// other. A field without Remote has no remote key here.
void GameConfig::Describe(Engine::Fields& fields) {
    fields.Add("EnableAds", EnableAds);
    fields.Add("levelOrderIndexAB", levelOrderIndexAB).Remote("levelOrderIndexAB");
    // No check is attached to the index: one that fits no position is dealt with by
    // CurrentLevelOrder.
    fields.Add("levelOrderIndex", levelOrderIndex).Remote("levelOrderIndex");
    // The orders are nested lists, so the remote value is read as JSON and not as a single number
    // or text.
    fields.Add("allLevelOrder", allLevelOrder).Remote("allLevelOrders", Json::JSON).Check(&CheckLevelOrders);
    fields.Add("environmentTitles", environmentTitles);
    fields.Add("UIButtonAppear", UIButtonAppear);
    fields.Add("delayForNextBullet", delayForNextBullet).Remote("delayForNextBullet");
    fields.Add("totalBulletCount", totalBulletCount).Remote("totalBulletCount");
    fields.Add("bulletSpeed", bulletSpeed).Remote("bulletSpeed");
    fields.Add("bulletForce", bulletForce).Remote("bulletForce");
    fields.Add("ragdollYForce", ragdollYForce);
    fields.Add("autoBulletSpeed", autoBulletSpeed);
    fields.Add("autoBulletRange", autoBulletRange);
    fields.Add("burstBulletCount", burstBulletCount).Remote("BurstBulletCount");
    fields.Add("burstBulletDelay", burstBulletDelay).Remote("BurstBulletDelay");
    fields.Add("recoilStrengthY", recoilStrengthY).Remote("RecoilStrengthY");
    fields.Add("recoilStrengthX", recoilStrengthX).Remote("RecoilStrengthX");
    fields.Add("recoilStrengthXOnShot", recoilStrengthXOnShot).Remote("RecoilStrengthXOnShot");
    fields.Add("scopeRadius", scopeRadius);
    fields.Add("zoomMultiplier", zoomMultiplier).Remote("ZoomMultiplier");
    fields.Add("playerRotationXRange", playerRotationXRange);
    fields.Add("playerRotationYRange", playerRotationYRange);
    fields.Add("freeLookRotationSpeed", freeLookRotationSpeed).Remote("freeLookRotationSpeed");
    fields.Add("rotationSpeed", rotationSpeed).Remote("rotationSpeed");
    fields.Add("zoomInRotationSpeed", zoomInRotationSpeed);
    fields.Add("isZoomActive", isZoomActive);
    fields.Add("playerHealth", playerHealth).Remote("playerHealth");
    fields.Add("playerHealthMod", playerHealthMod).Remote("playerHealthMod");
    fields.Add("levelCompleteReward", levelCompleteReward);
    fields.Add("headshotBonus", headshotBonus);
    fields.Add("criticalHitBonus", criticalHitBonus);
    fields.Add("doubleKillBonus", doubleKillBonus);
    fields.Add("accuracyBonus", accuracyBonus);
    fields.Add("accuracyStep", accuracyStep);
    fields.Add("vandalismBonus", vandalismBonus);
    fields.Add("explosionBonus", explosionBonus);
    fields.Add("chestBonus", chestBonus);
    fields.Add("enemyBulletCount", enemyBulletCount);
    fields.Add("enemyBulletPeriodTime", enemyBulletPeriodTime);
    fields.Add("slowMotionDeath", slowMotionDeath).Remote("slowMotionDeath");
    fields.Add("slowMotionLevelPeriodIndex", slowMotionLevelPeriodIndex).Remote("slowMotionLevelPeriodIndex");
    fields.Add("slowMotionLevelPeriod", slowMotionLevelPeriod);
    fields.Add("OpenRateUsLevel", OpenRateUsLevel);
    fields.Add("dailyRewardFirstLevel", dailyRewardFirstLevel);
    fields.Add("levelLoadingImage", levelLoadingImage);
    fields.Add("rewardMultiplierIndicatorDuration", rewardMultiplierIndicatorDuration);
    fields.Add("returningFreeLookDuration", returningFreeLookDuration);
    fields.Add("tutorialLookPartWaitingSeconds", tutorialLookPartWaitingSeconds);
    fields.Add("scopeCameraZoomValue", scopeCameraZoomValue);
    fields.Add("edgeInputDivider", edgeInputDivider);
    fields.Add("loseExtraBullet", loseExtraBullet);
    fields.Add("crossPromoLevelList", crossPromoLevelList);
    fields.Add("_frameRates", _frameRates);
    fields.Add("TargetFrameRate", TargetFrameRate);
    fields.Add("DataType", DataType);
    fields.Add("AutoSave", AutoSave);
    fields.Add("DisableAutoLoadNextSceneOnDebug", DisableAutoLoadNextSceneOnDebug);
    fields.Add("sceneId", sceneId).Remote("gameSceneId");
    fields.Add("OpenDebugMenuOnTestDevices", OpenDebugMenuOnTestDevices).Remote("openDebugMenuOnTestDevices");
    fields.Add("TestDeviceIds", TestDeviceIds).Remote("gameTestDeviceIds", Json::JSON);
    fields.Add("IsMarloInitializationEssential", IsMarloInitializationEssential)
        .Remote("IsMarloInitializationEssential");
    fields.Add("IsInternetRequiredForPrandle", IsInternetRequiredForPrandle).Remote("IsInternetRequiredForPrandle");
    // Each name here adds one step to the start-up count in GameInitializeManager, so a name that
    // is never reported there keeps the game scene from being activated.
    fields.Add("CustomProcesses", CustomProcesses);
}

// Returns null when there are no orders at all, which callers must test for. The pointer leads
// into allLevelOrder itself, so it must not be kept across a change of that vector.
const LevelOrderList* GameConfig::CurrentLevelOrder() const {
    if (allLevelOrder.empty()) {
        return nullptr;
    }
    // The size is cast to int to keep the comparison signed. With two orders, index 1 gives the
    // second, while 2 and -1 both fall back to the first.
    const bool valid = levelOrderIndex >= 0 && levelOrderIndex < static_cast<int>(allLevelOrder.size());
    return &allLevelOrder[valid ? levelOrderIndex : 0];
}

} // namespace TarnwickGames::GameUtilities::Models
