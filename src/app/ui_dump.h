// SPDX-License-Identifier: MIT
// The texts and controls a player can see on the screen now, as the renderer places them: what the
// driver's `dump ui` prints, and what the legibility check measures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/video/drawn_items.h"

namespace engine {
class OffscreenRenderer;
class UiButton;
} // namespace engine

namespace app {

/// One visible text or control. Rects are screen pixels, origin top left.
struct VisibleUi {
    /// The object's path below its root canvas ("LeaderboardScreen/panel/title").
    std::string name;
    /// The root canvas's object name.
    std::string layer;
    bool control = false;
    /// A text's string, or a control's caption; none for a control without text.
    std::optional<std::string> text;
    /// A text's box, or a control's face.
    engine::UiRect rect;
    /// A text's colour, or a control's face colour, as drawn (alpha included).
    engine::Color color;
    /// The text, or the control's face, as drawn.
    engine::DrawnUiItem drawn;
    /// A control's caption, when it has one.
    std::optional<engine::DrawnUiItem> caption;
    const engine::UiButton* button = nullptr;
};

/// Back to front. An item is visible when it is drawn with some alpha (a control also with none: it
/// takes presses all the same), lies at least partly on the screen and inside its scroll view, and is
/// neither under a full-screen panel nor wholly inside a solid picture drawn after it.
std::vector<VisibleUi> VisibleUiOf(engine::OffscreenRenderer& pictures, int screenWidth, int screenHeight);

/// The list as `dump ui` prints it: {"name", "text", "rect": [x, y, w, h], "text_size": [w, h] (the box
/// the glyphs paint), "color": [r, g, b, a] (0-255), "control", "layer"}.
nlohmann::ordered_json DumpUi(const std::vector<VisibleUi>& items);

} // namespace app
