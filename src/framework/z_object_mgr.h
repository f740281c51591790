// SPDX-License-Identifier: MIT
// The object pool: copies of templates made once at registration and handed out in strict rotation,
// whether or not the copy is still in use. Handing out never creates anything.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/object_ref.h"
#include "engine/resources/resource_store.h"
#include "framework/z_singleton.h"

namespace game {

class ZObjectMgr : public ZSingleton<ZObjectMgr> {
public:
    static constexpr const char* kTypeName = "ZObjectMgr";

    /// The pool's list, made empty with cursor 0 when the name is new.
    std::vector<engine::ObjectRef>& CreateContainer(const std::string& name);

    /// Template object form: only the template's name is used; it is loaded from "Prefabs/" + name.
    void AddNewObject(const engine::Prefab& templateObject, int capacity, const std::string& objParentName);
    void AddNewObject(const std::string& name, int capacity, engine::SceneObject* objParent);
    void AddNewObject(const std::string& name, int capacity, const std::string& objParentName);
    /// Loads "Prefabs/" + folder + name; the pool is keyed by the bare name.
    void AddNewObject(const std::string& name, const std::string& folder, int capacity,
                      const std::string& objParentName, engine::SceneObject* objParent);

    /// Hand-outs. An unregistered name throws std::out_of_range; so does a pool without copies.
    engine::SceneObject& Spawn2D(const std::string& name, engine::Vec2 position);
    engine::SceneObject& Spawn3D(const std::string& name, engine::Vec3 position);
    engine::SceneObject& ChangeParent(const std::string& name, engine::SceneObject* objParent, bool isEnabled);
    engine::SceneObject& ChangeParent(const std::string& name, const std::string& objParentName, bool isEnabled);

    /// Deactivates every copy; pools and cursors stay.
    void ResetAll();
    /// Destroys every copy and forgets every pool.
    void DestroyAll();

    const engine::Prefab* LoadPrefab(const std::string& path) const;

    const std::unordered_map<std::string, std::vector<engine::ObjectRef>>& containers() const { return objectContainer; }
    int cursor(const std::string& name) const { return objectCountContainer.at(name); }

private:
    static engine::SceneObject* FindParent(const std::string& name);
    void MakeCopies(const engine::Prefab& prefab, const std::string& name, int capacity, engine::SceneObject* parent,
                    bool logEach);
    engine::SceneObject& Take(const std::string& name);

    std::unordered_map<std::string, std::vector<engine::ObjectRef>> objectContainer;
    std::unordered_map<std::string, int> objectCountContainer;
};

} // namespace game
