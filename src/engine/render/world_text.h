// SPDX-License-Identifier: MIT
// A text label in world space (score pop-ups, cheers): drawn with the world, centred on its object.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_text.h"

namespace engine {

class WorldText : public Component, public Tintable {
public:
    const std::string& text() const { return text_; }
    // Copies go into the text's own room, so a text set again and again allocates only to grow.
    void SetText(std::string&& text) { text_ = std::move(text); }
    void SetText(const std::string& text) { text_ = text; }
    void SetText(std::string_view text) { text_.assign(text); }
    void SetText(const char* text) { text_.assign(text); }
    /// Room for a text of `length` characters, so texts up to it never allocate.
    void ReserveText(size_t length) { text_.reserve(length); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    /// Height of one line in world units (before the object's scale).
    float size() const { return size_; }
    void SetSize(float worldUnits) { size_ = worldUnits; }
    /// Higher orders draw on top; at equal orders texts draw above sprites and particles.
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int order) { order_ = order; }
    /// Which edge of the text sits on the object's position (the text is centred vertically).
    TextAlign alignment() const { return align_; }
    void SetAlignment(TextAlign a) { align_ = a; }
    bool bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    /// A halo around the glyphs, `share` of the line height wide (0, the default: none), so the text
    /// reads over any part of the scenery.
    Color outlineColor() const { return outlineColor_; }
    float outlineShare() const { return outlineShare_; }
    void SetOutline(Color color, float share) {
        outlineColor_ = color;
        outlineShare_ = share;
    }

    float alpha() const override { return color_.a; }
    void SetAlpha(float a) override { color_.a = a; }

private:
    std::string text_;
    Color color_{1, 1, 1, 1};
    float size_ = 0.5f;
    int order_ = 0;
    TextAlign align_ = TextAlign::CENTER;
    bool bold_ = true;
    Color outlineColor_{0, 0, 0, 0};
    float outlineShare_ = 0;
};

} // namespace engine
