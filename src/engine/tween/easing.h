// SPDX-License-Identifier: MIT
// Easing curves: pure functions from t in [0, 1] to the eased progress.
#pragma once

namespace engine {

enum class Ease {
    LINEAR,
    IN_QUAD,
    OUT_QUAD,
    IN_OUT_QUAD,
    IN_CUBIC,
    OUT_CUBIC,
    IN_OUT_CUBIC,
    IN_QUART,
    OUT_QUART,
    IN_OUT_QUART,
    IN_ELASTIC,
    OUT_ELASTIC,
    IN_OUT_ELASTIC,
    OUT_BACK,
};

/// Eased progress for t in [0, 1]; every curve gives 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

} // namespace engine
