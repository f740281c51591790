// SPDX-License-Identifier: MIT
// A loaded scene: owns its scene objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class SceneManager;

class Scene {
public:
    Scene(SceneManager& manager, int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    SceneManager& manager() const { return *manager_; }

    /// Creates an active object, at the top level or under `parent` (which must be in this scene).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Every object of the scene, in creation order (including those flagged for destruction).
    const std::vector<std::shared_ptr<SceneObject>>& objects() const { return objects_; }
    /// Top-level objects, in creation order.
    std::vector<SceneObject*> RootObjects() const;

private:
    friend class SceneManager;
    SceneManager* manager_;
    int buildIndex_;
    std::string name_;
    std::vector<std::shared_ptr<SceneObject>> objects_;
};

} // namespace engine
