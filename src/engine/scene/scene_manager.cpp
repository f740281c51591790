// SPDX-License-Identifier: MIT
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/behaviour.h"
#include "engine/core/engine.h"
#include "engine/resources/resource_store.h"

namespace engine {

// Drives the life of scenes, objects and components, from attachment to deletion. A new component
// enters through OnAttached and reaches Refresh, at once or when the outermost construction scope
// closes; Refresh compares its flags with the state of its object and runs the awake, enable and
// disable hooks. The frame phases then walk lists of live behaviours, which are rebuilt when
// activationEpoch_ has moved on. Destroy only flags and queues: the final hooks and the freeing
// happen in the sweep. Loading a scene destroys and sweeps the active one before building its
// successor, while objects in the persistent scene stay.
SceneManager::SceneManager(Engine& engine)
    : engine_(&engine), active_(std::make_unique<Scene>(*this, -1, "")),
      persistent_(std::make_unique<Scene>(*this, -2, "DontDestroyOnLoad")) {}

SceneManager::~SceneManager() { Clear(); }

void SceneManager::LogHookFailure(Component& component, const char* hook, std::string_view what) {
    Log::Error("Exception in " + component.TypeName() + "." + hook + " on '" + component.name() + "': " +
               std::string(what));
}

// ---- scenes ----

void SceneManager::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // Negative indices belong to the manager's own scenes: -1 for the initial active one, -2 for
    // the persistent one.
    if (buildIndex < 0) return;
    // Indices may be registered in any order: registering 3 first makes four slots, and 0 to 2
    // stay empty, which LoadSceneNow reports as not registered.
    if (registry_.size() <= size_t(buildIndex)) registry_.resize(size_t(buildIndex) + 1);
    registry_[size_t(buildIndex)] = Registered{std::move(name), std::move(builder)};
}

// A later request replaces an earlier one, and the index is checked only when the load is
// performed.
void SceneManager::LoadScene(int buildIndex) { pendingLoad_ = buildIndex; }

void SceneManager::LoadSceneNow(int buildIndex) {
    if (inFrame_) {
        Log::Error("LoadSceneNow(" + std::to_string(buildIndex) +
                   ") called inside a frame; the scene loads at the end of the frame instead");
        pendingLoad_ = buildIndex;
        return;
    }
    if (buildIndex < 0 || size_t(buildIndex) >= registry_.size() || !registry_[size_t(buildIndex)]) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    const Registered& entry = *registry_[size_t(buildIndex)];
    // The flag spans the whole sweep inside DestroyAllOf, so the hooks run there can tell a scene
    // change from an ordinary destruction.
    unloadingScene_ = true;
    DestroyAllOf(*active_);
    unloadingScene_ = false;
    active_ = std::make_unique<Scene>(*this, buildIndex, entry.name);
    // Opened after active_ is replaced and closed when the function returns: the awake hooks run
    // once the builder is done, and objects they create without a parent land in the new scene.
    ConstructionScope scope(*this);
    entry.builder(*active_);
}

void SceneManager::ApplyPendingLoad() {
    if (!pendingLoad_) return;
    const int index = *pendingLoad_;
    // Emptied before loading, so that a load requested by a hook of the scenes involved stays
    // queued instead of being wiped afterwards.
    pendingLoad_.reset();
    LoadSceneNow(index);
}

Scene& SceneManager::activeScene() { return *active_; }

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    // Moving a child alone would leave it in a different scene from its parent.
    if (object.parent()) {
        Log::Warning("DontDestroyOnLoad only works for top-level objects: '" + object.name() + "'");
        return;
    }
    MoveSubtree(object, *persistent_);
}

void SceneManager::MoveToSceneOf(SceneObject& object, SceneObject& parent) { MoveSubtree(object, parent.scene()); }

// Hands over the owning pointers themselves, so the objects never die on the way and handles to
// them stay valid. They join the end of the target's list, parents before their children.
void SceneManager::MoveSubtree(SceneObject& object, Scene& to) {
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (SceneObject* o : subtree) {
        Scene& from = *o->scene_;
        // Objects already in the target keep their place in its order.
        if (&from == &to) continue;
        auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                               [o](const std::shared_ptr<SceneObject>& p) { return p.get() == o; });
        if (it == from.objects_.end()) continue;
        to.objects_.push_back(std::move(*it));
        from.objects_.erase(it);
        o->scene_ = &to;
    }
}

SceneObject& SceneManager::CreateObject(std::string name, SceneObject* parent) {
    // A child follows its parent's scene, so one created under a persistent object survives scene
    // loads too.
    Scene& scene = parent ? parent->scene() : *active_;
    return scene.CreateObject(std::move(name), parent);
}

SceneObject& SceneManager::Instantiate(const Prefab& prefab, SceneObject* parent) {
    // Lets prefab.build set fields before any awake hook runs. Inside another open scope the hooks
    // wait for that one to close; otherwise they have run by the time the caller gets the copy.
    ConstructionScope scope(*this);
    SceneObject& copy = CreateObject(prefab.name + "(Clone)", parent);
    if (prefab.build) prefab.build(copy);
    return copy;
}

// ---- lifecycle ----

void SceneManager::OnAttached(Component& component) {
    LayoutChanged(); // a lookup of components by type may now find this one
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        component.behaviour_ = true;
        // Appending keeps this list in order of attachment, and the frame phases call behaviours
        // in that order.
        behaviours_.push_back(b);
        ActivationChanged();
    }
    if (constructionDepth_ > 0) {
        // While this is set Refresh does nothing, so activating the object during construction
        // cannot run hooks early.
        component.pending_ = true;
        pendingAttach_.emplace_back(&component);
        return;
    }
    Refresh(component);
}

void SceneManager::EndConstruction() {
    if (--constructionDepth_ > 0) return;
    // Awake and enable in creation order; hooks may create more objects, which are handled at once.
    std::vector<ComponentRef<Component>> pending;
    // Hooks may open and close scopes of their own, which fill and drain pendingAttach_ again; the
    // swap keeps this batch apart from theirs.
    pending.swap(pendingAttach_);
    // All flags are cleared before the first hook runs, so that a hook can activate a component
    // further down the batch. The second loop reads each reference anew, because an earlier hook
    // may have destroyed its component.
    for (auto& ref : pending)
        if (Component* c = ref.get()) c->pending_ = false;
    for (auto& ref : pending)
        if (Component* c = ref.get()) Refresh(*c);
}

// Brings one component in line with its current state. Calling it again without a change does
// nothing, so callers need not know what was already done.
void SceneManager::Refresh(Component& c) {
    if (c.pending_ || c.detached_ || c.destroyed_) return;
    // Awake runs once, when the object is first active in the hierarchy, even if the component
    // itself is disabled.
    if (!c.attached_ && c.object_->activeInHierarchy()) {
        // Set before the hook, so that a nested Refresh does not run Awake a second time.
        c.attached_ = true;
        Guard(c, "Awake", [&c] { c.OnAttach(); });
    }
    // Worked out after Awake, which may have changed the answer: if it deactivates its own object,
    // shouldLive is false and OnEnable is not run.
    const bool shouldLive = c.attached_ && c.enabled_ && !c.destroyed_ && c.object_->activeInHierarchy();
    if (shouldLive && !c.live_) {
        // The state changes before the hook is called, so a hook that disables its own component
        // gets a matching OnDisable from the nested Refresh.
        c.live_ = true;
        ActivationChanged();
        Guard(c, "OnEnable", [&c] { c.OnActivate(); });
    } else if (!shouldLive && c.live_) {
        c.live_ = false;
        ActivationChanged();
        Guard(c, "OnDisable", [&c] { c.OnDeactivate(); });
    }
}

void SceneManager::RefreshSubtree(SceneObject& object) {
    // Index loops: hooks may add components or children while we walk.
    for (size_t i = 0; i < object.components_.size(); ++i) Refresh(*object.components_[i]);
    for (size_t i = 0; i < object.children_.size(); ++i) RefreshSubtree(*object.children_[i]);
}

// ---- destruction ----

void SceneManager::Destroy(SceneObject* object) {
    if (!object || object->destroyed_) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(*object, subtree);
    // The whole subtree stops counting as live now, while its disable and destroy hooks wait for
    // the sweep. Only the top object is queued, as DestroyNow takes its descendants along.
    for (SceneObject* o : subtree) o->destroyed_ = true;
    ActivationChanged();
    destroyQueue_.emplace_back(object);
}

void SceneManager::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    ActivationChanged();
    // A bare pointer, which may outlive its component; the sweep compares it with the components
    // still held before reading through it.
    componentDestroyQueue_.push_back(component);
}

void SceneManager::CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (SceneObject* child : object.children_) CollectSubtree(*child, out);
}

// Every live component of an object is disabled before the first one gets OnDestroy, so its
// components shut down as a group. Children follow their parent.
void SceneManager::Teardown(SceneObject& object) {
    ActivationChanged();
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.live_) {
            c.live_ = false;
            Guard(c, "OnDisable", [&c] { c.OnDeactivate(); });
        }
    }
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        c.destroyed_ = true;
        // Components that never had Awake get no OnDestroy either.
        if (c.attached_ && !c.detached_) {
            c.detached_ = true;
            Guard(c, "OnDestroy", [&c] { c.OnDetach(); });
        }
    }
    for (size_t i = 0; i < object.children_.size(); ++i) Teardown(*object.children_[i]);
}

// Reads a flag in every behaviour, so it has to run before the destroyed ones are freed. The
// remaining ones keep their order.
void SceneManager::DropDestroyedBehaviours() {
    ActivationChanged(); // the indices of the live list shift
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                     [](Behaviour* b) { return b->destroyed_; }),
                      behaviours_.end());
}

void SceneManager::DestroyNow(SceneObject& object) {
    object.destroyed_ = true;
    Teardown(object);
    // Collected after the hooks have run, so that children they added leave with the rest.
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    // Only the top object is unlinked; links within the subtree go down with it.
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.parent_ = nullptr;
        object.transform_.Changed();
    }
    DropDestroyedBehaviours();
    // Keep the subtree alive until every object has left its scene, then let it go at once.
    std::vector<std::shared_ptr<SceneObject>> keep;
    keep.reserve(subtree.size());
    for (SceneObject* o : subtree) {
        auto& objects = o->scene_->objects_;
        auto it = std::find_if(objects.begin(), objects.end(),
                               [o](const std::shared_ptr<SceneObject>& p) { return p.get() == o; });
        if (it == objects.end()) continue;
        keep.push_back(std::move(*it));
        objects.erase(it);
    }
}

void SceneManager::SweepQueued() {
    // Hooks may destroy more objects or components. Those land in the emptied queues and are
    // handled by another round, so the sweep ends only when a round adds nothing.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<ObjectRef> objects;
        objects.swap(destroyQueue_);
        for (ObjectRef& ref : objects)
            if (SceneObject* o = ref.get()) DestroyNow(*o);
        std::vector<Component*> components;
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            // A component whose object went in the same sweep is already gone.
            bool owned = false;
            for (const auto& scene : {active_.get(), persistent_.get()}) {
                for (const auto& o : scene->objects_) {
                    for (const auto& held : o->components_)
                        if (held.get() == c) owned = true;
                    if (owned) break;
                }
                if (owned) break;
            }
            if (!owned) continue;
            SceneObject& o = *c->object_;
            if (c->live_) {
                c->live_ = false;
                ActivationChanged();
                Guard(*c, "OnDisable", [c] { c->OnDeactivate(); });
            }
            if (c->attached_ && !c->detached_) {
                c->detached_ = true;
                Guard(*c, "OnDestroy", [c] { c->OnDetach(); });
            }
            // Must come before the erase below, which frees the component that behaviours_ may
            // still point to.
            DropDestroyedBehaviours();
            o.components_.erase(std::remove_if(o.components_.begin(), o.components_.end(),
                                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                                o.components_.end());
        }
    }
}

void SceneManager::DestroyAllOf(Scene& scene) {
    // Destroying only flags and queues, so no object disappears during this loop. The sweep then
    // empties both queues, including entries from the other scene.
    for (SceneObject* root : scene.RootObjects()) Destroy(root);
    Sweep();
}

void SceneManager::Clear() {
    if (active_) DestroyAllOf(*active_);
    if (persistent_) DestroyAllOf(*persistent_);
}

// ---- finding ----

void SceneManager::ForEachObject(const std::function<bool(SceneObject&)>& fn) const {
    for (const Scene* scene : {active_.get(), persistent_.get()}) {
        if (!scene) continue;
        // An index loop, so that `fn` may add objects. When `fn` returns false the search ends for
        // both scenes.
        for (size_t i = 0; i < scene->objects_.size(); ++i) {
            SceneObject& o = *scene->objects_[i];
            if (o.destroyed_ || !o.activeInHierarchy()) continue;
            if (!fn(o)) return;
        }
    }
}

// The active scene is searched before the persistent one, so its match wins when both hold the
// name.
SceneObject* SceneManager::Find(const std::string& name) const {
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        if (o.name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

// ---- frame phases ----

void SceneManager::RebuildLive() {
    live_.clear();
    liveUpdate_.clear();
    liveLateUpdate_.clear();
    liveUnstarted_ = 0;
    // Walking by index leaves each list sorted by `index`, which the binary searches in
    // ForEachListed depend on.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!IsLive(*b)) continue;
        live_.push_back({i, b});
        // One still waiting for its Start has no Update yet; its Start changes what is live, and so
        // lists it.
        if (!b->started_) {
            ++liveUnstarted_;
            continue;
        }
        // Sleepers stay in live_ but are left out of both update lists until they wake.
        if (b->sleep_ != Behaviour::SleepState::AWAKE) continue;
        if (!b->defaultUpdate_) liveUpdate_.push_back({i, b});
        if (!b->defaultLateUpdate_) liveLateUpdate_.push_back({i, b});
    }
    liveEpoch_ = activationEpoch_;
}

template <class F> void SceneManager::ForEachListed(std::vector<Listed> SceneManager::*list, size_t n, F&& fn) {
    if (liveEpoch_ != activationEpoch_) RebuildLive();
    // The list stays as it is while the epoch does (only a change of what is live rebuilds it), and
    // all of it comes before `n` then: its bounds are worked out again only after a change.
    uint64_t epoch = activationEpoch_;
    const Listed* at = (this->*list).data();
    const Listed* end = at + (this->*list).size();
    assert(at == end || end[-1].index < n);
    while (at != end) {
        // Copied, because a rebuild overwrites the list and entry.index is still needed afterwards
        // to find the place.
        const Listed entry = *at++;
        assert(IsLive(*entry.behaviour));
        fn(entry.behaviour);
        if (activationEpoch_ != epoch) [[unlikely]] {
            // Something was enabled, disabled or destroyed: go on after this one in the new list, up to
            // the ones added during this pass (they start next frame).
            RebuildLive();
            epoch = activationEpoch_;
            const std::vector<Listed>& now = this->*list;
            // With n = 5, the entry at index 2 just called and a new list of 0, 2, 3, 6, `end`
            // stops at 6 and `at` moves to 3.
            end = std::lower_bound(now.data(), now.data() + now.size(), n,
                                   [](const Listed& e, size_t i) { return e.index < i; });
            at = std::upper_bound(now.data(), end, entry.index,
                                  [](size_t i, const Listed& e) { return i < e.index; });
        }
    }
}

// A behaviour whose Start runs here also gets its first Update in the same call, because marking
// it started forces a rebuild before the second pass. One added by a Start hook lies beyond the
// first pass's bound and waits for the next call.
void SceneManager::RunStartAndUpdate() {
    if (liveEpoch_ != activationEpoch_) RebuildLive();
    if (liveUnstarted_ > 0)
        ForEachListed(&SceneManager::live_, behaviours_.size(), [this](Behaviour* b) {
            if (!b->started_) {
                // Set before the call, so Start is not repeated when it throws.
                b->started_ = true;
                ActivationChanged(); // one fewer waiting for Start, and one more to update
                Guard(*b, "Start", [b] { b->Start(); });
            }
        });
    // Only started ones are listed: one made live during this pass waits for the next frame. The
    // default Update, which will never do anything, takes its behaviour out of the lists itself.
    ForEachListed(&SceneManager::liveUpdate_, behaviours_.size(),
                  [](Behaviour* b) { Guard(*b, "Update", [b] { b->Update(); }); });
}

// Behaviours added during Update have not started yet, so they are not listed here either.
void SceneManager::RunLateUpdate() {
    ForEachListed(&SceneManager::liveLateUpdate_, behaviours_.size(),
                  [](Behaviour* b) { Guard(*b, "LateUpdate", [b] { b->LateUpdate(); }); });
}

void SceneManager::WakeKeySleepers() {
    // Goes through all behaviours, as the update lists leave sleepers out.
    for (Behaviour* b : behaviours_)
        if (b->sleep_ == Behaviour::SleepState::UNTIL_KEY) b->Wake();
}

void SceneManager::ForEachLiveBehaviour(const char* hook, const std::function<void(Behaviour&)>& fn) {
    // The count is fixed up front, so behaviours added by `fn` are not visited. Liveness is
    // checked right before each call, which skips one that an earlier call disabled.
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->isActiveAndEnabled()) Guard(*b, hook, [&] { fn(*b); });
    }
}

} // namespace engine
