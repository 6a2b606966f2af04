/*
 * A component that notes its hooks is placed in objects, templates and scenes, and the tests
 * compare the exact order of the notes. The notes share one per-run list, which `Take` empties, so
 * a check sees what happened since the last one. The fixture registers the component type and the
 * JSON assets before it starts the runtime. Destruction and scene loads take effect as frames run,
 * so the tests step frames between a request and its result.
 */
#include "engine/assets/Fields.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

/// Notes each of its hooks as "object:hook".
struct Witness : Component {
    static Strings Take() { return std::exchange(PerRun<Strings>(), {}); }

    void Describe(Fields& fields) override {
        fields.Add("partner", partner);
        fields.Add("throws", throws);
    }
    // Naming the partner here shows whether the references between copied objects are already in
    // place when the first hook runs.
    void OnCreate() override { Note(partner ? "create with " + partner->Owner().Name() : "create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void Update() override {
        if (throws) {
            throw std::runtime_error("broken hook");
        }
        Note("update");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void Hear() const { Note("hear"); }
    void Note(const std::string& hook) const { PerRun<Strings>().push_back(Owner().Name() + ':' + hook); }

    // The first wait puts the destruction inside a frame. The routine is then suspended at the
    // second wait when its owner goes, so "resumed" must not be noted.
    Routine DestroySelf() {
        co_await NextFrame{};
        Destroy(Owner());
        co_await NextFrame{};
        Note("resumed");
    }

    Handle<Witness> partner;
    bool throws = false;
};

struct Scene : RuntimeTest {
    Scene() {
        AddTypes<Witness>();
        SetAsset("Config/ProjectSettings.json", R"({"scenes": ["First", "Second"]})");
        SetAsset("First.json", R"({"children": [{"name": "old", "Witness": {}}, {"name": "kept"}]})");
        SetAsset("Second.json", R"({"children": [{"name": "new", "Witness": {}}]})");
        // The two objects refer to each other, so one of the references points to an object
        // described later in the template.
        SetAsset("Pair.json", R"({"name": "a", "Witness": {"partner": "b"},
                                  "children": [{"name": "b", "Witness": {"partner": "a"}}]})");
        Start();
    }
};

TEST_F(Scene, HooksRunParentsFirstOnceTheWholeCopyExists) {
    SceneObject& pair = Instantiate(*Resources::LoadTemplate("Pair"));
    // "a" can name "b" before any hook of "b" has run, so creation of the copy and calling of its
    // hooks are separate passes.
    EXPECT_EQ(Witness::Take(), (Strings{"a:create with b", "a:enable", "b:create with a", "b:enable"}));
    EXPECT_EQ(&pair.GetComponent<Witness>()->partner->Owner(), pair.Children()[0]);

    Frames();
    EXPECT_EQ(Witness::Take(), (Strings{"a:start", "b:start", "a:update", "b:update"}));

    pair.SetActive(false);
    Frames();
    pair.SetActive(true);
    Frames();
    // Enabling again brings no second start: that hook runs once in a component's life, before its
    // first update.
    EXPECT_EQ(Witness::Take(), (Strings{"a:disable", "b:disable", "a:enable", "b:enable", "a:update", "b:update"}));
}

TEST_F(Scene, AHandleGoesEmptyAtTheEndOfTheFrameAndStaysSoWhenItsSlotIsReused) {
    const Handle<SceneObject> handle = SceneObject::Create("doomed");
    Destroy(*handle);
    // Destroying twice before the frame ends is allowed and frees the slot once.
    Destroy(*handle);
    EXPECT_TRUE(handle);
    Frames();
    // The new object takes over the same slot, and still the old handle is empty. A slot number
    // alone therefore doesn't identify an object.
    EXPECT_EQ(SceneObject::Create("heir").Id().slot, handle.Id().slot);
    EXPECT_FALSE(handle);
    EXPECT_THROW(handle->Name(), std::logic_error);
}

TEST_F(Scene, ADestroyedComponentIsNeverCalledAgain) {
    Event<> event;
    auto& witness = SceneObject::Create("w").AddComponent<Witness>();
    // Three things would call the component later: an event, a delay and its own suspended
    // routine. The checks below make all three due after it is destroyed.
    event.Subscribe({&witness, &Witness::Hear});
    Delay(0.1, {&witness, &Witness::Hear});
    witness.StartRoutine(witness.DestroySelf());
    Frames();
    EXPECT_EQ(Witness::Take().back(), "w:destroy");

    event.Raise();
    // One second is well past the 0.1 s delay and the routine's second wait.
    Run(1);
    EXPECT_EQ(Witness::Take(), Strings{});
    // The event has also dropped the subscription, and not merely skipped it.
    EXPECT_EQ(event.Count(), 0);
}

TEST_F(Scene, AnExceptionEndsOnlyTheHookThatItLeft) {
    SceneObject::Create("bad").AddComponent<Witness>().throws = true;
    SceneObject::Create("good").AddComponent<Witness>();
    Frames();
    expectedEscapes = 1;
    // "bad" was created first, so an update noted by "good" shows that the frame went on after the
    // throw.
    EXPECT_EQ(Witness::Take().back(), "good:update");
    EXPECT_EQ(log->Lines().back().context, "Witness on bad");
}

TEST_F(Scene, AHeldLoadActivatesNothingAndASingleLoadSparesPersistentObjects) {
    program.loadsFirstScene = true;
    Start();
    // Root 1 is "kept", the second child in First.json. It has no `Witness`, so it adds nothing to
    // the notes.
    const Handle<SceneObject> kept = Scenes::Roots().at(1);
    DontDestroyOnLoad(*kept);
    const auto load = Scenes::LoadAsync(1, LoadSceneMode::Single);
    load->allowSceneActivation = false;
    Frames(3);
    // A held load stops at 0.9 and the old scene goes on updating. The rest waits for
    // `allowSceneActivation`.
    EXPECT_EQ(load->progress, 0.9f);
    EXPECT_EQ(Witness::Take().back(), "old:update");

    load->allowSceneActivation = true;
    Frames();
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(Witness::Take(),
              (Strings{"old:disable", "old:destroy", "new:create", "new:enable", "new:start", "new:update"}));
    EXPECT_EQ(Scenes::Active().BuildIndex(), 1);
    EXPECT_TRUE(kept);
}

TEST_F(Scene, AdditiveScenesComeAndGoInLaterFramesAndAnUnknownOneFails) {
    const auto load = Scenes::LoadAsync(1, LoadSceneMode::Additive);
    // The project has two scenes, 0 and 1, so index 7 fails. It must not disturb the additive load
    // asked for just before.
    const auto unknown = Scenes::LoadAsync(7, LoadSceneMode::Single);
    EXPECT_FALSE(load->isDone);
    Frames();
    EXPECT_TRUE(unknown->failed);
    // New objects belong to the active scene, so "guest" joins scene 1 and goes with it when it is
    // unloaded.
    Scenes::SetActive(*Scenes::Find(1));
    const Handle<SceneObject> guest = SceneObject::Create("guest");

    Scenes::UnloadAsync(1);
    Frames();
    EXPECT_FALSE(guest);
    EXPECT_EQ(Scenes::Find(1), nullptr);
}

TEST_F(Scene, ChildrenFollowTheirParentAndKeepTheirPoseWhenMoved) {
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = SceneObject::Create("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    const auto version = child.PoseVersion();
    // The child itself is not touched, yet its pose version must change, as its place in the world
    // depends on the parent.
    parent.SetLocalScale(Vec3(2));
    parent.SetRotation(FromEuler({0, 90, 0}));
    EXPECT_NE(child.PoseVersion(), version);
    // A parent can't be put below its own child, which would close a loop in the hierarchy.
    EXPECT_THROW(parent.SetParent(&child), std::logic_error);

    // Scaling by 2 takes the child from (0, 0, 1) to (0, 0, 2), and the turn of 90 degrees about y
    // takes that to (2, 0, 0). Without a parent, these world values become its local ones.
    child.SetParent(nullptr);
    EXPECT_LT(glm::distance(child.LocalPosition(), Vec3(2, 0, 0)), 1e-5f);
    EXPECT_NEAR(child.LocalEulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(child.LocalScale(), Vec3(2));
}

} // namespace
} // namespace Tests
