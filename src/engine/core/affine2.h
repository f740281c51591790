// SPDX-License-Identifier: MIT
// A 2D affine map (linear part plus translation), as the renderer and the UI compose transforms.
#pragma once

#include "engine/core/math.h"

namespace engine {

/// Maps p to (a*x + c*y + tx, b*x + d*y + ty): the columns (a, b) and (c, d) are the images of the
/// unit axes.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// The xy part of a transform's local rotation and scale, with its translation.
    static Affine2 FromPose(Vec2 position, Quat rotation, Vec3 scale) {
        // Projecting the rotated axes keeps flips about x or y (a 180 degree turn about y mirrors).
        const Vec3 ex = rotation * Vec3{scale.x, 0, 0};
        const Vec3 ey = rotation * Vec3{0, scale.y, 0};
        return {ex.x, ex.y, ey.x, ey.y, position.x, position.y};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Applies the linear part only (directions and extents).
    Vec2 ApplyLinear(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// This map after `o`: (this * o)(p) = this(o(p)).
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    /// The inverse map; a degenerate map (zero scale) gives the zero map, which hits nothing.
    Affine2 Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f)
            return {0, 0, 0, 0, 0, 0};
        const float inv = 1.0f / det;
        const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

} // namespace engine
