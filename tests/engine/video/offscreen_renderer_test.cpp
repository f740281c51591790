// SPDX-License-Identifier: MIT
// The off-screen software renderer: pixels of a tiny scene (sprites through the camera, a UI image) and
// PNG captures written at the end of the frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/resources/raster_cache.h"
#include "engine/ui/canvas.h"
#include "engine/video/offscreen_renderer.h"
#include "engine/video/png_file.h"
#include "engine/video/sdl_renderer.h"
#include "engine/render/world_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_raw_image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/video/sdl_renderer.h"
#include "test_support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// 1 x 1 world unit: left half red, right half white.
constexpr const char* kHalves = R"({"size": [100, 100], "pixelsPerUnit": 100, "shapes": [
    {"type": "rect", "x": 0, "y": 0, "w": 50, "h": 100, "fill": "#ff0000"},
    {"type": "rect", "x": 50, "y": 0, "w": 50, "h": 100, "fill": "#ffffff"}]})";
// 2 x 0.5 world units of green.
constexpr const char* kBar = R"({"size": [200, 50], "pixelsPerUnit": 100, "shapes": [
    {"type": "rect", "x": 0, "y": 0, "w": 200, "h": 50, "fill": "#00ff00"}]})";
// Soft-edged, half-transparent discs: drawn smoothly scaled and blended.
constexpr const char* kRedDisc = R"({"size": [100, 100], "pixelsPerUnit": 100, "shapes": [
    {"type": "circle", "centre": [50, 50], "radius": 45, "fill": "#ff2020c0"}]})";
constexpr const char* kGreenDisc = R"({"size": [100, 100], "pixelsPerUnit": 100, "shapes": [
    {"type": "circle", "centre": [50, 50], "radius": 45, "fill": "#20ff20c0"}]})";
// A card: an opaque inside in a half-clear frame, so that only its frame is blended.
constexpr const char* kCard = R"({"size": [100, 100], "pixelsPerUnit": 100, "shapes": [
    {"type": "rect", "x": 0, "y": 0, "w": 100, "h": 100, "fill": "#4080c080"},
    {"type": "rect", "x": 8, "y": 8, "w": 84, "h": 84, "gradient": {"top": "#e0c040", "bottom": "#402010"}}]})";
// An opaque vertical gradient, as a full-screen panel's backdrop.
constexpr const char* kPanel = R"({"size": [100, 100], "pixelsPerUnit": 100, "shapes": [
    {"type": "rect", "x": 0, "y": 0, "w": 100, "h": 100, "gradient": {"top": "#204080", "bottom": "#80c0ff"}}]})";

class OffscreenRendererTest : public ::testing::Test {
protected:
    OffscreenRendererTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        engine.resources().RegisterText("art/halves", kHalves);
        engine.resources().RegisterText("art/bar", kBar);
        engine.resources().RegisterText("art/red_disc", kRedDisc);
        engine.resources().RegisterText("art/green_disc", kGreenDisc);
        engine.resources().RegisterText("art/panel", kPanel);
        engine.resources().RegisterText("art/card", kCard);
        // 100 x 200 pixels showing 2 world units of height: 100 pixels per unit, origin at the centre.
        auto& cam = engine.scenes().CreateObject("Camera").AddComponent<Camera>();
        cam.SetOrthographicSize(1);
        cam.SetBackgroundColor({0, 0, 1, 1});
        cam.object().SetTag("MainCamera");
    }
    ~OffscreenRendererTest() override {
        if (!dir.empty())
            fs::remove_all(dir);
    }
    SpriteRenderer& Sprite(const std::string& name, Vec3 at) {
        auto& s = engine.scenes().CreateObject(name).AddComponent<SpriteRenderer>();
        s.SetSprite(name);
        s.transform().SetLocalPosition(at);
        return s;
    }
    std::string TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "tb_render_XXXXXX").string();
        if (mkdtemp(tmpl.data()))
            dir = tmpl;
        return dir;
    }
    static Rgba8 Opaque(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }

    Engine engine{[] {
        auto c = testing_support::QuietConfig();
        c.screenWidth = 100;
        c.screenHeight = 200;
        return c;
    }()};
    OffscreenRenderer renderer{engine};
    std::string dir;
};

TEST_F(OffscreenRendererTest, FrameHasScreenSizeAndShowsSpritesMirroredAndTurned) {
    auto& top = Sprite("halves", {0, 0.5f, 0});     // centre (50, 50)
    auto& bottom = Sprite("halves", {0, -0.5f, 0}); // centre (50, 150)
    bottom.transform().SetLocalScale({-1, 1, 1});
    Image frame = renderer.DrawNow();
    ASSERT_EQ(frame.width(), 100);
    ASSERT_EQ(frame.height(), 200);
    EXPECT_EQ(frame.At(30, 50), Opaque(255, 0, 0)) << "red on the left";
    EXPECT_EQ(frame.At(70, 50), Opaque(255, 255, 255)) << "white on the right";
    EXPECT_EQ(frame.At(30, 150), Opaque(255, 255, 255)) << "mirrored: white on the left";
    EXPECT_EQ(frame.At(70, 150), Opaque(255, 0, 0)) << "mirrored: red on the right";

    top.object().SetActive(false);
    bottom.object().SetActive(false);
    Sprite("bar", {0, 0, 0}).transform().SetLocalEulerZ(90); // 2 x 0.5 units stood upright: 50 x 200 px
    frame = renderer.DrawNow();
    EXPECT_EQ(frame.At(5, 5), Opaque(0, 0, 255)) << "background";
    EXPECT_EQ(frame.At(50, 3), Opaque(0, 255, 0)) << "the turned bar reaches the top";
    EXPECT_EQ(frame.At(50, 196), Opaque(0, 255, 0)) << "and the bottom";
    EXPECT_EQ(frame.At(15, 100), Opaque(0, 0, 255)) << "but not the sides";

    // Turned 45 degrees under a parent stretched along x: a skewed quad, leaning to the right.
    SceneObject& stretched = engine.scenes().CreateObject("Stretched");
    stretched.transform().SetLocalScale({2, 1, 1});
    SceneObject& skew = engine.scenes().CreateObject("Skewed", &stretched);
    skew.transform().SetLocalEulerZ(45);
    skew.AddComponent<SpriteRenderer>().SetSprite("bar");
    engine.scenes().Find("bar")->SetActive(false);
    frame = renderer.DrawNow();
    EXPECT_EQ(frame.At(50, 100), Opaque(0, 255, 0)) << "centre";
    EXPECT_EQ(frame.At(90, 70), Opaque(0, 255, 0)) << "up and right, along the bar";
    EXPECT_EQ(frame.At(10, 70), Opaque(0, 0, 255)) << "up and left, off it";
    EXPECT_EQ(frame.At(50, 20), Opaque(0, 0, 255)) << "straight up, off it";
}

TEST_F(OffscreenRendererTest, StillSpritesDrawnFromACopyAtTheirSizeMoveAndChangeAsBefore) {
    // Scaled to 0.7 of their texture: steady frames copy them from a picture made at that size.
    auto& halves = Sprite("halves", {0, 0.5f, 0});
    halves.transform().SetLocalScale({0.7f, 0.7f, 1});
    auto& bar = Sprite("bar", {0, -0.5f, 0});
    bar.transform().SetLocalScale({0.45f, 1.3f, 1});
    const Image first = renderer.DrawNow();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(renderer.DrawNow().bytes(), first.bytes()) << "frame " << i;
    EXPECT_EQ(first.At(40, 50), Opaque(255, 0, 0));
    EXPECT_EQ(first.At(60, 50), Opaque(255, 255, 255));

    // Moved, resized and hidden: no stale copy shows.
    halves.transform().SetLocalPosition({0, -0.5f, 0});
    bar.object().SetActive(false);
    Image moved = renderer.DrawNow();
    EXPECT_EQ(moved.At(40, 50), Opaque(0, 0, 255)) << "left its old place";
    EXPECT_EQ(moved.At(40, 150), Opaque(255, 0, 0)) << "drawn at the new one";
    halves.transform().SetLocalScale({0.3f, 0.3f, 1});
    moved = renderer.DrawNow();
    moved = renderer.DrawNow();
    EXPECT_EQ(moved.At(25, 150), Opaque(0, 0, 255)) << "smaller now";
    EXPECT_EQ(moved.At(45, 150), Opaque(255, 0, 0));
}

TEST_F(OffscreenRendererTest, StillTurnedSpritesDrawnFromACopyLookAsDrawnAfreshAndMoveAsBefore) {
    // Turned and blended over the other: steady frames copy each from a picture of its triangles.
    auto& halves = Sprite("halves", {0, 0.5f, 0});
    halves.transform().SetLocalEulerZ(30);
    auto& disc = Sprite("red_disc", {0.1f, 0.4f, 0});
    disc.transform().SetLocalEulerZ(-50);
    disc.transform().SetLocalScale({1.2f, 0.6f, 1});
    const Image first = renderer.DrawNow();
    for (int i = 0; i < 40; ++i) // long enough to count as still
        renderer.DrawNow();
    const Image steady = renderer.DrawNow();
    EXPECT_EQ(renderer.DrawNow().bytes(), steady.bytes()) << "the copy stays as made";
    // A blend of the copy may round a step apart from the blend of the triangles, and a pixel of the
    // outline come out a little differently; nothing more (the frame's alpha is no colour: a
    // screenshot drops it).
    int stepApart = 0, further = 0;
    for (size_t i = 0; i < first.bytes().size(); ++i) {
        if (i % 4 == 3)
            continue;
        const int d = std::abs(int(first.bytes()[i]) - int(steady.bytes()[i]));
        stepApart += d > 0 && d <= 2;
        further += d > 2;
    }
    const int pixels = first.width() * first.height();
    EXPECT_LT(further, pixels / 100) << "only along the outline";
    EXPECT_LT(stepApart + further, pixels * 3 / 4);

    // Moved: drawn at the new place on the first frame, nothing left at the old one.
    halves.transform().SetLocalPosition({0, -0.5f, 0});
    disc.object().SetActive(false);
    const Image moved = renderer.DrawNow();
    EXPECT_EQ(moved.At(50, 50), Opaque(0, 0, 255)) << "left its old place";
    EXPECT_NE(moved.At(50, 150), Opaque(0, 0, 255)) << "drawn at the new one";
}

TEST_F(OffscreenRendererTest, RecycledCopiesNeverShowTheirOldPicture) {
    // Two discs take turns at the same sizes, so the copies made for one are taken again by the other.
    auto& red = Sprite("red_disc", {0, 0.5f, 0});
    auto& green = Sprite("green_disc", {0, -0.5f, 0});
    const Rgba8 background = renderer.DrawNow().At(0, 0);
    for (int round = 0; round < 6; ++round) {
        const float scale = 0.6f + 0.05f * float(round % 3);
        SpriteRenderer& shown = round % 2 ? green : red;
        SpriteRenderer& other = round % 2 ? red : green;
        shown.object().SetActive(true);
        other.object().SetActive(false);
        shown.transform().SetLocalPosition({0, 0.5f, 0});
        shown.transform().SetLocalScale({scale, scale, 1});
        for (int frame = 0; frame < 3; ++frame) {
            const Rgba8 centre = renderer.DrawNow().At(50, 50);
            if (round % 2)
                EXPECT_GT(centre.g, centre.r) << "round " << round << " frame " << frame;
            else
                EXPECT_GT(centre.r, centre.g) << "round " << round << " frame " << frame;
            EXPECT_NE(centre, background);
        }
    }
}

TEST_F(OffscreenRendererTest, BlinkingTintsOfACopiedSpriteLookAsIfDrawnAfresh) {
    // A blended disc scaled smoothly whose tint and alpha change from frame to frame, as a blinking
    // button's do: every frame must show the tint of that frame, exactly as a renderer drawing the
    // scene for the first time shows it.
    auto& disc = Sprite("red_disc", {0, 0.3f, 0});
    disc.transform().SetLocalScale({0.7f, 0.7f, 1});
    // Untinted, the copy goes through SDL's faster blend, which rounds a little differently from a
    // first frame's (as before tints were copied too): those frames are drawn, not compared.
    const Color tints[] = {{1, 1, 1, 1}, {1, 0.54f, 0.24f, 1}, {1, 1, 1, 0.9f}, {0.3f, 0.8f, 1, 0.6f}};
    for (int round = 0; round < 3; ++round)
        for (const Color& tint : tints) {
            disc.SetColor(tint);
            const Image drawn = renderer.DrawNow();
            if (tint == tints[0])
                continue;
            OffscreenRenderer fresh{engine};
            EXPECT_EQ(drawn.bytes(), fresh.DrawNow().bytes())
                << "round " << round << " tint " << tint.r << "," << tint.g << "," << tint.b << "," << tint.a;
        }
    // Held on one tint, the copy is made and used: still the same picture.
    disc.SetColor(tints[1]);
    OffscreenRenderer fresh{engine};
    const Image expected = fresh.DrawNow();
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(renderer.DrawNow().bytes(), expected.bytes()) << "frame " << frame;
}

TEST_F(OffscreenRendererTest, APulsingSpriteLooksTheSameEachTimeItComesBackToASize) {
    // Scaled pictures are kept a while, so a pulse back to a size finds its old one: every visit must
    // still look as the first did, its first frame and the steady ones after it.
    auto& disc = Sprite("red_disc", {0, 0.3f, 0});
    const float sizes[] = {0.62f, 0.7f, 0.78f};
    std::vector<std::vector<uint8_t>> first(3), steady(3);
    for (int visit = 0; visit < 4; ++visit)
        for (int k = 0; k < 3; ++k) {
            disc.transform().SetLocalScale({sizes[k], sizes[k], 1});
            const Image entering = renderer.DrawNow();
            const Image staying = renderer.DrawNow();
            if (visit == 0) {
                first[size_t(k)] = entering.bytes();
                steady[size_t(k)] = staying.bytes();
                continue;
            }
            EXPECT_EQ(entering.bytes(), first[size_t(k)]) << "visit " << visit << " size " << k;
            EXPECT_EQ(staying.bytes(), steady[size_t(k)]) << "visit " << visit << " size " << k;
        }
}

TEST_F(OffscreenRendererTest, MirroredSpritesDrawnFromKeptCopiesGiveSdlsOwnPixelsWhereverTheyMove) {
    // Each case alone, moved by a fraction of a pixel for a few frames: every frame must equal SDL
    // mirroring the sprite itself, as it draws it.
    struct Case {
        const char* name;
        const char* sprite;
        Vec2 at, scale;
        Color tint;
    };
    const Case cases[] = {
        {"opaque, scaled down", "halves", {0.01f, 0.5f}, {-0.7f, 0.7f}, {1, 1, 1, 1}},
        {"opaque, its own size, off the left edge", "halves", {-0.453f, 0.3f}, {-1, 1}, {1, 1, 1, 1}},
        {"opaque, translucent", "halves", {0.2f, -0.2f}, {-0.8f, 1.1f}, {1, 1, 1, 0.5f}},
        {"opaque, tinted (SDL's way)", "halves", {0.2f, -0.2f}, {-0.8f, 1.1f}, {0.5f, 1, 0.75f, 1}},
        {"blended, stretched, tinted, off the right edge", "red_disc", {0.42f, -0.6f}, {-1.3f, 0.9f},
         {1, 0.5f, 0.25f, 1}},
        {"blended, translucent, off the top", "red_disc", {0.013f, 0.97f}, {-0.55f, 0.55f}, {1, 1, 1, 0.6f}},
        {"blended, off the bottom left corner", "red_disc", {-0.47f, -0.93f}, {-0.9f, 0.8f}, {1, 1, 1, 1}},
    };
    OffscreenRenderer sdls{engine};
    sdls.SetKeepMirroredCopies(false);
    std::vector<SpriteRenderer*> shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (SpriteRenderer* s : shown)
            s->object().SetActive(false);
        auto& sprite = Sprite(c.sprite, {c.at.x, c.at.y, 0});
        shown.push_back(&sprite);
        sprite.transform().SetLocalScale({c.scale.x, c.scale.y, 1});
        sprite.SetColor(c.tint);
        for (int frame = 0; frame < 4; ++frame) {
            sprite.transform().SetLocalPosition({c.at.x + 0.0137f * float(frame), c.at.y - 0.0061f * float(frame), 0});
            const Image kept = renderer.DrawNow(), expected = sdls.DrawNow();
            ASSERT_EQ(kept.bytes().size(), expected.bytes().size());
            int differing = 0, painted = 0;
            for (int y = 0; y < kept.height(); ++y)
                for (int x = 0; x < kept.width(); ++x) {
                    differing += kept.At(x, y) != expected.At(x, y);
                    painted += kept.At(x, y) != Opaque(0, 0, 255);
                }
            EXPECT_EQ(differing, 0) << "frame " << frame;
            EXPECT_GT(painted, 300) << "frame " << frame << ": the sprite shows";
        }
    }
}

TEST_F(OffscreenRendererTest, ScaledCopiesBlendedOnTheFramesPixelsAreWhatSdlDraws) {
    // SDL's own drawing, as a reference: the same scenes through a renderer on a surface it is not told
    // about, so it blends nothing on the frame's pixels itself.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        SdlRenderer reference{engine, sdl};
        // A haloed world text scaled up (its label is drawn scaled nine times a frame), and blended discs
        // scaled smoothly, tinted and translucent, one kept at its size and one a new size every frame.
        SceneObject& pop = engine.scenes().CreateObject("Pop");
        pop.transform().SetLocalPosition({0.05f, 0.4f, 0});
        auto& text = pop.AddComponent<WorldText>();
        text.SetText("+25");
        text.SetSize(0.3f);
        text.SetColor({1, 0.9f, 0.2f, 1});
        text.SetOutline({0.1f, 0, 0.3f, 1}, 0.08f);
        auto& still = Sprite("red_disc", {-0.2f, -0.3f, 0});
        still.transform().SetLocalScale({0.63f, 0.63f, 1});
        still.SetColor({0.4f, 1, 0.7f, 0.8f});
        auto& growing = Sprite("green_disc", {0.25f, -0.55f, 0});
        // Past the screen's right and bottom edges, moving: SDL scales those whole before blending them.
        auto& right = Sprite("red_disc", {0.47f, 0.7f, 0});
        right.SetColor({1, 0.6f, 0.6f, 0.9f});
        auto& bottom = Sprite("green_disc", {-0.3f, -0.97f, 0});
        for (int frame = 0; frame < 6; ++frame) {
            right.transform().SetLocalPosition({0.47f + 0.0113f * float(frame), 0.7f, 0});
            right.transform().SetLocalScale({0.57f, 0.57f, 1});
            bottom.transform().SetLocalPosition({-0.3f, -0.97f - 0.0071f * float(frame), 0});
            bottom.transform().SetLocalScale({0.66f, 0.66f, 1});
            SCOPED_TRACE(frame);
            const float grow = 1 + 0.07f * float(frame);
            pop.transform().SetLocalScale({grow, grow, 1});
            text.SetColor({1, 0.9f, 0.2f, frame == 4 ? 0.5f : 1});
            growing.transform().SetLocalScale({0.4f * grow, 0.4f * grow, 1});
            const Image ours = renderer.DrawNow();
            reference.Draw();
            const Image expected = reference.ReadPixels();
            SDL_RenderPresent(sdl);
            ASSERT_EQ(ours.bytes().size(), expected.bytes().size());
            int differing = 0, painted = 0;
            for (int y = 0; y < ours.height(); ++y)
                for (int x = 0; x < ours.width(); ++x) {
                    differing += ours.At(x, y) != expected.At(x, y);
                    painted += ours.At(x, y) != Opaque(0, 0, 255);
                }
            EXPECT_EQ(differing, 0);
            EXPECT_GT(painted, 2000) << "the text and the discs show";
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

/// What a full-screen panel over the world is made of, and whether the world may show through it.
struct PanelCase {
    const char* name;
    float alpha;       // of the panel's colour
    float heightDelta; // canvas units added to the screen's height (negative leaves a strip uncovered)
    bool rawTiles;     // a raw image repeating its picture 2 x 2 times instead of one image
    bool hidesWorld;
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class PanelOverWorldTest : public OffscreenRendererTest, public ::testing::WithParamInterface<PanelCase> {
protected:
    SceneObject& Panel(const PanelCase& c) {
        SceneObject& canvas = engine.scenes().CreateObject("Canvas");
        canvas.AddComponent<Canvas>().SetSortingOrder(5);
        SceneObject& panel = engine.scenes().CreateObject("Panel", &canvas);
        auto& rt = panel.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetPivot({0.5f, 1});
        rt.SetSizeDelta({0, c.heightDelta});
        if (c.rawTiles) {
            auto& raw = panel.AddComponent<UiRawImage>();
            raw.SetTexture("panel");
            raw.SetUvRect({0, 0, 2, 2});
            raw.SetColor({1, 1, 1, c.alpha});
        } else {
            auto& image = panel.AddComponent<UiImage>();
            image.SetSprite("panel");
            image.SetColor({1, 1, 1, c.alpha});
        }
        return canvas;
    }
};

TEST_P(PanelOverWorldTest, WorldShowsOnlyWhereThePanelLetsItAndComesBackAsIfNeverHidden) {
    const PanelCase& c = GetParam();
    // A blended disc scaled smoothly: its steady frames come from a copy made at its size.
    auto& disc = Sprite("red_disc", {0, -0.8f, 0});
    disc.transform().SetLocalScale({0.7f, 0.7f, 1});
    const Image first = renderer.DrawNow();
    const Image steady = renderer.DrawNow();
    // SDL rounds a blend done while scaling a little differently from a blend of the copy.
    ASSERT_NE(first.bytes(), steady.bytes()) << "the scene tells a first frame from a steady one";

    SceneObject& canvas = Panel(c);
    Image covered = renderer.DrawNow();
    covered = renderer.DrawNow();
    const Image panelAlone = [&] {
        disc.object().SetActive(false);
        Image picture = renderer.DrawNow();
        disc.object().SetActive(true);
        return picture;
    }();
    covered = renderer.DrawNow();
    covered = renderer.DrawNow();
    // The disc's centre, and the bottom row of the screen below it.
    const bool discShows = covered.At(50, 180) != panelAlone.At(50, 180) ||
                           covered.At(50, 199) != panelAlone.At(50, 199);
    EXPECT_EQ(discShows, !c.hidesWorld);
    if (c.hidesWorld) {
        EXPECT_EQ(covered.bytes(), panelAlone.bytes()) << "nothing of the world anywhere";
    }

    // Closed: the first frame is the steady one, pixel for pixel, as if the world had been drawn all along.
    canvas.SetActive(false);
    EXPECT_EQ(renderer.DrawNow().bytes(), steady.bytes());
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelOverWorldTest,
    ::testing::Values(PanelCase{"OpaqueImage", 1, 0, false, true}, PanelCase{"OpaqueTiles", 1, 0, true, true},
                      PanelCase{"NearlyOpaque", 0.97f, 0, false, false},
                      PanelCase{"OneRowShort", 1, -7.2f, false, false},
                      PanelCase{"TilesOneRowShort", 1, -7.2f, true, false}),
    [](const ::testing::TestParamInfo<PanelCase>& param) { return std::string(param.param.name); });

/// An opaque panel over a world sprite that shows around it, with a label and a badge on the panel.
struct KeptPanelScene {
    SpriteRenderer* world;
    RectTransform* panel;
    UiText* label;
    UiImage* badge;
    RectTransform* badgeRect;
};
/// A change made once the panel is drawn from its kept picture, and whether that picture may still serve.
struct KeptPanelCase {
    const char* name;
    std::function<void(Engine&, KeptPanelScene&)> change;
    bool stillKept;
};
void PrintTo(const KeptPanelCase& c, std::ostream* os) { *os << c.name; }

class KeptPanelTest : public OffscreenRendererTest, public ::testing::WithParamInterface<KeptPanelCase> {
protected:
    KeptPanelScene Build() {
        KeptPanelScene scene{};
        scene.world = &Sprite("halves", {0, 0.85f, 0}); // across the panel's top edge
        SceneObject& canvas = engine.scenes().CreateObject("Canvas");
        canvas.AddComponent<Canvas>().SetSortingOrder(5);
        SceneObject& panel = engine.scenes().CreateObject("Panel", &canvas);
        scene.panel = &panel.AddComponent<RectTransform>();
        scene.panel->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
        scene.panel->SetSizeDelta({0, 0});
        panel.AddComponent<UiImage>().SetColor({0.15f, 0.2f, 0.3f, 1});
        SceneObject& label = engine.scenes().CreateObject("Label", &panel);
        auto& lr = label.AddComponent<RectTransform>();
        lr.SetAnchors({0.05f, 0.6f}, {0.95f, 0.9f});
        lr.SetSizeDelta({0, 0});
        scene.label = &label.AddComponent<UiText>();
        scene.label->SetText("Kept");
        scene.label->SetFontSize(60);
        SceneObject& badge = engine.scenes().CreateObject("Badge", &panel);
        scene.badgeRect = &badge.AddComponent<RectTransform>();
        scene.badgeRect->SetAnchors({0.2f, 0.1f}, {0.8f, 0.5f});
        scene.badgeRect->SetSizeDelta({0, 0});
        scene.badge = &badge.AddComponent<UiImage>();
        scene.badge->SetSprite("red_disc");
        scene.badge->SetPreserveAspect(true);
        return scene;
    }
    /// The frame a renderer drawing the scene anew shows (its second frame: the first makes copies).
    Image Fresh() {
        OffscreenRenderer fresh{engine};
        fresh.DrawNow();
        return fresh.DrawNow();
    }
};

TEST_P(KeptPanelTest, APanelKeptAsOnePictureShowsEveryChangeAsIfDrawnAnew) {
    const KeptPanelCase& c = GetParam();
    KeptPanelScene scene = Build();
    for (int frame = 0; frame < 40; ++frame) // long enough to count as still
        renderer.DrawNow();
    const Image kept = renderer.DrawNow();
    ASSERT_EQ(renderer.KeptPanelsDrawn(), 1) << "the panel is drawn from its picture";
    ASSERT_EQ(kept.bytes(), Fresh().bytes()) << "which shows what it kept";

    c.change(engine, scene);
    const Image changed = renderer.DrawNow();
    EXPECT_EQ(renderer.KeptPanelsDrawn(), c.stillKept ? 1 : 0);
    const Image expected = Fresh();
    ASSERT_EQ(changed.width(), expected.width());
    EXPECT_EQ(changed.bytes(), expected.bytes()) << "the first frame after the change";
    EXPECT_NE(changed.bytes(), kept.bytes()) << "the change shows";
    // Kept again once it stays so, and still the same picture.
    for (int frame = 0; frame < 40; ++frame)
        renderer.DrawNow();
    EXPECT_EQ(renderer.DrawNow().bytes(), expected.bytes());
    EXPECT_EQ(renderer.KeptPanelsDrawn(), 1);
}

TEST_F(KeptPanelTest, AnItemChangingEveryFrameIsDrawnOverAPictureOfTheItemsBeforeIt) {
    KeptPanelScene scene = Build();
    for (int frame = 0; frame < 80; ++frame) {
        // The badge, drawn last, blinks; the panel and its label stay as they are.
        scene.badge->SetColor(frame % 2 ? Color{1, 1, 1, 1} : Color{0.4f, 1, 0.6f, 0.8f});
        const Image drawn = renderer.DrawNow();
        if (frame % 10 == 9) {
            EXPECT_EQ(drawn.bytes(), Fresh().bytes()) << "frame " << frame;
        }
    }
    EXPECT_EQ(renderer.KeptPanelsDrawn(), 1) << "the panel and the label come from a picture";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptPanelTest,
    ::testing::Values(
        KeptPanelCase{"TextChanges", [](Engine&, KeptPanelScene& s) { s.label->SetText("Changed"); }, false},
        // What a scrolling list does to its rows.
        KeptPanelCase{"ItemMoves",
                      [](Engine&, KeptPanelScene& s) { s.badgeRect->SetAnchoredPosition({0, -30}); }, false},
        KeptPanelCase{"TintChanges", [](Engine&, KeptPanelScene& s) { s.badge->SetColor({0.5f, 1, 1, 1}); }, false},
        KeptPanelCase{"PictureChanges", [](Engine&, KeptPanelScene& s) { s.badge->SetSprite("green_disc"); }, false},
        KeptPanelCase{"PanelMoves",
                      [](Engine&, KeptPanelScene& s) { s.panel->SetAnchoredPosition({0, -20}); }, false},
        KeptPanelCase{"ScreenResized", [](Engine& e, KeptPanelScene&) { e.SetScreenSize(120, 200); }, false},
        // Around an opaque panel the world shows as it moves; the panel's own pixels stay as they were.
        KeptPanelCase{"WorldMovesBehind",
                      [](Engine&, KeptPanelScene& s) { s.world->transform().SetLocalPosition({0.3f, 0.85f, 0}); },
                      true}),
    [](const ::testing::TestParamInfo<KeptPanelCase>& param) { return std::string(param.param.name); });

TEST_F(OffscreenRendererTest, AHaloPaintsAroundTheGlyphsAtLeastTwoPixelsWideAndIsReportedWithThem) {
    SceneObject& canvas = engine.scenes().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& label = engine.scenes().CreateObject("Label", &canvas);
    label.AddComponent<RectTransform>().SetSizeDelta({700, 400});
    auto& text = label.AddComponent<UiText>();
    text.SetText("HI");
    text.SetFontSize(200);
    text.SetColor({1, 1, 1, 1});
    auto drawn = [&] {
        for (const DrawnUiItem& d : renderer.DescribeUi())
            if (d.isText) return d;
        return DrawnUiItem{};
    };
    auto black = [](const Image& frame) {
        int n = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) n += frame.At(x, y) == Rgba8{0, 0, 0, 255};
        return n;
    };
    const DrawnUiItem plain = drawn();
    ASSERT_TRUE(plain.isText);
    EXPECT_EQ(plain.halo, 0);
    EXPECT_EQ(black(renderer.DrawNow()), 0) << "nothing black without a halo";

    // A halo of one point on a canvas shown at a seventh of its size: still two pixels on the screen.
    text.SetOutline({0, 0, 0, 1}, 1);
    const DrawnUiItem haloed = drawn();
    EXPECT_NEAR(haloed.halo, 2, 0.01);
    EXPECT_NEAR(haloed.inkRect.width, plain.inkRect.width + 2 * haloed.halo, 0.5);
    EXPECT_NEAR(haloed.inkRect.height, plain.inkRect.height + 2 * haloed.halo, 0.5);
    EXPECT_GT(black(renderer.DrawNow()), 20) << "the halo is drawn around the glyphs";
}

TEST_F(OffscreenRendererTest, UiImageDrawsOverTheWorldAtItsAnchor) {
    Sprite("halves", {0, 0.5f, 0});
    SceneObject& canvas = engine.scenes().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& corner = engine.scenes().CreateObject("Corner", &canvas);
    auto& rt = corner.AddComponent<RectTransform>();
    // Top-left corner, a quarter of the canvas wide: 25 x 25 pixels on this screen.
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({180, 180});
    corner.AddComponent<UiImage>().SetColor({1, 1, 0, 1});

    const Image frame = renderer.DrawNow();
    EXPECT_EQ(frame.At(5, 5), Opaque(255, 255, 0));
    EXPECT_EQ(frame.At(30, 30), Opaque(255, 0, 0)) << "the sprite outside the image";
}

TEST_F(OffscreenRendererTest, AUiPictureCutByTheScreensEdgeShowsWhatItShowsWhole) {
    // A soft disc scaled smoothly to 62 x 62 pixels: cutting what is scaled would move its sampling.
    SceneObject& canvas = engine.scenes().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& icon = engine.scenes().CreateObject("Icon", &canvas);
    auto& rt = icon.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({450, 450});
    icon.AddComponent<UiImage>().SetSprite("red_disc");
    // 10.5 pixels from the left edge, then 20 pixels (144 canvas units) further left, half off screen.
    const int shift = 20;
    for (const float x : {75.6f, 75.6f - 144.0f}) {
        rt.SetAnchoredPosition({x, 72});
        renderer.DrawNow();
    }
    rt.SetAnchoredPosition({75.6f, 72});
    const Image whole = renderer.DrawNow();
    rt.SetAnchoredPosition({75.6f - 144.0f, 72});
    const Image cut = renderer.DrawNow();
    ASSERT_NE(whole.At(65, 159), cut.At(65, 159)) << "the disc moved";
    int differing = 0;
    for (int y = 120; y < 200; ++y)
        for (int x = 0; x + shift < 100; ++x)
            differing += cut.At(x, y) != whole.At(x + shift, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(OffscreenRendererTest, UiPicturesDrawnOnTheFramesOwnPixelsAreTheBytesSdlDraws) {
    // Cards, discs and an opaque panel as they are, tinted, faded and both, some cut by a scrolled list's
    // viewport or by the screen's edge, over the world and over each other.
    Sprite("halves", {0, 0.5f, 0});
    SceneObject& canvas = engine.scenes().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& list = engine.scenes().CreateObject("List", &canvas);
    auto& view = list.AddComponent<RectTransform>();
    view.SetAnchors({0.1f, 0.3f}, {0.9f, 0.8f});
    view.SetSizeDelta({0, 0});
    list.AddComponent<ScrollRect>().SetViewport(&view);
    const Color tints[] = {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 0.6f}, {0.3f, 1, 0.7f, 0.8f}};
    for (int i = 0; i < 8; ++i) {
        SceneObject& item = engine.scenes().CreateObject("Item", i < 4 ? &list : &canvas);
        auto& rt = item.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta({640, 640}); // 89 x 89 pixels
        rt.SetAnchoredPosition({float(i % 2 ? -200 : 150), float(100 + 170 * i)});
        auto& image = item.AddComponent<UiImage>();
        image.SetSprite(i % 3 == 2 ? "red_disc" : i == 4 ? "panel" : "card");
        image.SetColor(tints[i % 4]);
    }
    auto draw = [&](bool onFrame) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        std::vector<uint8_t> bytes;
        if (sdl) {
            {
                SdlRenderer drawer(engine, sdl);
                if (onFrame) {
                    drawer.SetFrame(surface);
                    EXPECT_TRUE(drawer.DrawsOnFrame());
                }
                for (int frame = 0; frame < 3; ++frame) // the first makes the copies
                    drawer.Draw();
                bytes = drawer.ReadPixels().bytes();
            }
            SDL_DestroyRenderer(sdl);
        }
        if (surface)
            SDL_FreeSurface(surface);
        return bytes;
    };
    const std::vector<uint8_t> bySdl = draw(false);
    ASSERT_FALSE(bySdl.empty());
    EXPECT_EQ(draw(true), bySdl);
}

TEST_F(OffscreenRendererTest, LargeTranslucentFillsBlendAsSdlsOwnFillWithinARoundingStep) {
    SceneObject& canvas = engine.scenes().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& shade = engine.scenes().CreateObject("Shade", &canvas);
    auto& rt = shade.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, -144}); // 10 pixels short at the top and at the bottom
    auto& fill = shade.AddComponent<UiImage>();
    for (const float alpha : {0.4f, 0.75f}) {
        fill.SetColor({1, 0, 0, alpha});
        for (int frame = 0; frame < 3; ++frame) {
            const Image shot = renderer.DrawNow();
            const int r = int(std::lround(255 * alpha)), b = 255 - r;
            for (const auto& [x, y] : {std::pair{0, 11}, {50, 100}, {98, 188}}) {
                EXPECT_NEAR(shot.At(x, y).r, r, 2) << alpha << " at " << x << "," << y;
                EXPECT_NEAR(shot.At(x, y).b, b, 2) << alpha << " at " << x << "," << y;
            }
            EXPECT_EQ(shot.At(50, 9), Opaque(0, 0, 255)) << "above the rect";
            EXPECT_EQ(shot.At(50, 190), Opaque(0, 0, 255)) << "below it";
        }
    }
}

TEST_F(OffscreenRendererTest, AHaloDrawnAsOnePictureCoversAroundTheGlyphsAndStaysAsMade) {
    SceneObject& canvas = engine.scenes().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& label = engine.scenes().CreateObject("Label", &canvas);
    auto& rt = label.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    auto& text = label.AddComponent<UiText>();
    text.SetText("HI");
    text.SetFontSize(160);
    text.SetColor({1, 1, 1, 1});
    text.SetOutline({1, 0, 0, 0.5f}, 4);
    const Image first = renderer.DrawNow();
    EXPECT_EQ(renderer.DrawNow().bytes(), first.bytes());
    // Glyphs stay white on top; around them the halo's red at half alpha over the blue (128, 0, 127),
    // where its eight copies do not overlap, and redder where they do.
    int glyph = 0, halo = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x) {
            const Rgba8 p = first.At(x, y);
            if (p == Opaque(255, 255, 255))
                ++glyph;
            else if (p.g == 0 && p.r >= 120 && p.r + p.b >= 250 && p.r + p.b <= 257)
                ++halo;
        }
    EXPECT_GT(glyph, 20);
    EXPECT_GT(halo, glyph / 2) << "a halo all round";

    // A count that goes up: each new text's halo goes into a picture a halo no longer shown gave back
    // (pictures of several widths, some long enough out of use to be given back), and must look as a
    // fresh renderer draws it.
    text.SetFontSize(40);
    const char* counts[] = {"1", "22", "1", "333", "4", "22", "4444", "5", "66", "333", "7"};
    for (size_t i = 0; i < std::size(counts); ++i) {
        SCOPED_TRACE(counts[i]);
        text.SetText(counts[i]);
        const Image drawn = renderer.DrawNow();
        OffscreenRenderer fresh{engine};
        ASSERT_EQ(drawn.bytes(), fresh.DrawNow().bytes());
        if (i % 3 == 2)
            for (int f = 0; f < 110; ++f) // past the frames an unused halo is kept
                renderer.DrawNow();
    }
    // Fading out and back, a new halo each frame in the picture the last frame's gave over.
    for (float a : {1.0f, 0.8f, 0.55f, 0.3f, 0.55f, 1.0f}) {
        SCOPED_TRACE(a);
        text.SetColor({1, 1, 1, a});
        const Image drawn = renderer.DrawNow();
        OffscreenRenderer fresh{engine};
        ASSERT_EQ(drawn.bytes(), fresh.DrawNow().bytes());
    }
}

TEST_F(OffscreenRendererTest, MissingSpriteDrawsPlaceholderAndWarnsOnce) {
    Sprite("no_such_sprite", {0, 0, 0});
    renderer.DrawNow();
    const Image frame = renderer.DrawNow();
    EXPECT_NE(frame.At(50, 100), Opaque(0, 0, 255));
    int warnings = 0;
    for (const auto& e : engine.log().entries())
        if (e.text.find("no_such_sprite") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(OffscreenRendererTest, CaptureWritesPngAtTheEndOfTheFrame) {
    Sprite("halves", {0, 0, 0});
    const std::string path = TempDir() + "/shot.png";
    engine.SetRenderer(&renderer);
    std::vector<bool> results;
    renderer.SetCaptureCallback([&](const std::string&, bool ok) { results.push_back(ok); });

    ASSERT_TRUE(engine.renderer()->CaptureScreenshot(path));
    EXPECT_FALSE(fs::exists(path)) << "written by the frame, not the call";
    engine.Frame(1.0 / 60);
    ASSERT_EQ(results, std::vector<bool>{true});

    std::string error;
    const Image png = PngFile::Read(path, &error);
    ASSERT_FALSE(png.empty()) << error;
    EXPECT_EQ(png.width(), 100);
    EXPECT_EQ(png.height(), 200);
    EXPECT_EQ(png.At(5, 5), Opaque(0, 0, 255));
    EXPECT_EQ(png.At(30, 100), Opaque(255, 0, 0));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(OffscreenRendererTest, CaptureToUnwritablePathFailsCleanly) {
    engine.SetRenderer(&renderer);
    std::vector<bool> results;
    renderer.SetCaptureCallback([&](const std::string&, bool ok) { results.push_back(ok); });
    EXPECT_FALSE(renderer.CaptureScreenshot(""));
    ASSERT_TRUE(renderer.CaptureScreenshot(TempDir() + "/missing/folder/shot.png"));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(results, std::vector<bool>{false});
    bool warned = false;
    for (const auto& e : engine.log().entries())
        warned |= e.level == LogLevel::WARNING && e.text.find("missing/folder/shot.png") != std::string::npos;
    EXPECT_TRUE(warned);
}

} // namespace

// ---- the first frame's art, made side by side on helper threads ----

/// A scene of every kind of art a frame asks its textures for, drawn into a 100 x 200 frame: sprites at
/// several raster scales (one mirrored, one hidden by a colour without alpha), UI images stretched and
/// kept to their aspect, a raw image by name, a missing sprite and a broken recipe. With `drawnBefore`
/// the renderer has drawn a frame already, so the art is made one sprite at a time as it is drawn.
Image SceneFrame(bool drawnBefore, std::vector<std::string>& log, RasterCache::Stats& stats) {
    auto config = testing_support::QuietConfig();
    config.screenWidth = 100;
    config.screenHeight = 200;
    Engine engine{config};
    engine.resources().RegisterText("art/halves", kHalves);
    engine.resources().RegisterText("art/bar", kBar);
    engine.resources().RegisterText("art/red_disc", kRedDisc);
    engine.resources().RegisterText("art/panel", kPanel);
    engine.resources().RegisterText("art/broken", R"({"size": [10, 10], "shapes": [{"type": "blob"}]})");
    OffscreenRenderer renderer{engine};
    auto& cam = engine.scenes().CreateObject("Camera").AddComponent<Camera>();
    cam.SetOrthographicSize(1);
    cam.SetBackgroundColor({0, 0, 1, 1});
    cam.object().SetTag("MainCamera");
    if (drawnBefore)
        renderer.DrawNow();

    auto sprite = [&](const std::string& name, Vec3 at, float scale) -> SpriteRenderer& {
        auto& s = engine.scenes().CreateObject(name).AddComponent<SpriteRenderer>();
        s.SetSprite(name);
        s.transform().SetLocalPosition(at);
        s.transform().SetLocalScale({scale, scale, 1});
        return s;
    };
    sprite("halves", {0, 0.5f, 0}, 0.4f);
    sprite("halves", {0, -0.5f, 0}, 2.5f).transform().SetLocalScale({-2.5f, 2.5f, 1});
    sprite("red_disc", {0.3f, 0, 0}, 0.7f);
    sprite("bar", {0, 0.8f, 0}, 1).SetColor({1, 1, 1, 0});
    sprite("no_such_art", {-0.5f, 0, 0}, 1);
    sprite("broken", {0.5f, -0.7f, 0}, 1);
    SceneObject& canvas = engine.scenes().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto ui = [&](const std::string& name, Vec2 size) -> SceneObject& {
        SceneObject& o = engine.scenes().CreateObject(name, &canvas);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors({0, 1}, {0, 1});
        rt.SetPivot({0, 1});
        rt.SetSizeDelta(size);
        return o;
    };
    ui("Stretched", {300, 90}).AddComponent<UiImage>().SetSprite("red_disc");
    auto& kept = ui("Kept", {700, 200}).AddComponent<UiImage>();
    kept.SetSprite("bar");
    kept.SetPreserveAspect(true);
    ui("Raw", {100, 500}).AddComponent<UiRawImage>().SetTexture("panel");

    Image frame = renderer.DrawNow();
    for (const LogEntry& e : engine.log().entries()) log.emplace_back(e.text); // the engine keeps only views
    stats = engine.resources().rasters().stats();
    return frame;
}

TEST(FirstFrameArtTest, MadeSideBySideItIsTheFrameMadeOneSpriteAtATime) {
    std::vector<std::string> batchLog, singleLog;
    RasterCache::Stats batch, single;
    const Image together = SceneFrame(false, batchLog, batch);
    const Image oneByOne = SceneFrame(true, singleLog, single);
    ASSERT_FALSE(together.empty());
    EXPECT_EQ(together.bytes(), oneByOne.bytes());
    EXPECT_EQ(batch.made, single.made);
    EXPECT_EQ(single.made, 5) << "the halves at two scales, the disc the world and the UI share, the bar, the panel";
    EXPECT_EQ(batch.fromMemory, single.fromMemory);
    ASSERT_EQ(batchLog.size(), singleLog.size());
    for (size_t i = 0; i < batchLog.size(); ++i)
        EXPECT_EQ(batchLog[i], singleLog[i]);
}
