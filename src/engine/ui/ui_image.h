// SPDX-License-Identifier: MIT
// A UI image: a sprite (a vector recipe from assets/art, or a PNG under assets/) stretched over its rect,
// or a plain colour when no sprite is set.
#pragma once

#include <string>

#include "engine/ui/ui_graphic.h"

namespace engine {

class UiImage : public UiGraphic {
public:
    /// Recipe name in assets/art (without ".json"), or a path under assets/ to a PNG (with or without
    /// ".png", e.g. "Playnook/Icons/Game"); empty draws a plain rectangle of the colour.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    /// Keeps the picture's aspect ratio inside the rect (letterboxed) instead of stretching it.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

private:
    std::string sprite_;
    bool preserveAspect_ = false;
};

} // namespace engine
