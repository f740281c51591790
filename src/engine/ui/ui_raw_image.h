// SPDX-License-Identifier: MIT
// A raw UI image: shows a pixel image or a named texture through a texture rectangle, which may scroll
// and tile beyond 0..1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/ui_graphic.h"

namespace engine {

class Image;

/// A part of a texture in texture units: (0, 0) is its bottom-left corner and (1, 1) its top-right, as
/// the UI's y axis points up. Coordinates outside 0..1 repeat the texture.
struct UvRect {
    float x = 0, y = 0, width = 1, height = 1;
    constexpr bool operator==(const UvRect&) const = default;
};

class UiRawImage : public UiGraphic {
public:
    /// A pixel image (shared: the caller may keep it). Replaces any named texture. Call it again after
    /// changing the pixels, so the renderer uploads them anew.
    void SetImage(std::shared_ptr<const Image> image) {
        image_ = std::move(image);
        texture_.clear();
        ++version_;
    }
    const std::shared_ptr<const Image>& image() const { return image_; }
    /// A texture by name, resolved as UiImage sprites are; replaces any pixel image.
    void SetTexture(std::string name) {
        texture_ = std::move(name);
        image_.reset();
        ++version_;
    }
    const std::string& texture() const { return texture_; }
    /// Counts SetImage/SetTexture calls; the renderer re-uploads when it changes.
    uint64_t version() const { return version_; }

    UvRect uvRect() const { return uv_; }
    void SetUvRect(UvRect r) { uv_ = r; }

private:
    std::shared_ptr<const Image> image_;
    std::string texture_;
    uint64_t version_ = 0;
    UvRect uv_;
};

} // namespace engine
