/*
 * Runs the program from its options to its exit code. It takes the lock on the data folder, opens
 * window, renderer and sound, builds the runtime and then repeats one frame: poll input, update,
 * draw, swap, wait. Locals are destroyed in reverse order, so the renderer goes before the window
 * whose context is current.
 */
#include "app/App.h"
#include "engine/audio/AudioMixerOutput.h"
#include "engine/platform/DebugPanel.h"
#include "engine/platform/DeepLinks.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawList.h"
#include "host/DebugOverlay.h"
#include "host/DeepLinkHandOver.h"
#include "host/FileLog.h"
#include "host/Folders.h"
#include "host/FramePacer.h"
#include "host/HostPlatform.h"
#include "host/Input.h"
#include "host/InstanceLock.h"
#include "host/Renderer.h"
#include "host/Screenshot.h"
#include "host/SoundDevice.h"
#include "standins/views/StandInScreens.h"

#include <fmt/core.h>

#include <chrono>

// The desktop program: a window that shows the game and hands it the mouse, the keys and a gamepad.
int main(int argc, char** argv) {
    using namespace Host;
    const auto fail = [](std::string_view reason) {
        fmt::print(stderr, "vantari: {}\n", reason);
        return 1;
    };
    const Options options = Options::Parse(argc, argv);
    const std::string assets = FindAssets();
    if (assets.empty()) {
        return fail("cannot find the game's assets");
    }
    const std::string data = options.dataDir.empty() ? UserDataFolder() : options.dataDir;
    const InstanceLock lock(data);
    // Passing a link on needs another holder of the lock. Without a link, or when the lock failed
    // for another reason, the next check ends the program with the lock's problem.
    if (!lock.Held() && lock.HeldElsewhere() && !options.deepLink.empty()) {
        if (const std::string problem = HandOverDeepLink(data, options.deepLink); !problem.empty()) {
            return fail(problem);
        }
        fmt::print("vantari: handed {} to the game that runs on {}\n", options.deepLink, data);
        return 0;
    }
    if (!lock.Held()) {
        return fail(lock.Problem());
    }
    DeepLinkInbox inbox(data);
    const auto log = std::make_shared<FileLog>(data + "/vantari.log");
    Window window("Vantari", 540, 960);
    if (!window.IsOpen()) {
        return fail(window.Problem());
    }
    // The optional lets the constructor run inside the `try` while the renderer outlives that
    // block.
    std::optional<Renderer> renderer;
    try {
        renderer.emplace();
    } catch (const std::exception& error) {
        return fail(error.what());
    }
    SoundDevice sound;
    log->Write(Engine::LogChannel::Log, "Host", sound.Description(), {});

    Engine::Runtime runtime(MakePlatform(options, assets, data, log), App::Game());
    sound.Stream(Engine::AudioMixerOutput::Current());
    std::unique_ptr<DebugOverlay> overlay;
    if (options.debugPanel) {
        overlay = std::make_unique<DebugOverlay>(window);
        if (overlay->IsReady()) {
            Engine::DebugPanel::Instance().Initialize();
        } else {
            log->Write(Engine::LogChannel::Warning, "Host", "The debug panel cannot be drawn here", {});
            overlay.reset();
        }
    }
    Input input(window);
    // Set before `Start`, so that code run there already finds the real size; the loop sets it
    // again since the window can be resized.
    Engine::Screen::Instance().size = Engine::Vec2(window.DrawableSize());
    runtime.Start();
    StandIns::MountStandInScreens();

    FramePacer pacer;
    int frames = 0;
    bool shotFailed = false;
    auto lookedForLinks = std::chrono::steady_clock::now();
    while (input.Poll(runtime, overlay.get())) {
        // Links are looked for about four times a second at most, not in every frame.
        if (const auto now = std::chrono::steady_clock::now(); now - lookedForLinks > std::chrono::milliseconds(250)) {
            lookedForLinks = now;
            for (const std::string& url : inbox.Take()) {
                Engine::DeepLinks::Instance().Open(url);
            }
        }
        const glm::ivec2 size = window.DrawableSize();
        Engine::Screen::Instance().size = Engine::Vec2(size);
        runtime.Frame();
        renderer->Draw(Engine::DrawList::Current(), size);
        if (overlay) {
            overlay->Draw();
        }
        // With `options.frames` at 3, the third drawn frame is saved; at 1 or less, the first. The
        // pixels are read before any swap of that frame.
        if (!options.screenshot.empty() && ++frames >= options.frames) {
            shotFailed = !WritePng(options.screenshot, size.x, size.y, renderer->ReadPixels(size));
            break;
        }
        window.Swap();
        // Read after each frame, so a change made by the game takes effect with the next swap.
        window.SetVSync(runtime.vSyncCount);
        pacer.Wait(runtime.targetFrameRate);
    }
    runtime.Quit();
    // `Quit` has run by now, so a failed picture changes only the message and the exit code.
    return shotFailed ? fail("cannot write " + options.screenshot) : 0;
}
