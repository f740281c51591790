// SPDX-License-Identifier: MIT
// The input receiver of a canvas: switching it off lets pointer hits pass through the whole canvas.
#pragma once

#include "engine/scene/component.h"

namespace engine {

/// Put beside a Canvas. A canvas without one receives pointer hits; with one, only while it is enabled.
class GraphicRaycaster : public Component {};

} // namespace engine
