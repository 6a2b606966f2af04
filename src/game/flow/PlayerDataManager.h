#pragma once

#include "core/lifecycle/Singletons.h"
#include "core/logging/Logger.h"
#include "core/storage/Cordel.h"
#include "game/flow/GameConfig.h"

namespace TarnwickGames::GameUtilities::Managers {

/// Owns the store of the player's progress. Reads and writes before the store exists log an error and keep the
/// default. The store saves on every write with GameConfig.AutoSave, otherwise at every global save event.
class PlayerDataManager final : public Orrin::AsyncSingleton<PlayerDataManager> {
public:
    PlayerDataManager();

    template <class T>
    static T Get(std::string_view key, const T& defaultValue = T{}) {
        const auto& store = Instance()._cordel;
        if (!store) {
            Instance()._logger.Error(fmt::format("Cordel is null, returning defaultValue for {}", key));
            return defaultValue;
        }
        return store->Get<T>(key, defaultValue);
    }

    template <class T>
    static void Set(std::string_view key, const T& value) {
        const auto& store = Instance()._cordel;
        if (!store) {
            Instance()._logger.Error(fmt::format("Cordel is null, couldn't save {}", key));
            return;
        }
        store->Set<T>(key, value);
    }

    static bool Has(std::string_view key);
    /// Takes the key out of the table in memory; storage follows at the next save, even with autosave.
    static void Remove(std::string_view key);
    static void Save();

    const std::shared_ptr<Models::GameConfig>& Config();

protected:
    void OnInitialize(Orrin::SetResult setResult) override;

private:
    void CheckIfNewVersionIsInstalled();
    void OnSave() { Save(); }
    void OnStoreError(CordelModule::CordelError error);

    Orrin::SetResult _initEvent;
    std::unique_ptr<CordelModule::Cordel> _cordel;
    std::shared_ptr<Models::GameConfig> _config;
    bool _errorRaised = false;
    TarnwickGames::Utilities::Logger& _logger;
};

} // namespace TarnwickGames::GameUtilities::Managers

namespace TarnwickGames::GameUtilities::Models {

/// The player's progress, one typed property for each key of the player's store.
namespace PlayerData {

std::uint64_t Level();
void SetLevel(std::uint64_t level);
std::uint64_t TotalHeadShot();
void SetTotalHeadShot(std::uint64_t count);
std::uint64_t TotalVandalism();
void SetTotalVandalism(std::uint64_t count);
std::uint64_t TotalExplosion();
void SetTotalExplosion(std::uint64_t count);
std::uint64_t TotalDoubleKill();
void SetTotalDoubleKill(std::uint64_t count);
std::uint32_t TotalAvarageAccuracy();
void SetTotalAvarageAccuracy(std::uint32_t accuracy);
bool Vibration();
void SetVibration(bool on);
std::string AppVersion();
void SetAppVersion(const std::string& version);

/// Whether this run is the first. Throws std::logic_error before the player data is ready.
bool FirstSession();
/// In memory only.
void SetFirstSession(bool firstSession);
/// False, with `isFirstSession` false, before the player data is ready.
bool TryGetFirstSession(bool& isFirstSession);
bool IsGameUpdated();
void SetIsGameUpdated(bool updated);
/// The version that ran before an update, as its components joined by dots.
const std::optional<std::string>& PreviousVersion();
void SetPreviousVersion(std::optional<std::string> version);

void SaveManually();

/// Two to four non-negative whole numbers joined by dots, or nothing.
std::optional<std::vector<std::uint64_t>> ParseVersion(std::string_view text);

} // namespace PlayerData
} // namespace TarnwickGames::GameUtilities::Models
