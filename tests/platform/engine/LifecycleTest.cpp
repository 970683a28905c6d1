/*
 * Checks when the engine calls component callbacks, and what stays reachable once objects are
 * deactivated or destroyed. Recorder components write tagged entries to the fixture's journal, and
 * Take() empties it, so an expectation sees only what happened since the previous Take(). Time
 * advances only through RunFrame or Frames, which makes it visible which calls happen at once and
 * which wait for a frame. Later tests cover fixed steps, lookup and parenting with values read
 * directly from the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

using test::EngineFixture;

// Records every callback into a shared journal.
struct Recorder : Component {
    // Not owned: it points at the fixture's vector, which must outlive the component because
    // OnDisable and OnDestroy write to it as well.
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    Recorder(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
    void Log(const char* what) { journal->push_back(tag + ":" + what); }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

// C++ destroys a derived class's members before the base destructor runs, so leaving the engine to
// the base would let the last callbacks write to a dead vector.
class LifecycleTest : public EngineFixture {
  protected:
    // The engine goes first: its teardown still calls the recorders, which write to the journal.
    ~LifecycleTest() override { engine_.reset(); }
    std::vector<std::string> journal;
    // Returns the entries so far and leaves the journal empty, so a test also calls it just to
    // discard setup noise.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(LifecycleTest, CallbacksRunInEngineOrder) {
    GameObject& g = GameObject::Create("a");
    g.AddComponent<Recorder>(&journal, "a");
    // Awake and OnEnable run inside AddComponent because the object is already active; no frame is
    // needed.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    // 0.02 s frames: exactly one physics step each.
    engine().RunFrame(0.02);
    // Start is held back until the first frame, where it comes before even the physics step.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    g.SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnDisable"}));
    engine().RunFrame(0.02);
    EXPECT_TRUE(Take().empty());
    g.SetActive(true);
    // Reactivation repeats OnEnable alone; Awake belongs to the first activation.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnEnable"}));
    Destroy(g);
    EXPECT_TRUE(Take().empty()) << "destroy is deferred";
    engine().RunFrame(0.02);
    auto j = Take();
    // The object may still get its ordinary callbacks in this frame, so only the last two entries
    // are fixed. The size check also keeps the unsigned `size() - 2` from wrapping.
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[j.size() - 2], "a:OnDisable");
    EXPECT_EQ(j.back(), "a:OnDestroy");
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject& parent = GameObject::Create("parent");
    parent.SetActive(false);
    // The child is never switched off itself; it is inactive only through its parent.
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.AddComponent<Recorder>(&journal, "c");
    EXPECT_TRUE(Take().empty());
    engine().RunFrame(0.02);
    EXPECT_TRUE(Take().empty()) << "no Start or Update while inactive";
    parent.SetActive(true);
    // The Awake that AddComponent held back runs now, followed by OnEnable.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    parent.SetActive(false);
    parent.SetActive(true);
    // Off and on again gives one OnDisable and one OnEnable, with no second Awake.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyedNeverAwokenGetsNoOnDestroy) {
    GameObject& g = GameObject::Create("g");
    g.SetActive(false);
    g.AddComponent<Recorder>(&journal, "g");
    // OnDestroy is paired with Awake. This component never woke, so its removal leaves no entry at
    // all.
    Destroy(g);
    engine().RunFrame(0.02);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, RefReadsNoneOnceDestroyed) {
    GameObject& g = GameObject::Create("g");
    auto& r = g.AddComponent<Recorder>(&journal, "g");
    Ref<GameObject> objectRef(g);
    Ref<Recorder> componentRef(r);
    // A Ref to a derived type converts to a Ref to its base, and both must expire together.
    Ref<Component> baseRef = componentRef;
    Destroy(g);
    EXPECT_TRUE(objectRef) << "still there until the end of the frame";
    engine().RunFrame(0.02);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    // A new object may reuse the slot; the old Ref must not see it.
    GameObject& h = GameObject::Create("h");
    h.AddComponent<Recorder>(&journal, "h");
    EXPECT_FALSE(objectRef);
    // get() gives null rather than the address where the old component lived.
    EXPECT_EQ(componentRef.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyParentDestroysChildrenAndComponentDestroyIsSingle) {
    GameObject& p = GameObject::Create("p");
    GameObject& c = GameObject::Create("c", &p.transform());
    c.AddComponent<Recorder>(&journal, "c");
    auto& keep = p.AddComponent<Recorder>(&journal, "p1");
    auto& drop = p.AddComponent<Recorder>(&journal, "p2");
    // Drops the Awake and OnEnable entries; this test looks at object counts and references
    // instead.
    Take();
    // Destroying a component removes that one alone; its object and its sibling `keep` stay, the
    // latter at the same address.
    Destroy(drop);
    engine().RunFrame(0.02);
    Take();
    EXPECT_EQ(p.GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(p.GetComponent<Recorder>(), &keep);
    // The plain reference `c` dangles once the parent's destruction reaches the child, so the
    // check has to go through a Ref.
    Ref<GameObject> child(c);
    Destroy(p);
    engine().RunFrame(0.02);
    EXPECT_FALSE(child);
    EXPECT_EQ(engine().objectCount(), 0u);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        std::vector<std::string>* j;
        bool done = false;
        explicit Spawner(std::vector<std::string>* jj) : j(jj) {}
        void Update() override {
            // Without this guard a further recorder would be added in every later Update.
            if (done) return;
            done = true;
            // Awake and OnEnable run within this call, in the middle of the Update pass, while
            // Start waits for the next frame.
            gameObject().AddComponent<Recorder>(j, "late");
        }
    };
    GameObject& g = GameObject::Create("g");
    g.AddComponent<Spawner>(&journal);
    engine().RunFrame(1.0 / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late:Awake", "late:OnEnable"}))
        << "no LateUpdate before Start";
    engine().RunFrame(1.0 / 60);
    auto j = Take();
    ASSERT_FALSE(j.empty());
    // Only the first entry matters: nothing may reach the component before its Start.
    EXPECT_EQ(j.front(), "late:Start");
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& c = GameObject::Create("g").AddComponent<Counter>();
    Frames(60);  // one second at 1/60 s
    // 60 frames of 1/60 s make 1 s, and 1 s / 0.02 s is 50 steps.
    EXPECT_EQ(c.steps, 50);
    engine().time().timeScale = 0.0;
    Frames(60);
    EXPECT_EQ(c.steps, 50);
    engine().time().timeScale = 0.5;
    Frames(60);
    // Half scale turns the next second into 0.5 s of game time: 25 more steps, 50 + 25 = 75.
    EXPECT_EQ(c.steps, 75);
    // Covered by something outside the game: scaled time stops, and the game's own scale survives it.
    engine().time().applicationPaused = true;
    const double before = engine().time().time;
    Frames(60);
    EXPECT_EQ(c.steps, 75);
    EXPECT_EQ(engine().time().time, before);
    EXPECT_EQ(engine().time().timeScale, 0.5);
    engine().time().applicationPaused = false;
    Frames(60);
    // The 0.5 scale applies again after the pause, so this second adds 25 steps, and none are made
    // up for the paused one.
    EXPECT_EQ(c.steps, 100);
}

TEST_F(LifecycleTest, LookupFindsActiveObjectsByTypeTagAndPath) {
    GameObject& root = GameObject::Create("Root");
    GameObject& a = GameObject::Create("A", &root.transform());
    GameObject& b = GameObject::Create("B", &a.transform());
    b.SetTag("Player");
    auto& rec = b.AddComponent<Recorder>(&journal, "b");
    EXPECT_EQ(FindObjectOfType<Recorder>(), &rec);
    EXPECT_EQ(FindWithTag("Player"), &b);
    EXPECT_EQ(FindObject("Root/A/B"), &b);
    // The search begins at the object itself, so b finds its own component.
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), &rec);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
    // b keeps its own active flag but becomes inactive through its parent, which is enough to hide
    // it from the default lookups. Passing true includes inactive objects.
    a.SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), &rec);
    EXPECT_EQ(FindWithTag("Player"), nullptr);
    EXPECT_TRUE(root.GetComponentsInChildren<Recorder>().empty());
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 1u);
}

TEST_F(LifecycleTest, TransformParentingKeepsWorldPose) {
    GameObject& p = GameObject::Create("p");
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetEulerAngles({0, 90, 0});
    GameObject& c = GameObject::Create("c");
    c.transform().SetPosition({10, 0, 5});
    // SetParent keeps the world position and recomputes the local one.
    c.transform().SetParent(&p.transform());
    EXPECT_NEAR(c.transform().position().z, 5.0f, 1e-4f);
    // The child is 5 units from the parent in the world. The parent's yaw puts that offset on
    // another local axis, so the length is compared instead of a single component.
    EXPECT_NEAR(glm::length(c.transform().localPosition()), 5.0f, 1e-4f);
    // Yaw 90 turns forward (+Z) to +X.
    EXPECT_NEAR(p.transform().forward().x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace tv
