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
/// width of its rect; text that does not fit overflows the rect rather than being cut.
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

private:
    std::string text_;
    int fontSize_ = 48;
    TextAlign align_ = TextAlign::CENTER;
    TextVerticalAlign valign_ = TextVerticalAlign::MIDDLE;
    bool bold_ = true;
    bool wrap_ = true;
};

} // namespace engine
