// SPDX-License-Identifier: MIT
#include "engine/scene/scene.h"

#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Builds the objects of one scene and lists its roots; objects_ owns them through shared pointers,
// while parent and child links are plain pointers.
Scene::Scene(SceneManager& manager, int buildIndex, std::string name)
    : manager_(&manager), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(*this, std::move(name));
    // Needed before any ObjectRef to it is made: one taken while self_ is empty stays null.
    object->self_ = object;
    objects_.push_back(object);
    if (parent) object->SetParent(parent, false);
    return *object;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_)
        if (!o->parent()) roots.push_back(o.get());
    return roots;
}

} // namespace engine
