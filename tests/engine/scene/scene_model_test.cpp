// SPDX-License-Identifier: MIT
// The scene model: lifecycle order, activation, deferred destruction, finding, templates, scene loads.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/core/engine.h"
#include "test_support.h"

using namespace engine;

namespace {

// Tests the scene model by recording which callbacks reach which behaviours, and in what order.
// Small behaviours append to the list behind this pointer, which the fixture points at its own
// list while a test runs. A test sets up objects, clears the list with Take, runs a frame and
// compares the calls with those expected. Further tests check transforms against values worked out
// by hand, and follow behaviours that are enabled, put to sleep, woken or destroyed in the middle
// of a frame.
std::vector<std::string>* g_calls = nullptr;

class Probe : public Behaviour {
public:
    // Goes before each call in the log. It is usually set after AddComponent returns, by which
    // time an active object has logged its Awake under "p".
    std::string label = "p";
    bool throwInUpdate = false;
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        // Logged before the throw, so a failing Update still shows that it was called.
        Log("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }

private:
    void Log(const char* what) {
        // The pointer is null once the fixture's destructor has begun, so callbacks from the
        // engine's own teardown are dropped.
        if (g_calls) g_calls->push_back(label + ":" + what);
    }
};

class Other : public Behaviour {};

class SceneModelTest : public ::testing::Test {
protected:
    SceneModelTest() { g_calls = &calls; }
    // This body runs before the members are destroyed, so the engine's teardown no longer records
    // anything.
    ~SceneModelTest() override { g_calls = nullptr; }
    void Frame() { engine.Frame(1.0 / 60); }
    // Returns the calls since the last Take and empties the list, so each check sees just its own
    // step.
    std::vector<std::string> Take() {
        auto out = calls;
        calls.clear();
        return out;
    }
    // Declared before the engine and so destroyed after it, which keeps the list alive for as long
    // as behaviours exist.
    std::vector<std::string> calls;
    Engine engine{testing_support::QuietConfig()};
};

using Calls = std::vector<std::string>;

TEST_F(SceneModelTest, LifecycleRunsInOrderAndStartOnceBeforeFirstUpdate) {
    auto& o = engine.scenes().CreateObject("a");
    o.AddComponent<Probe>();
    // Both come from AddComponent itself, with no frame needed, while Start waits for the first
    // frame.
    EXPECT_EQ(Take(), (Calls{"p:Awake", "p:OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"p:Start", "p:Update", "p:LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"p:Update", "p:LateUpdate"}));
    o.SetActive(false);
    EXPECT_EQ(Take(), (Calls{"p:OnDisable"}));
    Frame();
    EXPECT_TRUE(Take().empty());
    o.SetActive(true);
    Frame();
    // OnEnable comes again, but Start does not: it runs once in the life of a behaviour.
    EXPECT_EQ(Take(), (Calls{"p:OnEnable", "p:Update", "p:LateUpdate"}));
}

TEST_F(SceneModelTest, AwakeWaitsForFirstActivationAndForTheConstructionScope) {
    auto& parent = engine.scenes().CreateObject("parent");
    parent.SetActive(false);
    auto& child = engine.scenes().CreateObject("child", &parent);
    // The label can still be set in time here, because Awake is held back by the inactive parent.
    child.AddComponent<Probe>().label = "c";
    EXPECT_TRUE(Take().empty()) << "no awake while an ancestor is inactive";
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c:Awake", "c:OnEnable"}));

    {
        // While the scope is open, Awake is held back even on active objects, so fields can be
        // filled in first. Closing it runs what was held back.
        SceneManager::ConstructionScope scope(engine.scenes());
        auto& o = engine.scenes().CreateObject("built");
        auto& p = o.AddComponent<Probe>();
        EXPECT_TRUE(Take().empty());
        p.label = "set-before-awake";
    }
    EXPECT_EQ(Take(), (Calls{"set-before-awake:Awake", "set-before-awake:OnEnable"}));
}

TEST_F(SceneModelTest, DisabledBehaviourAwakesButIsNotUpdated) {
    // Made with new so that it can be ended by hand in the middle of the test, while the
    // references o and p stay in scope.
    SceneManager::ConstructionScope* scope = new SceneManager::ConstructionScope(engine.scenes());
    auto& o = engine.scenes().CreateObject("a");
    auto& p = o.AddComponent<Probe>();
    // Disabled before the scope ends, so Awake runs but OnEnable does not. Start is left for the
    // first frame in which it is enabled.
    p.SetEnabled(false);
    delete scope;
    EXPECT_EQ(Take(), (Calls{"p:Awake"}));
    Frame();
    EXPECT_TRUE(Take().empty());
    p.SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Calls{"p:OnEnable", "p:Start", "p:Update", "p:LateUpdate"}));
}

TEST_F(SceneModelTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadAsGone) {
    auto& parent = engine.scenes().CreateObject("parent");
    auto& child = engine.scenes().CreateObject("child", &parent);
    auto& probe = child.AddComponent<Probe>();
    ObjectRef parentRef = &parent, childRef = &child;
    ComponentRef<Probe> probeRef = &probe;
    // Uses up Start and the first updates, so that the list below holds only what the destruction
    // brings.
    Frame();
    Take();
    // The parent is the one destroyed; the child and its probe have to go with it, as the handles
    // below check.
    engine.scenes().Destroy(&parent);
    EXPECT_TRUE(childRef) << "still there until the frame ends";
    EXPECT_EQ(engine.scenes().Find("child"), nullptr) << "but no longer found";
    Frame();
    EXPECT_EQ(Take(), (Calls{"p:OnDisable", "p:OnDestroy"})) << "no update after destroy";
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_TRUE(engine.scenes().activeScene().objects().empty());
}

TEST_F(SceneModelTest, DestroyingOneComponentLeavesTheObject) {
    auto& o = engine.scenes().CreateObject("a");
    auto& probe = o.AddComponent<Probe>();
    o.AddComponent<Other>();
    ComponentRef<Probe> ref = &probe;
    engine.scenes().Destroy(&probe);
    // No longer found on the object at once, although the component itself is removed only as the
    // frame ends.
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_NE(o.GetComponent<Other>(), nullptr);
    // The object stays, with the one component that was not destroyed.
    EXPECT_EQ(o.components().size(), 1u);
}

TEST_F(SceneModelTest, FindsOnlyActiveObjectsByNameAndType) {
    auto& a = engine.scenes().CreateObject("same");
    a.AddComponent<Probe>().label = "a";
    auto& b = engine.scenes().CreateObject("same");
    b.AddComponent<Probe>().label = "b";
    // The first of the two objects with this name is switched off, so a search that ignored
    // activity would return it instead of b.
    a.SetActive(false);
    EXPECT_EQ(engine.scenes().Find("same"), &b);
    auto probes = engine.scenes().FindObjectsOfType<Probe>();
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]->label, "b");
    EXPECT_EQ(engine.scenes().FindObjectOfType<Other>(), nullptr);
    a.SetActive(true);
    EXPECT_EQ(engine.scenes().FindObjectsOfType<Probe>().size(), 2u);
}

TEST_F(SceneModelTest, SceneLoadReplacesTheSceneButKeepsPersistentObjects) {
    int built = 0;
    engine.scenes().RegisterScene(0, "Splash", [&](Scene& s) {
        ++built;
        s.CreateObject("splash").AddComponent<Probe>().label = "splash";
    });
    engine.scenes().RegisterScene(1, "Game", [&](Scene& s) { s.CreateObject("game"); });
    engine.scenes().LoadSceneNow(0);
    // Created in the splash scene, so without the next call it would go when that scene is
    // replaced.
    auto& kept = engine.scenes().CreateObject("kept");
    engine.scenes().DontDestroyOnLoad(kept);
    Take();
    engine.scenes().LoadScene(1);
    EXPECT_NE(engine.scenes().Find("splash"), nullptr) << "a load waits for the end of the frame";
    Frame();
    // The frame that ends with the load already leaves the new scene active.
    EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 1);
    EXPECT_EQ(engine.scenes().Find("splash"), nullptr);
    EXPECT_NE(engine.scenes().Find("game"), nullptr);
    EXPECT_EQ(engine.scenes().Find("kept"), &kept);
    // The splash scene was built by the first load only; switching away does not build it again.
    EXPECT_EQ(built, 1);
    Calls c = Take();
    // Searched for rather than compared whole, since the frame logs the splash probe's other calls
    // too.
    EXPECT_NE(std::find(c.begin(), c.end(), "splash:OnDestroy"), c.end());
}

TEST_F(SceneModelTest, TemplatesAreCopiedWithFieldsSetBeforeAwake) {
    Prefab prefab{"Platform", [](SceneObject& root) {
                      root.AddComponent<Probe>().label = "copy";
                      engine::Objects::Create("child", &root);
                      // The object is still active when the probe is added above, yet no Awake is
                      // logged: Awake waits until the whole builder has run and then finds the
                      // object inactive.
                      root.SetActive(false);
                  }};
    auto& parent = engine.scenes().CreateObject("holder");
    SceneObject& copy = engine.scenes().Instantiate(prefab, &parent);
    // The copy takes the template's name with "(Clone)" added, so looking it up by the plain name
    // would not find it.
    EXPECT_EQ(copy.name(), "Platform(Clone)");
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_EQ(copy.children().size(), 1u);
    EXPECT_TRUE(Take().empty()) << "built inactive, so not awake yet";
    copy.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"copy:Awake", "copy:OnEnable"}));
}

TEST_F(SceneModelTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    auto& a = engine.scenes().CreateObject("bad");
    auto& bad = a.AddComponent<Probe>();
    bad.label = "bad";
    bad.throwInUpdate = true;
    // Created after the bad one and so updated after it, which shows that the exception did not
    // end the round of updates.
    engine.scenes().CreateObject("good").AddComponent<Probe>().label = "good";
    Frame();
    Calls c = Take();
    EXPECT_NE(std::find(c.begin(), c.end(), "good:Update"), c.end());
    // The behaviour that threw stays enabled and gets its LateUpdate in the same frame.
    EXPECT_NE(std::find(c.begin(), c.end(), "bad:LateUpdate"), c.end());
    bool logged = false;
    // The message names the type, the callback, the object and the text of the exception, so a
    // change to any of them fails here.
    for (const auto& e : engine.log().entries())
        if (e.level == LogLevel::ERROR && e.text == "Exception in Probe.Update on 'bad': boom") logged = true;
    EXPECT_TRUE(logged);
}

TEST_F(SceneModelTest, AppEventsReachLiveBehaviours) {
    engine.scenes().CreateObject("a").AddComponent<Probe>();
    Take();
    // Events are queued by Push and reach behaviours during the next frame, in the order in which
    // they were pushed.
    engine.input().Push({InputEvent::Type::APP_PAUSE});
    engine.input().Push({InputEvent::Type::APP_RESUME});
    Frame();
    Calls c = Take();
    ASSERT_GE(c.size(), 2u);
    // Both come before anything else the frame logs, so the events are handed out ahead of its
    // other callbacks.
    EXPECT_EQ(c[0], "p:Pause");
    EXPECT_EQ(c[1], "p:Resume");
}

TEST_F(SceneModelTest, BackKeyIsDownForOneFrame) {
    engine.input().Push({InputEvent::Type::KEY_DOWN, {}, Key::BACK});
    // Press and release arrive in one frame. The press must still be seen in that frame, or a
    // quick tap would be lost.
    engine.input().Push({InputEvent::Type::KEY_UP, {}, Key::BACK});
    Frame();
    EXPECT_TRUE(engine.input().GetKeyDown(Key::BACK));
    Frame();
    EXPECT_FALSE(engine.input().GetKeyDown(Key::BACK));
}

TEST(TransformTest, WorldAndLocalPosesComposeThroughTheParentChain) {
    Engine engine{testing_support::QuietConfig()};
    auto& parent = engine.scenes().CreateObject("parent");
    auto& child = engine.scenes().CreateObject("child", &parent);
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerZ(90);
    parent.transform().SetLocalScale({2, 2, 1});
    child.transform().SetLocalPosition({1, 0, 0});
    const Vec3 w = child.transform().position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by
    // (10, 0) to (10, 2).
    EXPECT_NEAR(w.y, 2, 1e-5);
    child.transform().SetPosition({10, -4, 0});
    // The way back: (10, -4) less (10, 0) is (0, -4), turned by -90 degrees it is (-4, 0), and
    // divided by the scale of 2 it is (-2, 0).
    EXPECT_NEAR(child.transform().localPosition().x, -2, 1e-5);
    EXPECT_NEAR(child.transform().localPosition().y, 0, 1e-5);
    EXPECT_NEAR(child.transform().eulerZ(), 90, 1e-4);

    // Re-parenting keeps the world pose by default.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 10, 1e-5);
    EXPECT_NEAR(child.transform().position().y, -4, 1e-5);
    // The parent's scale of 2 moves into the child's own scale, as there is no longer a parent to
    // supply it.
    EXPECT_NEAR(child.transform().localScale().x, 2, 1e-5);
}

TEST(TransformTest, EulerZReadsInZeroTo360) {
    struct Case {
        float set, expect;
    } cases[] = {{0, 0}, {-170, 190}, {370, 10}, {359.5f, 359.5f}, {-0.0001f, 359.9999f}, {720, 0}};
    for (auto c : cases) {
        Quat q = Quat::FromEulerZ(c.set);
        EXPECT_NEAR(q.EulerZ(), c.expect, 2e-3) << c.set;
        EXPECT_GE(q.EulerZ(), 0);
        EXPECT_LT(q.EulerZ(), 360);
    }
}


// Each change to a transform above the leaf, or to the leaf itself, shows in the leaf's world pose at
// once, however often it was read before.
struct PoseChange {
    const char* name;
    // Gets all four objects although each change uses only some, so that one signature fits the
    // whole list.
    void (*apply)(SceneObject& root, SceneObject& mid, SceneObject& leaf, SceneObject& other);
};
void PrintTo(const PoseChange& c, std::ostream* os) { *os << c.name; }

// Each test builds its own engine, so it needs no more than the parameter from its fixture.
class TransformCacheTest : public ::testing::TestWithParam<PoseChange> {};

TEST_P(TransformCacheTest, WorldPoseFollowsTheChange) {
    Engine engine{testing_support::QuietConfig()};
    auto& root = engine.scenes().CreateObject("root");
    auto& mid = engine.scenes().CreateObject("mid", &root);
    auto& leaf = engine.scenes().CreateObject("leaf", &mid);
    auto& other = engine.scenes().CreateObject("other");
    root.transform().SetLocalPosition({1, 2, 0});
    mid.transform().SetLocalEulerZ(30);
    leaf.transform().SetLocalPosition({2, 0, 0});
    other.transform().SetLocalPosition({-5, 5, 0});
    // Position and scale differ from root's, so moving mid under this object changes the leaf's
    // world pose.
    other.transform().SetLocalScale({3, 3, 1});
    const Transform& t = leaf.transform();
    // Read everything, so that it is all cached.
    (void)t.position(), (void)t.rotation(), (void)t.lossyScale(), (void)t.eulerZ(), (void)t.worldAffine();
    // Taken after the reads, so the rise checked below is due to the change and not to the cache
    // being filled.
    const uint64_t version = t.version();

    GetParam().apply(root, mid, leaf, other);

    // The same values worked out from the locals up the chain, by hand.
    Vec3 p = t.localPosition(), s = t.localScale();
    Quat q = t.localRotation();
    // Each ancestor scales the point, then turns it, then moves it; another order gives a
    // different pose. Before any change the leaf's (2, 0) is turned by mid's 30 degrees to about
    // (1.73, 1) and moved by root to about (2.73, 3). With RootMoved the result is about (5.73,
    // 0).
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        p = a->localRotation() * Scale(a->localScale(), p) + a->localPosition();
        // The ancestor's rotation goes on the left, as it applies after those below it.
        q = a->localRotation() * q;
        // Scales are multiplied axis by axis without regard to rotation, which is what lossyScale
        // is compared with.
        s = Scale(a->localScale(), s);
    }
    // The leaf's version must rise even when only an ancestor changed, because users of the leaf
    // watch the leaf's number.
    EXPECT_GT(t.version(), version);
    EXPECT_NEAR(t.position().x, p.x, 1e-4);
    EXPECT_NEAR(t.position().y, p.y, 1e-4);
    EXPECT_NEAR(t.lossyScale().x, s.x, 1e-5);
    EXPECT_NEAR(t.eulerZ(), q.EulerZ(), 1e-3);
    EXPECT_NEAR(t.worldAffine().tx, p.x, 1e-4);
    EXPECT_NEAR(t.worldAffine().ty, p.y, 1e-4);
    // The entry a is the x part of the leaf's x axis in the world, so it equals that axis scaled
    // and then turned.
    EXPECT_NEAR(t.worldAffine().a, (q * Vec3{s.x, 0, 0}).x, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCacheTest,
    ::testing::Values(
        PoseChange{"RootMoved", [](SceneObject& r, SceneObject&, SceneObject&, SceneObject&) {
                       r.transform().SetLocalPosition({4, -1, 0});
                   }},
        PoseChange{"RootScaled", [](SceneObject& r, SceneObject&, SceneObject&, SceneObject&) {
                       // Unequal scale above a turned object: the leaf's offset of about (1.73, 1)
                       // becomes about (3.46, 0.5) before root's position is added.
                       r.transform().SetLocalScale({2, 0.5f, 1});
                   }},
        PoseChange{"MidTurned", [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
                       m.transform().Rotate({0, 0, 1}, 45);
                   }},
        PoseChange{"MidPlacedInTheWorld", [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
                       // World setters: mid's locals are worked back from root, and the leaf has
                       // to follow them.
                       m.transform().SetPosition({7, 7, 0});
                       m.transform().SetRotation(Quat::FromEulerZ(200));
                   }},
        PoseChange{"LeafMovedAndTurned", [](SceneObject&, SceneObject&, SceneObject& l, SceneObject&) {
                       l.transform().SetLocalPosition({0, 3, 0});
                       l.transform().SetLocalEulerZ(-60);
                   }},
        PoseChange{"MidMovedToAnotherParent", [](SceneObject&, SceneObject& m, SceneObject&, SceneObject& o) {
                       // Passing false keeps the local pose, so the world pose jumps. With the
                       // default the world pose would stay put and the change would hardly show.
                       m.SetParent(&o, false);
                   }},
        PoseChange{"LeafMovedToTheTop", [](SceneObject&, SceneObject&, SceneObject& l, SceneObject&) {
                       // Without a parent the world pose is simply the local one, so the leaf ends
                       // up at (2, 0).
                       l.SetParent(nullptr, false);
                   }}),
    [](const ::testing::TestParamInfo<PoseChange>& p) { return std::string(p.param.name); });

// A behaviour that enables, disables or destroys another one during Update.
class Switcher : public Behaviour {
public:
    Behaviour* target = nullptr;
    int action = 0; // 1 enable, 2 disable, 3 destroy
    void Update() override {
        // The target is cleared after use, so one assignment gives one switch, and the frames
        // before it do nothing.
        if (!target) return;
        if (action == 1) target->SetEnabled(true);
        if (action == 2) target->SetEnabled(false);
        // Destroys the target's whole object, not just the behaviour.
        if (action == 3) object().scene().manager().Destroy(&target->object());
        target = nullptr;
    }
};

TEST_F(SceneModelTest, ActivationChangedByAnUpdateIsSeenByTheRestOfThatFrame) {
    struct Case {
        int action;
        bool targetFirst; // the target comes before the switcher in creation order
        Calls expected;   // the target's calls in the frame of the switch
    } cases[] = {
        {1, false, {"t:OnEnable", "t:Update", "t:LateUpdate"}}, // enabled before its turn: updated
        {2, false, {"t:OnDisable"}},                            // disabled before its turn: skipped
        {3, false, {"t:OnDisable", "t:OnDestroy"}},             // destroyed: skipped, then swept away
        {1, true, {"t:OnEnable", "t:LateUpdate"}},              // enabled after its turn: the later phase
        {2, true, {"t:Update", "t:OnDisable"}},                 // disabled after its turn: it already ran
    };
    // Loading this scene clears away the objects of the case before, so each case starts with no
    // others in the order.
    engine.scenes().RegisterScene(5, "Empty", [](Scene&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.action << (c.targetFirst ? " target first" : ""));
        engine.scenes().LoadSceneNow(5);
        Probe* target = nullptr;
        Switcher* switcher = nullptr;
        // A lambda so that the target can be created before or after the switcher: creation order
        // decides whose Update comes first.
        auto makeTarget = [&] {
            target = &engine.scenes().CreateObject("t").AddComponent<Probe>();
            target->label = "t";
        };
        if (c.targetFirst) makeTarget();
        switcher = &engine.scenes().CreateObject("s").AddComponent<Switcher>();
        if (!c.targetFirst) makeTarget();
        Frame(); // every Start done
        // Enabling shows nothing on a behaviour that is already enabled, so this case starts from
        // a disabled one.
        if (c.action == 1) target->SetEnabled(false);
        Frame();
        // After the second frame's warm list, the switch.
        Take();
        // Set between frames, so the switch happens inside the next Update of the switcher.
        switcher->target = target;
        switcher->action = c.action;
        Frame();
        Calls got;
        for (const std::string& call : Take())
            if (call.rfind("t:", 0) == 0) got.push_back(call);
        EXPECT_EQ(got, c.expected);
    }
}

} // namespace

// A behaviour that loads a scene at once from its Update, which would destroy the objects whose
// callbacks are running.
struct EagerLoader : Behaviour {
    // On the splash object, this asks for the scene change while the engine is still going through
    // its updates.
    void Update() override { Engine::Current().scenes().LoadSceneNow(1); }
};

TEST_F(SceneModelTest, LoadSceneNowInsideAFrameIsQueuedForItsEnd) {
    engine.scenes().RegisterScene(0, "Splash", [](Scene& s) { s.CreateObject("splash").AddComponent<EagerLoader>(); });
    engine.scenes().RegisterScene(1, "Game", [](Scene& s) { s.CreateObject("game"); });
    // Outside a frame the load is immediate, so the splash object is there for the frame that
    // follows.
    engine.scenes().LoadSceneNow(0);
    Frame();
    // The frame that asked for the load already ends in the new scene: the request is put off, not
    // refused.
    EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 1);
    EXPECT_NE(engine.scenes().Find("game"), nullptr);
    EXPECT_TRUE(testing_support::Logged(engine, LogLevel::ERROR,
                                        "LoadSceneNow(1) called inside a frame; the scene loads at the end of the frame instead"));
}

namespace {

// Behaviours that override only some of the frame's hooks, mixed with ones that override none.
struct UpdatesOnly : Behaviour {
    std::string label;
    // Uses the pointer without a null check, so this type belongs only in tests of the fixture
    // that sets it.
    void Update() override { g_calls->push_back(label + ":Update"); }
};
struct LateUpdatesOnly : Behaviour {
    void LateUpdate() override { g_calls->push_back("late:LateUpdate"); }
};
// Overrides nothing itself. Its Update comes from its base and must be found there, or the
// behaviour would be taken for an idle one.
struct InheritsUpdate : UpdatesOnly {};
struct Idle : Behaviour {};

TEST_F(SceneModelTest, EachFrameCallsTheHooksABehaviourOverridesInCreationOrder) {
    auto& o = engine.scenes().CreateObject("a");
    o.AddComponent<Idle>();
    o.AddComponent<UpdatesOnly>().label = "first";
    o.AddComponent<Idle>();
    o.AddComponent<LateUpdatesOnly>();
    auto& inherited = o.AddComponent<InheritsUpdate>();
    inherited.label = "inherited";
    // All updates come before any late update, and within each phase the order is that of
    // creation. The Idle ones add nothing but sit in between.
    const Calls everyFrame{"first:Update", "inherited:Update", "late:LateUpdate"};
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(Take(), everyFrame) << "frame " << i;
    }

    // Off and on again, and a newcomer: both take their place in the order.
    inherited.SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (Calls{"first:Update", "late:LateUpdate"}));
    inherited.SetEnabled(true);
    o.AddComponent<UpdatesOnly>().label = "new";
    o.AddComponent<Idle>();
    Frame();
    // "inherited" goes back to its old place ahead of "new", so the order follows creation and not
    // the time of enabling.
    EXPECT_EQ(Take(), (Calls{"first:Update", "inherited:Update", "new:Update", "late:LateUpdate"}));
}

// Sleeps from its Update as the game's idle behaviours do: every time, while `mode` says so.
struct Sleeper : Behaviour {
    // Read after each Update has logged, so a test that sets it between frames still sees one more
    // Update before the sleep.
    enum Mode { AWAKE, UNTIL_WOKEN, UNTIL_KEY } mode = AWAKE;
    void Update() override {
        // Logged with the call to show that a behaviour woken by a key can still see the press in
        // that same frame.
        const bool key = Engine::Current().input().GetKeyDown(Key::SPACE);
        g_calls->push_back(key ? "s:Update(key)" : "s:Update");
        if (mode == UNTIL_WOKEN) Sleep();
        if (mode == UNTIL_KEY) SleepUntilKey();
    }
    void LateUpdate() override { g_calls->push_back("s:LateUpdate"); }
};
// Wakes its target from its own Update, once.
struct Waker : Behaviour {
    Behaviour* target = nullptr;
    void Update() override {
        // Waking happens in the waker's own turn, so its place before or after the sleeper decides
        // what the sleeper still gets in that frame.
        if (target) target->Wake();
        target = nullptr;
    }
};

TEST_F(SceneModelTest, ASleepingBehaviourLeavesTheFrameListsUntilItIsWoken) {
    // The cases share one engine and so its keys: the first leaves SPACE down, the second releases
    // it and the third presses it anew. Their order therefore matters.
    struct Case {
        const char* name;
        Sleeper::Mode mode;
        std::function<void(Sleeper&, Waker& before, Waker& after)> poke; // between the quiet frames and the next
        Calls next;                                                     // the calls of the frame after the poke
    } cases[] = {
        {"a key wakes a key sleeper before the updates", Sleeper::UNTIL_KEY,
         [this](Sleeper&, Waker&, Waker&) { engine.input().Push({InputEvent::Type::KEY_DOWN, {}, Key::SPACE}); },
         {"s:Update(key)", "s:LateUpdate"}},
        {"and its release too", Sleeper::UNTIL_KEY,
         [this](Sleeper&, Waker&, Waker&) { engine.input().Push({InputEvent::Type::KEY_UP, {}, Key::SPACE}); },
         {"s:Update", "s:LateUpdate"}},
        {"a key leaves the others asleep", Sleeper::UNTIL_WOKEN,
         [this](Sleeper&, Waker&, Waker&) { engine.input().Push({InputEvent::Type::KEY_DOWN, {}, Key::SPACE}); },
         {}},
        {"woken between frames", Sleeper::UNTIL_WOKEN, [](Sleeper& s, Waker&, Waker&) { s.Wake(); },
         {"s:Update", "s:LateUpdate"}},
        {"woken earlier in the frame's order: updated in that frame", Sleeper::UNTIL_WOKEN,
         [](Sleeper& s, Waker& before, Waker&) { before.target = &s; }, {"s:Update", "s:LateUpdate"}},
        {"woken after its turn: the later phase only", Sleeper::UNTIL_WOKEN,
         [](Sleeper& s, Waker&, Waker& after) { after.target = &s; }, {"s:LateUpdate"}},
        {"enabled again", Sleeper::UNTIL_WOKEN,
         [](Sleeper& s, Waker&, Waker&) {
             // Switching off and on leaves the sleep behind, with no call to Wake.
             s.SetEnabled(false);
             s.SetEnabled(true);
         },
         {"s:Update", "s:LateUpdate"}},
    };
    engine.scenes().RegisterScene(5, "Empty", [](Scene&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scenes().LoadSceneNow(5);
        // Created in the order before, s, after, which is also the order of their updates.
        auto& before = engine.scenes().CreateObject("before").AddComponent<Waker>();
        auto& s = engine.scenes().CreateObject("s").AddComponent<Sleeper>();
        auto& after = engine.scenes().CreateObject("after").AddComponent<Waker>();
        Frame();
        EXPECT_EQ(Take(), (Calls{"s:Update", "s:LateUpdate"}));
        // Asleep from inside its Update: that frame's LateUpdate is already left out.
        s.mode = c.mode;
        Frame();
        EXPECT_EQ(Take(), (Calls{"s:Update"}));
        // Several frames, to show that the sleep lasts and is not just one frame skipped.
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(Take(), Calls{});
        EXPECT_TRUE(s.asleep());
        // Without this the Update after the poke would put it to sleep again and its LateUpdate
        // would be missing.
        s.mode = Sleeper::AWAKE; // once woken, it stays awake
        c.poke(s, before, after);
        Frame();
        EXPECT_EQ(Take(), c.next);
    }
}

} // namespace

TEST(TransformTest, SettingThePoseItHasIsNoChangeToTheBit) {
    Engine engine{testing_support::QuietConfig()};
    auto& parent = engine.scenes().CreateObject("parent");
    auto& o = engine.scenes().CreateObject("o", &parent);
    parent.transform().SetLocalEulerZ(30);
    o.transform().SetLocalPosition({1, 0, 0});
    Transform& t = o.transform();
    const uint64_t version = t.version();
    // Writes back the very values just read. An unchanged version lets those who watch it skip
    // their work.
    t.SetLocalPosition(t.localPosition());
    t.SetLocalRotation(t.localRotation());
    t.SetLocalScale(t.localScale());
    EXPECT_EQ(t.version(), version);
    // -0 is another value to the bit (an angle worked out from it may differ).
    t.SetLocalPosition({1, -0.0f, 0});
    // 0 and -0 are equal under ==, so a version that rises here means the setter compares bits.
    EXPECT_GT(t.version(), version);
    // Checks the sign bit, because an ordinary comparison could not tell whether -0 was stored.
    EXPECT_TRUE(std::signbit(t.localPosition().y));
}
