// SPDX-License-Identifier: MIT
// What a frame draws, item by item, as the renderer places it: for tools that look at a screen the way a
// player does (the driver's `dump ui`, the legibility check), not for drawing.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class SceneObject;
class UiGraphic;

/// One UI graphic of a frame. Rects are screen pixels, origin top left, the bounding box of what is drawn.
struct DrawnUiItem {
    const SceneObject* object = nullptr;
    const UiGraphic* graphic = nullptr;
    /// The root canvas it is drawn on.
    const Canvas* canvas = nullptr;
    /// The graphic's rect (for a text, the box it is laid out in).
    UiRect rect;
    /// Cut to a scroll view's viewport.
    bool clipped = false;
    UiRect clip;
    /// The colour as drawn: its own, the button's tint and the canvas groups' alpha.
    Color color;
    /// Pointer hits can reach it (raycast target, no canvas group or raycaster stopping them).
    bool receivesRaycasts = false;
    /// Under a full-screen opaque panel, so nothing of it shows.
    bool hidden = false;
    /// A plain rectangle, or a picture whose every pixel is opaque (an image of a panel).
    bool opaque = false;

    // ---- texts only ----
    bool isText = false;
    /// The label as placed: its line boxes, and the box of the pixels its glyphs paint.
    UiRect textRect, inkRect;
    /// The point size drawn, at the canvas's reference resolution, after any shrink to fit.
    float fontSize = 0;
    /// Lines as laid out, and the distance between two of them in screen pixels.
    int lines = 0;
    float lineSkip = 0;
    /// The width of the halo around the glyphs in screen pixels (0: none); `color` is the glyphs'.
    float halo = 0;
};

/// One sprite or text of the world as the main camera shows it.
struct DrawnWorldItem {
    const SceneObject* object = nullptr;
    /// The sprite's recipe; empty for a text.
    std::string sprite;
    int order = 0;
    /// Screen pixels, origin top left: the bounding box of the sprite's or the label's quad.
    UiRect rect;
    // ---- texts only ----
    bool isText = false;
    std::string text;
    /// The box of the pixels the glyphs paint.
    UiRect inkRect;
    Color color;
    /// Pixels per em as rasterised.
    int pixelSize = 0;
    /// The width of the halo around the glyphs in screen pixels (0: none).
    float halo = 0;
};

/// Picks UI graphics a picture leaves out (to see what lies behind them).
using UiSkip = std::function<bool(const UiGraphic&)>;

} // namespace engine
