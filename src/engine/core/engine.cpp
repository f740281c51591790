// SPDX-License-Identifier: MIT
#include "engine/core/engine.h"

#include <atomic>
#include <cassert>

#include "engine/scene/behaviour.h"
#include "engine/core/static_reset.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Builds the engine's services, runs them once per frame in a fixed order and takes them down
// again. The constructor wires input events to the app handler and the UI, and Frame then passes
// clock time through input, physics, behaviours, tweens, routines and drawing. The static
// functions at the end reach whichever engine is current, so the constructor, Frame and the
// destructor each set that pointer before running code that may use them.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)), previous_(current_), random_(config_.seed),
      screenWidth_(config_.screenWidth), screenHeight_(config_.screenHeight) {
    // The initialiser list has already copied the old value into previous_, so the destructor can
    // hand it back.
    current_ = this;
    log_.SetEcho(config_.logEcho);
    {
        // Trailing slashes go, but a lone root stays: "/data//" becomes "/data", while "/" is kept
        // by the size check.
        std::string data = config_.dataDir;
        while (data.size() > 1 && data.back() == '/') data.pop_back();
        platform_.SetApp(AppInfo{AppInfo{}.packageId, data});
    }
    platform_.SetLog(&log_);
    resources_ = std::make_unique<ResourceStore>(log_, config_.assetsDir);
    if (!config_.dataDir.empty()) resources_->SetCacheDir(config_.dataDir + "/cache");
    prefs_ = std::make_unique<PrefStore>(log_, config_.dataDir);
    if (!config_.dataDir.empty()) {
        prefs_->Load();
        if (config_.writeOffFrame) prefs_->StartWriter();
    }
    platform_.SetWritesOffFrame(config_.writeOffFrame);
    audio_ = std::make_unique<AudioSystem>(clock_);
    scenes_ = std::make_unique<SceneManager>(*this);
    physics_ = std::make_unique<PhysicsWorld>(*scenes_);
    tweens_ = std::make_unique<TweenManager>();
    routines_ = std::make_unique<RoutineScheduler>(clock_);
    // Both handlers capture this and look up their service when an event arrives, so ui_ need not
    // exist yet here.
    input_.SetAppHandler([this](const InputEvent& e) { HandleAppEvent(e); });
    ui_ = std::make_unique<UiSystem>(*this);
    input_.SetPointerHandler([this](const InputEvent& e) { ui_->HandlePointer(e); });
}

Engine::~Engine() {
    Engine* saved = current_;
    current_ = this; // teardown hooks reach this engine through the facades
    // Routines and scene objects are cleared while every service still exists, because their
    // teardown may call into them. Physics then goes before the scene manager it was built on.
    routines_->Clear();
    scenes_->Clear();
    tweens_.reset();
    routines_.reset();
    physics_.reset();
    scenes_.reset();
    // If this engine was current, the one it replaced takes over; otherwise the current one stays.
    current_ = saved == this ? previous_ : saved;
    // The game's statics pointed into this engine's scenes; the next engine starts clean.
    StaticReset::RunAll();
}

void Engine::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

void Engine::HandleAppEvent(const InputEvent& event) {
    using T = InputEvent::Type;
    switch (event.type) {
    case T::APP_PAUSE:
        // Behaviours hear of the pause before the save, so preferences they set in the callback
        // are included.
        scenes_->ForEachLiveBehaviour("OnApplicationPause", [](Behaviour& b) { b.OnApplicationPause(true); });
        // As on phones: the app may never come back from the background, so the store is saved now.
        prefs_->Save();
        platform_.FlushWrites();
        break;
    case T::APP_RESUME:
        scenes_->ForEachLiveBehaviour("OnApplicationPause", [](Behaviour& b) { b.OnApplicationPause(false); });
        break;
    case T::FOCUS_LOST:
        scenes_->ForEachLiveBehaviour("OnApplicationFocus", [](Behaviour& b) { b.OnApplicationFocus(false); });
        break;
    case T::FOCUS_GAINED:
        scenes_->ForEachLiveBehaviour("OnApplicationFocus", [](Behaviour& b) { b.OnApplicationFocus(true); });
        break;
    default: break;
    }
}

void Engine::Frame(double realSeconds) {
    Engine* saved = current_;
    current_ = this;
    // The clock moves first, so the whole frame sees one delta: 0.02 real seconds at scale 0.5
    // gives physics and tweens 0.01.
    clock_.Advance(realSeconds);
    prefs_->Poll(); // a failed write of the last frames is logged, and saved again by the next save
    scenes_->SetInFrame(true);
    input_.ProcessFrame();
    // Must follow ProcessFrame, which takes in this frame's input, and precede the updates.
    if (input_.keysChanged()) scenes_->WakeKeySleepers();
    physics_->Simulate(clock_.deltaTime());
    scenes_->RunStartAndUpdate();
    tweens_->Update(clock_.deltaTime());
    platform_.Poll(); // awaited requests finish before the routines that wait for them resume
    routines_->Tick();
    scenes_->RunLateUpdate();
    if (renderer_) renderer_->Render();
    routines_->TickEndOfFrame();
    scenes_->Sweep();
    scenes_->SetInFrame(false);
    // A queued scene load waits until the sweep is done and the in-frame flag is off, so no scene
    // is replaced while its behaviours are being run.
    scenes_->ApplyPendingLoad();
    current_ = saved;
}

void Engine::Shutdown() {
    // A second call does nothing, so the emptied scenes are not torn down again.
    if (shutDown_) return;
    shutDown_ = true;
    prefs_->Save();
    platform_.FlushWrites();
    routines_->Clear();
    scenes_->Clear();
}

void Engine::FlushWrites() {
    prefs_->Flush();
    platform_.FlushWrites();
}

// ---- facades ----

SceneObject& Objects::Create(std::string name, SceneObject* parent) {
    // Needs a running engine, as Current asserts one; Find and Destroy accept having none.
    return Engine::Current().scenes().CreateObject(std::move(name), parent);
}
SceneObject* Objects::Find(const std::string& name) {
    return Engine::CurrentOrNull() ? Engine::Current().scenes().Find(name) : nullptr;
}
void Objects::Destroy(SceneObject* object) {
    if (Engine* e = Engine::CurrentOrNull()) e->scenes().Destroy(object);
}
void Objects::DontDestroyOnLoad(SceneObject& object) { Engine::Current().scenes().DontDestroyOnLoad(object); }
SceneObject& Objects::Instantiate(const Prefab& prefab, SceneObject* parent) {
    return Engine::Current().scenes().Instantiate(prefab, parent);
}
void Objects::LoadScene(int buildIndex) { Engine::Current().scenes().LoadScene(buildIndex); }

// Without an engine the application and screen calls do nothing and read zero.
void Application::Quit() {
    if (Engine* e = Engine::CurrentOrNull()) e->Quit();
}
void Application::SetTargetFrameRate(int fps) {
    if (Engine* e = Engine::CurrentOrNull()) e->time().SetTargetFrameRate(fps);
}
// Gives 0 without an engine, whereas a new clock reports -1 until a rate is set.
int Application::targetFrameRate() { return Engine::CurrentOrNull() ? Engine::Current().time().targetFrameRate() : 0; }

} // namespace engine
