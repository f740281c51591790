// SPDX-License-Identifier: MIT
#include "app/ui_dump.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "engine/video/offscreen_renderer.h"

namespace app {

namespace {

using engine::DrawnUiItem;
using engine::UiRect;

// Half a pixel of slack on each side absorbs layout fractions: against an outer edge at 10, an
// inner edge at 9.6 still counts as inside, one at 9.4 does not.
bool Inside(const UiRect& inner, const UiRect& outer) {
    const float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMax() <= outer.yMax() + e;
}

// The comparisons are strict, so rects that only share an edge do not meet: 0 to 10 and 10 to 20
// have no pixel in common.
bool Meets(const UiRect& a, const UiRect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// An object counts as below itself, which lets a caption sit on the button's own object. A null
// object is below nothing.
bool IsBelow(const engine::SceneObject* o, const engine::SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root)
            return true;
    return false;
}

// Builds the path from the object upwards and stops before the canvas, whose name is reported as
// the layer. With a null canvas it climbs to the topmost parent.
std::string PathOf(const engine::SceneObject& o, const engine::SceneObject* canvas) {
    std::string path = o.name();
    for (const engine::SceneObject* p = o.parent(); p && p != canvas; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

/// What the player sees of a drawn item: a text's glyphs, any other graphic's rect.
UiRect SeenRect(const DrawnUiItem& d) { return d.isText ? d.inkRect : d.rect; }

/// On screen (and in its scroll view), drawn at all, and not wholly under a solid picture drawn later.
bool Seen(const std::vector<DrawnUiItem>& drawn, size_t i, const UiRect& screen, bool anyAlpha,
          const engine::SceneObject* owner) {
    const DrawnUiItem& d = drawn[i];
    const UiRect r = SeenRect(d);
    if (d.hidden || (!anyAlpha && d.color.a <= 0.05f) || r.width <= 0 || r.height <= 0 || !Meets(r, screen))
        return false;
    if (d.clipped && !Meets(r, d.clip))
        return false;
    // The list is in drawing order, so only later items can cover this one.
    for (size_t j = i + 1; j < drawn.size(); ++j) {
        const DrawnUiItem& over = drawn[j];
        // Texts and see-through graphics hide nothing. Whatever lies below the owner is skipped
        // too, or a button's own solid icon would count as hiding its face.
        if (over.isText || !over.opaque || over.hidden || IsBelow(over.object, owner))
            continue;
        // A clipped cover hides only what its scroll view lets through: a rect from 0 to 100 with
        // a clip from 40 to 200 covers 40 to 100, a width of 60.
        const UiRect cover = over.clipped ? UiRect{std::max(over.rect.x, over.clip.x),
                                                   std::max(over.rect.y, over.clip.y),
                                                   std::min(over.rect.xMax(), over.clip.xMax()) -
                                                       std::max(over.rect.x, over.clip.x),
                                                   std::min(over.rect.yMax(), over.clip.yMax()) -
                                                       std::max(over.rect.y, over.clip.y)}
                                          : over.rect;
        // One cover must hide the whole item by itself; partial covers are not added up.
        if (Inside(r, cover))
            return false;
    }
    return true;
}

std::string LayerOf(const DrawnUiItem& d) {
    if (!d.canvas)
        return {};
    return d.canvas->object().name();
}

const engine::SceneObject* CanvasObject(const DrawnUiItem& d) { return d.canvas ? &d.canvas->object() : nullptr; }

} // namespace

std::vector<VisibleUi> VisibleUiOf(engine::OffscreenRenderer& pictures, int screenWidth, int screenHeight) {
    const std::vector<DrawnUiItem> drawn = pictures.DescribeUi();
    const UiRect screen{0, 0, float(screenWidth), float(screenHeight)};
    std::vector<VisibleUi> out;
    std::vector<bool> seenText(drawn.size(), false);
    // Settled for all texts before the main loop, because a button's caption is usually drawn
    // after its face and would not be known yet. The test for a graphic also makes the casts to
    // UiText below valid.
    for (size_t i = 0; i < drawn.size(); ++i)
        seenText[i] = drawn[i].isText && drawn[i].graphic && Seen(drawn, i, screen, false, drawn[i].object);
    for (size_t i = 0; i < drawn.size(); ++i) {
        const DrawnUiItem& d = drawn[i];
        const auto* button = d.object ? d.object->GetComponent<engine::UiButton>() : nullptr;
        // Only the button's target graphic yields a control, so a button made of several graphics
        // is listed once. A button that is not interactable yields none, though its texts are
        // still listed.
        const bool face = button && button->IsInteractable() && button->targetGraphic() == d.graphic;
        if (face && Seen(drawn, i, screen, true, d.object)) {
            VisibleUi v;
            v.name = PathOf(*d.object, CanvasObject(d));
            v.layer = LayerOf(d);
            v.control = true;
            v.rect = d.rect;
            v.color = d.color;
            v.drawn = d;
            v.button = button;
            // The first visible text in drawing order becomes the caption. It also keeps its own
            // entry as a text, from the block below.
            for (size_t k = 0; k < drawn.size(); ++k)
                if (seenText[k] && IsBelow(drawn[k].object, d.object)) {
                    v.caption = drawn[k];
                    v.text = static_cast<const engine::UiText*>(drawn[k].graphic)->text();
                    break;
                }
            out.push_back(std::move(v));
        }
        if (seenText[i]) {
            VisibleUi v;
            v.name = PathOf(*d.object, CanvasObject(d));
            v.layer = LayerOf(d);
            v.text = static_cast<const engine::UiText*>(d.graphic)->text();
            v.rect = d.rect;
            v.color = d.color;
            v.drawn = d;
            out.push_back(std::move(v));
        }
    }
    return out;
}

nlohmann::ordered_json DumpUi(const std::vector<VisibleUi>& items) {
    // Rounds to one decimal. The comparison with 0 also removes the minus sign of a negative zero:
    // -0.04 rounds to -0 and is written as 0.0.
    auto r1 = [](float v) {
        const double r = std::round(double(v) * 10) / 10;
        return r == 0 ? 0.0 : r;
    };
    // Clamped before scaling, so a channel of 1.2 gives 255 and not 306; 0.5 gives 128.
    auto channel = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const VisibleUi& v : items) {
        nlohmann::ordered_json j;
        j["name"] = v.name;
        // Null means a control without a caption, while an empty string is a text that exists but
        // is empty.
        j["text"] = v.text ? nlohmann::ordered_json(*v.text) : nlohmann::ordered_json(nullptr);
        j["rect"] = {r1(v.rect.x), r1(v.rect.y), r1(v.rect.width), r1(v.rect.height)};
        // The glyphs measured are the caption's for a control and the item's own for a text; a
        // control without a caption gets null as its text_size.
        const DrawnUiItem* text = v.control ? (v.caption ? &*v.caption : nullptr) : &v.drawn;
        j["text_size"] = text ? nlohmann::ordered_json({r1(text->inkRect.width), r1(text->inkRect.height)})
                              : nlohmann::ordered_json(nullptr);
        j["color"] = {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)};
        j["control"] = v.control;
        j["layer"] = v.layer;
        list.push_back(std::move(j));
    }
    return list;
}

} // namespace app
