// SPDX-License-Identifier: MIT
// Z-rotation targets for the animators: every swing turns the short way round.
#pragma once

#include <cmath>

namespace game {

/// The angle to tween to from `fromDegrees` (as the transform reports it, in [0, 360)) so that the turn
/// to `toDegrees` is the shortest one: a pendulum at 330 heading for 30 turns +60, not -300.
inline float ShortestTurnTarget(float fromDegrees, float toDegrees) {
    float delta = std::fmod(toDegrees - fromDegrees, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    if (delta < -180.0f)
        delta += 360.0f;
    return fromDegrees + delta;
}

} // namespace game
