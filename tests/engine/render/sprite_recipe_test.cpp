// SPDX-License-Identifier: MIT
// Art recipes: exact fills, anti-aliased coverage, strokes, order, scale, errors and the shipped assets.
#include <gtest/gtest.h>

#include "test_support.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/sprite_recipe.h"

using engine::Image;
using engine::Rasterize;
using engine::Rgba8;
using engine::SpriteRecipe;

namespace {

// Turns small JSON recipes into images and checks the pixels, from single shapes up to the shipped
// art. One helper wraps shape text in a recipe header, this one parses and rasterises the result,
// and a third adds up alpha so that an image can be compared with an area from geometry. Broken
// recipes go to the parser alone and are judged by the error text. The last part draws the same
// recipe with the normal rasteriser and with the one that tests every sample, and demands equal
// output.
Image Render(const std::string& json, float scale = 1) {
    return Rasterize(SpriteRecipe::Parse(json, "test"), scale);
}

/// Sum of alpha over the image, in whole pixels.
double Coverage(const Image& img) {
    // A partly covered pixel counts as a fraction: an alpha of 128 adds about 0.5, so the sum over
    // an anti-aliased edge comes close to the true area.
    double sum = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            sum += img.At(x, y).a / 255.0;
    return sum;
}

// The shapes text goes inside the list brackets as it is, so a caller with several shapes must put
// the commas between them itself.
std::string Sprite(int w, int h, const std::string& shapes) {
    return R"({"size": [)" + std::to_string(w) + "," + std::to_string(h) +
           R"(], "pixelsPerUnit": 100, "shapes": [)" + shapes + "]}";
}

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kClear{0, 0, 0, 0};

} // namespace

TEST(SpriteRecipeTest, SquareOnPixelEdgesFillsExactlyItsPixelsAtEveryScale) {
    const std::string json =
        Sprite(8, 8, R"({"type": "rect", "x": 2, "y": 3, "w": 4, "h": 2, "fill": "#ff0000"})");
    // Whole scales keep the edges on pixel borders, so exact equality can be asked for; a
    // fractional scale could leave partly covered pixels.
    for (int scale : {1, 2, 3}) {
        const Image img = Render(json, float(scale));
        ASSERT_EQ(img.width(), 8 * scale);
        ASSERT_EQ(img.height(), 8 * scale);
        // Four bytes per pixel with no padding between rows: at scale 3 that is 64 * 9 * 4 = 2304
        // bytes.
        ASSERT_EQ(img.bytes().size(), size_t(64 * scale * scale * 4));
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // The far bounds are exclusive. At scale 3 the rect fills columns 6 to 17 and rows
                // 9 to 14.
                const bool in = x >= 2 * scale && x < 6 * scale && y >= 3 * scale && y < 5 * scale;
                ASSERT_EQ(img.At(x, y), in ? kRed : kClear) << "scale " << scale << " at " << x << "," << y;
            }
    }
}

TEST(SpriteRecipeTest, CoverageMatchesTheAreaOfEachShape) {
    const double pi = 3.14159265358979;
    // Areas come from geometry, not from the rasteriser. The polygon's is half the cross product
    // of two sides, 0.5 * (2576 - 96) = 1240. The rounded rect loses what four quarter circles of
    // radius 8 leave of their corner squares, (4 - pi) * 64. The line is 50 long, a 3-4-5
    // triangle, and its default round caps add one full circle of radius 3.
    struct Case {
        const char* shape;
        double area;
    } cases[] = {
        {R"({"type": "circle", "centre": [32, 32], "radius": 20, "fill": "#00ff00"})", pi * 400},
        {R"({"type": "circle", "centre": [10.3, 9.7], "radius": 3.5, "fill": "#00ff00"})", pi * 3.5 * 3.5},
        {R"({"type": "ellipse", "centre": [32, 32], "radii": [25, 10], "angle": 30, "fill": "#00ff00"})",
         pi * 250},
        {R"({"type": "polygon", "points": [[4, 4], [60, 10], [20, 50]], "fill": "#00ff00"})",
         0.5 * std::fabs(56.0 * 46 - 16.0 * 6)},
        {R"({"type": "rect", "x": 4.5, "y": 6, "w": 40, "h": 30, "radius": 8, "fill": "#00ff00"})",
         40 * 30 - (4 - pi) * 64},
        {R"({"type": "line", "from": [10, 10], "to": [50, 40], "width": 6, "colour": "#00ff00"})",
         50 * 6 + pi * 9},
        {R"({"type": "line", "from": [10, 10], "to": [50, 40], "width": 6, "colour": "#00ff00",
            "cap": "butt"})",
         50 * 6},
    };
    for (const Case& c : cases) {
        const Image img = Render(Sprite(64, 64, c.shape));
        // The tolerance is relative: 2% allows 6 pixels for the butt line of area 300, but less
        // than one for the small circle of area 38.5.
        EXPECT_NEAR(Coverage(img), c.area, c.area * 0.02) << c.shape;
    }
}

TEST(SpriteRecipeTest, EllipseAngleTurnsClockwiseOnScreen) {
    // Rows grow downwards, so a clockwise turn of 45 degrees points the long axis down and to the right.
    const Image img = Render(Sprite(64, 64, R"({"type": "ellipse", "centre": [32, 32], "radii": [24, 4],
        "angle": 45, "fill": "#0000ff"})"));
    // 12 across and 12 down is about 17 pixels along the turned long axis, well within its radius
    // of 24. A turn the other way would swap these two hits with the miss below.
    EXPECT_EQ(img.At(32 + 12, 32 + 12), kBlue);
    EXPECT_EQ(img.At(32 - 12, 32 - 12), kBlue);
    EXPECT_EQ(img.At(32 + 12, 32 - 12), kClear);
    // Without the turn this pixel would be blue, since 20 is less than 24; it shows that the angle
    // is applied at all.
    EXPECT_EQ(img.At(32 + 20, 32), kClear);
}

TEST(SpriteRecipeTest, EdgesAreAntiAliasedAndInteriorsSolid) {
    // A circle: partial alpha only in a ring about one pixel wide around the radius.
    const Image img =
        Render(Sprite(64, 64, R"({"type": "circle", "centre": [32, 32], "radius": 20, "fill": "#ffffff"})"));
    int partial = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distances are taken from the pixel's centre, hence the added 0.5.
            const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
            const uint8_t a = img.At(x, y).a;
            // A pixel's corner is at most 0.71 from its centre, so a centre nearer than 19 or
            // farther than 21 puts the whole pixel on one side of the edge. Between the two, no
            // exact alpha is asked for.
            if (d < 19) {
                ASSERT_EQ(a, 255) << x << "," << y;
            }
            if (d > 21) {
                ASSERT_EQ(a, 0) << x << "," << y;
            }
            if (a > 0 && a < 255) {
                ++partial;
                // A pixel touched by the edge has its centre within half a diagonal, about 0.71,
                // of radius 20; 0.8 leaves a little room.
                EXPECT_NEAR(d, 20, 0.8) << x << "," << y;
            }
        }
    // Guards against a hard-edged circle, which would pass the checks above with no partial pixel
    // at all.
    EXPECT_GT(partial, 100) << "the edge of a radius-20 circle crosses ~250 pixels";

    // An edge halfway across a pixel column half covers it, in straight alpha: the colour stays pure.
    const Image half =
        Render(Sprite(4, 4, R"({"type": "rect", "x": 0, "y": 0, "w": 2.5, "h": 4, "fill": "#ff0000"})"));
    EXPECT_EQ(half.At(1, 1), kRed);
    // Column 2 spans x from 2 to 3 and the rect ends at 2.5, so alpha is 0.5 * 255 = 127.5,
    // rounded to 128. Red stays 255; premultiplied colour would have halved it too.
    EXPECT_EQ(half.At(2, 1), (Rgba8{255, 0, 0, 128}));
    EXPECT_EQ(half.At(3, 1), kClear);
}

TEST(SpriteRecipeTest, StrokeIsCentredOnTheOutlineAndDrawnOverTheFill) {
    const Image img =
        Render(Sprite(64, 64, R"({"type": "circle", "centre": [32, 32], "radius": 20, "fill": "#ff0000",
        "stroke": {"colour": "#0000ff", "width": 4}})"));
    // A width of 4 centred on radius 20 paints from 18 to 22. Column 51 has its centre 19.5 out
    // and column 52 has it 20.5 out, both inside that band; column 55, at 23.5, is past it.
    EXPECT_EQ(img.At(32, 32), kRed);
    EXPECT_EQ(img.At(32, 15), kRed);       // 1.5 px inside the stroke's inner edge
    EXPECT_EQ(img.At(32 + 19, 32), kBlue); // inner half of the stroke covers the fill
    EXPECT_EQ(img.At(32 + 20, 32), kBlue); // outer half
    EXPECT_EQ(img.At(32 + 23, 32), kClear);

    // A stroke alone leaves the inside empty.
    const Image ring = Render(Sprite(32, 32, R"({"type": "rect", "x": 4, "y": 4, "w": 24, "h": 24,
        "stroke": {"colour": [0, 0, 1, 1], "width": 2}})"));
    EXPECT_EQ(ring.At(16, 16), kClear);
    // The left edge is at x = 4 and the stroke reaches one pixel to either side, from 3 to 5.
    // Column 4 is therefore fully blue and column 2 is untouched.
    EXPECT_EQ(ring.At(4, 16), kBlue);
    EXPECT_EQ(ring.At(2, 16), kClear);
}

TEST(SpriteRecipeTest, LaterShapesDrawOnTopWithSourceOverBlending) {
    const std::string red = R"({"type": "rect", "x": 0, "y": 0, "w": 6, "h": 6, "fill": "#ff0000"})";
    const std::string blue = R"({"type": "rect", "x": 3, "y": 3, "w": 6, "h": 6, "fill": "#0000ff"})";
    // The two squares overlap from 3 to 6 on both axes. Pixel (4, 4) lies in both, so swapping the
    // order must swap its colour, while (1, 1) and (8, 8) each lie in one square.
    const Image redFirst = Render(Sprite(10, 10, red + "," + blue));
    const Image blueFirst = Render(Sprite(10, 10, blue + "," + red));
    EXPECT_EQ(redFirst.At(4, 4), kBlue);
    EXPECT_EQ(blueFirst.At(4, 4), kRed);
    EXPECT_EQ(redFirst.At(1, 1), kRed);
    EXPECT_EQ(redFirst.At(8, 8), kBlue);

    // Half-transparent white over red lightens it; over nothing it stays half-transparent white.
    const Image glaze = Render(Sprite(10, 10, red + R"(, {"type": "rect", "x": 3, "y": 0, "w": 7, "h": 10,
        "fill": "#ffffff80"})"));
    // An alpha of 0x80 is 128 / 255, so white adds about 128 to green and blue over pure red. Red
    // is 255 in both layers and stays there, and an opaque base keeps the result opaque. The
    // tolerance of 1 allows for rounding.
    const Rgba8 over = glaze.At(4, 1);
    EXPECT_EQ(over.r, 255);
    EXPECT_NEAR(over.g, 128, 1);
    EXPECT_NEAR(over.b, 128, 1);
    EXPECT_EQ(over.a, 255);
    // Row 8 lies below the red square, which ends at 6, so the glaze has nothing under it here.
    EXPECT_EQ(glaze.At(8, 8), (Rgba8{255, 255, 255, 128}));
}

TEST(SpriteRecipeTest, ScaleMultipliesSizeAndGeometry) {
    const std::string json =
        Sprite(30, 20, R"({"type": "circle", "centre": [15, 10], "radius": 8, "fill": "#ffffff"})");
    const Image one = Render(json, 1), two = Render(json, 2), odd = Render(json, 0.55f);
    EXPECT_EQ(two.width(), 60);
    EXPECT_EQ(two.height(), 40);
    // Twice the scale gives four times the area; 1% allows for the different edge pixels.
    EXPECT_NEAR(Coverage(two), 4 * Coverage(one), 0.01 * Coverage(two));
    EXPECT_EQ(two.At(30, 20).a, 255);
    // The radius is 16 at scale 2 and this pixel's centre is 17.5 from the middle. A circle whose
    // radius was not scaled would already fail at the area check above.
    EXPECT_EQ(two.At(30 + 17, 20).a, 0);
    EXPECT_EQ(odd.width(), 17); // 16.5 rounds up
    EXPECT_EQ(odd.height(), 11);
    const Image tiny = Render(json, 0.001f);
    // 30 * 0.001 is 0.03, which would round to no pixels, so each side is held to at least 1.
    EXPECT_EQ(tiny.width(), 1);
    EXPECT_EQ(tiny.height(), 1);

    // Parsed once outside the checks, so that the exceptions below can come only from the scale.
    const SpriteRecipe r = SpriteRecipe::Parse(json, "test");
    EXPECT_THROW(Rasterize(r, 0), std::invalid_argument);
    EXPECT_THROW(Rasterize(r, -1), std::invalid_argument);
    // Comparisons with NaN are false, so a plain test for scale <= 0 would let it through.
    EXPECT_THROW(Rasterize(r, NAN), std::invalid_argument);
    // This would ask for an image of 30000 by 20000 pixels; it must be refused rather than drawn.
    EXPECT_THROW(Rasterize(r, 1000), std::invalid_argument);
}

TEST(SpriteRecipeTest, GradientRunsFromTheShapeTopToItsBottom) {
    const Image img = Render(Sprite(4, 40, R"({"type": "rect", "x": 0, "y": 10, "w": 4, "h": 20,
        "gradient": {"top": "#000000", "bottom": "#ffffff"}})"));
    // The colour is taken at the row's centre, so the ends are not quite pure: row 10 is 2.5% of
    // the way down, about 6, and row 29 is 97.5%, about 249.
    EXPECT_LT(img.At(1, 10).r, 10);
    EXPECT_GT(img.At(1, 29).r, 245);
    EXPECT_NEAR(img.At(1, 19).r, 121, 8); // row 19's centre is 47.5% of the way down
    // Each row adds about 255 / 20 = 12.75, more than rounding can hide, so the rise can be
    // checked strictly.
    for (int y = 11; y < 30; ++y)
        EXPECT_GT(img.At(1, y).r, img.At(1, y - 1).r) << y;
    EXPECT_EQ(img.At(1, 5), kClear);
}

TEST(SpriteRecipeTest, HeaderFieldsAndDefaults) {
    const SpriteRecipe r = SpriteRecipe::Parse(
        R"({"size": [50, 70], "pixelsPerUnit": 100,
           "shapes": [{"type": "circle", "centre": [1, 1], "radius": 1,
           "fill": [1, 0.5, 0]}]})",
        "can");
    EXPECT_EQ(r.name, "can");
    EXPECT_EQ(r.width, 50);
    EXPECT_EQ(r.height, 70);
    // World size is pixels divided by pixelsPerUnit: 50 / 100 = 0.5 and 70 / 100 = 0.7.
    EXPECT_FLOAT_EQ(r.worldSize().x, 0.5f);
    EXPECT_FLOAT_EQ(r.worldSize().y, 0.7f);
    // The recipe gives no pivot, so this is the default, the middle of the sprite.
    EXPECT_EQ(r.pivot, (engine::Vec2{0.5f, 0.5f}));
    ASSERT_EQ(r.shapes.size(), 1u);
    // A colour list of three numbers gets an alpha of 1. A plain fill is read through the same top
    // colour that a gradient has.
    EXPECT_EQ(r.shapes[0].fill->top, (engine::Color{1, 0.5f, 0, 1}));
    const SpriteRecipe pivoted = SpriteRecipe::Parse(
        R"({"size": [4, 4], "pixelsPerUnit": 8, "pivot": [0.5, 1],
           "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 4, "h": 4, "fill": "#12345678"}]})",
        "p");
    EXPECT_EQ(pivoted.pivot, (engine::Vec2{0.5f, 1.0f}));
    EXPECT_NEAR(pivoted.shapes[0].fill->top.a, 0x78 / 255.0f, 1e-6f);
    // The rect covers this pixel completely, so the colour must come back byte for byte after its
    // trip through floats, with alpha 0x78 kept as it was.
    EXPECT_EQ(Rasterize(pivoted).At(0, 0), (Rgba8{0x12, 0x34, 0x56, 0x78}));
}

TEST(SpriteRecipeTest, MalformedRecipesNameTheRecipeAndTheField) {
    // A valid shape, so that in the cases built around it the broken header field, or the extra
    // shape, is the thing to report.
    const std::string rect = R"({"type": "rect", "x": 0, "y": 0, "w": 4, "h": 4, "fill": "#ff0000"})";
    // The error is the piece of text that must appear in the message, usually the path of the
    // field. Indices in a path count from 0, so a bad second shape is shapes[1].
    struct Case {
        std::string json;
        std::string error;
    } cases[] = {
        {"", "sprite 'bad': not valid JSON"},
        {"{\"size\": [4, 4],", "sprite 'bad': not valid JSON"},
        {"[1, 2]", "sprite 'bad': expected a JSON object at the top"},
        {R"({"pixelsPerUnit": 100, "shapes": [)" + rect + "]}", "sprite 'bad': size: missing"},
        {R"({"size": [4], "pixelsPerUnit": 100, "shapes": [)" + rect + "]}",
         "sprite 'bad': size: expected 2 numbers"},
        {R"({"size": [4.5, 4], "pixelsPerUnit": 100, "shapes": [)" + rect + "]}",
         "size: expected 2 whole numbers"},
        {R"({"size": [0, 4], "pixelsPerUnit": 100, "shapes": [)" + rect + "]}",
         "size: expected 2 numbers from 1"},
        {R"({"size": [4, 4], "pixelsPerUnit": 0, "shapes": [)" + rect + "]}",
         "pixelsPerUnit: expected a number"},
        {R"({"size": [4, 4], "pixelsPerUnit": 1, "pivot": [0.5, 2], "shapes": [)" + rect + "]}",
         "pivot: expected"},
        {R"({"size": [4, 4], "pixelsPerUnit": 1, "shapes": []})", "shapes: expected a list of 1 to"},
        {R"({"size": [4, 4], "pixelsPerUnit": 1, "shapes": [3]})",
         "sprite 'bad': shapes[0]: expected an object"},
        {R"({"size": [4, 4], "pixelsPerUnit": 1, "colour": "#fff", "shapes": [)" + rect + "]}",
         "sprite 'bad': colour: unknown field"},
        {Sprite(4, 4, rect + R"(, {"type": "star", "fill": "#ff0000"})"),
         "sprite 'bad': shapes[1].type: expected one of \"polygon\", \"circle\""},
        {Sprite(4, 4, R"({"type": "circle", "centre": [1, 1], "fill": "#ff0000"})"),
         "shapes[0].radius: missing"},
        {Sprite(4, 4, R"({"type": "circle", "centre": [1, 1], "radius": -2, "fill": "#ff0000"})"),
         "shapes[0].radius: expected a number from 0 to 16384"},
        {Sprite(4, 4, R"({"type": "circle", "centre": [1, "a"], "radius": 2, "fill": "#ff0000"})"),
         "shapes[0].centre: expected 2 numbers"},
        {Sprite(4, 4, R"({"type": "circle", "centre": [1, 1], "radius": 2, "fill": "#ff00"})"),
         "shapes[0].fill: expected \"#rrggbb\""},
        {Sprite(4, 4, R"({"type": "circle", "centre": [1, 1], "radius": 2, "fill": "#gg0000"})"),
         "shapes[0].fill"},
        {Sprite(4, 4, R"({"type": "circle", "centre": [1, 1], "radius": 2, "fill": [1, 0, 2]})"),
         "shapes[0].fill"},
        {Sprite(4, 4, R"({"type": "circle", "centre": [1, 1], "radius": 2})"),
         "shapes[0].fill: missing (a closed shape needs a fill, gradient or stroke)"},
        {Sprite(4, 4, R"({"type": "circle", "centre": [1, 1], "radius": 2, "color": "#ff0000"})"),
         "shapes[0].color: unknown field"},
        {Sprite(4, 4, R"({"type": "rect", "x": 0, "y": 0, "w": 4, "h": 4, "fill": "#ff0000",
            "gradient": {"top": "#ff0000", "bottom": "#00ff00"}})"),
         "shapes[0].gradient: a shape takes either fill or gradient"},
        {Sprite(4, 4, R"({"type": "rect", "x": 0, "y": 0, "w": 4, "h": 4, "gradient": {"top": "#ff0000"}})"),
         "shapes[0].gradient.bottom: missing"},
        {Sprite(4, 4, R"({"type": "rect", "x": 0, "y": 0, "w": 4, "h": 4, "stroke": {"colour": "#ff0000"}})"),
         "shapes[0].stroke.width: missing"},
        {Sprite(4, 4, R"({"type": "polygon", "points": [[0, 0], [1, 1]], "fill": "#ff0000"})"),
         "shapes[0].points: a polygon needs at least 3 points"},
        {Sprite(4, 4, R"({"type": "polygon", "points": [[0, 0], [1, 1], [2]], "fill": "#ff0000"})"),
         "shapes[0].points[2]: expected [x, y]"},
        {Sprite(4, 4, R"({"type": "line", "from": [0, 0], "to": [1, 1], "width": 1, "colour": "#fff000",
            "cap": "square"})"),
         "shapes[0].cap: expected one of \"round\", \"butt\""},
        {Sprite(4, 4, R"({"type": "line", "from": [0, 0], "to": [1, 1], "width": 1, "fill": "#ff0000"})"),
         "shapes[0].fill: unknown field"},
    };
    for (const Case& c : cases) {
        try {
            (void)SpriteRecipe::Parse(c.json, "bad");
            // Reached when nothing was thrown. It records the failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            // Searches for part of the message, so wording around the expected piece may change
            // without breaking the test.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << "got: " << e.what() << "\nwanted: " << c.error;
        }
    }
}

TEST(SpriteRecipeTest, PlaceholderIsOpaqueMagentaCheckerOfTheAskedSize) {
    const Image p = engine::MakePlaceholder(32, 16);
    ASSERT_EQ(p.width(), 32);
    ASSERT_EQ(p.height(), 16);
    int magenta = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const Rgba8 c = p.At(x, y);
            ASSERT_EQ(c.a, 255);
            ASSERT_EQ(c.g, 0);
            // With green at 0 and red equal to blue, a pixel can only be black or some shade of
            // magenta.
            ASSERT_EQ(c.r, c.b);
            magenta += c == Rgba8{255, 0, 255, 255};
        }
    // The count is bounded on both sides: more than 170 of the 512 pixels are full magenta, but
    // not all of them, so a second colour must be there too.
    EXPECT_GT(magenta, 32 * 16 / 3);
    EXPECT_LT(magenta, 32 * 16);
    // A size of zero or less becomes one pixel, and that pixel must be the full magenta one so the
    // placeholder still shows.
    const Image degenerate = engine::MakePlaceholder(0, -5);
    EXPECT_EQ(degenerate.width(), 1);
    EXPECT_EQ(degenerate.height(), 1);
    EXPECT_EQ(degenerate.At(0, 0), (Rgba8{255, 0, 255, 255}));
}

TEST(SpriteRecipeTest, EveryShippedArtRecipeParsesAndDraws) {
    int count = 0;
    for (const auto& [name, text] : testing_support::ShippedRecipes("art")) {
        ++count;
        SpriteRecipe recipe;
        // Stops at the first recipe that fails to parse, since there would be nothing valid to
        // draw; the name tells which one.
        ASSERT_NO_THROW(recipe = SpriteRecipe::Parse(text, name)) << name;
        const Image img = Rasterize(recipe, 1);
        ASSERT_FALSE(img.empty()) << name;
        // Something visible, and nothing left blank by shapes drawn off the canvas.
        EXPECT_GT(Coverage(img), 0.1 * img.width() * img.height()) << name;
        EXPECT_EQ(Rasterize(recipe, 2).width(), 2 * recipe.width) << name;
    }
    // Without this, an empty list of recipes would skip the loop and pass.
    EXPECT_GE(count, 10);
}

// ---- the fast rasteriser gives exactly the pixels of testing every sample ----

namespace {

// The name serves as the recipe's name and as the test's, so it must be unique and made of
// letters, digits and underscores.
struct SampledCase {
    const char* name;
    std::string json;
    float scale;
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as
// SampledCase.
void PrintTo(const SampledCase& c, std::ostream* os) { *os << c.name << " at " << c.scale; }

class RasterizeMatchesEverySample : public ::testing::TestWithParam<SampledCase> {};

TEST_P(RasterizeMatchesEverySample, ByteForByte) {
    const SampledCase& c = GetParam();
    const SpriteRecipe recipe = SpriteRecipe::Parse(c.json, c.name);
    const Image fast = Rasterize(recipe, c.scale);
    const Image every = engine::RasterizeEverySample(recipe, c.scale);
    // Sizes come first because the loop reads both images at the same coordinates.
    ASSERT_EQ(fast.width(), every.width());
    ASSERT_EQ(fast.height(), every.height());
    for (int y = 0; y < fast.height(); ++y)
        for (int x = 0; x < fast.width(); ++x)
            ASSERT_EQ(fast.At(x, y), every.At(x, y)) << "at " << x << "," << y;
    // Two blank images would also match, so a case must leave something visible to prove anything.
    EXPECT_GT(Coverage(fast), 0) << "the case draws something";
}

// Scales run from 0.125, which shrinks 64 pixels to 8, up to 8, which turns 60 x 100 into 480 x
// 800. The star's middle is circled twice by its outline, so an even-odd fill would leave a hole
// there. In the case with shapes of no size, the circle of radius 6 makes sure that something is
// drawn.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RasterizeMatchesEverySample,
    ::testing::Values(
        // Big fills, where whole blocks are decided at once, with a gradient across them.
        SampledCase{"big_gradient_rect",
                    Sprite(60, 100, R"({"type": "rect", "x": 0, "y": 0, "w": 60, "h": 100,
                                        "gradient": {"top": "#3aa9ee", "bottom": "#c4efff"}})"),
                    8},
        SampledCase{"big_circle_translucent",
                    Sprite(100, 100, R"({"type": "circle", "centre": [50, 50], "radius": 47, "fill": "#ff880080"})"),
                    6},
        // A long wavy outline, and a star whose points cross (filled by non-zero winding).
        SampledCase{"hills",
                    Sprite(300, 40, R"({"type": "polygon", "points": [[0, 40], [0, 20], [40, 8], [90, 26],
                                        [140, 3], [200, 24], [250, 14], [300, 16], [300, 40]], "fill": "#7cc487"})"),
                    2},
        SampledCase{"self_crossing_star",
                    Sprite(50, 50, R"({"type": "polygon", "points": [[25, 2], [39, 46], [2, 18], [48, 18],
                                        [11, 46]], "fill": "#223344", "stroke": {"colour": "#ffffffc0", "width": 2}})"),
                    5},
        // Big enough to be painted in several bands of rows at once.
        SampledCase{"big_triangle_in_bands",
                    Sprite(520, 520, R"({"type": "polygon", "points": [[260, 3], [517, 510], [4, 517]],
                                        "gradient": {"top": "#ff0000", "bottom": "#0000ff80"}})"),
                    1},
        // Edges that run exactly through sample points, and edges of no length.
        SampledCase{"edges_through_samples",
                    Sprite(8, 8, R"({"type": "polygon", "points": [[0, 0], [8, 0], [8, 0], [0, 8]], "fill": "#ff0000"},
                                     {"type": "polygon", "points": [[8, 8], [8, 2], [2, 8]], "fill": "#0000ff"})"),
                    1},
        SampledCase{"edges_through_samples_scaled",
                    Sprite(8, 8, R"({"type": "polygon", "points": [[0, 0], [8, 0], [0, 8]], "fill": "#ff0000"})"), 3},
        // A thin turned ellipse with a stroke: its distance bounds change fast across the short axis.
        SampledCase{"thin_turned_ellipse",
                    Sprite(140, 60, R"({"type": "ellipse", "centre": [70, 30], "radii": [64, 4], "angle": 25,
                                        "fill": "#ffee00", "stroke": {"colour": "#000000", "width": 1.5}})"),
                    4},
        SampledCase{"rounded_rect_stroke",
                    Sprite(80, 30, R"({"type": "rect", "x": 2, "y": 2, "w": 76, "h": 26, "radius": 13,
                                        "fill": "#0b1a2c66", "stroke": {"colour": "#ffffff40", "width": 2}})"),
                    8},
        SampledCase{"lines",
                    Sprite(60, 20, R"({"type": "line", "from": [3, 3], "to": [57, 17], "width": 3, "colour": "#112233"},
                                     {"type": "line", "from": [3, 17], "to": [57, 3], "width": 4, "colour": "#88112299",
                                      "cap": "butt"})"),
                    6},
        // Shapes reaching past the canvas edges, and shapes of no size beside a real one.
        SampledCase{"off_the_canvas",
                    Sprite(20, 20, R"({"type": "circle", "centre": [0, 20], "radius": 15, "fill": "#00ff00"},
                                     {"type": "polygon", "points": [[-10, -10], [30, 5], [10, 30]], "fill": "#0000ff80"})"),
                    7},
        SampledCase{"degenerate_beside_real",
                    Sprite(20, 20, R"({"type": "circle", "centre": [5, 5], "radius": 0, "fill": "#ff0000"},
                                     {"type": "rect", "x": 4, "y": 4, "w": 0, "h": 9, "fill": "#ff0000"},
                                     {"type": "ellipse", "centre": [10, 10], "radii": [0, 6], "fill": "#ff0000",
                                      "stroke": {"colour": "#00ff00", "width": 1}},
                                     {"type": "circle", "centre": [10, 10], "radius": 6, "fill": "#ff000080"})"),
                    2},
        SampledCase{"small_scale", Sprite(64, 64, R"({"type": "circle", "centre": [32, 32], "radius": 30, "fill": "#ff0000"})"),
                    0.125f}),
    [](const ::testing::TestParamInfo<SampledCase>& param) { return std::string(param.param.name); });

} // namespace

TEST(SpriteRecipeTest, EveryShippedArtRecipeRasterisesAsEverySampleSays) {
    for (const auto& [name, text] : testing_support::ShippedRecipes("art")) {
        // The whole pixel buffer is compared at once, so a failure names the recipe but not the
        // pixel; adding a recipe as a case above would show the position.
        const SpriteRecipe recipe = SpriteRecipe::Parse(text, name);
        // Half size keeps the run short; the cases above go large.
        ASSERT_EQ(Rasterize(recipe, 0.5f).bytes(), engine::RasterizeEverySample(recipe, 0.5f).bytes()) << name;
    }
}
