#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/platform/AddressOpener.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DebugPanel.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Network.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "support/Folders.h"

#include <gtest/gtest.h>

#include <set>

namespace Tests {

using namespace Engine;
using Strings = std::vector<std::string>;

class RecordingLog final : public ILogSink {
public:
    struct Line {
        LogChannel channel;
        std::string tag;
        std::string text;
        std::string context;
    };

    void Write(LogChannel channel, std::string_view tag, std::string_view text, std::string_view context) override;

    std::vector<Line> Lines() const;
    /// How many lines contain the text.
    int Count(std::string_view text) const;
    /// The texts on the error and exception channels.
    Strings Errors() const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
};

/// Keeps the addresses that the game asks to open, so that no test starts a browser.
class RecordingAddressOpener final : public IAddressOpener {
public:
    void Open(const std::string& address) override { opened.push_back(address); }

    Strings opened;
};

/// The real file system, except that a test can stand in for assets and make the steps of a save fail.
class TestFileSystem final : public FileSystem {
public:
    enum class Step { None, Create, Write, Sync, Rename };

    std::optional<std::string> Read(const std::string& path) override;
    void Rename(const std::string& from, const std::string& to) override;

    std::map<std::string, std::optional<std::string>> standIns;
    /// Files whose reading fails as if another user owned them.
    std::set<std::string> unreadable;
    Step failing = Step::None;
    /// What the failing step reports.
    std::errc failure = std::errc::no_space_on_device;

private:
    int Create(const std::string& path) override;
    void Write(int file, std::string_view content) override;
    void Sync(int file) override;
    void FailAt(Step step) const;
};

/// A run on the virtual clock with the shipped assets and types and a temporary data folder, but with no load hooks
/// and no scene. Change `platform` and `program`, then call Start.
/// The test fails when an exception left a hook or a routine, unless `expectedEscapes` says so.
class RuntimeTest : public testing::Test {
protected:
    static constexpr double FrameTime = 1.0 / 60;

    RuntimeTest();
    ~RuntimeTest() override;

    /// Ends the present run, if any, as a kill would, and starts a new one on the same data folder.
    void Start();
    /// Quits in order and starts again.
    void Restart();
    void Frames(int count = 1);
    /// Runs frames for that much real time.
    void Run(double seconds);
    /// Runs frames until the condition holds, for that much real time at most. Returns whether it does.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 30);
    /// Runs frames without moving the clock until another thread or a socket has made the condition true.
    bool Await(const std::function<bool()>& condition);

    /// A finger down on that point of the screen for a frame, then up for a frame.
    void Tap(Vec2 point);
    /// A tap on the middle of the object's rectangle; fails the test when the object has none.
    void Tap(const SceneObject& object);
    template <class T>
    void Tap(const Handle<T>& part) {
        ASSERT_TRUE(part);
        Tap(part->Owner());
    }

    /// Stands in for the asset file, as in `SetAsset("Config/GameConfig.json", "{}")`. Nothing hides the file.
    void SetAsset(std::string_view file, std::optional<std::string> content);
    /// Lets assets name types of the test's own. Call it before Start.
    template <class... Types>
    void AddTypes() {
        program.registerTypes = [others = program.registerTypes](TypeRegistry& types) {
            others(types);
            types.Add<Types...>();
        };
    }
    void SetOnline(bool online) const;
    /// The option that the debug panel shows under that name, if any.
    static std::optional<DebugOption> FindOption(std::string_view category, std::string_view name);

    TemporaryFolder dataFolder;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<TestFileSystem> files = std::make_shared<TestFileSystem>();
    std::shared_ptr<FixedReachability> reachability = std::make_shared<FixedReachability>();
    std::shared_ptr<RecordingAddressOpener> addresses = std::make_shared<RecordingAddressOpener>();
    Platform platform;
    Program program;
    std::unique_ptr<Runtime> runtime;
    int expectedEscapes = 0;

    /// Ends the run while the members of a derived fixture still exist.
    void TearDown() override;

private:
    void Stop();

    int _escapes = 0;
};

} // namespace Tests
