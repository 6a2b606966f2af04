/*
 * Keeps the player's progress in a key-value store and gives the rest of the game typed access to
 * it. OnInitialize opens the store that the configuration asks for, compares the stored version
 * with the running one and reports the outcome; while there is no store, reads give their defaults
 * and writes are dropped. What the version check finds goes into one Session object in memory, so
 * it still holds for the run after the store has been brought up to date.
 */
#include "game/flow/PlayerDataManager.h"

#include "core/lifecycle/ModuleConfig.h"
#include "core/managers/GlobalEventsManager.h"

#include <charconv>
#include <stdexcept>

namespace TarnwickGames::GameUtilities {
namespace {

using Orrin::InitializationResult;

/// What lives in memory beside the store for the run.
struct Session {
    // Read from the store before the stored flag is cleared, so it can stay true for the rest of
    // the first run.
    bool isFirstSession = false;
    bool isGameUpdated = false;
    std::optional<std::string> previousVersion;
};

Session& TheSession() {
    return Engine::PerRun<Session>();
}

std::string RunningVersion() {
    return Engine::Runtime::Current().Host().application.version;
}

// The dot goes in only when text already stands before it: {1, 2, 0} gives "1.2.0".
std::string Joined(const std::vector<std::uint64_t>& components) {
    std::string text;
    for (const std::uint64_t component : components) {
        text += (text.empty() ? "" : ".") + std::to_string(component);
    }
    return text;
}

} // namespace

namespace Managers {

PlayerDataManager::PlayerDataManager()
    : _logger(TarnwickGames::Utilities::LogManager::GetLogger("PlayerDataManager")) {}

bool PlayerDataManager::Has(std::string_view key) {
    const auto& store = Instance()._cordel;
    if (!store) {
        Instance()._logger.Error(fmt::format("Cordel is null, returning false for {}", key));
        return false;
    }
    return store->Has(key);
}

void PlayerDataManager::Remove(std::string_view key) {
    const auto& store = Instance()._cordel;
    if (!store) {
        Instance()._logger.Error(fmt::format("Cordel is null, couldn't remove {}", key));
        return;
    }
    auto& table = store->StoredValues();
    if (const auto found = table.find(key); found != table.end()) {
        table.erase(found);
    }
}

void PlayerDataManager::Save() {
    const auto& store = Instance()._cordel;
    if (!store) {
        Instance()._logger.Error("Cordel is null, couldn't save cordel");
        return;
    }
    store->Save();
}

// Loads once and keeps the result. When the asset is missing the default object is kept too, so
// the error is logged once and no second load is tried.
const std::shared_ptr<Models::GameConfig>& PlayerDataManager::Config() {
    if (!_config) {
        _config = Orrin::TWUtility::LoadConfig<Models::GameConfig>();
        if (!_config) {
            _logger.Error("There is no Config/GameConfig: player data keeps the defaults");
            _config = std::make_shared<Models::GameConfig>();
        }
    }
    return _config;
}

void PlayerDataManager::OnInitialize(Orrin::SetResult setResult) {
    _initEvent = std::move(setResult);
    // A repeated start keeps the open store and only answers the new caller.
    if (_cordel) {
        _initEvent(InitializationResult::Initialized);
        return;
    }
    // The error handler may set this while the store is being opened, so it is cleared before and
    // read right after.
    _errorRaised = false;
    const auto& config = Config();
    if (!config->AutoSave) {
        Orrin::Managers::GlobalEventsManager::Save().Subscribe({this, &PlayerDataManager::OnSave});
    }
    const CordelModule::CordelErrorHandler onError{this, &PlayerDataManager::OnStoreError};
    bool failed = false;
    try { // the start reports, whatever happens in it
        if (config->DataType == Models::DataType::PersistentData) {
            _cordel = CordelModule::Cordel::PersistentPath("playerData", onError, config->AutoSave);
        } else {
            _cordel = CordelModule::Cordel::Preferences(
                Engine::Runtime::Current().Host().application.identifier + "_playerData", onError, config->AutoSave);
        }
        // After a load error the version check is skipped, so it writes neither a version nor a
        // first-session flag. The check needs `_cordel` assigned, since Get and Set reach the
        // store through the instance.
        failed = _errorRaised;
        if (!failed) {
            CheckIfNewVersionIsInstalled();
        }
    } catch (const std::exception& exception) {
        _logger.Fatal("Could not read the player data", exception);
        failed = true;
    }
    _initEvent(failed ? InitializationResult::FailedToInitialize : InitializationResult::Initialized);
}

void PlayerDataManager::OnStoreError(CordelModule::CordelError error) {
    _errorRaised = true;
    _logger.ErrorFormat("Error loading cordel: {0}", Engine::NameOf(error));
}

void PlayerDataManager::CheckIfNewVersionIsInstalled() {
    // A store without a version yields the running one, so a fresh install does not count as an
    // update; the first session has its own flag.
    const std::string stored = Get<std::string>("AppVersion", RunningVersion());
    const auto storedVersion = Models::PlayerData::ParseVersion(stored);
    const auto runningVersion = Models::PlayerData::ParseVersion(RunningVersion());
    // A version that does not parse ends the check here: nothing is written and the session is
    // left as it was.
    if (!storedVersion || !runningVersion) {
        return;
    }
    // Numbers are compared, not text: 1.10.0 is above 1.9.3. A downgrade is no update, yet the
    // lower version is stored all the same, so going up again later counts as one.
    const bool updated = *runningVersion > *storedVersion; // an absent component counts lower than any present one
    Set<std::string>("AppVersion", RunningVersion());
    Session& session = TheSession();
    session.isFirstSession = Get<bool>("FirstSession", true);
    // Stored 1.2.0 and running 1.3.0 give an update with "1.2.0" as the previous version. A first
    // session without an update leaves the previous version empty.
    if (updated || session.isFirstSession) {
        Set<bool>("FirstSession", false);
        session.isGameUpdated = updated;
        session.previousVersion = updated ? std::optional(Joined(*storedVersion)) : std::nullopt;
    }
}

} // namespace Managers

namespace Models::PlayerData {

using Managers::PlayerDataManager;

// The key strings here and below name the values in the player's saved data: a renamed key would
// read as its default, here 1.
std::uint64_t Level() {
    return PlayerDataManager::Get<std::uint64_t>("Level", 1);
}
void SetLevel(std::uint64_t level) {
    PlayerDataManager::Set<std::uint64_t>("Level", level);
}
std::uint64_t TotalHeadShot() {
    return PlayerDataManager::Get<std::uint64_t>("TotalHeadShot", 1);
}
void SetTotalHeadShot(std::uint64_t count) {
    PlayerDataManager::Set<std::uint64_t>("TotalHeadShot", count);
}
std::uint64_t TotalVandalism() {
    return PlayerDataManager::Get<std::uint64_t>("TotalVandalism", 1);
}
void SetTotalVandalism(std::uint64_t count) {
    PlayerDataManager::Set<std::uint64_t>("TotalVandalism", count);
}
std::uint64_t TotalExplosion() {
    return PlayerDataManager::Get<std::uint64_t>("TotalExplosion", 1);
}
void SetTotalExplosion(std::uint64_t count) {
    PlayerDataManager::Set<std::uint64_t>("TotalExplosion", count);
}
std::uint64_t TotalDoubleKill() {
    return PlayerDataManager::Get<std::uint64_t>("TotalDoubleKill", 1);
}
void SetTotalDoubleKill(std::uint64_t count) {
    PlayerDataManager::Set<std::uint64_t>("TotalDoubleKill", count);
}
std::uint32_t TotalAvarageAccuracy() {
    return PlayerDataManager::Get<std::uint32_t>("TotalAvarageAccuracy", 100);
}
void SetTotalAvarageAccuracy(std::uint32_t accuracy) {
    PlayerDataManager::Set<std::uint32_t>("TotalAvarageAccuracy", accuracy);
}
bool Vibration() {
    return PlayerDataManager::Get<bool>("Vibration", true);
}
void SetVibration(bool on) {
    PlayerDataManager::Set<bool>("Vibration", on);
}
// The version check overwrites this key with the running version, so the one before an update is
// found only in PreviousVersion().
std::string AppVersion() {
    return PlayerDataManager::Get<std::string>("AppVersion", RunningVersion());
}
void SetAppVersion(const std::string& version) {
    PlayerDataManager::Set<std::string>("AppVersion", version);
}

bool FirstSession() {
    if (!PlayerDataManager::Instance().IsReady()) {
        throw std::logic_error("Attempted to access PlayerData.FirstSession before initialization!");
    }
    return TheSession().isFirstSession;
}
void SetFirstSession(bool firstSession) {
    TheSession().isFirstSession = firstSession;
}
bool TryGetFirstSession(bool& isFirstSession) {
    isFirstSession = false;
    if (!PlayerDataManager::Instance().IsReady()) {
        return false;
    }
    isFirstSession = TheSession().isFirstSession;
    return true;
}
// Not guarded like FirstSession: before the version check it is simply false, unless it was set by
// hand.
bool IsGameUpdated() {
    return TheSession().isGameUpdated;
}
void SetIsGameUpdated(bool updated) {
    TheSession().isGameUpdated = updated;
}
const std::optional<std::string>& PreviousVersion() {
    return TheSession().previousVersion;
}
void SetPreviousVersion(std::optional<std::string> version) {
    TheSession().previousVersion = std::move(version);
}

void SaveManually() {
    PlayerDataManager::Save();
}

// Reads one number per round and then demands a dot or the end. "1.2.3" gives {1, 2, 3}; "1.2."
// fails because no digits follow the last dot, "1.2b" because of the letter, and "7" because one
// component is too few. A sign or a number beyond 64 bits is refused by from_chars.
std::optional<std::vector<std::uint64_t>> ParseVersion(std::string_view text) {
    std::vector<std::uint64_t> components;
    while (true) {
        std::uint64_t component = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), component);
        if (error != std::errc() || end == text.data()) {
            return std::nullopt;
        }
        components.push_back(component);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (text.empty()) {
            break;
        }
        if (text.front() != '.') {
            return std::nullopt;
        }
        text.remove_prefix(1);
    }
    if (components.size() < 2 || components.size() > 4) {
        return std::nullopt;
    }
    return components;
}

} // namespace Models::PlayerData
} // namespace TarnwickGames::GameUtilities
