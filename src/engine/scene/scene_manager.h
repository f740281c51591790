// SPDX-License-Identifier: MIT
// The scene model's bookkeeping: loaded scenes, the lifecycle of components, finding objects,
// deferred destruction, templates and queued scene loads.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/guard.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Behaviour;
class Engine;
struct Prefab;

/// Builds a scene's objects; runs inside a construction scope.
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    Engine& engine() const { return *engine_; }

    // ---- scenes ----
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    /// Queues the load of a registered scene; it replaces the active scene between frames.
    void LoadScene(int buildIndex);
    /// Loads at once (start-up and tests). @warning Illegal inside a frame, where it would destroy the
    /// objects whose callbacks are running: there it logs an error and queues the load instead.
    void LoadSceneNow(int buildIndex);
    /// Set by the engine while a frame runs, so that LoadSceneNow can refuse there.
    void SetInFrame(bool inFrame) { inFrame_ = inFrame; }
    bool hasPendingLoad() const { return pendingLoad_.has_value(); }
    /// True while a scene load tears the scene before it down (its objects' OnDestroy hooks run then).
    bool unloadingScene() const { return unloadingScene_; }
    Scene& activeScene();
    /// Holds the objects kept across scene loads.
    Scene& persistentScene() { return *persistent_; }
    /// Moves a top-level object (and its subtree) to the persistent scene.
    void DontDestroyOnLoad(SceneObject& object);

    /// Creates an object in the active scene.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Copies a template: an object named after it with "(Clone)" appended, under `parent`.
    SceneObject& Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);

    /// Flags an object and its subtree; they are swept away at the end of the frame.
    void Destroy(SceneObject* object);
    /// Removes one component at the end of the frame.
    void Destroy(Component* component);
    /// Sweeps everything flagged (the end of the frame).
    void Sweep() {
        if (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) SweepQueued();
    }

    // ---- finding ----
    /// First active object with this name among the loaded scenes, in creation order.
    SceneObject* Find(const std::string& name) const;
    /// Components of type T on active objects among the loaded scenes, in creation order.
    template <class T> std::vector<T*> FindObjectsOfType() const;
    template <class T> T* FindObjectOfType() const;

    // ---- construction scope ----
    /// While a scope is open, new components wait with their awake and enable hooks until the
    /// outermost scope closes, so that the builder can set their fields first.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();
    struct ConstructionScope {
        explicit ConstructionScope(SceneManager& m) : m_(m) { m_.BeginConstruction(); }
        ~ConstructionScope() { m_.EndConstruction(); }
        SceneManager& m_;
    };

    // ---- frame phases ----
    void RunStartAndUpdate();
    void RunLateUpdate();
    /// Calls `fn` on every live behaviour, catching and logging what it throws.
    void ForEachLiveBehaviour(const char* hook, const std::function<void(Behaviour&)>& fn);
    /// Performs a queued scene load, if any.
    void ApplyPendingLoad();
    /// Destroys every object of every scene (shutdown).
    void Clear();

    // ---- used by the scene model ----
    void OnAttached(Component& component);
    void Refresh(Component& component);
    void RefreshSubtree(SceneObject& object);
    /// Moves `object`'s subtree into the scene of its new parent.
    void MoveToSceneOf(SceneObject& object, SceneObject& parent);
    /// Grows whenever a component comes or goes, activation changes, or a setting the UI layout reads
    /// changes: a component looked up, or a UI frame worked out, under an older value may be stale.
    uint64_t cacheEpoch() const { return cacheEpoch_; }
    void LayoutChanged() { ++cacheEpoch_; }
    /// A behaviour slept or woke: the frame's update lists are rebuilt before they are next walked.
    void FrameListsChanged() { ++activationEpoch_; }
    /// Wakes the behaviours asleep until a key (the frame's input brought a key down or up).
    void WakeKeySleepers();
    /// Runs a lifecycle hook, logging at error level what it throws.
    template <class F> static void Guard(Component& component, const char* hook, F&& fn);
    static void LogHookFailure(Component& component, const char* hook, std::string_view what);

private:
    void SweepQueued();
    void DestroyNow(SceneObject& object);
    void Teardown(SceneObject& object);
    void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out);
    void MoveSubtree(SceneObject& object, Scene& to);
    void DestroyAllOf(Scene& scene);
    void DropDestroyedBehaviours();
    void ForEachObject(const std::function<bool(SceneObject&)>& fn) const;
    /// Calls `fn` on the behaviours of `list` among the first `n`, in creation order; the lists are
    /// rebuilt only after activation changed, and a change made by a callback is seen by the rest.
    struct Listed;
    template <class F> void ForEachListed(std::vector<Listed> SceneManager::*list, size_t n, F&& fn);
    void RebuildLive();
    void ActivationChanged() {
        ++activationEpoch_;
        ++cacheEpoch_;
    }
    /// Component::isActiveAndEnabled, inline for the frame's loops.
    static bool IsLive(const Component& c) { return c.live_ && !c.destroyed_ && c.object_ && !c.object_->destroyed_; }

    Engine* engine_;
    struct Registered {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<std::optional<Registered>> registry_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<int> pendingLoad_;
    int constructionDepth_ = 0;
    std::vector<ComponentRef<Component>> pendingAttach_;
    std::vector<Behaviour*> behaviours_;
    std::vector<ObjectRef> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    bool behavioursDirty_ = false;
    /// A live behaviour and its place in behaviours_ when the lists were built. Every change of what is
    /// live rebuilds the lists before the next hook runs, so a listed behaviour is always live.
    struct Listed {
        size_t index;
        Behaviour* behaviour;
    };
    std::vector<Listed> live_;
    // The live ones whose Update, or LateUpdate, is their own (not yet seen to be the empty default).
    std::vector<Listed> liveUpdate_, liveLateUpdate_;
    size_t liveUnstarted_ = 0; // how many of them still wait for Start
    uint64_t activationEpoch_ = 1, liveEpoch_ = 0;
    uint64_t cacheEpoch_ = 1; // 0 is never current, so a fresh cache is stale
    bool inFrame_ = false;
    bool unloadingScene_ = false;
};

template <class F> void SceneManager::Guard(Component& component, const char* hook, F&& fn) {
    Guarded(std::forward<F>(fn), [&](std::string_view what) { LogHookFailure(component, hook, what); });
}

template <class T> std::vector<T*> SceneManager::FindObjectsOfType() const {
    std::vector<T*> out;
    ForEachObject([&](SceneObject& o) {
        for (T* t : o.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T> T* SceneManager::FindObjectOfType() const {
    T* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

} // namespace engine
