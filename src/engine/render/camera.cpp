// SPDX-License-Identifier: MIT
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Chooses the camera to draw with and converts between world units and screen pixels. Both
// directions use the one matrix from WorldToScreen, so they stay inverses of each other, and the
// overloads without a size need a current engine to take it from. A tagged camera in the
// persistent scene still wins over an untagged one in the active scene.
Camera* Camera::main() {
    // Walks the scenes in place of FindObjectsOfType: the renderer asks every frame and must not allocate.
    Engine* e = Engine::CurrentOrNull();
    if (!e)
        return nullptr;
    Camera* first = nullptr;
    SceneManager& scenes = e->scenes();
    for (Scene* scene : {&scenes.activeScene(), &scenes.persistentScene()}) {
        for (const auto& holder : scene->objects()) {
            const SceneObject& o = *holder;
            if (o.isDestroyed() || !o.activeInHierarchy())
                continue;
            for (const auto& c : o.components()) {
                auto* cam = dynamic_cast<Camera*>(c.get());
                if (!cam || cam->isDestroyed() || !cam->enabled())
                    continue;
                if (o.CompareTag("MainCamera"))
                    return cam;
                if (!first)
                    first = cam;
            }
        }
    }
    return first;
}

float Camera::PixelsPerUnit(int screenHeight) const {
    // The floors keep the scale finite and above zero, so the matrix built from it can be
    // inverted. A height of 1080 at size 5 gives 1080 / 10 = 108.
    return float(std::max(screenHeight, 1)) / (2 * std::max(orthographicSize_, 1e-4f));
}

Affine2 Camera::WorldToScreen(int screenWidth, int screenHeight) const {
    const float k = PixelsPerUnit(screenHeight);
    const Vec3 p = transform().position();
    // The view turns against the camera: a camera rolled +a shows the world rolled -a.
    const Quat q = transform().rotation().Conjugate();
    // The translation applies first, so the view turns about the camera and not about the world
    // origin.
    const Affine2 view = Affine2::FromPose({}, q, {1, 1, 1}) * Affine2::Translation({-p.x, -p.y});
    // The negative k turns y up into y down. At 108 pixels per unit on 1920x1080, a point one unit
    // right of and above an unrotated camera lands at (1068, 432).
    const Affine2 toPixels{k, 0, 0, -k, float(screenWidth) * 0.5f, float(screenHeight) * 0.5f};
    return toPixels * view;
}

Vec2 Camera::WorldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const {
    return WorldToScreen(screenWidth, screenHeight).Apply(world.xy());
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, int screenWidth, int screenHeight) const {
    return WorldToScreen(screenWidth, screenHeight).Inverse().Apply(screen);
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Engine& e = Engine::Current();
    return WorldToScreenPoint(world, e.screenWidth(), e.screenHeight());
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Engine& e = Engine::Current();
    return ScreenToWorldPoint(screen, e.screenWidth(), e.screenHeight());
}

} // namespace engine
