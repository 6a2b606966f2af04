#include "support/Folders.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace Tests {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// A program started with arguments and extra environment, ended and waited for when it goes out of scope.
class Process {
public:
    Process(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
        std::vector<std::string> variables;
        for (char** each = environ; *each; ++each) {
            variables.emplace_back(*each);
        }
        variables.insert(variables.end(), environment.begin(), environment.end());
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (const std::string& each : arguments) {
            argv.push_back(const_cast<char*>(each.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        envp.reserve(variables.size() + 1);
        for (const std::string& each : variables) {
            envp.push_back(const_cast<char*>(each.c_str()));
        }
        envp.push_back(nullptr);
        if (posix_spawnp(&_pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
            _pid = -1;
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { Stop(); }

    bool Started() const { return _pid > 0; }

    /// Waits for the program to end by itself; its exit status, or -1.
    int Wait() {
        int status = 0;
        if (_pid <= 0 || waitpid(_pid, &status, 0) != _pid) {
            return -1;
        }
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void Stop() {
        if (_pid <= 0) {
            return;
        }
        kill(_pid, SIGTERM);
        for (int tries = 0; tries < 50 && waitpid(_pid, nullptr, WNOHANG) == 0; ++tries) {
            std::this_thread::sleep_for(100ms);
        }
        if (waitpid(_pid, nullptr, WNOHANG) == 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        _pid = -1;
    }

private:
    pid_t _pid = -1;
};

bool Installed(const std::string& program) {
    return Process({"sh", "-c", "command -v " + program + " >/dev/null"}).Wait() == 0;
}

/// The game in its real window on a virtual X server of a phone's size, driven by the pointer as a player's finger.
struct RealWindow : testing::Test {
    void SetUp() override {
        if (!std::filesystem::exists(game)) {
            GTEST_SKIP() << game << " is not built; ./check builds it before the tests";
        }
        for (const char* program : {"Xvfb", "xdotool"}) {
            if (!Installed(program)) {
                GTEST_SKIP() << program << " is not installed";
            }
        }
        for (int number = 90; number < 200 && display.empty(); ++number) {
            if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) &&
                !std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
                display = ":" + std::to_string(number);
            }
        }
        ASSERT_FALSE(display.empty());
        server = std::make_unique<Process>(
            std::vector<std::string>{"Xvfb", display, "-screen", "0", "540x960x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server->Started());
        ASSERT_TRUE(Within(10s, [this] { return std::filesystem::exists("/tmp/.X11-unix/X" + display.substr(1)); }));
    }

    /// Polls until the condition holds or the time is up; the game runs in real time, so the test waits with it.
    static bool Within(Clock::duration limit, const std::function<bool()>& condition) {
        const auto end = Clock::now() + limit;
        while (!condition()) {
            if (Clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(100ms);
        }
        return true;
    }

    std::string Log() const {
        std::ifstream file(std::filesystem::path(data.Path()) / "vantari.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }

    int Pointer(const std::vector<std::string>& arguments) const {
        std::vector<std::string> command{"xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return Process(command, {"DISPLAY=" + display}).Wait();
    }
    void Click(int x, int y) const { Pointer({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }

    const std::filesystem::path game = SourcePath("build/release/vantari");
    TemporaryFolder data;
    std::string display;
    std::unique_ptr<Process> server;
};

TEST_F(RealWindow, GetsFromLaunchThroughTheConsentAndTheMapToAFiredShot) {
    Process vantari({game.string(), "--data-dir", data.Path(), "--offline"},
                    {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(vantari.Started());
    ASSERT_TRUE(Within(60s, [this] { return Logged("Opening Default Popup"); })) << Log();
    ASSERT_EQ(Pointer({"search", "--sync", "--onlyvisible", "--name", "Vantari"}), 0);

    // The consent notice's OK, then the map's PLAY, until the level starts; a tap that lands early does nothing.
    EXPECT_TRUE(Within(60s, [this] {
        Click(270, 637);
        std::this_thread::sleep_for(1s);
        Click(270, 780);
        std::this_thread::sleep_for(1s);
        return Logged("SendLevelStart");
    })) << Log();

    // Press, hold to bring the scope up, and let go to fire, until the player is in free look and the shot goes.
    EXPECT_TRUE(Within(60s, [this] {
        Pointer({"mousemove", "270", "600", "mousedown", "1"});
        std::this_thread::sleep_for(1500ms);
        Pointer({"mousemove", "262", "596", "mouseup", "1"});
        std::this_thread::sleep_for(500ms);
        return Logged("VantariShot Audio Source is playing");
    })) << Log();
    EXPECT_TRUE(Logged("SendCustom (scope_open"));
    EXPECT_EQ(Log().find("[!]"), std::string::npos) << "nothing fatal";
}

} // namespace
} // namespace Tests
