// SPDX-License-Identifier: MIT
#include "framework/z_object_mgr.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body_2d.h"

namespace game {

// Keeps named pools of inactive prefab copies and hands them out by a cursor per name. The
// AddNewObject forms resolve a parent, create the list and its cursor, load the prefab and let
// MakeCopies fill the list. Spawn2D, Spawn3D and ChangeParent get their copy from Take, which
// advances the cursor, and then place or attach it. The list map and the cursor map hold the same
// names, so a name must be registered before a copy is asked for.
std::vector<engine::ObjectRef>& ZObjectMgr::CreateContainer(const std::string& name) {
    if (auto it = objectContainer.find(name); it != objectContainer.end()) return it->second;
    objectCountContainer[name] = 0;
    return objectContainer[name];
}

engine::SceneObject* ZObjectMgr::FindParent(const std::string& name) {
    return name.empty() ? nullptr : engine::Objects::Find(name);
}

const engine::Prefab* ZObjectMgr::LoadPrefab(const std::string& path) const {
    return engine::Engine::Current().resources().LoadPrefab(path);
}

// Appends to the copies still alive, so registering a name twice in one scene with capacity 2
// leaves 4 in its pool. A capacity of 0 or less adds none, and the cursor is left where it was.
void ZObjectMgr::MakeCopies(const engine::Prefab& prefab, const std::string& name, int capacity,
                            engine::SceneObject* parent, bool logEach) {
    auto& list = objectContainer[name];
    // Copies die with the scene they were made in while the pool lives on across scene loads; a scene
    // that registers the template again replaces them rather than handing out copies that are gone.
    std::erase_if(list, [](const engine::ObjectRef& ref) { return !ref; });
    for (int i = 0; i < capacity; ++i) {
        engine::SceneObject& copy = engine::Objects::Instantiate(prefab);
        copy.SetActive(false);
        // The suffix restarts at 0 on each call, so names can repeat within a pool that was filled
        // twice.
        copy.SetName(copy.name() + std::to_string(i));
        if (logEach) engine::Log::Info("Create Prefab : " + name);
        if (parent) copy.SetParent(parent, true);
        copy.transform().SetPosition({0, 0, 0});
        list.emplace_back(&copy);
    }
}

void ZObjectMgr::AddNewObject(const std::string& name, const std::string& folder, int capacity,
                              const std::string& objParentName, engine::SceneObject* objParent) {
    // A parent already destroyed would take the copies down with it at the end of the frame.
    engine::SceneObject* parent = objParent && !objParent->isDestroyed() ? objParent : FindParent(objParentName);
    // Done before the load, so a prefab that fails to load still leaves a registered, empty pool;
    // taking from it throws in Take.
    CreateContainer(name);
    const engine::Prefab* prefab = LoadPrefab("Prefabs/" + folder + name);
    if (!prefab) {
        engine::Log::Error(
            " ObjectMgr : Error Instantiating Prefab, please put your prefab to Resources/Prefabs folder, Name : " +
            name);
        return;
    }
    MakeCopies(*prefab, name, capacity, parent, true);
}

void ZObjectMgr::AddNewObject(const engine::Prefab& templateObject, int capacity, const std::string& objParentName) {
    const std::string name = templateObject.name;
    engine::SceneObject* parent = FindParent(objParentName);
    CreateContainer(name);
    const engine::Prefab* prefab = LoadPrefab("Prefabs/" + name);
    if (!prefab) {
        engine::Log::Error(" ObjectMgr : Error Instantiating Prefab, pls fix your prefab object > Name : " + name);
        return;
    }
    MakeCopies(*prefab, name, capacity, parent, false);
}

// The empty parent name makes FindParent return null, so a null or destroyed objParent leaves the
// copies without a parent.
void ZObjectMgr::AddNewObject(const std::string& name, int capacity, engine::SceneObject* objParent) {
    AddNewObject(name, "", capacity, "", objParent);
}

void ZObjectMgr::AddNewObject(const std::string& name, int capacity, const std::string& objParentName) {
    AddNewObject(name, "", capacity, objParentName, nullptr);
}

// A pool of 2 gives slots 0, 1, 0, 1. The wrap is tested before the read, so copies added since
// the last hand-out are reached first. On an empty list the cursor becomes 0 and list.at(0)
// throws.
engine::SceneObject& ZObjectMgr::Take(const std::string& name) {
    auto& list = objectContainer.at(name);
    int& cursor = objectCountContainer.at(name);
    if (cursor >= int(list.size())) cursor = 0;
    engine::SceneObject* copy = list.at(size_t(cursor)).get();
    // Moved on before the null test, so after a throw the next call tries the next slot.
    ++cursor;
    // The scene owning the copies can be unloaded under the pool; say so rather than crash.
    if (!copy) throw std::runtime_error("ObjectMgr : pooled copy of '" + name + "' no longer exists");
    return *copy;
}

engine::SceneObject& ZObjectMgr::Spawn2D(const std::string& name, engine::Vec2 position) {
    engine::SceneObject& copy = Take(name);
    // The copy may still carry speed from its last use.
    if (auto* body = copy.GetComponent<engine::RigidBody2D>()) body->SetVelocity({0, 0});
    copy.transform().SetLocalPosition({position.x, position.y, 0});
    copy.SetActive(true);
    return copy;
}

// Unlike Spawn2D, which writes 0, this keeps the given z.
engine::SceneObject& ZObjectMgr::Spawn3D(const std::string& name, engine::Vec3 position) {
    engine::SceneObject& copy = Take(name);
    if (auto* body = copy.GetComponent<engine::RigidBody2D>()) body->SetVelocity({0, 0});
    copy.transform().SetLocalPosition(position);
    copy.SetActive(true);
    return copy;
}

// The rotation advances even when isEnabled is false; the copy's local position and active state
// are then not written here.
engine::SceneObject& ZObjectMgr::ChangeParent(const std::string& name, engine::SceneObject* objParent,
                                              bool isEnabled) {
    engine::SceneObject& copy = Take(name);
    if (objParent) copy.SetParent(objParent, true);
    if (isEnabled) {
        copy.transform().SetLocalPosition({0, 0, 0});
        copy.SetActive(true);
    }
    return copy;
}

engine::SceneObject& ZObjectMgr::ChangeParent(const std::string& name, const std::string& objParentName,
                                              bool isEnabled) {
    engine::SceneObject* parent = FindParent(objParentName);
    // The warning puts the name in the log before Take throws std::out_of_range for it.
    if (!objectContainer.count(name))
        engine::Log::Warning("Prefab Missing , Please add object to list via AddObject, Name : " + name);
    return ChangeParent(name, parent, isEnabled);
}

void ZObjectMgr::ResetAll() {
    for (auto& [name, list] : objectContainer)
        for (auto& ref : list)
            if (engine::SceneObject* copy = ref.get()) copy->SetActive(false);
}

void ZObjectMgr::DestroyAll() {
    for (auto& [name, list] : objectContainer)
        for (auto& ref : list) engine::Objects::Destroy(ref.get());
    // Both maps are emptied together, because Take looks the name up in each.
    objectContainer = {};
    objectCountContainer = {};
}

} // namespace game
