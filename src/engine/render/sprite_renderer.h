// SPDX-License-Identifier: MIT
// Draws a sprite (a vector recipe from assets/art, by name) at its object's transform; a negative scale
// mirrors it.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween_manager.h"

namespace engine {

class SpriteRenderer : public Component, public Tintable {
public:
    /// Name of the recipe in assets/art (without ".json"); empty draws nothing.
    const std::string& sprite() const { return sprite_; }
    /// Copied into the name held, whose room is reused: a flip-book changing frames allocates nothing.
    void SetSprite(const std::string& name) { sprite_ = name; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    /// Higher orders draw on top.
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int order) { order_ = order; }

    float alpha() const override { return color_.a; }
    void SetAlpha(float a) override { color_.a = a; }

private:
    std::string sprite_;
    Color color_{1, 1, 1, 1};
    int order_ = 0;
};

} // namespace engine
