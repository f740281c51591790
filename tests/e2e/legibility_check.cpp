// SPDX-License-Identifier: MIT
#include "legibility_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "app/headless_driver.h"
#include "app/ui_dump.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/world_text.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_pointer_events.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "engine/video/offscreen_renderer.h"

namespace legibility {

namespace {

using engine::Image;
using engine::Rgba8;
using engine::UiRect;

// Texts smaller than this at the reference size need the higher contrast.
constexpr float kLargeText = 24;
constexpr double kSmallTextContrast = 4.5, kLargeTextContrast = 3, kFaceContrast = 3;
// The share of a text's glyph box that may lie over a weaker background (a cloud's edge under a word).
constexpr double kContrastPercentile = 0.1;
// A text's halo at least this many screen pixels wide is what its glyphs are read against.
constexpr float kHalo = 1.5f;
// An overlap thinner than this is a shared edge, not an overlap.
constexpr float kTouch = 1;
// The screen colour nothing is drawn over when the scenery is looked at.
constexpr Rgba8 kBare{255, 0, 255, 255};

std::string Fmt(const char* format, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlap(const UiRect& a, const UiRect& b) {
    const UiRect i = Intersect(a, b);
    return i.width >= kTouch && i.height >= kTouch;
}

bool Within(const UiRect& inner, const UiRect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
}

/// Part of a control that cannot be used now (a greyed OK): no contrast is asked of it.
bool Inactive(const engine::SceneObject* o) {
    for (; o; o = o->parent())
        if (const auto* b = o->GetComponent<engine::UiButton>())
            return !b->IsInteractable();
    return false;
}

bool IsBelow(const engine::SceneObject* o, const engine::SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root)
            return true;
    return false;
}

double Channel(uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgba8 Over(engine::Color top, Rgba8 below) {
    auto mix = [&](float t, uint8_t b) {
        return uint8_t(std::lround(std::clamp(t, 0.0f, 1.0f) * 255 * top.a + b * (1 - top.a)));
    };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

/// The whole pixels of `r` on an image of this size.
struct Pixels {
    int x0, y0, x1, y1;
};
Pixels PixelsOf(const UiRect& r, int w, int h) {
    return {std::clamp(int(std::floor(r.x)), 0, w), std::clamp(int(std::floor(r.y)), 0, h),
            std::clamp(int(std::ceil(r.xMax())), 0, w), std::clamp(int(std::ceil(r.yMax())), 0, h)};
}

int Difference(Rgba8 a, Rgba8 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

/// The contrast most of a text's glyphs reach: its colour over the pixels drawn behind each pixel it
/// paints (`drawn` with the text, `behind` without). A text that paints nothing visible at all lies on
/// its own colour: every pixel of its box counts then.
std::optional<double> TextContrast(const Image& drawn, const Image& behind, const UiRect& box, engine::Color colour) {
    const Pixels p = PixelsOf(box, behind.width(), behind.height());
    std::vector<double> glyphs, all;
    for (int y = p.y0; y < p.y1; ++y)
        for (int x = p.x0; x < p.x1; ++x) {
            const Rgba8 under = behind.At(x, y);
            const double ratio = ContrastRatio(Luminance(Over(colour, under)), Luminance(under));
            all.push_back(ratio);
            if (Difference(drawn.At(x, y), under) >= 8)
                glyphs.push_back(ratio);
        }
    std::vector<double>& ratios = glyphs.size() >= 8 ? glyphs : all;
    if (ratios.empty())
        return std::nullopt;
    const auto k = ratios.begin() + std::ptrdiff_t(double(ratios.size() - 1) * kContrastPercentile);
    std::nth_element(ratios.begin(), k, ratios.end());
    return *k;
}

/// The contrast of a control's face with what lies behind it along its outline: at each pixel of the
/// edge of what the face paints, the strongest contrast a pixel of the face a few pixels in from there
/// has with the same pixel without the face (an outline counts), the median of those.
std::optional<double> FaceContrast(const Image& face, const Image& behind, const UiRect& box, int depth) {
    const Pixels p = PixelsOf(box, face.width(), face.height());
    const int w = p.x1 - p.x0, h = p.y1 - p.y0;
    if (w < 8 || h < 8)
        return std::nullopt;
    std::vector<char> mask(size_t(w) * size_t(h));
    std::vector<double> ratio(size_t(w) * size_t(h));
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && mask[size_t(y) * size_t(w) + size_t(x)];
    };
    size_t painted = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba8 a = face.At(p.x0 + x, p.y0 + y), b = behind.At(p.x0 + x, p.y0 + y);
            if (Difference(a, b) > 24) {
                mask[size_t(y) * size_t(w) + size_t(x)] = 1;
                ratio[size_t(y) * size_t(w) + size_t(x)] = ContrastRatio(Luminance(a), Luminance(b));
                ++painted;
            }
        }
    if (painted < 32)
        return std::nullopt;
    // Outside the face: what can be reached from the box's border without crossing it (not the holes
    // its own pictures and captions leave).
    std::vector<char> outside(size_t(w) * size_t(h));
    std::vector<std::pair<int, int>> todo;
    auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || in(x, y) || outside[size_t(y) * size_t(w) + size_t(x)])
            return;
        outside[size_t(y) * size_t(w) + size_t(x)] = 1;
        todo.push_back({x, y});
    };
    for (int x = 0; x < w; ++x)
        reach(x, 0), reach(x, h - 1);
    for (int y = 0; y < h; ++y)
        reach(0, y), reach(w - 1, y);
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        reach(x - 1, y), reach(x + 1, y), reach(x, y - 1), reach(x, y + 1);
    }
    auto out = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h || outside[size_t(y) * size_t(w) + size_t(x)];
    };
    std::vector<double> edge;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!in(x, y) || !(out(x - 1, y) || out(x + 1, y) || out(x, y - 1) || out(x, y + 1)))
                continue;
            double best = 1;
            for (int dy = -depth; dy <= depth; ++dy)
                for (int dx = -depth; dx <= depth; ++dx)
                    if (in(x + dx, y + dy))
                        best = std::max(best, ratio[size_t(y + dy) * size_t(w) + size_t(x + dx)]);
            edge.push_back(best);
        }
    if (edge.empty())
        return std::nullopt;
    std::nth_element(edge.begin(), edge.begin() + std::ptrdiff_t(edge.size() / 2), edge.end());
    return edge[edge.size() / 2];
}

std::string Quote(const std::string& text) {
    std::string q = "\"";
    for (char c : text)
        q += c == '\n' ? std::string("\\n") : std::string(1, c);
    return q + "\"";
}

/// A text on the screen, from the UI or the world.
struct SeenText {
    std::string name;
    const engine::SceneObject* object = nullptr;
    UiRect ink;       // what the glyphs paint, cut to the text's scroll view
    bool cut = false; // partly scrolled out of its view: a list in motion, not a fault
    engine::Color color;
    float size = 0; // at the reference size
    // A halo of its own wide enough to read the glyphs against (then it is what lies behind them).
    std::optional<Rgba8> halo;
};

std::string Box(const UiRect& r) {
    return Fmt("[%.0f, %.0f, %.0f, %.0f]", double(r.x), double(r.y), double(r.width), double(r.height));
}

class Inspection {
public:
    Inspection(app::HeadlessSession& session, const Looks& looks) : session_(session), looks_(looks) {}
    std::vector<std::string> Run(Image* frame);

private:
    void Texts();
    void Controls();
    void PlayArea();
    void Scenery();
    void Fail(const std::string& object, const std::string& measure) { failures_.push_back(object + ": " + measure); }

    app::HeadlessSession& session_;
    const Looks& looks_;
    int w_ = 0, h_ = 0;
    float uiScale_ = 1;
    std::vector<app::VisibleUi> ui_;
    std::vector<engine::DrawnWorldItem> world_;
    std::vector<SeenText> texts_;
    Image full_, noText_, noFace_;
    std::vector<std::string> failures_;
};

std::vector<std::string> Inspection::Run(Image* frame) {
    engine::Engine& e = session_.engine();
    engine::OffscreenRenderer& pictures = session_.pictures();
    w_ = e.screenWidth();
    h_ = e.screenHeight();
    uiScale_ = std::min(float(w_) / 720.0f, float(h_) / 1280.0f);
    ui_ = app::VisibleUiOf(pictures, w_, h_);
    world_ = pictures.DescribeWorld();
    std::set<const engine::UiGraphic*> faces;
    for (const app::VisibleUi& v : ui_)
        if (v.control)
            faces.insert(v.drawn.graphic);
    full_ = pictures.DrawNow();
    noText_ = pictures.DrawNowWithout([](const engine::UiGraphic& g) { return dynamic_cast<const engine::UiText*>(&g); },
                                      true);
    noFace_ = pictures.DrawNowWithout(
        [&](const engine::UiGraphic& g) { return dynamic_cast<const engine::UiText*>(&g) || faces.count(&g); }, true);
    if (frame)
        *frame = full_;
    Texts();
    Controls();
    PlayArea();
    Scenery();
    return failures_;
}

void Inspection::Texts() {
    const UiRect screen{0, 0, float(w_), float(h_)};
    for (const app::VisibleUi& v : ui_) {
        if (v.control)
            continue;
        const engine::DrawnUiItem& d = v.drawn;
        const std::string name = v.name + " " + Quote(*v.text);
        SeenText t{name, d.object, d.inkRect, false, d.color, d.fontSize, std::nullopt};
        if (const auto* text = dynamic_cast<const engine::UiText*>(d.graphic)) {
            const engine::Color o = text->outlineColor();
            if (o.a >= 0.9f && d.halo >= kHalo)
                t.halo = Over(o, {0, 0, 0, 255});
        }
        if (d.clipped) {
            t.cut = !Within(d.inkRect, d.clip, 0.5f);
            t.ink = Intersect(d.inkRect, d.clip);
        }
        texts_.push_back(t);
        if (t.cut)
            continue;
        // Fit: the glyphs inside the box, on no more lines than its height holds.
        if (d.inkRect.x < d.rect.x - 1 || d.inkRect.xMax() > d.rect.xMax() + 1)
            Fail(name, Fmt("text %.0f px wide spills out of its %.0f px box", double(d.inkRect.width),
                           double(d.rect.width)));
        const int holds = std::max(1, int((d.rect.height + 1) / std::max(d.lineSkip, 1.0f)));
        const int planned = 1 + int(std::count(v.text->begin(), v.text->end(), '\n'));
        if (d.lines > std::max(holds, planned))
            Fail(name, Fmt("wraps onto %d lines where its box holds %d", d.lines, holds));
        else if (d.inkRect.y < d.rect.y - 2 || d.inkRect.yMax() > d.rect.yMax() + 2)
            Fail(name, Fmt("text %.0f px high spills out of its %.0f px box", double(d.inkRect.height),
                           double(d.rect.height)));
        if (!Within(d.inkRect, screen, 0.5f))
            Fail(name, "lies partly off the screen at " + Box(d.inkRect));
    }
    for (const engine::DrawnWorldItem& d : world_) {
        if (!d.isText || d.color.a <= 0.05f || !Overlap(d.inkRect, screen))
            continue;
        const std::string name = d.object->name() + " " + Quote(d.text);
        SeenText t{name, d.object, d.inkRect, false, d.color, float(d.pixelSize) / uiScale_, std::nullopt};
        if (const auto* text = d.object->GetComponent<engine::WorldText>())
            if (text->outlineColor().a >= 0.9f && d.halo >= kHalo)
                t.halo = Over(text->outlineColor(), {0, 0, 0, 255});
        texts_.push_back(t);
        if (!Within(d.inkRect, screen, 0.5f))
            Fail(name, "lies partly off the screen at " + Box(d.inkRect));
    }
    for (size_t i = 0; i < texts_.size(); ++i) {
        const SeenText& t = texts_[i];
        for (size_t j = i + 1; j < texts_.size(); ++j)
            if (Overlap(t.ink, texts_[j].ink))
                Fail(t.name, "overlaps " + texts_[j].name);
        const double needed = t.size < kLargeText ? kSmallTextContrast : kLargeTextContrast;
        if (Inactive(t.object))
            continue;
        if (t.halo) {
            const double c = ContrastRatio(Luminance(Over(t.color, *t.halo)), Luminance(*t.halo));
            if (c < needed)
                Fail(t.name, Fmt("contrast %.2f:1 against its halo (needs %.1f:1)", c, needed));
        } else if (auto c = TextContrast(full_, noText_, Intersect(t.ink, screen), t.color); c && *c < needed)
            Fail(t.name, Fmt("contrast %.2f:1 against what is drawn behind it (needs %.1f:1)", *c, needed));
    }
}

void Inspection::Controls() {
    const UiRect screen{0, 0, float(w_), float(h_)};
    // The active controls: those a press at their centre reaches, or that another control has taken the
    // place of (a dim or a panel over a control is meant to cover it; a control over one is not).
    std::vector<const app::VisibleUi*> controls;
    auto ofAControl = [&](const engine::SceneObject* o) {
        for (const app::VisibleUi& v : ui_)
            if (v.control && IsBelow(o, v.drawn.object))
                return true;
        return false;
    };
    for (const app::VisibleUi& v : ui_) {
        if (!v.control)
            continue;
        const auto hits = engine::Ui::RaycastAll(v.rect.center());
        if (!hits.empty() && (IsBelow(hits.front().object, v.drawn.object) || ofAControl(hits.front().object)))
            controls.push_back(&v);
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        const app::VisibleUi& c = *controls[i];
        const UiRect r = c.drawn.clipped ? Intersect(c.rect, c.drawn.clip) : c.rect;
        const bool cut = c.drawn.clipped && !Within(c.rect, c.drawn.clip, 0.5f);
        if (!cut && !Within(c.rect, screen, 0.5f))
            Fail(c.name, "lies partly off the screen at " + Box(c.rect));
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const app::VisibleUi& o = *controls[j];
            const UiRect s = o.drawn.clipped ? Intersect(o.rect, o.drawn.clip) : o.rect;
            if (Overlap(r, s) && !IsBelow(o.drawn.object, c.drawn.object) && !IsBelow(c.drawn.object, o.drawn.object))
                Fail(c.name, "overlaps the control " + o.name);
        }
        for (const SeenText& t : texts_)
            if (!IsBelow(t.object, c.drawn.object) && Overlap(r, t.ink))
                Fail(c.name, "covers the text " + t.name);
        if (c.color.a > 0.05f)
            if (auto k = FaceContrast(noText_, noFace_, Intersect(r, screen), std::max(2, int(std::lround(3 * uiScale_))));
                k && *k < kFaceContrast)
                Fail(c.name, Fmt("face contrast %.2f:1 against what is drawn behind it (needs %.1f:1)", *k,
                                 kFaceContrast));
    }
}

void Inspection::PlayArea() {
    if (looks_.actors.empty())
        return;
    engine::Engine& e = session_.engine();
    // The actors' boxes: the sprites of each object named, or of each of its children (a crowd's
    // runners, a holder's cup), together.
    std::map<const engine::SceneObject*, std::pair<std::string, UiRect>> boxes;
    for (const engine::DrawnWorldItem& d : world_) {
        if (d.isText)
            continue;
        const engine::SceneObject* actor = nullptr;
        for (const engine::SceneObject* o = d.object; o && !actor; o = o->parent())
            for (const std::string& root : looks_.actors)
                if (o->name() == root) {
                    actor = o;
                    if (o != d.object) // one of its children: a runner of a crowd, a cup of a holder
                        for (actor = d.object; actor->parent() != o;)
                            actor = actor->parent();
                }
        if (!actor)
            continue;
        const std::string name = actor->name() + (actor->parent() ? " of " + actor->parent()->name() : "");
        auto [it, fresh] = boxes.try_emplace(actor, name, d.rect);
        if (!fresh) {
            UiRect& u = it->second.second;
            const float x0 = std::min(u.x, d.rect.x), y0 = std::min(u.y, d.rect.y);
            u = {x0, y0, std::max(u.xMax(), d.rect.xMax()) - x0, std::max(u.yMax(), d.rect.yMax()) - y0};
        }
    }
    std::vector<std::pair<std::string, UiRect>> actors;
    for (const auto& [object, box] : boxes)
        actors.push_back(box);
    std::sort(actors.begin(), actors.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const app::VisibleUi* tutorial = nullptr;
    for (const app::VisibleUi& v : ui_)
        if (!v.control && v.name.find("tutorial") != std::string::npos)
            tutorial = &v;
    // Nothing on the screen covers an actor, and nothing but the tutorial covers the tutorial.
    for (const app::VisibleUi& v : ui_) {
        const UiRect r = v.control ? v.rect : v.drawn.inkRect;
        // Appended rather than `" " + text`: g++ 12 warns falsely (-Wrestrict) on that form at -O3.
        std::string name = v.name;
        if (v.text && !v.control) {
            name += ' ';
            name += Quote(*v.text);
        }
        for (const auto& [what, box] : actors)
            if (Overlap(r, box))
                Fail(name, "covers the play area (" + what + ")");
        if (tutorial && &v != tutorial && !IsBelow(v.drawn.object, tutorial->drawn.object) &&
            !IsBelow(tutorial->drawn.object, v.drawn.object) && Overlap(r, tutorial->drawn.inkRect))
            Fail(name, "covers the play area (the tutorial)");
    }
    // A press that starts on an actor kicks: nothing but the play control takes it.
    for (const auto& [what, box] : actors) {
        const engine::Vec2 at = box.center();
        if (at.x < 0 || at.y < 0 || at.x > float(w_) || at.y > float(h_))
            continue;
        const auto hits = engine::Ui::RaycastAll(at);
        const engine::SceneObject* taker = nullptr;
        if (!hits.empty())
            for (const engine::SceneObject* o = hits.front().object; o && !taker; o = o->parent())
                if (o->GetComponent<engine::UiButton>() || o->GetComponent<engine::UiPointerEvents>())
                    taker = o;
        if (!taker || !taker->GetComponent<engine::UiPointerEvents>())
            Fail(what, std::string("a press on it goes to ") + (taker ? taker->name() : "nothing") +
                           ", not the play control");
    }
    (void)e;
}

void Inspection::Scenery() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    // Bands of scenery (the hills, the grass strip, the ground) run past both sides of the screen: the
    // pieces of one picture that touch make one band.
    std::map<std::string, std::vector<std::pair<float, float>>> pieces;
    for (const engine::DrawnWorldItem& d : world_)
        if (!d.isText && d.order < 0 && d.rect.yMax() > 0 && d.rect.y < float(h_))
            pieces[d.sprite].push_back({d.rect.x, d.rect.xMax()});
    for (auto& [sprite, spans] : pieces) {
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<float, float>> bands;
        for (const auto& span : spans)
            if (!bands.empty() && span.first <= bands.back().second + 1)
                bands.back().second = std::max(bands.back().second, span.second);
            else
                bands.push_back(span);
        for (const auto& [x0, x1] : bands) {
            if (x1 - x0 < 0.4f * float(w_))
                continue;
            if (x0 > 0.5f)
                Fail("scenery '" + sprite + "'", Fmt("ends inside the screen at x = %.0f", double(x0)));
            if (x1 < float(w_) - 0.5f)
                Fail("scenery '" + sprite + "'", Fmt("ends inside the screen at x = %.0f", double(x1)));
        }
    }
    // Nothing at all behind a pixel: the clear colour shows.
    const engine::Color was = camera->backgroundColor();
    camera->SetBackgroundColor({kBare.r / 255.0f, kBare.g / 255.0f, kBare.b / 255.0f, 1});
    const Image bare = session_.pictures().DrawNowWithout([](const engine::UiGraphic&) { return true; });
    camera->SetBackgroundColor(was);
    int count = 0, fx = -1, fy = -1;
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x)
            if (bare.At(x, y) == kBare) {
                if (count++ == 0)
                    fx = x, fy = y;
            }
    if (count > 0)
        Fail("backdrop", Fmt("%d px show no scenery (the first at %d, %d)", count, fx, fy));
}

} // namespace

double Luminance(Rgba8 c) {
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

double ContrastRatio(double l1, double l2) {
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

std::vector<std::string> Inspect(app::HeadlessSession& session, const Looks& looks, Image* frame) {
    Inspection inspection(session, looks);
    return inspection.Run(frame);
}

} // namespace legibility
