// SPDX-License-Identifier: MIT
#include "content/promo_panel_builder.h"

#include "content/content_doc.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_raw_image.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/vertical_layout_group.h"
#include "promo/playnook_bg_animation.h"
#include "promo/playnook_btn.h"
#include "promo/playnook_btn_tag.h"
#include "promo/z_playnook.h"
#include "promo/z_playnook_constraints.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;

namespace {

// Builds the promo panel as one canvas from the promo document, taking only the reference
// resolution from the hud document. Small helpers make rects, labels, badges and game buttons;
// larger ones build the background, the bar and the list. TopBar and GamesList carry pointers to
// the parts out of those builders, and BuildPromoPanel hands them to ZPlaynookConstraints and
// ZPlaynook. GameButton makes both the featured slot and the grid button's prefab, so the two have
// the same parts.
constexpr const char* kButtonPrefab = "Prefabs/PlaynookBtn";

// Adds the RectTransform itself, so call it once per object and not on one that already has it.
// Where the two anchors are equal, the size is the rect's own size. Where they lie apart, the size
// is added to the span between them, so -40 means 40 less than the parent.
engine::RectTransform& Rect(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}
// The anchors sit in the parent's opposite corners with no extra size or offset, so the rect
// follows the parent whatever its size. Callers that need a margin change the returned rect.
engine::RectTransform& Stretch(SceneObject& o) {
    return Rect(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
}

engine::UiText& Label(SceneObject& o, const std::string& text, int font, engine::Color color) {
    auto& t = o.AddComponent<engine::UiText>();
    t.SetText(text);
    t.SetFontSize(font);
    t.SetColor(color);
    // Text lets taps through, so that a caption does not take a tap meant for the button it lies
    // on.
    t.SetRaycastTarget(false);
    return t;
}

/// The badge of a game button: a rounded plate with its text, in the button's top-right corner, in the
/// look a badge has before any style is put on it.
game::PlaynookBtnTag& Badge(engine::Scene& scene, SceneObject& button, const ContentDoc& doc) {
    SceneObject& badge = scene.CreateObject("badge", &button);
    const Vec2 margin = doc.Vec2("button.badge.margin");
    // Anchor and pivot are both the top-right corner, so the badge's own corner is what gets
    // placed. The margin is negated to move it inwards: 8 by 6 becomes an offset of -8, -6.
    Rect(badge, {1, 1}, {1, 1}, {1, 1}, {-margin.x, -margin.y}, doc.Vec2("button.badge.size"));
    auto& plate = badge.AddComponent<engine::UiImage>();
    plate.SetSprite(doc.String("button.badge.sprite"));
    plate.SetColor(doc.Color("button.badge.color"));
    // Like its text, the plate lets taps through, so the corner under the badge still presses the
    // button.
    plate.SetRaycastTarget(false);
    SceneObject& text = scene.CreateObject("text", &badge);
    Stretch(text);
    auto& label = Label(text, doc.String("button.badge.text"), doc.Int("button.badge.font"),
                        doc.Color("button.badge.textColor"));
    auto& tag = badge.AddComponent<game::PlaynookBtnTag>();
    // The tag keeps the plate and the label, so that a style put on later can change their colours
    // and text without searching for them.
    tag.m_ImageComponent = &plate;
    tag.m_TextComponent = &label;
    return tag;
}

/// A game button's parts on `root`: the icon (which takes the taps), the badge and the behaviour.
game::PlaynookBtn& GameButton(engine::Scene& scene, SceneObject& root, const ContentDoc& doc) {
    // The root must already have its RectTransform, because the icon and the badge are placed
    // relative to it. Both callers add one just before.
    SceneObject& icon = scene.CreateObject("icon", &root);
    Stretch(icon);
    auto& image = icon.AddComponent<engine::UiImage>();
    image.SetPreserveAspect(true);
    auto& button = root.AddComponent<engine::UiButton>();
    // The button is on the root while its picture is on the child, so the target graphic has to be
    // named.
    button.SetTargetGraphic(&image);
    // An unavailable game is greyed through its icon's colour alone, and stays opaque.
    button.SetDisabledColor({1, 1, 1, 1});
    game::PlaynookBtnTag& tag = Badge(scene, root, doc);
    auto& btn = root.AddComponent<game::PlaynookBtn>();
    btn.m_ButtonComponent = &button;
    btn.m_ImageComponent = &image;
    btn.gameTag = &tag;
    return btn;
}

/// The top bar: the title, the installed-games counter and the close control.
struct TopBar {
    engine::RectTransform* rect = nullptr;
    engine::UiText* counter = nullptr;
    engine::UiButton* close = nullptr;
};

/// The games region: the featured slot over the grid, scrolling together below the bar.
struct GamesList {
    engine::RectTransform* region = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::LayoutElement* featuredSize = nullptr;
    game::PlaynookBtn* featured = nullptr;
    SceneObject* grid = nullptr;
    engine::RectTransform* gridRect = nullptr;
    engine::GridLayoutGroup* gridLayout = nullptr;
};

/// The scrolling pattern behind the panel, in tiles of a fixed size in canvas units however tall the
/// screen.
SceneObject& BuildBackground(engine::Scene& scene, SceneObject& root, const ContentDoc& doc,
                             const engine::Canvas& canvas) {
    SceneObject& background = scene.CreateObject("promo_background", &root);
    Stretch(background);
    auto& pattern = background.AddComponent<engine::UiRawImage>();
    pattern.SetTexture(doc.String("background.texture"));
    const engine::Engine& engine = engine::Engine::Current();
    const float tile = doc.Float("background.tile");
    // The size in canvas units depends on the reference resolution, so the canvas must have been
    // given it before this call. The UV rect then counts tiles: 1080 by 1920 units with a tile of
    // 270 repeats the pattern 4 times across and about 7.1 times down.
    const Vec2 size = canvas.CanvasSize(engine.screenWidth(), engine.screenHeight());
    pattern.SetUvRect({0, 0, size.x / tile, size.y / tile});
    auto& scrolling = background.AddComponent<game::PlaynookBGAnimation>();
    scrolling.m_ImageComponent = &pattern;
    scrolling.m_scrollingSpeed = doc.Vec2("background.speed");
    return background;
}

TopBar BuildTopBar(engine::Scene& scene, SceneObject& root, const ContentDoc& doc) {
    TopBar out;
    const float barHeight = doc.Float("topBar.height");
    SceneObject& bar = scene.CreateObject("promo_top_bar", &root);
    // The anchors span the full width of the top edge, and the pivot at the top makes the bar hang
    // down from it by its height.
    out.rect = &Rect(bar, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, barHeight});
    bar.AddComponent<engine::UiImage>().SetColor(doc.Color("topBar.color"));
    SceneObject& title = scene.CreateObject("promo_title", &bar);
    Stretch(title);
    Label(title, doc.String("topBar.title.text"), doc.Int("topBar.title.font"),
          doc.Color("topBar.title.color"));

    const float counterWidth = doc.Float("topBar.counter.width");
    SceneObject& counter = scene.CreateObject("promo_counter", &bar);
    // In a bar 160 high the counter's box is 160 - 40 = 120 high and raised by 12, so it runs from
    // 32 to 152. The caption's box below runs from 14 to 44. Both end 24 short of the right edge,
    // so change those two offsets together.
    Rect(counter, {1, 0}, {1, 1}, {1, 0.5f}, {-24, 12}, {counterWidth, -40});
    out.counter = &Label(counter, "0/0", doc.Int("topBar.counter.font"), doc.Color("topBar.counter.color"));
    SceneObject& caption = scene.CreateObject("promo_counter_caption", &bar);
    Rect(caption, {1, 0}, {1, 0}, {1, 0}, {-24, 14}, {counterWidth, 30});
    Label(caption, doc.String("topBar.counter.caption"), doc.Int("topBar.counter.captionFont"),
          doc.Color("topBar.counter.color"));

    const float closeSize = doc.Float("topBar.close.size"), closeMargin = doc.Float("topBar.close.margin");
    SceneObject& close = scene.CreateObject("promo_close", &bar);
    Rect(close, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {closeMargin, 0}, {closeSize, closeSize});
    close.AddComponent<engine::UiImage>().SetSprite(doc.String("topBar.close.sprite"));
    // The click handler is added at the end of BuildPromoPanel, since the panel component it calls
    // does not exist yet.
    out.close = &close.AddComponent<engine::UiButton>();
    return out;
}

GamesList BuildGamesList(engine::Scene& scene, SceneObject& root, const ContentDoc& doc) {
    GamesList out;
    // The region's top edge is where a notch pushes it down; the list scrolls below the bar inside it.
    SceneObject& region = scene.CreateObject("promo_games", &root);
    out.region = &Stretch(region);
    SceneObject& view = scene.CreateObject("promo_scroll", &region);
    // Only the top edge moves, down by the bar's height; the other three stay on the region's
    // edges. Both this and the bar read topBar.height, which keeps them flush.
    Stretch(view).SetOffsetMax({0, -doc.Float("topBar.height")});
    view.AddComponent<engine::UiImage>().SetColor({1, 1, 1, 0}); // drags start between the buttons too
    out.scroll = &view.AddComponent<engine::ScrollRect>();
    SceneObject& list = scene.CreateObject("promo_content", &view);
    // The list starts with no height of its own. The vertical layout fits the height to the
    // children, and the pivot at the top makes the list grow downwards.
    auto& listRect = Rect(list, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0});
    auto& column = list.AddComponent<engine::VerticalLayoutGroup>();
    const int pad = doc.Int("list.padding");
    column.SetPadding({pad, pad, pad, pad});
    column.SetSpacing(doc.Float("list.spacing"));
    column.SetFitContentHeight(true);
    out.scroll->SetContent(&listRect);

    SceneObject& featured = scene.CreateObject("promo_featured", &list);
    // Left without anchors or size because the column places this child. Its size goes through the
    // LayoutElement, which ZPlaynookConstraints is given below.
    featured.AddComponent<engine::RectTransform>();
    out.featuredSize = &featured.AddComponent<engine::LayoutElement>();
    out.featured = &GameButton(scene, featured, doc);
    SceneObject& featuredCaption = scene.CreateObject("promo_featured_caption", &featured);
    Rect(featuredCaption, {0, 0}, {0, 0}, {0, 0}, {16, 10}, {240, 40});
    Label(featuredCaption, doc.String("list.featuredCaption.text"), doc.Int("list.featuredCaption.font"),
          doc.Color("list.featuredCaption.color"))
        .SetAlignment(engine::TextAlign::LEFT);

    out.grid = &scene.CreateObject("promo_grid", &list);
    out.gridRect = &out.grid->AddComponent<engine::RectTransform>();
    // Fixes two columns and the spacing. The layout group is also handed to ZPlaynookConstraints,
    // along with the reference height of a grid element.
    out.gridLayout = &out.grid->AddComponent<engine::GridLayoutGroup>();
    out.gridLayout->SetConstraint(engine::GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT);
    out.gridLayout->SetConstraintCount(2);
    out.gridLayout->SetSpacing(doc.Vec2("list.gridSpacing"));
    return out;
}

/// The badge looks content/promo.json 'tagStyles' gives each tag, in tag order.
std::vector<game::TagProperties> ReadTagStyles(const ContentDoc& doc) {
    std::vector<game::TagProperties> out;
    // An entry's place in the list stands for its tag, so moving an entry in the document changes
    // which tag gets which look. A malformed entry throws instead of being skipped, since skipping
    // it would shift those after it.
    for (const auto& style : doc.At("tagStyles")) {
        if (!style.is_object() || !style.contains("text") || !style["text"].is_string() ||
            !style.contains("color") || !style.contains("textColor"))
            throw ContentError("content/promo.json: every 'tagStyles' entry needs text, color and textColor");
        game::TagProperties t;
        t.Tag = style.at("text").get<std::string>();
        t.BGColor = ContentDoc::ParseColor(style.at("color"), "content/promo.json: 'tagStyles'");
        t.TextColor = ContentDoc::ParseColor(style.at("textColor"), "content/promo.json: 'tagStyles'");
        out.push_back(std::move(t));
    }
    return out;
}

/// The panel's timings, store settings and sounds from content/promo.json.
void ReadSettings(game::ZPlaynook& nook, const ContentDoc& doc, engine::ResourceStore& res) {
    nook.m_TagProperties = ReadTagStyles(doc);
    nook.m_StoreAddress = doc.String("storeAddress");
    nook.m_DiagnosticPrefix = doc.String("diagnosticPrefix");
    nook.m_StoreTimeoutMs = doc.Int("storeTimeoutMs");
    nook.m_SlideDistance = doc.Float("slide.distance");
    nook.m_SlideSeconds = doc.Float("slide.seconds");
    nook.m_InputGuardSeconds = doc.Float("slide.inputGuard");
    nook.audioButton = res.LoadClip(doc.String("sounds.open"));
    nook.audioCloseBtn = res.LoadClip(doc.String("sounds.close"));
}

} // namespace

// Three steps depend on order. The prefab is registered before it is loaded, the canvas gets its
// resolution before the background measures it, and the close handler comes last because it refers
// to the finished panel component. Game buttons for the grid are not made here: the panel receives
// the prefab and the empty grid object.
game::ZPlaynook& BuildPromoPanel(engine::Scene& scene) {
    const ContentDoc doc = ContentDoc::Load("promo");
    const ContentDoc hud = ContentDoc::Load("hud");
    engine::ResourceStore& res = engine::Engine::Current().resources();

    // The grid button's template; its copies are named by the panel ("promo_game_K").
    res.RegisterPrefab(kButtonPrefab, {"PlaynookBtn", [doc](SceneObject& root) {
                                           root.AddComponent<engine::RectTransform>();
                                           GameButton(root.scene(), root, doc);
                                       }});

    SceneObject& panel = scene.CreateObject("PromoPanel");
    auto& canvas = panel.AddComponent<engine::Canvas>();
    canvas.SetReferenceResolution(hud.Vec2("referenceResolution"));
    canvas.SetSortingOrder(doc.Int("sortingOrder"));
    auto& raycaster = panel.AddComponent<engine::GraphicRaycaster>();

    // Taps meant for the game behind stop here while the panel shows.
    SceneObject& blocker = scene.CreateObject("promo_blocker", &panel);
    Stretch(blocker);
    blocker.AddComponent<engine::UiImage>().SetColor(doc.Color("blockerColor"));

    SceneObject& root = scene.CreateObject("promo_root", &panel);
    Stretch(root);
    SceneObject& background = BuildBackground(scene, root, doc, canvas);
    const TopBar bar = BuildTopBar(scene, root, doc);
    const GamesList games = BuildGamesList(scene, root, doc);

    auto& fit = panel.AddComponent<game::ZPlaynookConstraints>();
    // This takes the rect of the grid itself. The rect of the whole games region goes to ZPlaynook
    // as m_GamesRegionRect.
    fit.m_GamesListMainRect = games.gridRect;
    fit.m_FeaturedImageLayoutElement = games.featuredSize;
    fit.m_ReferenceFeaturedGameOffset = doc.Float("list.featuredOffset");
    fit.m_GamesGridLayoutGroup = games.gridLayout;
    fit.m_RefGridElementHeight = doc.Float("list.gridElementHeight");

    auto& nook = panel.AddComponent<game::ZPlaynook>();
    // Looks up the prefab registered above; the shared constant keeps the two paths the same.
    nook.PrefabBtn = res.LoadPrefab(kButtonPrefab);
    nook.GameListCanvas = games.grid;
    ReadSettings(nook, doc, res);
    nook.NookBackground = &background;
    nook.m_RaycastBlockerObj = &blocker;
    nook.GameRoot = &root;
    nook.FeaturedGame = games.featured;
    nook.Text_totalGamesDownload = bar.counter;
    nook.m_GraphicRaycaster = &raycaster;
    nook.m_ScrollRect = games.scroll;
    nook.m_TopBarRect = bar.rect;
    nook.m_GamesRegionRect = games.region;
    // The handler keeps a ComponentRef and not a plain reference, so it can find out whether the
    // panel still exists. If get() returns null, the tap does nothing.
    bar.close->AddOnClick([self = engine::ComponentRef<game::ZPlaynook>(&nook)] {
        if (game::ZPlaynook* n = self.get())
            n->ButtonCallback(0);
    });
    return nook;
}

} // namespace content
