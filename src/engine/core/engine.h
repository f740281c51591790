// SPDX-License-Identifier: MIT
// The engine: owns every engine service and runs the frame loop. The static facades the game calls
// (Time, Prefs, Log, Random, Tween, Objects, Application, Screen) forward to the current engine, so each
// test makes a fresh engine and nothing leaks between tests.
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/logger.h"
#include "engine/physics/physics_world.h"
#include "engine/storage/pref_store.h"
#include "engine/core/random_source.h"
#include "engine/resources/resource_store.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"
#include "platform/platform_services.h"

namespace engine {

struct EngineConfig {
    uint64_t seed = 1;
    /// Folder of the preference store; empty keeps the store in memory only (tests that need no disk).
    std::string dataDir;
    /// Folder of the packaged assets.
    std::string assetsDir = TB_ASSETS_DIR;
    /// Whether log lines also go to stderr.
    bool logEcho = true;
    /// Whether the saves the game asks for in play, the preferences' and the local game service's, are
    /// written by threads of their stores' own. Off, each is written in the frame that asks for it, and a
    /// post is answered on that frame's poll (the headless driver: a script sees what it always saw).
    bool writeOffFrame = true;
    int screenWidth = 1080, screenHeight = 1920;
};

/// Draws a frame; the window and the off-screen renderer implement it.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void Render() = 0;
    /// Asks for a PNG of the next drawn frame at `path`; false when this renderer cannot capture.
    virtual bool CaptureScreenshot(const std::string& /*path*/) { return false; }
};

class UiSystem;

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine the facades use: the most recently constructed one still alive.
    static Engine& Current() {
        assert(current_ && "no engine is running");
        return *current_;
    }
    // Inline: the facades ask several times a frame.
    static Engine* CurrentOrNull() { return current_; }
    /// Counts engines made in this process; statics of the game compare it to know when to start afresh.

    const EngineConfig& config() const { return config_; }
    Logger& log() { return log_; }
    RandomSource& random() { return random_; }
    Clock& time() { return clock_; }
    Input& input() { return input_; }
    SceneManager& scenes() { return *scenes_; }
    PhysicsWorld& physics() { return *physics_; }
    TweenManager& tweens() { return *tweens_; }
    RoutineScheduler& routines() { return *routines_; }
    PrefStore& prefs() { return *prefs_; }
    AudioSystem& audio() { return *audio_; }
    ResourceStore& resources() { return *resources_; }
    /// The seams to the outside world (HTTP, reachability, links).
    PlatformServices& platform() { return platform_; }
    /// The retained UI: layout, raycasts and pointer delivery.
    UiSystem& ui() { return *ui_; }

    /// Runs one frame that took `realSeconds` of real time: input, physics, Start/Update, tweens,
    /// routines, LateUpdate, render, end-of-frame routines, sweep of destroyed objects, queued scene load.
    void Frame(double realSeconds);

    /// Asks the application to quit; the runner ends after the current frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// Saves the preference store and tears the scenes down (the runner's last step).
    void Shutdown();
    /// Blocks until every save asked for, the preferences' and the game service's, is on disk: where the
    /// app may end next (going to the background, quitting) or a caller must know the file is written.
    void FlushWrites();

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    void SetRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    FrameRenderer* renderer() const { return renderer_; }

private:
    static inline Engine* current_ = nullptr;
    void HandleAppEvent(const InputEvent& event);

    EngineConfig config_;
    Engine* previous_;
    Logger log_;
    RandomSource random_;
    Clock clock_;
    Input input_;
    std::unique_ptr<ResourceStore> resources_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<RoutineScheduler> routines_;
    PlatformServices platform_;
    FrameRenderer* renderer_ = nullptr;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    int screenWidth_, screenHeight_;
    std::unique_ptr<UiSystem> ui_;
};

/// Scene objects of the current engine.
struct Objects {
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    static SceneObject* Find(const std::string& name);
    template <class T> static std::vector<T*> FindObjectsOfType() {
        return Engine::Current().scenes().FindObjectsOfType<T>();
    }
    template <class T> static T* FindObjectOfType() { return Engine::Current().scenes().FindObjectOfType<T>(); }
    static void Destroy(SceneObject* object);
    static void DontDestroyOnLoad(SceneObject& object);
    static SceneObject& Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);
    static void LoadScene(int buildIndex);
};

struct Application {
    static void Quit();
    static void SetTargetFrameRate(int fps);
    static int targetFrameRate();
};

/// The screen (the window's drawable area, or the headless size) in pixels.
struct Screen {
    static int width() { return Engine::CurrentOrNull() ? Engine::Current().screenWidth() : 0; }
    static int height() { return Engine::CurrentOrNull() ? Engine::Current().screenHeight() : 0; }
};

} // namespace engine
