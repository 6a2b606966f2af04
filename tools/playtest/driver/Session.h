#pragma once

#include "engine/base/Action.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Network.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/flow/GameTypes.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Playtest {

/// What a run is made of.
struct SessionOptions {
    std::uint64_t seed = 1;
    /// Empty for a temporary folder, removed with the session.
    std::string dataDir;
    /// The game sees no network at all; otherwise it sees a network that answers nothing but this machine.
    bool offline = false;
    Engine::Vec2 screen{540, 960};
    /// Empty for the shipped assets of this source tree.
    std::string assetsDir;
};

/// Keeps the log of every run of a session in the data folder, and counts the lines at Error and above.
class CountingLog final : public Engine::ILogSink {
public:
    explicit CountingLog(const std::string& file);

    void Write(Engine::LogChannel channel, std::string_view tag, std::string_view text,
               std::string_view context) override;

    int Errors() const;
    /// The latest lines at Error and above, oldest first.
    std::vector<std::string> RecentErrors() const;

private:
    mutable std::mutex _mutex;
    std::ofstream _file;
    int _errors = 0;
    std::vector<std::string> _recentErrors;
};

/// How one level ended, as the game reported it.
struct LevelEnd {
    std::uint64_t level = 0;
    bool win = false;
    int stage = 0;
    Game::Behaviours::LevelState reason = Game::Behaviours::LevelState::None;
    int coinsBefore = 0; ///< Coins when the level's end was reported, before the level paid anything.
    int coinsAfter = 0;  ///< Coins once the level has paid, before its popup.
    // What the driver saw of the level, counted apart from the game's own statistics.
    int headshots = 0;
    int criticalHits = 0;
    int vandalism = 0;
    int explosions = 0;
    int enemies = 0;        ///< The most enemies that the level had alive at once.
    int bulletsAtStart = 0; ///< The most bullets that the player's gun held.
    int bulletsAtEnd = 0;
    // What the win popup of this level showed: its level from its first frame, its coins once counted up.
    std::string popupLevel;
    std::string popupCoins;
};

/// The whole game on the virtual clock, headless, with one finger on its touchscreen. Runs follow each other on one
/// data folder: Quit ends one in order, Kill as a crash would, and Start makes the next.
class Session : public Engine::Receiver {
public:
    static constexpr double FrameTime = 1.0 / 60;

    explicit Session(SessionOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Start();
    /// With the game up, stores that level number and starts the next run on it, so that play begins there.
    void RestartAtLevel(std::uint64_t level);
    void Quit();
    void Kill();
    bool Running() const { return _runtime != nullptr; }
    Engine::Runtime& Runtime() const { return *_runtime; }
    const SessionOptions& Options() const { return _options; }
    const std::string& DataFolder() const { return _dataFolder; }

    void Frame();
    void Frames(int count);
    void Run(double seconds);
    /// Runs frames until the condition holds, for that much game-clock time at most. Returns whether it does.
    bool RunUntil(const std::function<bool()>& condition, double seconds);
    double Now() const { return _clock->Monotonic(); }

    // The finger. Each takes effect at the next frame.
    void Press(Engine::Vec2 point);
    void MoveTo(Engine::Vec2 point);
    void Release();
    bool FingerDown() const { return _fingerDown; }
    Engine::Vec2 Finger() const { return _finger; }
    /// Down and up again, over four frames.
    void Tap(Engine::Vec2 point);
    /// Taps the control of that name when a touch would reach it, and lets the game answer.
    bool TapControl(std::string_view name, double answer = 0.6);

    /// Moves the wall clock on by that many seconds, as days spent away from the game do. For between runs.
    void SpendTimeAway(double seconds);

    void SetPaused(bool paused);
    void SetOnline(bool online);
    bool Online() const;

    /// The driver's own chance, apart from the game's.
    Engine::Random& Chance() { return _chance; }

    /// Called after every frame.
    std::function<void()> afterFrame;
    /// Adds what the host has beside the stand-ins to every run's platform, such as a video decoder.
    std::function<void(Engine::Platform&)> extendPlatform;

    // What the run has shown so far.
    const std::vector<LevelEnd>& LevelEnds() const { return _levelEnds; }
    int LevelsWon() const { return _won; }
    int LevelsLost() const { return _lost; }
    /// The player's level number, as last read while the game was up; 0 before that.
    std::uint64_t Level() const { return _level; }
    int Coins() const { return _coins; }
    int FrameCount() const { return _frames; }
    int Errors() const { return _log->Errors(); }
    const CountingLog& Log() const { return *_log; }
    int EscapedExceptions() const;
    std::uint64_t StateHash() const { return _hash; }
    /// The library's time for a frame at that share of all frames (0.5 for the median), in milliseconds, to a
    /// hundredth.
    double FrameMilliseconds(double share) const;
    /// Whether the game scene is up and the player's data and inventory have started.
    bool GameIsUp() const;
    /// The lowest coin count that the session has seen, at the end of a frame or on any change of the inventory;
    /// the count at the end while the game was never up.
    int LowestCoins() const { return _lowestCoins.value_or(_coins); }

private:
    void Observe();
    void ReadProgress();
    void Mix(std::uint64_t value);
    void Mix(Engine::Vec3 position);
    void MixPositions();
    void OnLevelEnd(bool win, int stage, Game::Behaviours::LevelState reason);
    void OnGameOver(bool win);
    void WatchLevel();
    void WatchCoins();
    void ReadWinPopup();

    SessionOptions _options;
    std::string _dataFolder;
    bool _ownsFolder = false;
    std::shared_ptr<Engine::VirtualClock> _clock = std::make_shared<Engine::VirtualClock>();
    std::shared_ptr<CountingLog> _log;
    std::shared_ptr<Engine::FixedReachability> _reachability = std::make_shared<Engine::FixedReachability>();
    Engine::Platform _platform;
    std::unique_ptr<Engine::Runtime> _runtime;
    Engine::Random _chance;
    int _runs = 0;

    bool _fingerDown = false;
    bool _fingerReleased = false;
    Engine::Vec2 _finger{0};

    std::vector<LevelEnd> _levelEnds;
    LevelEnd _current; ///< The counts of the level under way.
    int _won = 0;
    int _lost = 0;
    std::uint64_t _level = 0;
    int _coins = 0;
    std::optional<int> _lowestCoins;
    int _frames = 0;
    int _escapes = 0;
    std::uint64_t _hash = 14695981039346656037ull;
    /// How many frames took each hundredth of a millisecond, up to the slowest frame so far; the last of
    /// FrameTimeBins holds all longer ones.
    static constexpr std::size_t FrameTimeBins = 100000;
    std::vector<int> _frameTimes;
    Engine::Handle<Engine::Component> _watchedLevelManager;
    Engine::Handle<Engine::Component> _watchedGameManager;
    bool _watchingCoins = false; ///< Whether this run's inventory tells the session of its changes.
};

} // namespace Playtest
