// SPDX-License-Identifier: MIT
// A UI text label: the string, its colour and size. Drawn by the UI renderer inside its rect transform.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/ui_graphic.h"

namespace engine {

enum class TextAlign { LEFT, CENTER, RIGHT };
enum class TextVerticalAlign { TOP, MIDDLE, BOTTOM };

/// Lines break at '\n' and, when wrapping is on and the object has a RectTransform, between words at the
/// width of its rect; text that does not fit shrinks down to its minimum size, then overflows the rect
/// rather than being cut.
class UiText : public UiGraphic {
public:
    const std::string& text() const { return text_; }
    // Copies go into the text's own room, so a text set again and again allocates only to grow.
    void SetText(std::string&& text) { text_ = std::move(text); }
    void SetText(const std::string& text) { text_ = text; }
    void SetText(std::string_view text) { text_.assign(text); }
    void SetText(const char* text) { text_.assign(text); }
    /// Room for a text of `length` characters, so texts up to it never allocate.
    void ReserveText(size_t length) { text_.reserve(length); }
    /// Point size at the canvas's reference resolution.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    TextAlign alignment() const { return align_; }
    void SetAlignment(TextAlign a) { align_ = a; }
    TextVerticalAlign verticalAlignment() const { return valign_; }
    void SetVerticalAlignment(TextVerticalAlign a) { valign_ = a; }
    bool bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    /// Wraps long lines at the rect's width (on by default).
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    /// The smallest point size the text shrinks to when it does not fit its rect: too wide, or on more
    /// lines than the rect's height holds. 0 (the default) never shrinks.
    int minFontSize() const { return minFontSize_; }
    void SetMinFontSize(int size) { minFontSize_ = size; }
    /// A halo drawn around the glyphs, `width` points at the reference resolution (0, the default: none),
    /// so a light text reads over light scenery and a bright button face alike.
    Color outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    void SetOutline(Color color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }

private:
    std::string text_;
    int fontSize_ = 48;
    TextAlign align_ = TextAlign::CENTER;
    TextVerticalAlign valign_ = TextVerticalAlign::MIDDLE;
    bool bold_ = true;
    bool wrap_ = true;
    int minFontSize_ = 0;
    Color outlineColor_{0, 0, 0, 0};
    float outlineWidth_ = 0;
};

} // namespace engine
