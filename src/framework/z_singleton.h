// SPDX-License-Identifier: MIT
// The singleton base of the game's managers: one behaviour of each kind, found in the loaded scenes or
// created on first use and kept for the run, and never created again once it was destroyed (the
// application is quitting). A manager placed in a scene is that scene's: when a scene load takes it
// away, the next one found or made takes over, so a change of play style never leaves the game without.
#pragma once

#include <mutex>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/core/static_reset.h"

namespace game {

template <class T> class ZSingleton : public engine::Behaviour {
public:
    /// The manager, created when the loaded scenes hold none; none once a manager of this class was
    /// destroyed (the application is quitting).
    static T* Instance();

    /// The class's type name as log lines show it.
    static std::string TypeName();

protected:
    void OnDestroy() override {
        engine::SceneManager& scenes = engine::Engine::Current().scenes();
        if (scenes.unloadingScene() && &object().scene() != &scenes.persistentScene()) {
            if (_instance == static_cast<T*>(this)) _instance = nullptr;
            return;
        }
        applicationIsQuitting = true;
    }

private:
    static void ResetStatics() {
        _instance = nullptr;
        applicationIsQuitting = false;
    }

    static inline T* _instance = nullptr;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
    static inline engine::StaticReset s_reset{&ZSingleton::ResetStatics};
};

template <class T> std::string ZSingleton<T>::TypeName() {
    // Every manager names itself through a static kTypeName, so log lines read as the class.
    return T::kTypeName;
}

template <class T> T* ZSingleton<T>::Instance() {
    (void)&s_reset; // make sure the registrar is instantiated for T
    if (applicationIsQuitting) {
        engine::Log::Warning("[Singleton] Instance '" + TypeName() +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(_lock);
    if (!_instance) {
        auto found = engine::Objects::FindObjectsOfType<T>();
        if (!found.empty()) {
            _instance = found.front();
            if (found.size() > 1) {
                engine::Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 "
                                   "singleton! Reopening the scene might fix it.");
                return _instance;
            }
            engine::Log::Info("[Singleton] Using instance already created: " + _instance->object().name());
        } else {
            engine::SceneObject& holder = engine::Objects::Create("(singleton) " + TypeName());
            _instance = &holder.AddComponent<T>();
            engine::Objects::DontDestroyOnLoad(holder);
            engine::Log::Info("[Singleton] An instance of " + TypeName() + " is needed in the scene, so '" +
                              holder.name() + "' was created with DontDestroyOnLoad.");
        }
    }
    return _instance;
}

} // namespace game
