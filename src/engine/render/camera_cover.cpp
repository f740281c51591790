// SPDX-License-Identifier: MIT
#include "engine/render/camera_cover.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {
// A little past the edges, so rounding never leaves a line of the background showing.
constexpr float kMargin = 1.02f;
} // namespace

Vec2 CameraCover::CoverFactor(Vec2 half, float ortho, int w, int h) {
    if (w <= 0 || h <= 0 || half.x <= 0 || half.y <= 0) return {1, 1};
    const float needY = ortho * kMargin;
    const float needX = ortho * static_cast<float>(w) / static_cast<float>(h) * kMargin;
    return {std::max(1.0f, needX / half.x), std::max(1.0f, needY / half.y)};
}

void CameraCover::Start() { builtScale_ = transform().localScale(); }

void CameraCover::LateUpdate() {
    const SceneObject* holder = object().parent();
    // Looked up again only after the components or the parent changed: every frame asks.
    const uint64_t epoch = object().scene().manager().cacheEpoch();
    if (holder != holder_ || epoch != lookedUpAt_) {
        holder_ = holder;
        holderCamera_ = holder ? holder->GetComponent<Camera>() : nullptr;
        lookedUpAt_ = epoch;
    }
    const Camera* camera = holderCamera_;
    if (!camera) camera = Camera::main();
    if (!camera) return;
    const float ortho = camera->orthographicSize();
    const int w = Screen::width(), h = Screen::height();
    // The scale follows from these alone: while they and the scale written last stand (to the bit, as
    // the transform compares), it is current.
    const Vec3 scale = transform().localScale();
    if (covered_ && ortho == coveredOrtho_ && w == coveredWidth_ && h == coveredHeight_ &&
        std::memcmp(&halfSize, &coveredHalf_, sizeof halfSize) == 0 &&
        std::memcmp(&scale, &written_, sizeof scale) == 0)
        return;
    const Vec2 f = CoverFactor(halfSize, ortho, w, h);
    transform().SetLocalScale({builtScale_.x * f.x, builtScale_.y * f.y, builtScale_.z});
    covered_ = true;
    coveredOrtho_ = ortho;
    coveredWidth_ = w;
    coveredHeight_ = h;
    coveredHalf_ = halfSize;
    written_ = transform().localScale();
}

} // namespace engine
