// SPDX-License-Identifier: MIT
// A backdrop hung on a camera that always covers the camera's view, whatever the screen's shape: its
// scale grows (never shrinks) so the picture reaches past every edge of the view.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Camera;

class CameraCover : public Behaviour {
public:
    /// The half-size in world units the sprite covers at the scale it was built with, centred on the
    /// object (a centred pivot).
    Vec2 halfSize{1, 1};

    void Start() override;
    void LateUpdate() override;

    /// The factor (at least 1) by which a backdrop of `half` must grow to cover a view of
    /// orthographic size `ortho` on a w x h screen.
    static Vec2 CoverFactor(Vec2 half, float ortho, int w, int h);

private:
    Vec3 builtScale_{1, 1, 1};
    // The holder's camera as last looked up, and what the lookup depended on.
    const SceneObject* holder_ = nullptr;
    const Camera* holderCamera_ = nullptr;
    uint64_t lookedUpAt_ = 0;
    // What the scale was last worked out from, and the scale written then.
    bool covered_ = false;
    float coveredOrtho_ = 0;
    int coveredWidth_ = 0, coveredHeight_ = 0;
    Vec2 coveredHalf_{};
    Vec3 written_{};
};

} // namespace engine
