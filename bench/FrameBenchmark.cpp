// The library's share of a frame, measured against a bare physics step in the same run; allocations while aiming;
// the time from launch to the map; and memory over many levels.
//
// Built as draw_benchmark, it also draws each frame of the heaviest level with the desktop program's renderer at the
// phone's 540 by 960, with no cap on the rate, and reports the frames drawn a second in real time.
//
// The machine may be shared, so every time is set against a reference measured in the same run, interleaved with
// the game's frames so that both see the same load. The game runs headless on the virtual clock: waits cost no real
// time, only the work done in each frame does.

#include "app/App.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Network.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Touchscreen.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scenes.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerController.h"
#include "game/combat/Ragdolls.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"
#include "standins/StandIns.h"
#include "standins/views/StandInScreens.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/UIManager.h"

#ifdef VANTARI_BENCH_DRAW
#include "host/Renderer.h"
#include "host/Screenshot.h"
#include "host/Window.h"

#include <GLES3/gl3.h>
#endif

#include <btBulletDynamicsCommon.h>
#include <execinfo.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <numeric>
#include <thread>

// ---- Counting every allocation of the process ----------------------------------------------------------------------

// glibc's own entry points, which the counting functions below hand on to.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

std::atomic<bool> counting{false};
std::atomic<long> newCalls{0};
std::atomic<long> mallocCalls{0};

/// With BENCH_ALLOCATIONS set, the call stacks of the counted allocations, to find where they come from.
constexpr int TracedDepth = 8;
struct Trace {
    void* frames[TracedDepth];
    int depth;
};
bool tracing = false;
thread_local bool insideTrace = false;
Trace traces[4096];
std::atomic<int> traceCount{0};

void Record() {
    if (!tracing || insideTrace) {
        return;
    }
    insideTrace = true;
    const int index = traceCount.fetch_add(1);
    if (index < 4096) {
        void* frames[TracedDepth + 2];
        const int depth = backtrace(frames, TracedDepth + 2);
        traces[index].depth = std::max(0, depth - 2);
        std::copy(frames + 2, frames + std::max(2, depth), traces[index].frames);
    }
    insideTrace = false;
}

void* New(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        newCalls.fetch_add(1, std::memory_order_relaxed);
        Record();
    }
    if (void* pointer = __libc_malloc(size ? size : 1)) {
        return pointer;
    }
    throw std::bad_alloc();
}

void* AlignedNew(std::size_t size, std::align_val_t alignment) {
    if (counting.load(std::memory_order_relaxed)) {
        newCalls.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* pointer = __libc_memalign(static_cast<std::size_t>(alignment), size ? size : 1)) {
        return pointer;
    }
    throw std::bad_alloc();
}

void CountMalloc() {
    if (counting.load(std::memory_order_relaxed) && !insideTrace) {
        mallocCalls.fetch_add(1, std::memory_order_relaxed);
        Record();
    }
}

} // namespace

// Bullet, FreeType and the C library allocate with malloc, C++ with operator new: both are counted.
extern "C" {
void* malloc(std::size_t size) {
    CountMalloc();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    CountMalloc();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    CountMalloc();
    return __libc_realloc(pointer, size);
}
void free(void* pointer) {
    __libc_free(pointer);
}
}

void* operator new(std::size_t size) {
    return New(size);
}
void* operator new[](std::size_t size) {
    return New(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return New(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return New(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AlignedNew(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AlignedNew(size, alignment);
}
void operator delete(void* pointer) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept {
    __libc_free(pointer);
}

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

/// The time that this thread, or with `clockId` the whole process, has run, so that the other work of a loaded
/// machine does not count.
template <clockid_t clockId>
struct CpuClockOf {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<CpuClockOf>;
    static time_point now() {
        timespec spec{};
        clock_gettime(clockId, &spec);
        return time_point(std::chrono::seconds(spec.tv_sec) + std::chrono::nanoseconds(spec.tv_nsec));
    }
};
using CpuClock = CpuClockOf<CLOCK_THREAD_CPUTIME_ID>;
using ProcessClock = CpuClockOf<CLOCK_PROCESS_CPUTIME_ID>;
using Game::Behaviours::LevelBehaviour;
using Game::Managers::LevelManager;
using Game::Managers::UIManager;

constexpr double FrameTime = 1.0 / 60;

template <class Duration>
double Milliseconds(Duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())))];
}

double Mean(const std::vector<double>& values) {
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

/// Resident memory now, in megabytes.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    status >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Resident memory at its highest so far, in megabytes. The system keeps its counts approximately, and its high-water
/// mark can read some hundred kB below the figure now, which is then the peak.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return std::max(static_cast<double>(usage.ru_maxrss) / 1024, ResidentMegabytes());
}

// ---- The reference: ten awake ragdolls of eleven bodies in bare Bullet --------------------------------------------

class BareRagdolls {
public:
    BareRagdolls() : _dispatcher(&_configuration), _world(&_dispatcher, &_broadphase, &_solver, &_configuration) {
        _world.setGravity({0, -9.81f, 0});
        _world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        _ground = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
        Add(_ground.get(), 0, btVector3(0, 0, 0));
        for (int doll = 0; doll < 10; ++doll) {
            Build(btVector3(static_cast<float>(doll % 5) * 1.5f, 0, doll < 5 ? 0.f : 1.5f));
        }
    }

    ~BareRagdolls() {
        for (auto& joint : _joints) {
            _world.removeConstraint(joint.get());
        }
        for (auto& body : _bodies) {
            _world.removeRigidBody(body.get());
        }
    }

    BareRagdolls(const BareRagdolls&) = delete;
    BareRagdolls& operator=(const BareRagdolls&) = delete;

    /// One fixed step; every few seconds the dolls stand up again so that they keep moving and colliding.
    [[gnu::noinline]] void Step() {
        if (++_steps % 240 == 0) {
            for (std::size_t index = 0; index < _bodies.size(); ++index) {
                _bodies[index]->setWorldTransform(_starts[index]);
                _bodies[index]->setLinearVelocity({0, 0, 0});
                _bodies[index]->setAngularVelocity({0, 0, 0});
            }
        }
        _world.stepSimulation(static_cast<btScalar>(FrameTime), 0);
    }

    int Bodies() const { return static_cast<int>(_bodies.size()) - 1; }

private:
    btRigidBody* Add(btCollisionShape* shape, float mass, const btVector3& position) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btTransform start;
        start.setIdentity();
        start.setOrigin(position);
        _states.push_back(std::make_unique<btDefaultMotionState>(start));
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, _states.back().get(), shape, inertia));
        body->setActivationState(DISABLE_DEACTIVATION);
        _world.addRigidBody(body.get());
        _starts.push_back(start);
        _bodies.push_back(std::move(body));
        return _bodies.back().get();
    }

    btCollisionShape* Box(float x, float y, float z) {
        _shapes.push_back(std::make_unique<btBoxShape>(btVector3(x, y, z) * 0.5f));
        return _shapes.back().get();
    }

    void Join(btRigidBody* a, btRigidBody* b, const btVector3& at) {
        btTransform frameA;
        frameA.setIdentity();
        frameA.setOrigin(a->getWorldTransform().inverse() * at);
        btTransform frameB;
        frameB.setIdentity();
        frameB.setOrigin(b->getWorldTransform().inverse() * at);
        auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, frameA, frameB);
        joint->setLinearLowerLimit({0, 0, 0});
        joint->setLinearUpperLimit({0, 0, 0});
        joint->setAngularLowerLimit({-0.6f, -0.4f, -0.6f});
        joint->setAngularUpperLimit({0.6f, 0.4f, 0.6f});
        _world.addConstraint(joint.get(), true);
        _joints.push_back(std::move(joint));
    }

    /// Pelvis, chest, head, two upper and lower arms, two thighs and shins.
    void Build(const btVector3& at) {
        auto* pelvis = Add(Box(0.35f, 0.2f, 0.2f), 10, at + btVector3(0, 1.0f, 0));
        auto* chest = Add(Box(0.4f, 0.45f, 0.22f), 12, at + btVector3(0, 1.35f, 0));
        auto* head = Add(Box(0.22f, 0.25f, 0.22f), 4, at + btVector3(0, 1.72f, 0));
        Join(pelvis, chest, at + btVector3(0, 1.1f, 0));
        Join(chest, head, at + btVector3(0, 1.58f, 0));
        for (const float side : {-1.0f, 1.0f}) {
            auto* upperArm = Add(Box(0.1f, 0.3f, 0.1f), 2, at + btVector3(side * 0.28f, 1.4f, 0));
            auto* lowerArm = Add(Box(0.09f, 0.28f, 0.09f), 1.5f, at + btVector3(side * 0.28f, 1.1f, 0));
            auto* thigh = Add(Box(0.14f, 0.42f, 0.14f), 7, at + btVector3(side * 0.1f, 0.7f, 0));
            auto* shin = Add(Box(0.12f, 0.42f, 0.12f), 4, at + btVector3(side * 0.1f, 0.25f, 0));
            Join(chest, upperArm, at + btVector3(side * 0.25f, 1.55f, 0));
            Join(upperArm, lowerArm, at + btVector3(side * 0.28f, 1.25f, 0));
            Join(pelvis, thigh, at + btVector3(side * 0.1f, 0.92f, 0));
            Join(thigh, shin, at + btVector3(side * 0.1f, 0.48f, 0));
        }
    }

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world;
    std::unique_ptr<btCollisionShape> _ground;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> _states;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<btTransform> _starts;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> _joints;
    long _steps = 0;
};

// ---- The game, headless --------------------------------------------------------------------------------------------

/// Counts what is written to the log, and keeps the last error for the report.
class CountingLog final : public ILogSink {
public:
    void Write(LogChannel channel, std::string_view tag, std::string_view text, std::string_view) override {
        lines.fetch_add(1, std::memory_order_relaxed);
        if (std::getenv("BENCH_LOG")) {
            fmt::print(stderr, "{} [{}] {}\n", NameOf(channel), tag, text);
        }
        if (text.find("Opening Default Popup") != std::string_view::npos) {
            consentAsked = true;
        }
        if (channel >= LogChannel::Error) {
            const std::lock_guard lock(_mutex);
            ++errors;
            lastError = text;
        }
    }

    std::atomic<long> lines{0};
    std::atomic<bool> consentAsked{false};
    long errors = 0;
    std::string lastError;

private:
    std::mutex _mutex;
};

/// The shipped files, but for the network-time server, which would reach outside.
class LocalFiles final : public FileSystem {
public:
    explicit LocalFiles(std::string assets) : _ntp(std::move(assets) + "/Config/DateTimeUtilityConfig.json") {}

    std::optional<std::string> Read(const std::string& path) override {
        return path == _ntp ? std::optional<std::string>(R"({"NtpServer": ""})") : FileSystem::Read(path);
    }

private:
    std::string _ntp;
};

class HeadlessGame {
public:
    HeadlessGame() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantari-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a data folder");
        }
        _dataFolder = pattern;
        reachability->value = NetworkReachability::ReachableViaLocalAreaNetwork; // no HTTP client: nothing leaves
        platform.assetsFolder = VANTARI_ASSETS_DIR;
        platform.dataFolder = _dataFolder;
        platform.Provide<IClock>(clock);
        platform.Provide<ILogSink>(log);
        platform.Provide<FileSystem>(std::make_shared<LocalFiles>(platform.assetsFolder));
        platform.Provide<IReachability>(reachability);
    }

    ~HeadlessGame() {
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_dataFolder, ignored);
    }

    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void Start() {
        // Stand-ins of its own for each launch, as a new process has. Outside the consent platform's regions: the
        // first launch asks only with the game's own popup.
        Platform launch = platform;
        StandIns::ProvideStandIns(launch, {.dataFolder = _dataFolder, .consentRegion = Sdk::ConsentVariant::Default});
        runtime = std::make_unique<Runtime>(launch, App::Game());
        Screen::Instance().size = {540, 960};
        runtime->Start();
        StandIns::MountStandInScreens();
    }

    /// One frame; returns the real time it took.
    double Frame() {
        clock->Advance(FrameTime);
        const auto start = CpuClock::now();
        runtime->Frame();
        return Milliseconds(CpuClock::now() - start);
    }

    /// A finger's tap on that point of the screen, in pixels from the bottom left.
    void Tap(Vec2 point) {
        Touchscreen::Instance().Report(0, point, true);
        Frame();
        Frame();
        Touchscreen::Instance().Report(0, point, false);
        Frame();
        Frame();
    }

    /// Runs frames for that much game time.
    void Run(double seconds) {
        for (const double end = clock->Monotonic() + seconds; clock->Monotonic() < end;) {
            Frame();
        }
    }

    /// Runs frames until the condition holds or that much game time has passed. Returns whether it holds. Some
    /// stand-ins answer from threads of their own in real time: past the game time, it waits for them for up to
    /// 30 s of real time, a millisecond a frame, before it gives up.
    bool RunUntil(const std::function<bool()>& condition, double seconds) {
        const auto giveUp = Clock::now() + std::chrono::seconds(30);
        for (const double end = clock->Monotonic() + seconds; !condition(); Frame()) {
            if (clock->Monotonic() >= end) {
                if (Clock::now() > giveUp) {
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<CountingLog> log = std::make_shared<CountingLog>();
    std::shared_ptr<FixedReachability> reachability = std::make_shared<FixedReachability>();
    Platform platform;
    std::unique_ptr<Runtime> runtime;

private:
    std::string _dataFolder;
};

#ifdef VANTARI_BENCH_DRAW
/// The desktop program's window and renderer, drawing at the phone's size without waiting for the display. Unless the
/// environment says otherwise, it draws offscreen on Mesa's software renderer with eight threads.
class Drawing {
public:
    Drawing() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        setenv("LP_NUM_THREADS", "8", 0);
        _window = std::make_unique<Host::Window>("Vantari", 540, 960);
        if (!_window->IsOpen()) {
            throw std::runtime_error("no window: " + _window->Problem());
        }
        _renderer = std::make_unique<Host::Renderer>();
        _window->SetVSync(0);
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        renderer = name ? name : "an unknown renderer";
    }

    /// Draws the frame's list and waits until the pictures are done.
    void Draw() {
        const glm::ivec2 size = _window->DrawableSize();
        _renderer->Draw(DrawList::Current(), size);
        _window->Swap();
        glFinish();
    }

    glm::ivec2 Size() const { return _window->DrawableSize(); }

    /// With BENCH_SHOT set, writes the last frame drawn to that PNG file, to look at.
    void Shoot() const {
        if (const char* path = std::getenv("BENCH_SHOT")) {
            const glm::ivec2 size = Size();
            Host::WritePng(path, size.x, size.y, _renderer->ReadPixels(size));
        }
    }

    std::string renderer;

private:
    std::unique_ptr<Host::Window> _window;
    std::unique_ptr<Host::Renderer> _renderer;
};

std::unique_ptr<Drawing> drawing;
/// The real time of each frame of the heaviest level, the library's work and the drawing together.
std::vector<double> drawnFrames;
/// The processor time of each of those frames, summed over all the threads of the process, the renderer's too.
std::vector<double> drawnWork;
/// The calling thread's share of that: the game's frame and what the renderer does before its threads take over.
std::vector<double> drawnCaller;
#endif

/// A frame of the heaviest level: its own function, so that an instruction profile can tell these frames apart.
[[gnu::noinline]] double LevelFrame(HeadlessGame& game) {
#ifdef VANTARI_BENCH_DRAW
    const auto start = Clock::now();
    const auto work = ProcessClock::now();
    const auto caller = CpuClock::now();
    const double spent = game.Frame();
    drawing->Draw();
    drawnFrames.push_back(Milliseconds(Clock::now() - start));
    drawnWork.push_back(Milliseconds(ProcessClock::now() - work));
    drawnCaller.push_back(Milliseconds(CpuClock::now() - caller));
    return spent;
#else
    return game.Frame();
#endif
}

/// The game's singletons are made on first use: nothing may ask for them before the game scene has made them.
UIManager* FindUIManager() {
    return Scenes::FindComponent<UIManager>();
}

/// The map is up over a loaded level whose player is ready.
bool AtTheMap() {
    UIManager* ui = FindUIManager();
    auto* map = ui ? ui->MapController() : nullptr;
    LevelBehaviour* level = ui ? LevelManager::CurrentLevel() : nullptr;
    auto* player = level ? level->ActivePlayerBehaviour() : nullptr;
    return map && map->Owner().ActiveInHierarchy() && player && player->IsPlayerReadyToPlay();
}

void Fail(std::string_view what, const HeadlessGame& game) {
    UIManager* ui = FindUIManager();
    auto* menu = ui ? ui->MainMenuController() : nullptr;
    auto* map = ui ? ui->MapController() : nullptr;
    LevelBehaviour* level = ui ? LevelManager::CurrentLevel() : nullptr;
    auto* player = level ? level->ActivePlayerBehaviour() : nullptr;
    fmt::print(stderr, "{}: ui {}, menu {}, map {}, level {}, player {}, ready {} (last error: {})\n", what,
               ui != nullptr, menu && menu->Owner().ActiveInHierarchy(), map && map->Owner().ActiveInHierarchy(),
               level != nullptr, player != nullptr, player && player->IsPlayerReadyToPlay(), game.log->lastError);
    if (player) {
        fmt::print(stderr, "state {}, stage {}, time {:.1f} s\n", static_cast<int>(player->State.Value()),
                   level->StageIndex(), game.clock->Monotonic());
    }
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
#ifdef VANTARI_BENCH_DRAW
    const int levels = argc > 1 ? std::atoi(argv[1]) : 0;
    drawing = std::make_unique<Drawing>();
#else
    const int levels = argc > 1 ? std::atoi(argv[1]) : 200;
#endif
    // Level 20 has five stages, eighteen troops and nineteen props. BENCH_LEVEL plays another: in level 20 the
    // enemies fire while the player aims, so its aiming frames spawn bullets and log; level 1's wait for a shot.
    const int heaviest = std::getenv("BENCH_LEVEL") ? std::clamp(std::atoi(std::getenv("BENCH_LEVEL")), 1, 20) : 20;
    BareRagdolls ragdolls;
    std::vector<double> bareSteps;
    const auto bareStep = [&] {
        const auto start = CpuClock::now();
        ragdolls.Step();
        bareSteps.push_back(Milliseconds(CpuClock::now() - start));
    };
    for (int step = 0; step < 120; ++step) {
        ragdolls.Step(); // let the dolls fall and touch
    }

    HeadlessGame game;

    // The first launch asks for consent; the player taps OK as soon as it shows.
    auto launchStart = ProcessClock::now();
    game.Start();
    game.RunUntil([&] { return game.log->consentAsked.load(); }, 30);
    game.Run(0.5);
    const double firstLaunchToConsent = Milliseconds(ProcessClock::now() - launchStart);
    game.Tap({270, 322});
    if (!game.RunUntil(AtTheMap, 60)) {
        Fail("the map did not come up", game);
    }
    // A returning player's launch, on the same data folder.
    game.runtime->Quit();
    game.runtime.reset();
    const double gameTimeBefore = game.clock->Monotonic();
    launchStart = ProcessClock::now();
    game.Start();
    if (!game.RunUntil(AtTheMap, 60)) {
        Fail("the map did not come up again", game);
    }
    const double launch = Milliseconds(ProcessClock::now() - launchStart);
    const double launchGameTime = game.clock->Monotonic() - gameTimeBefore;

    // The heaviest level.
    game.Run(1);
    // The map stays up over the level it had until that is unloaded, a frame or more later.
    LevelBehaviour* shown = LevelManager::CurrentLevel();
    const ObjectId before = shown ? shown->Id() : ObjectId{};
    LevelManager::Instance()->StartLevel(heaviest);
    const auto heaviestAtTheMap = [&] {
        LevelBehaviour* current = LevelManager::CurrentLevel();
        return current && current->Id() != before && AtTheMap();
    };
    if (!game.RunUntil(heaviestAtTheMap, 30)) {
        Fail("the heaviest level did not load", game);
    }
    UIManager::Instance()->MapController()->StartLevel(); // the player presses play
    LevelBehaviour* level = LevelManager::CurrentLevel();
    auto* player = level->ActivePlayerBehaviour();
    std::vector<double> frames;
    const auto measuredFrame = [&] {
        bareStep();
        frames.push_back(LevelFrame(game));
    };
    const auto runMeasured = [&](const std::function<bool()>& condition, double seconds) {
        for (const double end = game.clock->Monotonic() + seconds; !condition(); measuredFrame()) {
            if (game.clock->Monotonic() >= end) {
                return false;
            }
        }
        return true;
    };
    using Game::GameState;
    if (!runMeasured(
            [&] {
                return player->State.Value() == GameState::CutSceneEnd || player->State.Value() == GameState::FreeLook;
            },
            20)) {
        Fail("the cut-scene did not reach the first stage", game);
    }
    runMeasured([] { return false; }, 1);
    if (player->State.Value() == GameState::CutSceneEnd) {
        player->State.SetValue(GameState::FreeLook); // as the camera rig does once the third-person view is live
    }
    auto* controller = level->Owner().GetComponentInChildren<Game::Controller::PlayerController>();
    if (!controller) {
        Fail("no player controller in the level", game);
    }

    // Aiming: the finger drags the scope slowly and nothing is spawned.
    controller->OnShotPerformed();
    runMeasured([&] { return player->State.Value() == GameState::Shooting; }, 1);
    if (player->State.Value() == GameState::ToShooting) {
        player->ScopeActivate(true); // the scope camera went live
    }
    if (player->State.Value() != GameState::Shooting) {
        Fail("the scope did not come up", game);
    }
    runMeasured([] { return false; }, 1); // the scope's first frames may fill caches
    const long logLinesBefore = game.log->lines.load();
    newCalls = 0;
    mallocCalls = 0;
    tracing = std::getenv("BENCH_ALLOCATIONS") != nullptr;
    std::vector<double> aimingFrames;
    for (int frame = 0; frame < 300; ++frame) {
        controller->OnLookDragged({frame % 40 < 20 ? 1.5f : -1.5f, frame % 60 < 30 ? 0.5f : -0.5f});
        bareStep();
#ifndef VANTARI_BENCH_DRAW // the renderer's threads allocate as they please
        counting = true;
#endif
        const double spent = LevelFrame(game);
        counting = false;
        aimingFrames.push_back(spent);
        frames.push_back(aimingFrames.back());
    }
    const long aimingNews = newCalls.load();
    if (tracing) {
        std::map<std::vector<void*>, int> stacks;
        for (int index = 0; index < std::min(traceCount.load(), 4096); ++index) {
            stacks[std::vector<void*>(traces[index].frames, traces[index].frames + traces[index].depth)]++;
        }
        std::vector<std::pair<int, std::vector<void*>>> sorted;
        sorted.reserve(stacks.size());
        for (const auto& [stack, count] : stacks) {
            sorted.emplace_back(count, stack);
        }
        std::ranges::sort(sorted, std::greater{});
        for (const auto& [count, stack] : sorted) {
            fmt::print(stderr, "---- {} allocations\n", count);
            char** names = backtrace_symbols(stack.data(), static_cast<int>(stack.size()));
            for (std::size_t frame = 0; frame < stack.size(); ++frame) {
                fmt::print(stderr, "  {}\n", names[frame]);
            }
        }
    }
    const long aimingMallocs = mallocCalls.load();
    const long aimingLogLines = game.log->lines.load() - logLinesBefore;
    controller->OnAimCanceled();

    // Every character in sight is struck at once, as by bullets from the player, and the frames after carry the
    // ragdolls that fall.
    int fallen = 0;
    const std::size_t beforeStrikes = frames.size();
    using namespace Game::Behaviours;
    for (auto* ragdoll : level->Owner().GetComponentsInChildren<RagDollBase>()) {
        auto* chunk = ragdoll->Owner().GetComponentInChildren<RagDollChunkBehaviour>();
        if (!chunk) {
            continue;
        }
        if (auto* moving = dynamic_cast<RagDollMBehaviour*>(ragdoll)) {
            moving->DieWithRagdoll(false);
        }
        Collision strike;
        strike.contacts.push_back({.point = chunk->Owner().Position(), .normal = Vec3(0, 0, -1)});
        strike.relativeVelocity = Vec3(0, 0, 300);
        chunk->CollisionEntered.Raise(strike, BodyParts::Head);
        ++fallen;
    }
    runMeasured([] { return false; }, 3);
    const std::vector<double> ragdollFrames(frames.begin() + static_cast<long>(beforeStrikes), frames.end());

    const double bare = Mean(bareSteps);
    const double p99 = Percentile(frames, 0.99);
    fmt::print("bare step of ten awake ragdolls of {} bodies: mean {:.3f} ms, median {:.3f} ms over {} steps "
               "(and 120 before)\n",
               ragdolls.Bodies() / 10, bare, Percentile(bareSteps, 0.5), bareSteps.size());
    fmt::print("level {} frame: median {:.3f} ms, 99th percentile {:.3f} ms, max {:.3f} ms over {} frames\n", heaviest,
               Percentile(frames, 0.5), p99, Percentile(frames, 1), frames.size());
    fmt::print("ratio 99th percentile / bare step: {:.2f} (at most 3)\n", p99 / bare);
    fmt::print("aiming frame: median {:.3f} ms, 99th percentile {:.3f} ms\n", Percentile(aimingFrames, 0.5),
               Percentile(aimingFrames, 0.99));
    fmt::print("aiming, 300 frames: {} operator new, {} malloc, {} log lines\n", aimingNews, aimingMallocs,
               aimingLogLines);
    fmt::print("launch to the map: {:.1f} ms of work for {:.2f} s of game time (logo and waits on the virtual clock)\n",
               launch, launchGameTime);
    fmt::print("first launch to the consent popup: {:.1f} ms of work\n", firstLaunchToConsent);
    fmt::print("{} characters struck; the 3 s after: median {:.3f} ms, 99th percentile {:.3f} ms\n", fallen,
               Percentile(ragdollFrames, 0.5), Percentile(ragdollFrames, 0.99));
#ifdef VANTARI_BENCH_DRAW
    // The first frames upload the level's meshes and pictures.
    const std::vector<double> drawn(drawnFrames.begin() + std::min<long>(30, std::ssize(drawnFrames)),
                                    drawnFrames.end());
    drawing->Shoot();
    const auto perSecond = [](double milliseconds) { return milliseconds > 0 ? 1000 / milliseconds : 0; };
    fmt::print(
        "level {} drawn at {} by {} on {}: {:.1f} frames a second on average, median frame {:.2f} ms "
        "({:.1f} a second), 99th percentile {:.2f} ms ({:.1f} a second), over {} frames (at least 60 a second)\n",
        heaviest, drawing->Size().x, drawing->Size().y, drawing->renderer, perSecond(Mean(drawn)),
        Percentile(drawn, 0.5), perSecond(Percentile(drawn, 0.5)), Percentile(drawn, 0.99),
        perSecond(Percentile(drawn, 0.99)), drawn.size());
    // On a loaded machine the renderer's threads wait for processors: their work bounds what eight free cores give.
    const std::vector<double> work(drawnWork.begin() + std::min<long>(30, std::ssize(drawnWork)), drawnWork.end());
    fmt::print("level {} drawn: processor time of a frame over all threads, median {:.1f} ms, 99th percentile {:.1f} "
               "ms; shared by eight cores, {:.1f} frames a second at the median\n",
               heaviest, Percentile(work, 0.5), Percentile(work, 0.99), perSecond(Percentile(work, 0.5) / 8));
    // The calling thread's part does not spread: with eight free cores a frame takes at least that part and an eighth
    // of the rest, when the two do not overlap.
    const std::vector<double> caller(drawnCaller.begin() + std::min<long>(30, std::ssize(drawnCaller)),
                                     drawnCaller.end());
    const double callerMedian = Percentile(caller, 0.5);
    fmt::print("level {} drawn: the calling thread's part, median {:.1f} ms; with the rest shared by eight cores, "
               "{:.1f} frames a second at the median\n",
               heaviest, callerMedian, perSecond(callerMedian + (Percentile(work, 0.5) - callerMedian) / 8));
#endif

    // Levels one after another: memory must not grow with them.
    double after40 = 0;
    for (int played = 1; played <= levels; ++played) {
        LevelManager::Instance()->StartLevel(played % 20 + 1);
        if (!game.RunUntil(AtTheMap, 30)) {
            Fail(fmt::format("level {} did not load", played % 20 + 1), game);
        }
        UIManager::Instance()->MapController()->StartLevel();
        game.Run(3);
        if (played == 40) {
            after40 = ResidentMegabytes();
        }
    }
    if (levels < 40) {
        fmt::print("peak resident {:.1f} MB\n", PeakMegabytes());
        return 0;
    }
    fmt::print("resident after 40 levels {:.1f} MB, after {} levels {:.1f} MB ({:+.1f} %), peak {:.1f} MB\n", after40,
               levels, ResidentMegabytes(), 100 * (ResidentMegabytes() / after40 - 1), PeakMegabytes());
    fmt::print("errors logged: {}\n", game.log->errors);
    return 0;
}
