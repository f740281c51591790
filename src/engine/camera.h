// SPDX-License-Identifier: MIT
// An orthographic camera: the orthographic size is half the visible height in world units.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    /// The scene's main camera: the first active camera on an object tagged "MainCamera", else the
    /// first active camera; none when there is no camera.
    static Camera* main();

private:
    float orthographicSize_ = 5;
    Color background_{0.55f, 0.8f, 0.95f, 1};
};

} // namespace engine
