// SPDX-License-Identifier: MIT
// Art recipes: parsing with field-level errors, and a small supersampling rasteriser for their shapes.
#include "engine/render/sprite_recipe.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/resources/recipe_reader.h"

namespace engine {

namespace {

// Generous bounds: they only exist so damaged data cannot ask for absurd work or memory.
constexpr int kMaxSize = 4096;
constexpr float kMaxCoord = 16384;
constexpr size_t kMaxShapes = 1024;
constexpr size_t kMaxPoints = 1024;
constexpr int kMaxRasterSide = 8192;

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

Color ReadColor(const RecipeReader& r, const char* key) {
    const nlohmann::json& v = r.Value(key);
    const char* want = "expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] with components 0..1";
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9)
            r.Fail(key, want);
        if (s[0] != '#')
            r.Fail(key, want);
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0)
                r.Fail(key, want);
            c[k] = float(hi * 16 + lo) / 255.0f;
        }
        return {c[0], c[1], c[2], c[3]};
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number())
                r.Fail(key, want);
            const double d = v[i].get<double>();
            if (!(d >= 0 && d <= 1))
                r.Fail(key, want);
            c[i] = float(d);
        }
        return {c[0], c[1], c[2], c[3]};
    }
    r.Fail(key, want);
}

Vec2 ReadPoint(const RecipeReader& r, const char* key) {
    auto v = r.Numbers(key, 2, -kMaxCoord, kMaxCoord);
    return {v[0], v[1]};
}

void ReadPaint(const RecipeReader& r, SpriteShape& shape) {
    if (r.Has("fill") && r.Has("gradient"))
        r.Fail("gradient", "a shape takes either fill or gradient");
    if (r.Has("fill")) {
        const Color c = ReadColor(r, "fill");
        shape.fill = SpritePaint{c, c};
    } else if (r.Has("gradient")) {
        const RecipeReader g = r.Child("gradient");
        g.RejectUnknown({"top", "bottom"});
        shape.fill = SpritePaint{ReadColor(g, "top"), ReadColor(g, "bottom")};
    }
    if (r.Has("stroke")) {
        const RecipeReader s = r.Child("stroke");
        s.RejectUnknown({"colour", "width"});
        shape.stroke = SpriteStroke{ReadColor(s, "colour"), s.Number("width", 0.01f, kMaxCoord)};
    }
    if (!shape.fill && !shape.stroke)
        r.Fail("fill", "missing (a closed shape needs a fill, gradient or stroke)");
}

SpriteShape ReadShape(const RecipeReader& r) {
    SpriteShape s;
    const int type = r.Choice("type", {"polygon", "circle", "ellipse", "rect", "line"});
    s.kind = SpriteShapeKind(type);
    switch (s.kind) {
    case SpriteShapeKind::Polygon: {
        r.RejectUnknown({"type", "points", "fill", "gradient", "stroke"});
        const nlohmann::json& pts = r.Array("points", kMaxPoints);
        if (pts.size() < 3)
            r.Fail("points", "a polygon needs at least 3 points");
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto& p = pts[i];
            bool ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
            if (ok) {
                const double x = p[0].get<double>(), y = p[1].get<double>();
                ok = std::fabs(x) <= kMaxCoord && std::fabs(y) <= kMaxCoord;
                s.points.push_back({float(x), float(y)});
            }
            if (!ok)
                r.Fail("points[" + std::to_string(i) + "]", "expected [x, y] within +-16384");
        }
        ReadPaint(r, s);
        break;
    }
    case SpriteShapeKind::Circle: {
        r.RejectUnknown({"type", "centre", "radius", "fill", "gradient", "stroke"});
        s.centre = ReadPoint(r, "centre");
        const float radius = r.Number("radius", 0, kMaxCoord);
        s.radii = {radius, radius};
        ReadPaint(r, s);
        break;
    }
    case SpriteShapeKind::Ellipse: {
        r.RejectUnknown({"type", "centre", "radii", "angle", "fill", "gradient", "stroke"});
        s.centre = ReadPoint(r, "centre");
        auto radii = r.Numbers("radii", 2, 0, kMaxCoord);
        s.radii = {radii[0], radii[1]};
        s.angle = r.Number("angle", -360, 360, 0);
        ReadPaint(r, s);
        break;
    }
    case SpriteShapeKind::Rect: {
        r.RejectUnknown({"type", "x", "y", "w", "h", "radius", "fill", "gradient", "stroke"});
        s.corner = {r.Number("x", -kMaxCoord, kMaxCoord), r.Number("y", -kMaxCoord, kMaxCoord)};
        s.size = {r.Number("w", 0, kMaxCoord), r.Number("h", 0, kMaxCoord)};
        s.cornerRadius = r.Number("radius", 0, kMaxCoord, 0);
        ReadPaint(r, s);
        break;
    }
    case SpriteShapeKind::Line: {
        r.RejectUnknown({"type", "from", "to", "width", "colour", "cap"});
        s.from = ReadPoint(r, "from");
        s.to = ReadPoint(r, "to");
        s.lineWidth = r.Number("width", 0.01f, kMaxCoord);
        const Color c = ReadColor(r, "colour");
        s.fill = SpritePaint{c, c};
        s.roundCaps = r.Choice("cap", {"round", "butt"}, 0) == 0;
        break;
    }
    }
    return s;
}

// ---- Rasterising -------------------------------------------------------------------------------------

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Length(Vec2 v) {
    return std::sqrt(Dot(v, v));
}

/// The square of the distance from p to segment ab. Its square root is SegmentDistance, and since a
/// square root is rounded exactly and never decreasing, the root of the least square is the least
/// distance to the very bit: an outline's distance needs one root, not one per edge.
float SegmentDistanceSquared(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float len2 = Dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 v = ap - ab * t;
    return Dot(v, v);
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    return std::sqrt(SegmentDistanceSquared(p, a, b));
}

// Distance to a box centred on the origin with half-extents h: negative inside.
float BoxDistance(Vec2 p, Vec2 h) {
    const Vec2 q{std::fabs(p.x) - h.x, std::fabs(p.y) - h.y};
    return Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f);
}

/// Edge a-b's part in p's winding number: 1 where it crosses p's row upwards with p on its left, -1
/// downwards with p on its right.
int WindingStep(Vec2 a, Vec2 b, Vec2 p) {
    const float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    if (a.y <= p.y)
        return b.y > p.y && side > 0 ? 1 : 0;
    return b.y <= p.y && side < 0 ? -1 : 0;
}

bool InsidePolygon(const std::vector<Vec2>& pts, Vec2 p) {
    // Non-zero winding, so a shape drawn with a loop in it still fills solid.
    int winding = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i)
        winding += WindingStep(pts[i], pts[i + 1 < n ? i + 1 : 0], p);
    return winding != 0;
}

/// A shape moved into output pixels, with what the sampler needs precomputed.
struct Prepared {
    SpriteShape shape;
    float cosA = 1, sinA = 0;
    // Bounds of the geometry, without any stroke.
    float left = 0, top = 0, right = 0, bottom = 0;
    // Worked out once instead of at every sample, by the same expressions, so the distances are the same.
    Vec2 boxCentre, boxInner; // rect: its centre, and its half-size less the corner radius
    Vec2 lineDir;             // butt-capped line: unit direction from `from` to `to`
    float lineLength = 0;
};

Prepared Prepare(const SpriteShape& in, float scale) {
    Prepared p;
    SpriteShape& s = p.shape;
    s = in;
    for (Vec2& v : s.points)
        v = v * scale;
    s.centre = s.centre * scale;
    s.radii = s.radii * scale;
    s.corner = s.corner * scale;
    s.size = s.size * scale;
    s.cornerRadius = std::min(s.cornerRadius * scale, std::min(s.size.x, s.size.y) * 0.5f);
    s.from = s.from * scale;
    s.to = s.to * scale;
    s.lineWidth *= scale;
    if (s.stroke)
        s.stroke->width *= scale;
    p.cosA = std::cos(s.angle * kDeg2Rad);
    p.sinA = std::sin(s.angle * kDeg2Rad);
    {
        const Vec2 half = s.size * 0.5f;
        p.boxCentre = s.corner + half;
        p.boxInner = {half.x - s.cornerRadius, half.y - s.cornerRadius};
        p.lineLength = Length(s.to - s.from);
        if (p.lineLength > 0)
            p.lineDir = (s.to - s.from) * (1.0f / p.lineLength);
    }
    switch (s.kind) {
    case SpriteShapeKind::Polygon:
        p.left = p.right = s.points[0].x;
        p.top = p.bottom = s.points[0].y;
        for (Vec2 v : s.points) {
            p.left = std::min(p.left, v.x);
            p.right = std::max(p.right, v.x);
            p.top = std::min(p.top, v.y);
            p.bottom = std::max(p.bottom, v.y);
        }
        break;
    case SpriteShapeKind::Circle:
    case SpriteShapeKind::Ellipse: {
        const float ex = std::hypot(s.radii.x * p.cosA, s.radii.y * p.sinA);
        const float ey = std::hypot(s.radii.x * p.sinA, s.radii.y * p.cosA);
        p.left = s.centre.x - ex;
        p.right = s.centre.x + ex;
        p.top = s.centre.y - ey;
        p.bottom = s.centre.y + ey;
        break;
    }
    case SpriteShapeKind::Rect:
        p.left = s.corner.x;
        p.top = s.corner.y;
        p.right = s.corner.x + s.size.x;
        p.bottom = s.corner.y + s.size.y;
        break;
    case SpriteShapeKind::Line: {
        const float h = s.lineWidth * 0.5f;
        p.left = std::min(s.from.x, s.to.x) - h;
        p.right = std::max(s.from.x, s.to.x) + h;
        p.top = std::min(s.from.y, s.to.y) - h;
        p.bottom = std::max(s.from.y, s.to.y) + h;
        break;
    }
    }
    return p;
}

/// Signed distance from q to the shape's outline in output pixels, negative inside. For ellipses it is
/// an approximation that is right in sign and close to the edge, which is all the sampler relies on.
float SignedDistance(const Prepared& p, Vec2 q) {
    const SpriteShape& s = p.shape;
    switch (s.kind) {
    case SpriteShapeKind::Polygon: {
        float d2 = SegmentDistanceSquared(q, s.points.back(), s.points.front());
        for (size_t i = 0; i + 1 < s.points.size(); ++i)
            d2 = std::min(d2, SegmentDistanceSquared(q, s.points[i], s.points[i + 1]));
        const float d = std::sqrt(d2);
        return InsidePolygon(s.points, q) ? -d : d;
    }
    case SpriteShapeKind::Circle:
        return Length(q - s.centre) - s.radii.x;
    case SpriteShapeKind::Ellipse: {
        const Vec2 d = q - s.centre;
        const Vec2 l{p.cosA * d.x + p.sinA * d.y, -p.sinA * d.x + p.cosA * d.y};
        if (s.radii.x <= 0 || s.radii.y <= 0)
            return Length(l);
        const float k0 = Length({l.x / s.radii.x, l.y / s.radii.y});
        const float k1 = Length({l.x / (s.radii.x * s.radii.x), l.y / (s.radii.y * s.radii.y)});
        if (k1 < 1e-12f)
            return -std::min(s.radii.x, s.radii.y);
        return k0 * (k0 - 1.0f) / k1;
    }
    case SpriteShapeKind::Rect:
        return BoxDistance(q - p.boxCentre, p.boxInner) - s.cornerRadius;
    case SpriteShapeKind::Line: {
        const float h = s.lineWidth * 0.5f;
        if (s.roundCaps)
            return SegmentDistance(q, s.from, s.to) - h;
        const float len = p.lineLength;
        if (len <= 0)
            return h; // a butt-capped line of no length covers nothing
        const Vec2 u = p.lineDir;
        const Vec2 d = q - s.from;
        const float along = Dot(d, u) - len * 0.5f;
        const float across = u.x * d.y - u.y * d.x;
        return BoxDistance({along, across}, {len * 0.5f, h});
    }
    }
    return 1;
}

/// Bounds on the true signed distance from q to the outline, so a pixel far from every edge can be
/// classified from its centre alone.
struct Span {
    float lo, hi;
};

Span DistanceSpan(const Prepared& p, Vec2 q) {
    const SpriteShape& s = p.shape;
    if (s.kind != SpriteShapeKind::Ellipse || s.radii.x <= 0 || s.radii.y <= 0) {
        const float d = SignedDistance(p, q);
        return {d, d};
    }
    // The ellipse is the unit circle stretched by (rx, ry): distances to it lie between the distance in
    // the unstretched space times the smaller radius and times the larger one.
    const Vec2 d = q - s.centre;
    const Vec2 l{p.cosA * d.x + p.sinA * d.y, -p.sinA * d.x + p.cosA * d.y};
    const float k = Length({l.x / s.radii.x, l.y / s.radii.y}) - 1.0f;
    const float rmin = std::min(s.radii.x, s.radii.y), rmax = std::max(s.radii.x, s.radii.y);
    return k < 0 ? Span{k * rmax, k * rmin} : Span{k * rmin, k * rmax};
}

// Four lanes of floats and ints, for the per-channel arithmetic of a pixel at once.
typedef float F4 __attribute__((vector_size(16)));
typedef int I4 __attribute__((vector_size(16)));

/// Premultiplied float pixels, so blending and gradients need no divisions until the end.
class Canvas {
public:
    /// Rows [top, top + rows) of a w x h picture; what a strip holds before Clear is undefined.
    Canvas(int w, int h, int top, int rows)
        : w_(w), h_(h), top_(top), rows_(rows), px_(new float[size_t(w) * size_t(rows) * 4]) {}
    int width() const { return w_; }
    int height() const { return h_; }
    int top() const { return top_; }
    int bottom() const { return top_ + rows_; }

    /// Moves the strip to rows [top, top + rows), at most as many rows as it was made with, and clears it.
    void Start(int top, int rows) {
        top_ = top;
        rows_ = rows;
        std::fill(px_.get(), px_.get() + size_t(w_) * size_t(rows_) * 4, 0.0f);
    }

    void Blend(int x, int y, const float src[4], float coverage) { BlendRun(x, x + 1, y, src, coverage); }

    /// Blends pixels [x0, x1) of row y, each as Blend would.
    void BlendRun(int x0, int x1, int y, const float src[4], float coverage) {
        float* d = Row(y) + size_t(x0) * 4;
        const float keep = 1.0f - src[3] * coverage;
        const float s[4] = {src[0] * coverage, src[1] * coverage, src[2] * coverage, src[3] * coverage};
        if (keep == 0) {
            // What was there counts for nothing (it is finite and not negative, so times zero it adds a
            // plain zero): the result is the source alone, with no need to read the old pixels.
            for (int x = x0; x < x1; ++x, d += 4)
                for (int i = 0; i < 4; ++i)
                    d[i] = s[i];
            return;
        }
        for (int x = x0; x < x1; ++x, d += 4)
            for (int i = 0; i < 4; ++i)
                d[i] = s[i] + d[i] * keep;
    }

    /// The strip's rows of `img` (the picture's size) as straight-alpha bytes.
    void ToImage(Image& img) const {
        uint8_t* out = img.bytes().data() + size_t(top_) * size_t(w_) * 4;
        const float* px = px_.get();
        for (size_t i = 0, n = size_t(rows_) * size_t(w_) * 4; i < n; i += 4) {
            // Art is mostly runs of one colour (a fill's row, a gradient's row): a pixel equal to the one
            // before it gets the bytes worked out for that one.
            if (i > 0 && std::memcmp(px + i, px + i - 4, 4 * sizeof(float)) == 0) {
                std::memcpy(out + i, out + i - 4, 4);
                continue;
            }
            const float a = std::min(std::max(px[i + 3], 0.0f), 1.0f);
            if (!(a > 0)) {
                std::memset(out + i, 0, 4); // transparent black
                continue;
            }
            // The four channels side by side (alpha divided by one), each rounded as std::lround does
            // for these non-negative values: halves away from zero.
            F4 v;
            std::memcpy(&v, px + i, sizeof v);
            v[3] = a;
            const F4 by = {a, a, a, 1.0f};
            F4 t = v / by;
            t = t < 0.0f ? F4{} : t;
            t = t > 1.0f ? F4{} + 1.0f : t;
            t = t * 255.0f;
            const I4 whole = __builtin_convertvector(t, I4);
            const I4 rounded = whole - (t - __builtin_convertvector(whole, F4) >= 0.5f);
            for (int c = 0; c < 4; ++c)
                out[i + size_t(c)] = uint8_t(rounded[c]);
        }
    }

private:
    float* Row(int y) const { return px_.get() + size_t(y - top_) * size_t(w_) * 4; }

    int w_, h_, top_, rows_;
    std::unique_ptr<float[]> px_;
};

void Premultiply(Color c, float out[4]) {
    out[0] = c.r * c.a;
    out[1] = c.g * c.a;
    out[2] = c.b * c.a;
    out[3] = c.a;
}

/// Counts the samples of pixel (x, y) where `inside(q)` holds, one call per sample.
template <class Inside>
auto EachSample(Inside inside) {
    return [inside](int x, int y) {
        constexpr int kGrid = 4;
        int hits = 0;
        for (int j = 0; j < kGrid; ++j)
            for (int i = 0; i < kGrid; ++i) {
                const Vec2 q{float(x) + (float(i) + 0.5f) / kGrid, float(y) + (float(j) + 0.5f) / kGrid};
                hits += inside(q);
            }
        return hits;
    };
}

/// The samples of a pixel against a filled polygon, counted exactly as SignedDistance(p, q) < 0 decides
/// them (inside by non-zero winding, and not on an edge), but looking only at the edges that can matter
/// there: the edges a sample row can cross, for the winding, and those within a pixel, for the edge
/// test. A long outline then costs a few edges per sample instead of all of them.
class PolygonSamples {
public:
    /// For pixel rows [top, top + rows).
    PolygonSamples(const std::vector<Vec2>& pts, int top, int rows) : top_(top), rows_(size_t(std::max(rows, 0))) {
        // Edges in the order and direction the distance and winding loops take them.
        for (size_t i = 0, n = pts.size(); i < n; ++i) {
            const Vec2 a = i + 1 < n ? pts[i] : pts.back(), b = i + 1 < n ? pts[i + 1] : pts.front();
            edges_.push_back({a, b, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)});
        }
    }

    int operator()(int x, int y) {
        constexpr int kGrid = 4;
        const std::vector<uint32_t>& row = Row(y);
        near_.clear();
        // Farther than this from the pixel, an edge's distance to a sample cannot come out as zero.
        for (uint32_t e : row)
            if (edges_[e].minX - 1.0f <= float(x + 1) && edges_[e].maxX + 1.0f >= float(x))
                near_.push_back(e);
        // When no edge's box meets the box of the samples (with room for rounding to spare), no edge runs
        // between or through them, so every sample winds as the first does: an edge along the canvas
        // border or a pixel boundary then costs one sample, not sixteen.
        constexpr float kFirst = 0.5f / kGrid, kLast = 1.0f - kFirst, kRoom = 0.01f;
        const float sx0 = float(x) + kFirst - kRoom, sx1 = float(x) + kLast + kRoom;
        const float sy0 = float(y) + kFirst - kRoom, sy1 = float(y) + kLast + kRoom;
        const bool clear = std::none_of(near_.begin(), near_.end(), [&](uint32_t e) {
            const Edge& edge = edges_[e];
            return edge.minX <= sx1 && edge.maxX >= sx0 && edge.minY <= sy1 && edge.maxY >= sy0;
        });
        if (clear)
            return Winding(row, Vec2{float(x) + kFirst, float(y) + kFirst}) != 0 ? kGrid * kGrid : 0;
        int hits = 0;
        for (int j = 0; j < kGrid; ++j)
            for (int i = 0; i < kGrid; ++i) {
                const Vec2 q{float(x) + (float(i) + 0.5f) / kGrid, float(y) + (float(j) + 0.5f) / kGrid};
                if (Winding(row, q) == 0)
                    continue;
                bool onEdge = false;
                for (uint32_t e : near_)
                    onEdge = onEdge || SegmentDistanceSquared(q, edges_[e].a, edges_[e].b) == 0;
                hits += !onEdge;
            }
        return hits;
    }

private:
    struct Edge {
        Vec2 a, b;
        float minX, maxX, minY, maxY;
    };
    /// The winding number of q, counted over the edges of its row as InsidePolygon counts it.
    int Winding(const std::vector<uint32_t>& row, Vec2 q) const {
        int winding = 0;
        for (uint32_t e : row)
            winding += WindingStep(edges_[e].a, edges_[e].b, q);
        return winding;
    }
    /// The edges whose height, widened by a pixel, meets row y; the winding of any point of the row
    /// counts only edges whose height holds it, so these give it whole.
    const std::vector<uint32_t>& Row(int y) {
        Slot& slot = rows_[size_t(y - top_)];
        if (!slot.ready) {
            for (size_t e = 0; e < edges_.size(); ++e)
                if (edges_[e].minY - 1.0f <= float(y + 1) && edges_[e].maxY + 1.0f >= float(y))
                    slot.edges.push_back(uint32_t(e));
            slot.ready = true;
        }
        return slot.edges;
    }
    struct Slot {
        bool ready = false;
        std::vector<uint32_t> edges;
    };
    std::vector<Edge> edges_;
    int top_;
    std::vector<Slot> rows_;
    std::vector<uint32_t> near_;
};

/// The signed distance to a filled polygon's outline as SignedDistance gives it, to the bit, wherever it
/// is under a radius asked for; beyond it only "at least that far, outside" or "inside". Edges whose box,
/// widened by the radius and a pixel to spare for rounding, misses the point are farther than that, so
/// only the few near ones are measured: a long outline costs a handful of edges a pixel, not all of them.
class PolygonBounds {
public:
    explicit PolygonBounds(const std::vector<Vec2>& pts) {
        for (size_t i = 0, n = pts.size(); i < n; ++i) {
            const Vec2 a = i + 1 < n ? pts[i] : pts.back(), b = i + 1 < n ? pts[i + 1] : pts.front();
            edges_.push_back({a, b, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)});
        }
    }

    Span operator()(Vec2 q, float radius) const {
        const float reach = radius + 1.0f;
        float d2 = std::numeric_limits<float>::infinity();
        for (const Edge& e : edges_)
            if (q.x >= e.minX - reach && q.x <= e.maxX + reach && q.y >= e.minY - reach && q.y <= e.maxY + reach)
                d2 = std::min(d2, SegmentDistanceSquared(q, e.a, e.b));
        const float d = std::sqrt(d2);
        // Non-zero winding as InsidePolygon counts it; an edge whose height misses the point adds nothing.
        int winding = 0;
        for (const Edge& e : edges_) {
            if (q.y < e.minY || q.y > e.maxY)
                continue;
            const Vec2 a = e.a, b = e.b;
            const float side = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
            if (a.y <= q.y) {
                if (b.y > q.y && side > 0)
                    ++winding;
            } else if (b.y <= q.y && side < 0) {
                --winding;
            }
        }
        const bool inside = winding != 0;
        if (d < radius)
            return inside ? Span{-d, -d} : Span{d, d};
        constexpr float kFar = std::numeric_limits<float>::infinity();
        return inside ? Span{-kFar, -radius} : Span{radius, kFar};
    }

private:
    struct Edge {
        Vec2 a, b;
        float minX, maxX, minY, maxY;
    };
    std::vector<Edge> edges_;
};

/// Draws the region whose samples `hits(x, y)` counts (of 16). `bounds(q, near)` limits the true signed distance from
/// q to the region's edge, negative inside; its lower limit changes by at most the distance q moves, its upper
/// one by at most `hiSlope` times that distance. Farther than `near` from the edge, the bounds may say no
/// more than that (at least `near` outside, or inside): every decision taken here is the same for any
/// distance beyond it.
///
/// A pixel whose centre lies more than 0.6 px from the edge is wholly in or out; every other pixel is
/// sampled on a 4x4 grid (17 coverage levels, plenty for small sprites). Whole blocks of pixels are
/// classified from their middle first, so a big backdrop costs a few distance evaluations per block
/// instead of one per pixel; blocks are only decided with a margin that rounding cannot eat, and what
/// they cannot decide falls through to the pixel test, so the picture is the same as pixel by pixel.
template <class Hits, class Bounds>
void Paint(Canvas& canvas, const Prepared& p, const SpritePaint& paint, float grow, float hiSlope, Hits hits,
           Bounds bounds) {
    constexpr int kGrid = 4;
    constexpr int kBlock = 32;       // pixels on a side of the first blocks tried
    constexpr float kMargin = 0.05f; // far more than float rounding in a distance to art coordinates
    const int x0 = std::max(0, int(std::floor(p.left - grow)) - 1);
    const int y0 = std::max(canvas.top(), int(std::floor(p.top - grow)) - 1);
    const int x1 = std::min(canvas.width(), int(std::ceil(p.right + grow)) + 1);
    const int y1 = std::min(canvas.bottom(), int(std::ceil(p.bottom + grow)) + 1);
    if (x0 >= x1 || y0 >= y1)
        return;
    float top[4], bottom[4];
    Premultiply(paint.top, top);
    Premultiply(paint.bottom, bottom);
    const float span = p.bottom - p.top;
    // The colour of each row: the gradient runs from the shape's top to its bottom.
    std::vector<float> rows(size_t(y1 - y0) * 4);
    for (int y = y0; y < y1; ++y) {
        const float t = span > 0 ? std::clamp((float(y) + 0.5f - p.top) / span, 0.0f, 1.0f) : 0.0f;
        for (int i = 0; i < 4; ++i)
            rows[size_t(y - y0) * 4 + size_t(i)] = top[i] + (bottom[i] - top[i]) * t;
    }
    auto colourOf = [&](int y) { return &rows[size_t(y - y0) * 4]; };

    auto pixel = [&](int x, int y) {
        float coverage;
        const Span centre = bounds(Vec2{float(x) + 0.5f, float(y) + 0.5f}, 0.7f);
        // Every sample lies within 0.54 px of the centre, so beyond that they all agree.
        if (centre.lo > 0.6f) {
            coverage = 0;
        } else if (centre.hi < -0.6f) {
            coverage = 1;
        } else {
            coverage = float(hits(x, y)) / float(kGrid * kGrid);
        }
        if (coverage > 0)
            canvas.Blend(x, y, colourOf(y), coverage);
    };

    // Blocks [bx0, bx1) x [by0, by1): decided whole from the middle, else split in four.
    auto block = [&](auto& self, int bx0, int by0, int bx1, int by1) -> void {
        const int w = bx1 - bx0, h = by1 - by0;
        if (w <= 2 && h <= 2) {
            for (int y = by0; y < by1; ++y)
                for (int x = bx0; x < bx1; ++x)
                    pixel(x, y);
            return;
        }
        // The pixel centres lie within `reach` of the block's middle.
        const float ex = float(w - 1) * 0.5f, ey = float(h - 1) * 0.5f;
        const float reach = std::sqrt(ex * ex + ey * ey);
        const Span mid = bounds(Vec2{float(bx0) + float(w) * 0.5f, float(by0) + float(h) * 0.5f},
                                reach * std::max(1.0f, hiSlope) + 0.6f + kMargin + 0.1f);
        if (mid.lo - reach > 0.6f + kMargin)
            return; // every pixel is outside
        if (mid.hi + reach * hiSlope < -0.6f - kMargin) {
            for (int y = by0; y < by1; ++y) {
                canvas.BlendRun(bx0, bx1, y, colourOf(y), 1.0f);
            }
            return;
        }
        const int mx = bx0 + (w + 1) / 2, my = by0 + (h + 1) / 2;
        self(self, bx0, by0, mx, my);
        if (mx < bx1)
            self(self, mx, by0, bx1, my);
        if (my < by1) {
            self(self, bx0, my, mx, by1);
            if (mx < bx1)
                self(self, mx, my, bx1, by1);
        }
    };
    for (int by = y0; by < y1; by += kBlock)
        for (int bx = x0; bx < x1; bx += kBlock)
            block(block, bx, by, std::min(bx + kBlock, x1), std::min(by + kBlock, y1));
}

/// How fast the upper distance limit of a shape's stroke band can change: the ellipse's limits are
/// its stretched circle's distance times its larger radius.
float StrokeSlope(const Prepared& p) {
    const SpriteShape& s = p.shape;
    if (s.kind != SpriteShapeKind::Ellipse || s.radii.x <= 0 || s.radii.y <= 0)
        return 1;
    return std::max(s.radii.x, s.radii.y) / std::min(s.radii.x, s.radii.y);
}

} // namespace

SpriteRecipe SpriteRecipe::Parse(std::string_view json, std::string name) {
    const std::string label = "sprite '" + name + "'";
    const nlohmann::json doc = RecipeReader::ParseDocument(json, label);
    const RecipeReader r(doc, label);
    r.RejectUnknown({"size", "pixelsPerUnit", "pivot", "shapes"});

    SpriteRecipe out;
    out.name = std::move(name);
    const auto size = r.Numbers("size", 2, 1, kMaxSize);
    if (std::floor(size[0]) != size[0] || std::floor(size[1]) != size[1])
        r.Fail("size", "expected 2 whole numbers from 1 to 4096");
    out.width = int(size[0]);
    out.height = int(size[1]);
    out.pixelsPerUnit = r.Number("pixelsPerUnit", 0.001f, 100000);
    if (r.Has("pivot")) {
        const auto pivot = r.Numbers("pivot", 2, 0, 1);
        out.pivot = {pivot[0], pivot[1]};
    }
    const nlohmann::json& shapes = r.Array("shapes", kMaxShapes);
    for (size_t i = 0; i < shapes.size(); ++i)
        out.shapes.push_back(ReadShape(r.Element("shapes", shapes[i], i)));
    return out;
}

namespace {

/// The picture's size in pixels, checked.
std::pair<int, int> CanvasSize(const SpriteRecipe& recipe, float scale) {
    if (!(scale > 0) || !std::isfinite(scale))
        throw std::invalid_argument("Rasterize: scale must be positive");
    const double w = std::max(1.0, std::round(double(recipe.width) * scale));
    const double h = std::max(1.0, std::round(double(recipe.height) * scale));
    if (w > kMaxRasterSide || h > kMaxRasterSide)
        throw std::invalid_argument("Rasterize: sprite '" + recipe.name + "' would exceed 8192 pixels");
    return {int(w), int(h)};
}

} // namespace

std::pair<int, int> RasterSize(const SpriteRecipe& recipe, float scale) {
    try {
        return CanvasSize(recipe, scale);
    } catch (const std::invalid_argument&) {
        return {0, 0};
    }
}

Image RasterizeEverySample(const SpriteRecipe& recipe, float scale) {
    const auto [w, h] = CanvasSize(recipe, scale);
    Canvas canvas(w, h, 0, h);
    canvas.Start(0, h);
    for (const SpriteShape& shape : recipe.shapes) {
        const Prepared p = Prepare(shape, scale);
        auto paint = [&](const SpritePaint& colours, float grow, auto inside) {
            const int x0 = std::max(0, int(std::floor(p.left - grow)) - 1);
            const int y0 = std::max(0, int(std::floor(p.top - grow)) - 1);
            const int x1 = std::min(canvas.width(), int(std::ceil(p.right + grow)) + 1);
            const int y1 = std::min(canvas.height(), int(std::ceil(p.bottom + grow)) + 1);
            float top[4], bottom[4], colour[4];
            Premultiply(colours.top, top);
            Premultiply(colours.bottom, bottom);
            const float span = p.bottom - p.top;
            auto hits = EachSample(inside);
            for (int y = y0; y < y1; ++y) {
                const float t = span > 0 ? std::clamp((float(y) + 0.5f - p.top) / span, 0.0f, 1.0f) : 0.0f;
                for (int i = 0; i < 4; ++i)
                    colour[i] = top[i] + (bottom[i] - top[i]) * t;
                for (int x = x0; x < x1; ++x)
                    if (const int n = hits(x, y); n > 0)
                        canvas.Blend(x, y, colour, float(n) / 16.0f);
            }
        };
        if (p.shape.fill)
            paint(*p.shape.fill, 0, [&](Vec2 q) { return SignedDistance(p, q) < 0; });
        if (p.shape.stroke) {
            const float half = p.shape.stroke->width * 0.5f;
            paint(SpritePaint{p.shape.stroke->color, p.shape.stroke->color}, half,
                  [&](Vec2 q) { return std::fabs(SignedDistance(p, q)) < half; });
        }
    }
    Image image(w, h);
    canvas.ToImage(image);
    return image;
}

namespace {

/// Paints every shape, in order, over the canvas's strip of rows.
void PaintStrip(Canvas& canvas, const std::vector<Prepared>& shapes) {
    for (const Prepared& p : shapes) {
        if (p.shape.fill) {
            auto bounds = [&](Vec2 q, float) { return DistanceSpan(p, q); };
            if (p.shape.kind == SpriteShapeKind::Polygon) {
                PolygonSamples samples(p.shape.points, canvas.top(), canvas.bottom() - canvas.top());
                const PolygonBounds near(p.shape.points);
                Paint(canvas, p, *p.shape.fill, 0, 1, std::ref(samples),
                      [&](Vec2 q, float radius) { return near(q, radius); });
            } else {
                Paint(canvas, p, *p.shape.fill, 0, 1, EachSample([&](Vec2 q) { return SignedDistance(p, q) < 0; }),
                      bounds);
            }
        }
        if (p.shape.stroke) {
            const float half = p.shape.stroke->width * 0.5f;
            const Color c = p.shape.stroke->color;
            Paint(
                canvas, p, SpritePaint{c, c}, half, StrokeSlope(p),
                EachSample([&](Vec2 q) { return std::fabs(SignedDistance(p, q)) < half; }),
                [&](Vec2 q, float) {
                    // Distance to the band is |distance to the outline| - half.
                    const Span d = DistanceSpan(p, q);
                    const float lo = d.lo > 0 ? d.lo : (d.hi < 0 ? -d.hi : 0.0f);
                    return Span{lo - half, std::max(std::fabs(d.lo), std::fabs(d.hi)) - half};
                });
        }
    }
}

} // namespace

Image Rasterize(const SpriteRecipe& recipe, float scale) {
    // Plain ints, not a structured binding: the strip workers below capture them, which some compilers
    // still in use refuse for bindings.
    const std::pair<int, int> size = CanvasSize(recipe, scale);
    const int w = size.first, h = size.second;
    std::vector<Prepared> shapes;
    shapes.reserve(recipe.shapes.size());
    for (const SpriteShape& shape : recipe.shapes)
        shapes.push_back(Prepare(shape, scale));
    Image image(w, h);
    // The picture is painted in strips of rows, each with every shape in order: the float pixels of a
    // strip stay small and warm in the cache instead of spanning megabytes (up to 32 rows, fewer for wide
    // art). Never fewer than 16, though: a shape's blocks can be no taller than the strip, and blocks a
    // row or two high, as the widest art would get, would have each pixel near an edge tried several
    // times over. Pixels never depend on one another, so big art shares its strips out among several
    // threads; the bytes are the same however the work is split. Small art is not worth a thread.
    constexpr size_t kStripBytes = 96 * 1024;
    const int stripRows = int(std::clamp(kStripBytes / (size_t(w) * 4 * sizeof(float)), size_t(16), size_t(32)));
    constexpr size_t kPixelsPerThread = 32 * 1024;
    const int strips = (h + stripRows - 1) / stripRows;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::clamp(size_t(w) * size_t(h) / kPixelsPerThread, size_t(1),
                                      std::min({cores, size_t(8), size_t(strips)}));
    std::atomic<int> next{0};
    std::vector<std::exception_ptr> failures(threads);
    auto work = [&](size_t k) {
        try {
            Canvas canvas(w, h, 0, std::min(stripRows, h));
            for (int strip = next++; strip < strips; strip = next++) {
                canvas.Start(strip * stripRows, std::min(stripRows, h - strip * stripRows));
                PaintStrip(canvas, shapes);
                canvas.ToImage(image);
            }
        } catch (...) {
            failures[k] = std::current_exception();
            next = strips; // the others stop too
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads);
    for (size_t k = 1; k < threads; ++k) {
        try {
            helpers.emplace_back(work, k);
        } catch (const std::system_error&) {
            break; // fewer hands: the rest is done here
        }
    }
    work(0);
    for (std::thread& t : helpers)
        t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    return image;
}

} // namespace engine
