/*
 * Runs the engine under a test's control: the clock, log, file system, network state and address
 * opener are test objects handed to the platform before a runtime is built. Start makes a runtime,
 * the frame helpers move the test clock and the run forward together, and TearDown ends the run
 * and compares the exceptions that escaped with the number expected. The test objects belong to
 * the fixture, so they and the data folder outlast a restart. Files can be replaced, made
 * unreadable or made to fail at a chosen step.
 */
#include "support/RuntimeTest.h"

#include "app/App.h"
#include "engine/platform/Touchscreen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <system_error>
#include <thread>

namespace Tests {

void RecordingLog::Write(LogChannel channel, std::string_view tag, std::string_view text, std::string_view context) {
    // The log may be written and read from different threads, so the lines are touched under the
    // lock.
    const std::lock_guard lock(_mutex);
    _lines.push_back({channel, std::string(tag), std::string(text), std::string(context)});
}

std::vector<RecordingLog::Line> RecordingLog::Lines() const {
    const std::lock_guard lock(_mutex);
    // A copy, so that callers can go through the lines while others are still being written.
    return _lines;
}

int RecordingLog::Count(std::string_view text) const {
    return static_cast<int>(
        std::ranges::count_if(Lines(), [&](const Line& line) { return line.text.find(text) != std::string::npos; }));
}

Strings RecordingLog::Errors() const {
    Strings errors;
    for (const Line& line : Lines()) {
        // Relies on the order of the channels: those from Error upwards count as errors.
        if (line.channel >= LogChannel::Error) {
            errors.push_back(line.text);
        }
    }
    return errors;
}

void RecordingLog::Clear() {
    const std::lock_guard lock(_mutex);
    _lines.clear();
}

std::optional<std::string> TestFileSystem::Read(const std::string& path) {
    if (unreadable.contains(path)) {
        throw std::system_error(EACCES, std::generic_category(), "cannot open " + path);
    }
    const auto standIn = standIns.find(path);
    // An entry without content reads as a file that does not exist, even if the disk has one.
    return standIn == standIns.end() ? FileSystem::Read(path) : standIn->second;
}

void TestFileSystem::Rename(const std::string& from, const std::string& to) {
    // Fails before the disk is touched, so the old file keeps its name.
    FailAt(Step::Rename);
    FileSystem::Rename(from, to);
}

int TestFileSystem::Create(const std::string& path) {
    FailAt(Step::Create);
    return FileSystem::Create(path);
}

void TestFileSystem::Write(int file, std::string_view content) {
    // Half is written before the scripted failure, as when a disk fills up: of 11 bytes, 5 are in
    // the file when it throws.
    FileSystem::Write(file, content.substr(0, content.size() / 2));
    FailAt(Step::Write);
    FileSystem::Write(file, content.substr(content.size() / 2));
}

void TestFileSystem::Sync(int) {
    FailAt(Step::Sync);
}

void TestFileSystem::FailAt(Step step) const {
    if (failing == step) {
        throw std::system_error(std::make_error_code(failure), "scripted failure");
    }
}

RuntimeTest::RuntimeTest() : program{.registerTypes = App::RegisterTypes, .loadsFirstScene = false} {
    // Set before SetAsset below, which builds its key from this folder.
    platform.assetsFolder = SourcePath("assets");
    platform.dataFolder = dataFolder.Path();
    platform.Provide<IClock>(clock);
    platform.Provide<ILogSink>(log);
    platform.Provide<FileSystem>(files);
    platform.Provide<IReachability>(reachability);
    platform.Provide<IAddressOpener>(addresses);
    SetAsset("Config/DateTimeUtilityConfig.json", R"({"NtpServer": ""})"); // tests ask no server outside
}

RuntimeTest::~RuntimeTest() = default;

void RuntimeTest::TearDown() {
    // The last run has to be stopped first, as that is what adds its escaped exceptions to the
    // total.
    Stop();
    EXPECT_EQ(_escapes, expectedEscapes) << "exceptions left hooks or routines";
    for (const RecordingLog::Line& line : log->Lines()) {
        if (HasFailure() && line.channel != LogChannel::Log) {
            std::cout << NameOf(line.channel) << ' ' << line.tag << ": " << line.text << ' ' << line.context << '\n';
        }
    }
}

void RuntimeTest::Start() {
    // The old runtime must be gone before the new one is made; the assignment alone would build
    // the new one while the old still lived.
    Stop();
    runtime = std::make_unique<Runtime>(platform, program);
    runtime->Start();
}

void RuntimeTest::Restart() {
    // Quits in order first, unlike a bare Start, which drops the old run without it. Needs a run.
    runtime->Quit();
    Start();
}

void RuntimeTest::Stop() {
    // Read before the runtime goes, and summed over all runs of the test. Without a run this adds
    // nothing.
    _escapes += runtime ? runtime->EscapedExceptionCount() : 0;
    runtime.reset();
}

void RuntimeTest::Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        // Time moves before the frame, so the frame sees the new time.
        clock->Advance(FrameTime);
        runtime->Frame();
    }
}

void RuntimeTest::Run(double seconds) {
    // Rounded to the nearest frame, so less than half a frame runs none.
    Frames(static_cast<int>(std::lround(seconds / FrameTime)));
}

bool RuntimeTest::RunUntil(const std::function<bool()>& condition, double seconds) {
    // The condition is tested before the time, so one that already holds runs no frame, and the
    // last frame's result still counts. Seconds are the test clock's.
    for (const double end = clock->Monotonic() + seconds; !condition(); Frames()) {
        if (clock->Monotonic() >= end) {
            return false;
        }
    }
    return true;
}

bool RuntimeTest::Await(const std::function<bool()>& condition) {
    // For work done on other threads, so the limit is in real time. The test clock stands still
    // meanwhile: frames run without advancing it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (; !condition(); std::this_thread::yield()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        runtime->Frame();
    }
    return true;
}

void RuntimeTest::Tap(Vec2 point) {
    Touchscreen::Instance().Report(0, point, true);
    // Press and release need a frame each; reported together, the press could go unseen.
    Frames();
    Touchscreen::Instance().Report(0, point, false);
    Frames();
}

void RuntimeTest::Tap(const SceneObject& object) {
    const auto* rect = object.GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr) << object.Name();
    const auto corners = rect->ScreenCorners();
    Tap((corners[0] + corners[2]) * 0.5f);
}

void RuntimeTest::SetAsset(std::string_view file, std::optional<std::string> content) {
    // Replaces the file for reads alone; an empty optional makes it missing.
    files->standIns[platform.assetsFolder + '/' + std::string(file)] = std::move(content);
}

void RuntimeTest::SetOnline(bool online) const {
    reachability->value =
        online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::optional<DebugOption> RuntimeTest::FindOption(std::string_view category, std::string_view name) {
    for (DebugOption& option : DebugPanel::Instance().Options()) {
        if (option.category == category && option.name == name) {
            return std::move(option);
        }
    }
    return std::nullopt;
}

} // namespace Tests
