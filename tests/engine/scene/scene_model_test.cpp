// SPDX-License-Identifier: MIT
// The scene model: lifecycle order, activation, deferred destruction, finding, templates, scene loads.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/core/engine.h"
#include "test_support.h"

using namespace engine;

namespace {

std::vector<std::string>* g_calls = nullptr;

class Probe : public Behaviour {
public:
    std::string label = "p";
    bool throwInUpdate = false;
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }

private:
    void Log(const char* what) {
        if (g_calls) g_calls->push_back(label + ":" + what);
    }
};

class Other : public Behaviour {};

class SceneModelTest : public ::testing::Test {
protected:
    SceneModelTest() { g_calls = &calls; }
    ~SceneModelTest() override { g_calls = nullptr; }
    void Frame() { engine.Frame(1.0 / 60); }
    std::vector<std::string> Take() {
        auto out = calls;
        calls.clear();
        return out;
    }
    std::vector<std::string> calls;
    Engine engine{testing_support::QuietConfig()};
};

using Calls = std::vector<std::string>;

TEST_F(SceneModelTest, LifecycleRunsInOrderAndStartOnceBeforeFirstUpdate) {
    auto& o = engine.scenes().CreateObject("a");
    o.AddComponent<Probe>();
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
    EXPECT_EQ(Take(), (Calls{"p:OnEnable", "p:Update", "p:LateUpdate"}));
}

TEST_F(SceneModelTest, AwakeWaitsForFirstActivationAndForTheConstructionScope) {
    auto& parent = engine.scenes().CreateObject("parent");
    parent.SetActive(false);
    auto& child = engine.scenes().CreateObject("child", &parent);
    child.AddComponent<Probe>().label = "c";
    EXPECT_TRUE(Take().empty()) << "no awake while an ancestor is inactive";
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c:Awake", "c:OnEnable"}));

    {
        SceneManager::ConstructionScope scope(engine.scenes());
        auto& o = engine.scenes().CreateObject("built");
        auto& p = o.AddComponent<Probe>();
        EXPECT_TRUE(Take().empty());
        p.label = "set-before-awake";
    }
    EXPECT_EQ(Take(), (Calls{"set-before-awake:Awake", "set-before-awake:OnEnable"}));
}

TEST_F(SceneModelTest, DisabledBehaviourAwakesButIsNotUpdated) {
    SceneManager::ConstructionScope* scope = new SceneManager::ConstructionScope(engine.scenes());
    auto& o = engine.scenes().CreateObject("a");
    auto& p = o.AddComponent<Probe>();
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
    Frame();
    Take();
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
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_NE(o.GetComponent<Other>(), nullptr);
    EXPECT_EQ(o.components().size(), 1u);
}

TEST_F(SceneModelTest, FindsOnlyActiveObjectsByNameAndType) {
    auto& a = engine.scenes().CreateObject("same");
    a.AddComponent<Probe>().label = "a";
    auto& b = engine.scenes().CreateObject("same");
    b.AddComponent<Probe>().label = "b";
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
    auto& kept = engine.scenes().CreateObject("kept");
    engine.scenes().DontDestroyOnLoad(kept);
    Take();
    engine.scenes().LoadScene(1);
    EXPECT_NE(engine.scenes().Find("splash"), nullptr) << "a load waits for the end of the frame";
    Frame();
    EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 1);
    EXPECT_EQ(engine.scenes().Find("splash"), nullptr);
    EXPECT_NE(engine.scenes().Find("game"), nullptr);
    EXPECT_EQ(engine.scenes().Find("kept"), &kept);
    EXPECT_EQ(built, 1);
    Calls c = Take();
    EXPECT_NE(std::find(c.begin(), c.end(), "splash:OnDestroy"), c.end());
}

TEST_F(SceneModelTest, TemplatesAreCopiedWithFieldsSetBeforeAwake) {
    Prefab prefab{"Platform", [](SceneObject& root) {
                      root.AddComponent<Probe>().label = "copy";
                      engine::Objects::Create("child", &root);
                      root.SetActive(false);
                  }};
    auto& parent = engine.scenes().CreateObject("holder");
    SceneObject& copy = engine.scenes().Instantiate(prefab, &parent);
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
    engine.scenes().CreateObject("good").AddComponent<Probe>().label = "good";
    Frame();
    Calls c = Take();
    EXPECT_NE(std::find(c.begin(), c.end(), "good:Update"), c.end());
    EXPECT_NE(std::find(c.begin(), c.end(), "bad:LateUpdate"), c.end());
    bool logged = false;
    for (const auto& e : engine.log().entries())
        if (e.level == LogLevel::ERROR && e.text == "Exception in Probe.Update on 'bad': boom") logged = true;
    EXPECT_TRUE(logged);
}

TEST_F(SceneModelTest, AppEventsReachLiveBehaviours) {
    engine.scenes().CreateObject("a").AddComponent<Probe>();
    Take();
    engine.input().Push({InputEvent::Type::APP_PAUSE});
    engine.input().Push({InputEvent::Type::APP_RESUME});
    Frame();
    Calls c = Take();
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[0], "p:Pause");
    EXPECT_EQ(c[1], "p:Resume");
}

TEST_F(SceneModelTest, BackKeyIsDownForOneFrame) {
    engine.input().Push({InputEvent::Type::KEY_DOWN, {}, Key::BACK});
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
    EXPECT_NEAR(w.y, 2, 1e-5);
    child.transform().SetPosition({10, -4, 0});
    EXPECT_NEAR(child.transform().localPosition().x, -2, 1e-5);
    EXPECT_NEAR(child.transform().localPosition().y, 0, 1e-5);
    EXPECT_NEAR(child.transform().eulerZ(), 90, 1e-4);

    // Re-parenting keeps the world pose by default.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 10, 1e-5);
    EXPECT_NEAR(child.transform().position().y, -4, 1e-5);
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

} // namespace

// A behaviour that loads a scene at once from its Update, which would destroy the objects whose
// callbacks are running.
struct EagerLoader : Behaviour {
    void Update() override { Engine::Current().scenes().LoadSceneNow(1); }
};

TEST_F(SceneModelTest, LoadSceneNowInsideAFrameIsQueuedForItsEnd) {
    engine.scenes().RegisterScene(0, "Splash", [](Scene& s) { s.CreateObject("splash").AddComponent<EagerLoader>(); });
    engine.scenes().RegisterScene(1, "Game", [](Scene& s) { s.CreateObject("game"); });
    engine.scenes().LoadSceneNow(0);
    Frame();
    EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 1);
    EXPECT_NE(engine.scenes().Find("game"), nullptr);
    EXPECT_TRUE(testing_support::Logged(engine, LogLevel::ERROR,
                                        "LoadSceneNow(1) called inside a frame; the scene loads at the end of the frame instead"));
}
