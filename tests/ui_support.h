// SPDX-License-Identifier: MIT
// A small UI scene for tests: an engine with a 720 x 1280 screen and helpers that make rect elements.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"
#include "test_support.h"

namespace testing_support {

class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(int width = 720, int height = 1280)
        : engine([&] {
              auto c = QuietConfig();
              c.screenWidth = width;
              c.screenHeight = height;
              return c;
          }()) {}

    engine::SceneObject& MakeCanvas(const std::string& name, int order = 0) {
        engine::SceneObject& o = engine.scenes().CreateObject(name);
        o.AddComponent<engine::Canvas>().SetSortingOrder(order);
        return o;
    }
    /// A UI element with its rect transform; `image` adds a UiImage (a raycast target).
    engine::SceneObject& Element(const std::string& name, engine::SceneObject& parent, engine::Vec2 anchorMin,
                                 engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position,
                                 engine::Vec2 size, bool image = true) {
        engine::SceneObject& o = engine.scenes().CreateObject(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        if (image)
            o.AddComponent<engine::UiImage>();
        return o;
    }
    /// A centred element of this size at this offset from the parent's centre.
    engine::SceneObject& Box(const std::string& name, engine::SceneObject& parent, engine::Vec2 position,
                             engine::Vec2 size, bool image = true) {
        return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size, image);
    }
    static engine::UiRect ScreenRect(engine::SceneObject& o) {
        return o.GetComponent<engine::RectTransform>()->screenRect();
    }
    void Pointer(engine::InputEvent::Type type, engine::Vec2 at) {
        engine.input().Push({type, at});
        engine.Frame(1.0 / 60);
    }
    void Down(engine::Vec2 at) { Pointer(engine::InputEvent::Type::POINTER_DOWN, at); }
    void Move(engine::Vec2 at) { Pointer(engine::InputEvent::Type::POINTER_MOVE, at); }
    void Up(engine::Vec2 at) { Pointer(engine::InputEvent::Type::POINTER_UP, at); }
    void Tap(engine::Vec2 at) {
        Down(at);
        Up(at);
    }

    engine::Engine engine;
};

/// Rects compare to a quarter pixel.
inline void ExpectRect(const engine::UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.25f);
    EXPECT_NEAR(r.y, y, 0.25f);
    EXPECT_NEAR(r.width, w, 0.25f);
    EXPECT_NEAR(r.height, h, 0.25f);
}

} // namespace testing_support
