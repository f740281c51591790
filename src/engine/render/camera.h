// SPDX-License-Identifier: MIT
// An orthographic camera: the orthographic size is half the visible height in world units.
#pragma once

#include "engine/core/affine2.h"
#include "engine/scene/component.h"
#include "engine/core/math.h"

namespace engine {

/// Looks down -z at its object's world x/y; its world rotation about z turns the view (a shake shows).
/// Screen points are pixels with the origin at the top-left corner and y down, as input events give them.
class Camera : public Component {
public:
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    /// The scene's main camera: the first active camera on an object tagged "MainCamera", else the
    /// first active camera; none when there is no camera.
    static Camera* main();

    /// World x/y to screen pixels on a screen of this size.
    Affine2 WorldToScreen(int screenWidth, int screenHeight) const;
    /// Screen pixels per world unit on a screen this high.
    float PixelsPerUnit(int screenHeight) const;
    Vec2 WorldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const;
    /// A screen point to the world, at z = 0.
    Vec3 ScreenToWorldPoint(Vec2 screen, int screenWidth, int screenHeight) const;
    /// As above, on the current engine's screen.
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;

private:
    float orthographicSize_ = 5;
    Color background_{0.55f, 0.8f, 0.95f, 1};
};

} // namespace engine
