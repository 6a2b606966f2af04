/*
 * Steps the whole game on a virtual clock and records what it does. Start builds a new runtime on
 * the session's data folder, and Frame then reports the finger, advances the clock, runs and times
 * one game frame, and lets Observe read the scenes. Level ends and game overs arrive as events,
 * which add an entry to the list of level ends and complete it; the win popup, read on later
 * frames, fills in the rest. Inputs and samples of the state go into one running hash. Start must
 * come before Frame, which uses the runtime without checking for it.
 */
#include "tools/playtest/driver/Session.h"

#include "app/App.h"
#include "core/lifecycle/Initialization.h"
#include "economy/inventory/Hollin.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Touchscreen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "game/combat/BonusElements.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/EnemyMBehaviour.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/Ragdolls.h"
#include "game/combat/TeammateBehaviour.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"
#include "standins/StandIns.h"
#include "standins/views/StandInScreens.h"
#include "tools/playtest/driver/Look.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/WinPopup.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Playtest {
namespace {

using namespace Engine;
using Game::Behaviours::LevelState;

/// The real files, but for the settings that would reach outside this machine.
class LocalFiles final : public FileSystem {
public:
    // The path is later compared as plain text, so the game must ask for the file by exactly this
    // spelling; any other path goes to the real file system.
    explicit LocalFiles(std::string assets) : _ntpSettings(std::move(assets) + "/Config/DateTimeUtilityConfig.json") {}

    std::optional<std::string> Read(const std::string& path) override {
        if (path == _ntpSettings) {
            return R"({"NtpServer": ""})"; // no time server: the clock of the machine is the network's
        }
        return FileSystem::Read(path);
    }

private:
    std::string _ntpSettings;
};

std::string MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "playtest-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's in place, so the pattern must be a string
    // of our own and holds the finished path afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

/// Whether the game scene is loaded and live, beside the level's own scene or not.
bool GameSceneLoaded() {
    const auto& scenes = ProjectSettings::Current().scenes;
    const auto game = std::ranges::find_if(scenes, [](const std::string& path) { return path.ends_with("/Game"); });
    if (game == scenes.end()) {
        return false;
    }
    // A scene's number is its position in the project's list: a game scene listed third is asked
    // for as number 2.
    const Scene* scene = Scenes::Find(static_cast<int>(game - scenes.begin()));
    return scene && scene->IsLive();
}

} // namespace

// The file is opened for appending, so runs and sessions that share a data folder add to one log.
// If it cannot be opened, Write skips the file but still counts errors.
CountingLog::CountingLog(const std::string& file) : _file(file, std::ios::app) {}

void CountingLog::Write(LogChannel channel, std::string_view tag, std::string_view text, std::string_view context) {
    // One lock covers the file, the count and the list, so lines from several threads do not mix.
    // The readers take it too, and RecentErrors returns a copy because a reference would outlive
    // the lock.
    const std::lock_guard lock(_mutex);
    std::string line = fmt::format("{:<9} [{}] {}", NameOf(channel), tag, text);
    if (!context.empty()) {
        line += fmt::format(" ({})", context);
    }
    if (_file) {
        _file << line << '\n';
    }
    // This relies on the order of the channels: whatever ranks at or after Error counts as an
    // error.
    if (channel >= LogChannel::Error) {
        ++_errors;
        _recentErrors.push_back(line);
        // The twenty-first error pushes out the oldest line, while the count goes on, so Errors
        // can be larger than the number of lines kept.
        if (_recentErrors.size() > 20) {
            _recentErrors.erase(_recentErrors.begin());
        }
    }
}

int CountingLog::Errors() const {
    const std::lock_guard lock(_mutex);
    return _errors;
}

std::vector<std::string> CountingLog::RecentErrors() const {
    const std::lock_guard lock(_mutex);
    return _recentErrors;
}

// The multiplier spreads neighbouring seeds apart: seed 0 passes 1 and seed 1 passes 2654435762.
// _options is declared before _chance, so it is already filled when the seed is read from it.
Session::Session(SessionOptions options) : _options(std::move(options)), _chance(_options.seed * 2654435761u + 1) {
    // This is noted before the folder is chosen, because the destructor deletes only a folder that
    // the session made itself. A folder named by the caller stays.
    _ownsFolder = _options.dataDir.empty();
    _dataFolder = _ownsFolder ? MakeTemporaryFolder() : _options.dataDir;
    std::filesystem::create_directories(_dataFolder);
    const std::string assets = _options.assetsDir.empty() ? PLAYTEST_ASSETS_DIR : _options.assetsDir;
    // The folder has to exist by now, since opening a file for writing does not create the
    // directories above it.
    _log = std::make_shared<CountingLog>(_dataFolder + "/playtest.log");
    _reachability->value =
        _options.offline ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;

    _platform.assetsFolder = assets;
    _platform.dataFolder = _dataFolder;
    _platform.seed = _options.seed;
    // The session keeps its own pointers to the clock, the log and the reachability, so that it
    // can drive and read them from outside, through one run after another.
    _platform.Provide<IClock>(_clock);
    _platform.Provide<ILogSink>(_log);
    _platform.Provide<FileSystem>(std::make_shared<LocalFiles>(assets));
    _platform.Provide<IReachability>(_reachability);
}

Session::~Session() {
    // The runtime goes first, so that no game is still using the folder while it is deleted. The
    // error code keeps a failed deletion from throwing out of the destructor.
    Kill();
    if (_ownsFolder) {
        std::error_code ignored;
        std::filesystem::remove_all(_dataFolder, ignored);
    }
}

void Session::Start() {
    // A run still going is dropped here as in a crash. Call Quit first when it should end in
    // order, as RestartAtLevel does.
    Kill();
    // Each run gets a seed of its own, so that a second run is not a replay of the first.
    Platform platform = _platform;
    // With seed 1 the runs get 1, 7920, 15839 and so on.
    platform.seed = _options.seed + static_cast<std::uint64_t>(_runs++) * 7919;
    // The outside SDKs are the local stand-ins, as in the desktop program, new for each run as in a new process.
    // No HTTP client: nothing leaves the machine.
    StandIns::ProvideStandIns(platform, {.dataFolder = _dataFolder});
    if (extendPlatform) {
        extendPlatform(platform);
    }
    _runtime = std::make_unique<Engine::Runtime>(platform, App::Game());
    Screen::Instance().size = _options.screen;
    // A finger held when the last run ended must not touch the new one. The watched managers and
    // the coin flag are cleared as well, so that Observe subscribes to this run's objects.
    _fingerDown = false;
    _fingerReleased = false;
    _watchedLevelManager = nullptr;
    _watchedGameManager = nullptr;
    _watchingCoins = false;
    _runtime->Start();
    StandIns::MountStandInScreens();
    // Only the counts of the level under way start again. Level ends, wins, losses, frame times
    // and the hash go on across runs.
    _current = {};
    using Game::Behaviours::RagDollChunkBehaviour;
    RagDollChunkBehaviour::HeadShotBonus().Subscribe({this, [this] { ++_current.headshots; }});
    RagDollChunkBehaviour::CriticalHitBonus().Subscribe({this, [this] { ++_current.criticalHits; }});
    Game::Behaviours::BonusElementBehaviour::BonusElementHit().Subscribe(
        {this, [this](Game::BonusType type) {
             _current.vandalism += type == Game::BonusType::Vandalism ? 1 : 0;
             _current.explosions += type == Game::BonusType::Explosion ? 1 : 0;
         }});
}

void Session::RestartAtLevel(std::uint64_t level) {
    TarnwickGames::GameUtilities::Models::PlayerData::SetLevel(level);
    // The level is written out before the run ends, so that the next runtime, which starts on the
    // same data folder, can load it.
    TarnwickGames::GameUtilities::Models::PlayerData::SaveManually();
    Quit();
    Start();
}

void Session::Quit() {
    if (_runtime) {
        // The runtime gets its orderly end first; Kill then collects its exception count and
        // destroys it. Without a run both steps do nothing.
        _runtime->Quit();
    }
    Kill();
}

void Session::Kill() {
    if (_runtime) {
        // The count dies with the runtime, so it is added up first. EscapedExceptions adds the
        // live run to this sum: 2 from ended runs and 1 so far make 3.
        _escapes += _runtime->EscapedExceptionCount();
        _runtime.reset();
    }
}

int Session::EscapedExceptions() const {
    return _escapes + (_runtime ? _runtime->EscapedExceptionCount() : 0);
}

void Session::Frame() {
    auto& touches = Touchscreen::Instance();
    // A held finger is reported on every frame, its release on one frame only, at the last
    // position. The third coordinate tells the two apart in the hash: a press at (10, 20) is mixed
    // as (10, 20, 1), its release as (10, 20, 0).
    if (_fingerDown) {
        touches.Report(0, _finger, true);
        Mix(Vec3(_finger, 1));
    } else if (_fingerReleased) {
        touches.Report(0, _finger, false);
        _fingerReleased = false;
        Mix(Vec3(_finger, 0));
    }
    // Game time moves by the same step however long the frame really takes. The steady clock only
    // measures the cost, and that measurement stays out of the hash, since it differs from one
    // execution to the next.
    _clock->Advance(FrameTime);
    Screen::Instance().size = _options.screen;
    const auto start = std::chrono::steady_clock::now();
    _runtime->Frame();
    const std::chrono::duration<float, std::milli> spent = std::chrono::steady_clock::now() - start;
    // Each bin is a hundredth of a millisecond: 3.456 ms goes to bin 346. A frame of two seconds
    // would be bin 200000 and is held at the last one, 99999.
    const auto bin = static_cast<std::size_t>(std::lround(spent.count() * 100));
    const std::size_t slot = std::min(bin, FrameTimeBins - 1);
    if (slot >= _frameTimes.size()) {
        _frameTimes.resize(slot + 1);
    }
    ++_frameTimes[slot];
    ++_frames;
    // Observing comes before the callback, so afterFrame sees the level, coins and level ends of
    // the frame just run.
    Observe();
    if (afterFrame) {
        afterFrame();
    }
}

void Session::Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        Frame();
    }
}

void Session::Run(double seconds) {
    // The time is rounded to whole frames: 0.6 seconds are 36 frames, and less than half a frame's
    // time runs none.
    Frames(static_cast<int>(std::lround(seconds / FrameTime)));
}

bool Session::RunUntil(const std::function<bool()>& condition, double seconds) {
    // The condition is tested before the first frame and again after each one, ahead of the
    // deadline. One that already holds costs no frame, and one that comes true on the last frame
    // still counts.
    for (const double end = Now() + seconds; !condition(); Frame()) {
        if (Now() >= end) {
            return false;
        }
    }
    return true;
}

void Session::Press(Vec2 point) {
    _finger = point;
    _fingerDown = true;
    // A press before the next frame cancels a release still waiting to be reported, so the game
    // sees one unbroken touch. Run a frame between the two when it should see two touches.
    _fingerReleased = false;
}

void Session::MoveTo(Vec2 point) {
    _finger = point;
}

void Session::Release() {
    // Without a finger down there is nothing to release, so the game is never told of the end of a
    // touch that did not begin.
    if (_fingerDown) {
        _fingerDown = false;
        _fingerReleased = true;
    }
}

void Session::Tap(Vec2 point) {
    Press(point);
    // Two frames report the finger down; of the next two, the first reports it up and the second
    // reports nothing.
    Frames(2);
    Release();
    Frames(2);
}

bool Session::TapControl(std::string_view name, double answer) {
    // The control is looked up once, without waiting, and nothing is touched when it is not found.
    // True means that the touch was made, not that the game acted on it.
    const std::optional<Tappable> found = FindTappable(name);
    if (!found) {
        return false;
    }
    Tap(found->point);
    Run(answer);
    return true;
}

void Session::SetPaused(bool paused) {
    _runtime->SetPaused(paused);
    // Pausing and the network are inputs like the finger, so they enter the hash too: 2 and 3 for
    // pause and resume, 4 and 5 for online and offline.
    Mix(paused ? 2 : 3);
}

void Session::SetOnline(bool online) {
    _reachability->value =
        online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    Mix(online ? 4 : 5);
}

bool Session::Online() const {
    return _reachability->value != NetworkReachability::NotReachable;
}

double Session::FrameMilliseconds(double share) const {
    // The rank is the place of the wanted frame when all are sorted by time: the median of 601
    // frames is number 301. The loop adds up bins until that many frames are seen. A share of 0 is
    // raised to the first frame, and without frames the result is 0.
    const auto rank = static_cast<long>(std::ceil(std::clamp(share, 0.0, 1.0) * _frames));
    long seen = 0;
    for (std::size_t bin = 0; bin < _frameTimes.size(); ++bin) {
        seen += _frameTimes[bin];
        if (seen >= std::max(rank, 1L)) {
            return static_cast<double>(bin) / 100;
        }
    }
    return 0;
}

bool Session::GameIsUp() const {
    using TarnwickGames::GameUtilities::Managers::PlayerDataManager;
    using TarnwickGames::HollinModule::Hollin;
    using TarnwickGames::Orrin::InitializationResult;
    // The game's singletons are made on first use, so nothing is asked of them before the game scene has made them.
    return _runtime && GameSceneLoaded() && PlayerDataManager::Instance().IsReady() &&
           Hollin::Instance().State().Value() == InitializationResult::Initialized;
}

void Session::Observe() {
    if (!GameIsUp()) {
        return;
    }
    using Game::GameManager;
    using Game::Managers::LevelManager;
    // Each manager is subscribed to once, when it first appears or replaces another. Subscribing
    // on every frame would record one level end many times.
    if (auto* levels = Scenes::FindComponent<LevelManager>(); levels && _watchedLevelManager.Get() != levels) {
        _watchedLevelManager = levels;
        levels->ActiveLevelEnd.Subscribe({this, &Session::OnLevelEnd});
    }
    if (auto* game = Scenes::FindComponent<GameManager>(); game && _watchedGameManager.Get() != game) {
        _watchedGameManager = game;
        game->GameOver.Subscribe({this, &Session::OnGameOver});
    }
    WatchCoins();
    ReadProgress();
    WatchLevel();
    ReadWinPopup();
    // At 60 frames a second this samples the state every half second.
    if (_frames % 30 == 0) {
        Mix(_level);
        Mix(static_cast<std::uint64_t>(_coins));
        MixPositions();
    }
}

void Session::ReadProgress() {
    using TarnwickGames::HollinModule::Hollin;
    _level = TarnwickGames::GameUtilities::Models::PlayerData::Level();
    _coins = Hollin::GetOwnedQuantity("coin");
    // The first reading is its own minimum, so the initial 0 in _coins does not pass for a low:
    // readings of 500, 300 and 450 give 300.
    _lowestCoins = std::min(_lowestCoins.value_or(_coins), _coins);
}

void Session::WatchCoins() {
    using TarnwickGames::HollinModule::Hollin;
    if (_watchingCoins) {
        return;
    }
    _watchingCoins = true;
    // A count that dips and comes back within one frame is seen too.
    const auto changed = [this](const std::string& item, int /*quantity*/) {
        if (item == "coin") {
            const int coins = Hollin::GetOwnedQuantity(item);
            _lowestCoins = std::min(_lowestCoins.value_or(coins), coins);
        }
    };
    Hollin::ItemAdded().Subscribe({this, changed});
    Hollin::ItemRemoved().Subscribe({this, changed});
}

void Session::WatchLevel() {
    const auto* level = Game::Managers::LevelManager::CurrentLevel();
    const auto* player = level ? level->ActivePlayerBehaviour() : nullptr;
    const auto* gun = player ? player->ActiveGunBehaviour() : nullptr;
    // Without a gun the earlier counts stay, so the last known bullets survive the moment when the
    // player or the level goes away.
    if (!gun) {
        return;
    }
    // Enemies and starting bullets keep their highest reading, bulletsAtEnd the latest: 30, 22 and
    // 17 bullets give a start of 30 and an end of 17.
    _current.enemies = std::max(_current.enemies, level->ActiveEnemyCount.Value());
    _current.bulletsAtStart = std::max(_current.bulletsAtStart, gun->BulletCount.Value());
    _current.bulletsAtEnd = gun->BulletCount.Value();
}

void Session::ReadWinPopup() {
    // Only the latest level end is looked at, and only a win whose coins are still unread; once
    // popupCoins is filled, the popup is left alone.
    if (_levelEnds.empty() || !_levelEnds.back().win || !_levelEnds.back().popupCoins.empty()) {
        return;
    }
    const auto* hub = Scenes::FindComponent<Game::Managers::UIManager>();
    auto* popup = hub ? hub->WinController() : nullptr;
    const Engine::Button* next = popup ? popup->View().NextLevelButton.Get() : nullptr;
    // A popup closed after the level before may keep its object: only one that opens again is this level's.
    if (!next || !popup->Owner().ActiveInHierarchy() || !(popup->View().IsOpening() || popup->View().IsOpen())) {
        return;
    }
    const auto text = [&](std::string_view name) {
        const SceneObject* object = popup->Owner().FindDescendant(name);
        const auto* label = object ? object->GetComponent<Engine::Text>() : nullptr;
        // A missing label gives a question mark, because an empty text means not read yet and
        // would be tried again on every frame.
        return label ? label->GetText() : std::string("?");
    };
    LevelEnd& end = _levelEnds.back();
    if (end.popupLevel.empty()) { // as the popup first shows
        end.popupLevel = text("LevelText");
    }
    if (next->IsInteractable()) { // the button goes on once the coins have counted up
        end.popupCoins = text("EarnedCoinText");
    }
}

void Session::OnLevelEnd(bool win, int stage, LevelState reason) {
    // The event comes before this frame's Observe, so the last counts are fetched here. _level and
    // _coins still hold what was read earlier, which makes them the values before payment.
    WatchLevel();
    LevelEnd end = _current;
    end.level = _level;
    end.win = win;
    end.stage = stage;
    end.reason = reason;
    end.coinsBefore = _coins;
    end.coinsAfter = _coins;
    _levelEnds.push_back(end);
    _current = {};
    // The three facts are packed into one number: stage 2, a reason of value 3 and a win give 32 +
    // 6 + 1 = 39.
    Mix(static_cast<std::uint64_t>(stage) * 16 + static_cast<std::uint64_t>(reason) * 2 + (win ? 1 : 0));
}

void Session::OnGameOver(bool win) {
    ++(win ? _won : _lost);
    // The coins are read again now, to catch what the level paid, and go to the entry that
    // OnLevelEnd added before.
    ReadProgress();
    if (!_levelEnds.empty()) {
        _levelEnds.back().coinsAfter = _coins;
    }
}

// This is the 64-bit FNV-1a step, taking the lowest byte first whatever the machine's byte order.
// The order of calls counts: the same values mixed in another order give another hash.
void Session::Mix(std::uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
        _hash = (_hash ^ ((value >> (byte * 8)) & 0xff)) * 1099511628211ull;
    }
}

void Session::Mix(Vec3 position) {
    // Millimetres, so that the hash speaks of where things are and not of the last bits of a sum.
    for (int axis = 0; axis < 3; ++axis) {
        // 1.25 becomes 1250. A negative coordinate wraps to a large unsigned number, which is
        // still the same for the same place.
        Mix(static_cast<std::uint64_t>(std::llround(static_cast<double>(position[axis]) * 1000)));
    }
}

void Session::MixPositions() {
    using namespace Game::Behaviours;
    // Objects are mixed in the order in which the scenes list them, so that order is part of the
    // hash as well.
    for (auto* player : Scenes::FindComponents<PlayerBehaviour>()) {
        Mix(player->Owner().Position());
        Mix(static_cast<std::uint64_t>(player->State.Value()));
    }
    for (auto* enemy : Scenes::FindComponents<EnemyBehaviour>()) {
        Mix(enemy->Owner().Position());
    }
    for (auto* enemy : Scenes::FindComponents<EnemyMBehaviour>()) {
        Mix(enemy->Owner().Position());
    }
    for (auto* teammate : Scenes::FindComponents<TeammateBehaviour>()) {
        Mix(teammate->Owner().Position());
    }
    if (const LevelBehaviour* level = Game::Managers::LevelManager::CurrentLevel()) {
        Mix(static_cast<std::uint64_t>(level->StageIndex()));
        Mix(static_cast<std::uint64_t>(level->ActiveEnemyCount.Value()));
    }
}

void Session::SpendTimeAway(double seconds) {
    // A day is 86400 seconds. No frame runs here, so the time simply lies between what the game
    // read before and what it reads next.
    _clock->SetUtcNow(_clock->UtcNow().AddSeconds(seconds));
}

} // namespace Playtest
