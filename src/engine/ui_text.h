// SPDX-License-Identifier: MIT
// A UI text label: the string, its colour and size. Drawn by the UI renderer on its canvas.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/tween_manager.h"

namespace engine {

enum class TextAlign { LEFT, CENTER, RIGHT };

class UiText : public Component, public Tintable {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    /// Point size at the canvas's reference resolution.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    TextAlign alignment() const { return align_; }
    void SetAlignment(TextAlign a) { align_ = a; }
    bool bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }

    float alpha() const override { return color_.a; }
    void SetAlpha(float a) override { color_.a = a; }

private:
    std::string text_;
    Color color_{1, 1, 1, 1};
    int fontSize_ = 48;
    TextAlign align_ = TextAlign::CENTER;
    bool bold_ = true;
};

} // namespace engine
