// SPDX-License-Identifier: MIT
#include "content/shop_panel_builder.h"

#include "content/content_doc.h"
#include "content/shop_catalog.h"
#include "content/ui_parts.h"
#include "economy/shop_scene.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/vertical_layout_group.h"
#include "gameplay/game_scene.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;

namespace {

// Creates the object tree of the shop overlay from content/shop.json and leaves pointers into it
// with the two objects that drive it at run time, GameScene and ShopScene. Build makes the root
// and its ShopScene first, because the later steps write into that component, then adds the
// header, the scrolling list with its two grids, the banner and the back button, and hides the
// root at the end. Layout values come from dotted keys of one document, while names, sprites and
// item counts come from the catalogue. Items are added in catalogue order, so a position in the
// lists filled here is the item's index.
struct PanelBuilder {
    engine::Scene& scene;
    game::GameScene& gs;
    const ShopCatalog& catalog;
    // Must stay declared above the two colours: default member initialisers run in declaration
    // order, and both colours are read from this document.
    ContentDoc doc = ContentDoc::Load("shop");
    engine::Color textColor = doc.Color("panel.textColor");
    // The prices sit on the cards' bright tags.
    engine::Color priceColor = doc.Has("panel.priceColor") ? doc.Color("panel.priceColor") : textColor;

    /// A child of a cell placed by [centre x, centre y from the top, width, height].
    SceneObject& CellPart(const std::string& name, SceneObject& cell, const std::string& key) {
        const nlohmann::json& r = doc.At(key);
        // Checked here so that a bad entry is reported with its key instead of surfacing as a bare
        // JSON error on one of the four numbers.
        if (!r.is_array() || r.size() != 4)
            throw ContentError("content/shop.json: '" + key + "' must be [x, y, width, height]");
        const auto v = [&](size_t i) { return r[i].get<float>(); };
        // The anchor is the cell's top centre and the pivot is the part's own centre, so the
        // downward y of the content is negated. With [0, 60, 100, 80] the centre lies 60 units
        // below the top edge and the part covers 20 to 100 units below it.
        return ui::Node(scene, name, cell, {0.5f, 1}, {v(0), -v(1)}, {v(2), v(3)});
    }

    // The key does double duty: "characters" names the object section_characters and selects the
    // heading text at panel.section.characters. Height, font and colour are shared by the
    // sections.
    SceneObject& Section(SceneObject& list, const std::string& key) {
        SceneObject& o = scene.CreateObject("section_" + key, &list);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta({0, doc.Float("panel.section.height")});
        ui::Label(o, doc.String("panel.section." + key), doc.Int("panel.section.font"),
                  doc.Color("panel.section.color"));
        return o;
    }

    // Expects size, spacing and columns under the given key. The column count is fixed and the
    // rows follow from the number of cells: 20 cells in 4 columns make 5 rows.
    engine::GridLayoutGroup& Grid(SceneObject& list, const std::string& name, const std::string& key) {
        SceneObject& o = scene.CreateObject(name, &list);
        o.AddComponent<engine::RectTransform>();
        auto& grid = o.AddComponent<engine::GridLayoutGroup>();
        grid.SetCellSize(doc.Vec2(key + ".size"));
        grid.SetSpacing(doc.Vec2(key + ".spacing"));
        grid.SetConstraint(engine::GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT);
        grid.SetConstraintCount(doc.Int(key + ".columns"));
        grid.SetChildAlignment(engine::ChildAlignment::UPPER_CENTER);
        return grid;
    }

    // Returns the button so the caller can attach its click, and hands back the face image through
    // the reference. Callers reach the cell object through that face, so it is set before this
    // returns.
    engine::UiButton& Cell(SceneObject& grid, const std::string& name, engine::UiImage*& face) {
        SceneObject& o = scene.CreateObject(name, &grid);
        o.AddComponent<engine::RectTransform>();
        // Added directly rather than through ui::Picture, which would switch off the raycast
        // target on the image the button sits on.
        face = &o.AddComponent<engine::UiImage>();
        // Cells start with the buy face, read from the same key as ShopScene's m_spriteToBuy, so
        // the starting look is one the shop also knows.
        face->SetSprite(doc.String("panel.buyFace"));
        return o.AddComponent<engine::UiButton>();
    }

    SceneObject& Build(const engine::AudioClip* click);
    /// The overlay's canvas and the shop behaviour, with the faces and colours it switches between.
    game::ShopScene& BuildShop(SceneObject& root, const engine::AudioClip* click);
    /// The title and the coin balance at the top of the panel.
    void BuildHeader(SceneObject& panel, game::ShopScene& shop);
    /// The scrolling column the sections and their grids stack in.
    SceneObject& BuildList(SceneObject& panel);
    void BuildCharacters(SceneObject& list, game::ShopScene& shop);
    void BuildBalls(SceneObject& list, game::ShopScene& shop);
    void BuildUnlockNow(SceneObject& panel, game::ShopScene& shop);
    void BuildBack(SceneObject& panel, game::ShopScene& shop);
};

// Has to run before the other steps, which store their widgets in the returned component. The clip
// is kept as a bare pointer, so it must outlive the shop.
game::ShopScene& PanelBuilder::BuildShop(SceneObject& root, const engine::AudioClip* click) {
    auto& canvas = root.AddComponent<engine::Canvas>();
    // Sizes and offsets in this builder are in units of this 720 by 1280 canvas, including the
    // fixed title width of 600.
    canvas.SetReferenceResolution({720, 1280});
    canvas.SetSortingOrder(doc.Int("panel.sortingOrder"));
    auto& shop = root.AddComponent<game::ShopScene>();
    shop.m_audioButton = click;
    shop.m_colorTextColorBought = doc.Color("panel.boughtColor");
    shop.m_spriteToBuy = doc.String("panel.buyFace");
    shop.m_spriteToUse = doc.String("panel.useFace");
    return shop;
}

void PanelBuilder::BuildHeader(SceneObject& panel, game::ShopScene& shop) {
    const std::string k = "panel";
    ui::Label(ui::Node(scene, "title", panel, {0.5f, 1}, {0, -doc.Float(k + ".title.top")},
                       {600, doc.Float(k + ".title.height")}),
              doc.String(k + ".title.text"), doc.Int(k + ".title.font"), textColor);
    const float top = doc.Float(k + ".coins.top"), icon = doc.Float(k + ".coins.iconSize");
    SceneObject& coins = ui::Node(scene, "coins", panel, {0.5f, 1}, {0, -top},
                                  {doc.Float(k + ".coins.width"), doc.Float(k + ".coins.height")});
    // The label starts empty; ShopScene writes the balance into it through this pointer.
    shop.m_textCoins = &ui::Label(coins, "", doc.Int(k + ".coins.font"), doc.Color(k + ".coins.color"));
    // An optional key: without it the label keeps the text component's own minimum size.
    if (doc.Has(k + ".coins.minFont"))
        shop.m_textCoins->SetMinFontSize(doc.Int(k + ".coins.minFont"));
    // Replaces ShopScene's default suffix with the game scene's, so m_stringSuffix has to be set
    // before the panel is built.
    shop.m_stringCoinsSuffix = gs.m_stringSuffix;
    // Anchored at the middle of the box's left edge. The formula keeps the icon's right edge 10
    // units inside the box whatever its size: at iconSize 40 the centre is at -10 and the icon
    // spans -30 to 10.
    ui::Picture(ui::Node(scene, "coin_icon", coins, {0, 0.5f}, {-icon / 2 + 10, 0}, {icon, icon}),
                doc.String(k + ".coins.icon"));
}

SceneObject& PanelBuilder::BuildList(SceneObject& panel) {
    const std::string k = "panel";
    // The list scrolls where the screen is too short for it.
    SceneObject& view =
        ui::Fill(scene, "list", panel, 0, doc.Float(k + ".list.bottom"), 0, doc.Float(k + ".list.top"));
    // The picture is fully transparent and serves only as the pointer target, which Picture leaves
    // off and this call turns back on.
    ui::Picture(view, "", {0, 0, 0, 0}).SetRaycastTarget(true); // a drag anywhere in the list scrolls it
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    SceneObject& list = scene.CreateObject("content", &view);
    auto& listRect = list.AddComponent<engine::RectTransform>();
    // Stretched along the view's top edge with the pivot at the top, so the content is as wide as
    // the view and grows downwards.
    listRect.SetAnchors({0, 1}, {1, 1});
    listRect.SetPivot({0.5f, 1});
    listRect.SetSizeDelta({0, 0});
    auto& column = list.AddComponent<engine::VerticalLayoutGroup>();
    const int pad = doc.Int(k + ".list.padding");
    column.SetPadding({pad, pad, pad, pad});
    column.SetSpacing(doc.Float(k + ".list.spacing"));
    // Takes the height from the stacked sections and grids; otherwise it would stay at the zero
    // set above and leave nothing to scroll.
    column.SetFitContentHeight(true);
    scroll.SetContent(&listRect);
    return list;
}

// Makes one cell per catalogue character and splits the pointers: the face, picture and name go to
// the game scene's ShopBird, the price caption and in-use badge to ShopScene. Both ShopScene lists
// get exactly one entry per pass, which keeps index i on character i; skipping a push would shift
// all later characters.
void PanelBuilder::BuildCharacters(SceneObject& list, game::ShopScene& shop) {
    Section(list, "characters");
    const std::string c = "panel.characterCell";
    auto& characters = Grid(list, "characters", c);
    for (size_t i = 0; i < catalog.characters.size(); ++i) {
        const ShopCatalog::Item& item = catalog.characters[i];
        // The game scene must already hold at least one ShopBird per catalogue character; at()
        // throws std::out_of_range when it holds fewer.
        game::ShopBird& bird = gs.m_listShopBirds.at(i);
        engine::UiImage* face = nullptr;
        const int index = static_cast<int>(i);
        // The index is captured by value because the loop is long over when a click comes. The
        // game scene is looked up at click time, so a press without a live one does nothing.
        Cell(characters.object(), "shop_char_" + std::to_string(i), face).AddOnClick([index] {
            if (game::GameScene::instance)
                game::GameScene::instance->UseBird(index);
        });
        SceneObject& cell = face->object();
        bird.imageButtons = face;
        // The dark shape stays behind the picture, so a character not owned shows what it will look like.
        // (A recipe of its own rather than a tint: tinted copies are the slow path of the software renderer.)
        ui::Picture(CellPart("silhouette", cell, c + ".picture"), item.shade).SetPreserveAspect(true);
        SceneObject& picture = CellPart("picture", cell, c + ".picture");
        ui::Picture(picture, item.sprite).SetPreserveAspect(true);
        bird.objectImage = &picture;
        SceneObject& name = CellPart("name", cell, c + ".name");
        ui::Label(name, item.name, doc.Int(c + ".nameFont"), textColor);
        // objectPrice receives the object with the character's name; the price caption itself is
        // kept in ShopScene's m_listText below.
        bird.objectPrice = &name;
        SceneObject& price = CellPart("price", cell, c + ".price");
        shop.m_listText.push_back(&ui::Label(price, "", doc.Int(c + ".priceFont"), priceColor));
        SceneObject& inUse = CellPart("in_use", cell, c + ".inUse.rect");
        ui::Picture(inUse, doc.String(c + ".inUse.image"));
        SceneObject& inUseLabel = ui::Fill(scene, "label", inUse);
        ui::Halo(ui::Label(inUseLabel, doc.String(c + ".inUse.text"), doc.Int(c + ".inUse.font"),
                           doc.Color(c + ".inUse.color")),
                 doc, c + ".inUse.outline");
        // Hidden at first; ShopScene gets the badge object so that it can show it on the character
        // in use.
        inUse.SetActive(false);
        shop.m_listInUse.push_back(&inUse);
    }
}

// Works like the character grid, except that the pointers are gathered in a BallEntry and the
// click buys or selects through BuyBall.
void PanelBuilder::BuildBalls(SceneObject& list, game::ShopScene& shop) {
    Section(list, "balls");
    const std::string b = "panel.ballCell";
    auto& balls = Grid(list, "balls", b);
    for (size_t i = 0; i < catalog.balls.size(); ++i) {
        const ShopCatalog::Item& item = catalog.balls[i];
        game::ShopScene::BallEntry entry;
        const int index = static_cast<int>(i);
        // Cell fills entry.face through its reference parameter, so this call has to precede the
        // use of entry.face below.
        Cell(balls.object(), "shop_ball_" + std::to_string(i), entry.face).AddOnClick([index] {
            if (game::GameScene::instance)
                game::GameScene::instance->BuyBall(index);
        });
        SceneObject& cell = entry.face->object();
        entry.picture = &ui::Picture(CellPart("picture", cell, b + ".picture"), item.sprite);
        entry.picture->SetPreserveAspect(true);
        ui::Label(CellPart("name", cell, b + ".name"), item.name, doc.Int(b + ".nameFont"), textColor);
        entry.caption =
            &ui::Label(CellPart("price", cell, b + ".price"), "", doc.Int(b + ".priceFont"), priceColor);
        // push_back stores a copy, so the entry is added only after its face, picture and caption
        // are set.
        shop.m_listBalls.push_back(entry);
    }
}

void PanelBuilder::BuildUnlockNow(SceneObject& panel, game::ShopScene& shop) {
    const std::string u = "panel.unlockNow";
    // The pivot is the centre, so "top" measures to the middle of the banner: a top of 200 with a
    // height of 80 covers 160 to 240 units below the panel's top edge.
    SceneObject& banner =
        ui::Node(scene, "unlock_now", panel, {0.5f, 1}, {0, -doc.Float(u + ".top")}, doc.Vec2(u + ".size"));
    ui::Picture(banner, doc.String(u + ".image"));
    ui::Halo(ui::Label(ui::Fill(scene, "label", banner), doc.String(u + ".text"), doc.Int(u + ".font"),
                       doc.Color(u + ".color")),
             doc, u + ".outline");
    banner.SetActive(false);
    shop.m_objectUnlockNow = &banner;
}

void PanelBuilder::BuildBack(SceneObject& panel, game::ShopScene& shop) {
    const std::string bk = "panel.back";
    // As with the banner, "bottom" is the distance from the panel's lower edge to the button's
    // centre, not to its lower side.
    SceneObject& back = ui::Node(scene, doc.String(bk + ".name"), panel, {0.5f, 0},
                                 {0, doc.Float(bk + ".bottom")}, doc.Vec2(bk + ".size"));
    back.AddComponent<engine::UiImage>().SetSprite(doc.String(bk + ".image"));
    // The captured ShopScene sits on the overlay's root, an ancestor of this button.
    back.AddComponent<engine::UiButton>().AddOnClick([&shop] { shop.Back(); });
    ui::Halo(ui::Label(ui::Fill(scene, "label", back), doc.String(bk + ".text"), doc.Int(bk + ".font"), textColor),
             doc, bk + ".outline");
}

SceneObject& PanelBuilder::Build(const engine::AudioClip* click) {
    SceneObject& root = scene.CreateObject("ShopOverlay");
    game::ShopScene& shop = BuildShop(root, click);
    // An opaque screen over play: drawn as a plain copy, and it takes every press, so nothing under
    // the open shop winds the kicker.
    const nlohmann::json& m = doc.At("panel.margins");
    // The four margins are read in the order left, bottom, right, top. at() throws when the list
    // is shorter than that.
    SceneObject& panel = ui::Fill(scene, "panel", root, m.at(0).get<float>(), m.at(1).get<float>(),
                                  m.at(2).get<float>(), m.at(3).get<float>());
    ui::Picture(panel, doc.String("panel.image")).SetRaycastTarget(true);
    BuildHeader(panel, shop);
    SceneObject& list = BuildList(panel);
    BuildCharacters(list, shop);
    BuildBalls(list, shop);
    BuildUnlockNow(panel, shop);
    BuildBack(panel, shop);
    root.SetActive(false);
    gs.m_objectShop = &root;
    return root;
}

} // namespace

// The builder lives only for this call. That is sound because the click handlers capture an index
// or the ShopScene, never the builder, and the built objects belong to the scene.
SceneObject& BuildShopPanel(engine::Scene& scene, game::GameScene& gs, const ShopCatalog& catalog,
                            const engine::AudioClip* click) {
    PanelBuilder builder{scene, gs, catalog};
    return builder.Build(click);
}

} // namespace content
