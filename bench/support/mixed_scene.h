// SPDX-License-Identifier: MIT
// A scene of the kinds of things play draws, without the game: 40 sprites (a backdrop, the ground and
// turned props), 4 world texts, and a canvas with a panel, a grid of six buttons with their labels and
// a score text, before the off-screen software renderer at 1080 x 1920.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/video/offscreen_renderer.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
} // namespace engine

namespace bench {

struct MixedScene {
    MixedScene();

    engine::Engine engine;
    engine::OffscreenRenderer renderer{engine};

private:
    engine::SpriteRenderer& Sprite(const char* name, engine::Vec3 at, float degrees, int order);
    engine::SceneObject& Element(const std::string& name, engine::SceneObject& parent, engine::Vec2 min,
                                 engine::Vec2 max);
};

} // namespace bench
