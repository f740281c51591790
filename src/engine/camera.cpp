// SPDX-License-Identifier: MIT
#include "engine/camera.h"

#include "engine/engine.h"

namespace engine {

Camera* Camera::main() {
    auto cameras = Objects::FindObjectsOfType<Camera>();
    // Two passes, so a tagged camera late in the list still beats an untagged one found earlier.
    for (Camera* c : cameras)
        if (c->enabled() && c->object().CompareTag("MainCamera")) return c;
    for (Camera* c : cameras)
        if (c->enabled()) return c;
    return nullptr;
}

} // namespace engine
