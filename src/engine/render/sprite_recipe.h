// SPDX-License-Identifier: MIT
// A sprite as data: shapes in recipe pixels, parsed from assets/art/<name>.json and rasterised on the CPU.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/image.h"
#include "engine/core/math.h"

namespace engine {

/// How a closed shape is filled: one colour, or a vertical blend from the shape's top edge to its bottom.
struct SpritePaint {
    Color top;
    Color bottom; // equal to top for a solid fill
};

/// An outline centred on a closed shape's edge.
struct SpriteStroke {
    Color color;
    float width = 1; // recipe pixels
};

enum class SpriteShapeKind { Polygon, Circle, Ellipse, Rect, Line };

/// One drawing step. Coordinates are recipe pixels: x to the right, y down, (0, 0) the top-left corner.
struct SpriteShape {
    SpriteShapeKind kind = SpriteShapeKind::Polygon;
    std::vector<Vec2> points;        // polygon corners, in order
    Vec2 centre;                     // circle, ellipse
    Vec2 radii;                      // circle (both equal), ellipse
    float angle = 0;                 // ellipse rotation in degrees, clockwise on screen
    Vec2 corner;                     // rect top-left
    Vec2 size;                       // rect width and height
    float cornerRadius = 0;          // rect
    Vec2 from, to;                   // line
    float lineWidth = 1;             // line
    bool roundCaps = true;           // line
    std::optional<SpritePaint> fill; // a line's colour is its fill
    std::optional<SpriteStroke> stroke;
};

/// A parsed art recipe. Text format:
///   { "size": [w, h], "pixelsPerUnit": n, "pivot": [px, py], "shapes": [ ... ] }
/// with shapes drawn in order, each an object with a "type":
///   "polygon" {"points": [[x, y], ...]}      "circle" {"centre": [x, y], "radius": r}
///   "ellipse" {"centre": [x, y], "radii": [rx, ry], "angle": degrees}
///   "rect"    {"x", "y", "w", "h", "radius": corner radius}
///   "line"    {"from": [x, y], "to": [x, y], "width": w, "colour": c, "cap": "round" | "butt"}
/// Closed shapes take "fill": c or "gradient": {"top": c, "bottom": c}, and "stroke": {"colour": c,
/// "width": w}. A colour is "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] with components 0..1.
struct SpriteRecipe {
    std::string name;
    int width = 0, height = 0; // pixels at scale 1
    float pixelsPerUnit = 100; // recipe pixels per world unit
    Vec2 pivot{0.5f, 0.5f};    // 0..1 of the size, from the top-left corner
    std::vector<SpriteShape> shapes;

    /// Size in world units.
    Vec2 worldSize() const { return {float(width) / pixelsPerUnit, float(height) / pixelsPerUnit}; }

    /// Parses recipe text. Throws std::runtime_error naming `name` and the faulty field, e.g.
    /// "sprite 'coin': shapes[1].radius: expected a number from 0 to 16384".
    static SpriteRecipe Parse(std::string_view json, std::string name);
};

/// Renders a recipe at `scale` times its pixel size (rounded, at least 1x1), anti-aliased with 4x4
/// supersampling (a pixel's coverage is the share of its 16 samples inside the shape) and source-over
/// blending onto transparent black. Throws std::invalid_argument for a
/// scale that is not positive and finite or would make an image over 8192 pixels on a side.
Image Rasterize(const SpriteRecipe& recipe, float scale = 1.0f);

/// The size in pixels Rasterize makes the picture at `scale`; {0, 0} where it would throw instead.
std::pair<int, int> RasterSize(const SpriteRecipe& recipe, float scale);

/// The same picture by definition: every one of the 16 samples of every pixel near each shape tested
/// on its own, with none of the shortcuts Rasterize takes to stay fast on big art. Rasterize must give
/// these bytes exactly; tests hold it to that. Far too slow for the game.
Image RasterizeEverySample(const SpriteRecipe& recipe, float scale = 1.0f);

} // namespace engine
