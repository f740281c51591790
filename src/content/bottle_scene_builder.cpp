// SPDX-License-Identifier: MIT
#include "content/bottle_scene_builder.h"

#include "actors/bottle_control.h"
#include "actors/water_bottle.h"
#include "actors/water_bottle_checker.h"
#include "actors/water_bottle_score_checker.h"
#include "content/content_doc.h"
#include "content/outcome_messages.h"
#include "content/platform_table.h"
#include "content/scenes.h"
#include "content/shop_catalog.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_recipe.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_pointer_events.h"
#include "engine/ui/ui_text.h"
#include "framework/z_camera_mgr.h"
#include "framework/z_game_mgr.h"
#include "framework/z_object_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/platform_object.h"
#include "gameplay/play_control_key.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

/// The recipe's size and pivot, so a sprite can be stretched over a box whatever the recipe holds.
void RecipeFrame(const std::string& sprite, Vec2& size, Vec2& pivot) {
    size = {1, 1};
    pivot = {0.5f, 0.5f};
    if (auto text = engine::Engine::Current().resources().LoadText("art/" + sprite + ".json")) {
        try {
            const auto recipe = engine::SpriteRecipe::Parse(*text, sprite);
            size = recipe.worldSize();
            pivot = recipe.pivot;
        } catch (const std::exception&) {
            // The renderer shows its placeholder and logs the fault once.
        }
    }
}

/// A sprite child of `parent` stretched over the local box [x0, x1] x [y0, y1].
SceneObject& FitSprite(SceneObject& parent, const std::string& name, const std::string& sprite, float x0, float y0,
                       float x1, float y1, int order) {
    Vec2 size, pivot;
    RecipeFrame(sprite, size, pivot);
    SceneObject& o = engine::Objects::Create(name, &parent);
    const float w = x1 - x0, h = y1 - y0;
    o.transform().SetLocalPosition({x0 + pivot.x * w, y1 - pivot.y * h, 0});
    o.transform().SetLocalScale({size.x > 0 ? w / size.x : 1, size.y > 0 ? h / size.y : 1, 1});
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(sprite);
    r.SetSortingOrder(order);
    return o;
}

engine::BoxCollider2D& Box(SceneObject& o, Vec2 size, Vec2 offset = {}) {
    auto& c = o.AddComponent<engine::BoxCollider2D>();
    c.SetSize(size);
    c.SetOffset(offset);
    return c;
}

struct PlatformLook {
    float gap, thickness, pillarWidth, pillarDepth, labelSize;
    std::string slab, pillar;
    engine::Color labelColor;
    float bottleHalfHeight;
};

PlatformLook ReadLook(const ContentDoc& doc) {
    return {doc.Float("platform.gap"),         doc.Float("platform.thickness"),  doc.Float("platform.pillarWidth"),
            doc.Float("platform.pillarDepth"), doc.Float("platform.label.size"), doc.String("platform.slabSprite"),
            doc.String("platform.pillarSprite"), doc.Color("platform.label.color"), doc.Vec2("bottle.size").y / 2};
}

/// A platform copy: the slab whose top is the object's origin, its pillar, the bottle's spawn point above
/// it and its number on the slab's face.
void BuildPlatform(SceneObject& root, const PlatformTable::Template& t, const PlatformLook& look) {
    auto& p = root.AddComponent<game::PlatformObject>();
    p.isMoving = t.move;
    p.isHeightLock = t.heightLock;
    p.defaultHeight = t.defaultHeight;
    Box(root, {t.width, look.thickness}, {0, -look.thickness / 2}).SetFriction(0.9f);
    FitSprite(root, "Slab", look.slab, -t.width / 2, -look.thickness, t.width / 2, 0, 5);
    FitSprite(root, "Pillar", look.pillar, -look.pillarWidth / 2, -look.pillarDepth, look.pillarWidth / 2,
              -look.thickness + 0.02f, 4);
    p.spawnArea = &engine::Objects::Create("SpawnArea", &root);
    p.spawnArea->transform().SetLocalPosition({0, look.gap + look.bottleHalfHeight, 0});
    SceneObject& label = engine::Objects::Create("Number", &root);
    label.transform().SetLocalPosition({0, -look.thickness * 0.62f, 0});
    auto& text = label.AddComponent<engine::WorldText>();
    text.SetSize(look.labelSize);
    text.SetColor(look.labelColor);
    text.SetSortingOrder(6);
}

class Builder {
public:
    explicit Builder(engine::Scene& scene) : scene_(scene) {}
    void Build();

private:
    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr, Vec3 local = {}) {
        SceneObject& o = scene_.CreateObject(name, parent);
        o.transform().SetLocalPosition(local);
        return o;
    }
    SceneObject& UiNode(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                        Vec2 pivot = {0.5f, 0.5f}) {
        SceneObject& o = Make(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchors(anchor, anchor);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return o;
    }
    static void Stretch(SceneObject& o) {
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta({0, 0});
        rt.SetAnchoredPosition({0, 0});
    }
    engine::UiText& Label(SceneObject& o, const std::string& text, int font, engine::Color color,
                          engine::TextAlign align = engine::TextAlign::CENTER) {
        auto& t = o.AddComponent<engine::UiText>();
        t.SetText(text);
        t.SetFontSize(font);
        t.SetColor(color);
        t.SetAlignment(align);
        t.SetRaycastTarget(false);
        return t;
    }
    engine::UiImage& Picture(SceneObject& o, const std::string& sprite, engine::Color color = {1, 1, 1, 1}) {
        auto& img = o.AddComponent<engine::UiImage>();
        img.SetSprite(sprite);
        img.SetColor(color);
        return img;
    }
    engine::UiText* HudText(SceneObject& canvas, const std::string& key) {
        const std::string k = "texts." + key;
        SceneObject& o = UiNode(key, canvas, hud_.Vec2(k + ".anchor"), hud_.Vec2(k + ".pos"), hud_.Vec2(k + ".size"));
        const std::string align = hud_.String(k + ".align", "center");
        return &Label(o, hud_.String(k + ".text"), hud_.Int(k + ".font"), textColor_,
                      align == "right" ? engine::TextAlign::RIGHT
                                       : (align == "left" ? engine::TextAlign::LEFT : engine::TextAlign::CENTER));
    }
    SceneObject* Banner(SceneObject& canvas, const std::string& key, const std::string& text) {
        const std::string k = "banners." + key;
        SceneObject& o = UiNode(key, canvas, {0.5f, 0.5f}, hud_.Vec2(k + ".pos"), hud_.Vec2(k + ".size"));
        if (hud_.Has(k + ".image")) Picture(o, hud_.String(k + ".image")).SetRaycastTarget(false);
        SceneObject& label = Make("label", &o);
        Stretch(label);
        Label(label, text, hud_.Int(k + ".font"), hud_.Color(k + ".color")).SetWrap(true);
        o.SetActive(false);
        return &o;
    }
    SceneObject* Banner(SceneObject& canvas, const std::string& key) {
        return Banner(canvas, key, hud_.String("banners." + key + ".text"));
    }
    const engine::AudioClip* Clip(const std::string& name) { return engine::Engine::Current().resources().LoadClip(name); }

    engine::Scene& scene_;
    ContentDoc bottle_ = ContentDoc::Load("bottle");
    ContentDoc hud_ = ContentDoc::Load("hud");
    ContentDoc modes_ = ContentDoc::Load("modes");
    ContentDoc texts_ = ContentDoc::Load("texts");
    ContentDoc playfield_ = ContentDoc::Load("playfield");
    engine::Color textColor_{};
};

void Builder::Build() {
    const PlatformTable table = PlatformTable::Read(bottle_);

    // ---- managers: the kick game's modes, then this style's own ----
    SceneObject& managers = Make("Managers");
    auto& gameMgr = managers.AddComponent<game::ZGameMgr>();
    for (const auto& m : modes_.At("modes")) {
        if (!m.is_object() || !m.contains("name") || !m.contains("saveName"))
            throw ContentError("content/modes.json: every mode needs a name and a saveName");
        gameMgr.m_listLeaderboard.push_back({m["name"].get<std::string>(), m["saveName"].get<std::string>(),
                                             m.value("leaderboardIOS", ""), m.value("leaderboardAndroid", "")});
    }
    const int bottleMode = int(gameMgr.m_listLeaderboard.size());
    gameMgr.m_listLeaderboard.push_back({bottle_.String("mode.name"), bottle_.String("mode.saveName"),
                                         bottle_.String("mode.leaderboardIOS", ""),
                                         bottle_.String("mode.leaderboardAndroid", "")});
    // No pool object here: the pool is made on first use and kept across scene loads, so a change of
    // play style finds it alive (a pool destroyed with its scene is never made again).

    // ---- camera and sky ----
    SceneObject& cameraObject = Make("Main Camera", nullptr, {0, 2, bottle_.Float("camera.z")});
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetBackgroundColor(bottle_.Color("camera.background"));
    camera.SetOrthographicSize(bottle_.Float("camera.ortho"));
    cameraObject.AddComponent<game::ZCameraMgr>();
    const Vec2 sky = bottle_.Vec2("sky.halfSize");
    FitSprite(cameraObject, "Sky", bottle_.String("sky.sprite"), -sky.x, -sky.y, sky.x, sky.y, -100);

    // ---- the water: a miss wherever the bottle falls ----
    SceneObject& water = Make("Water", nullptr, {0, bottle_.Float("water.y"), 0});
    water.SetTag("Die");
    const Vec2 waterSize = bottle_.Vec2("water.size");
    Box(water, waterSize);
    const float tile = bottle_.Float("water.tile");
    int i = 0;
    for (float x = -waterSize.x / 2; x < waterSize.x / 2; x += tile)
        FitSprite(water, "Wave" + std::to_string(i++), bottle_.String("water.sprite"), x - 0.01f, -waterSize.y / 2,
                  x + tile + 0.01f, waterSize.y / 2, 8);

    // ---- the bottle ----
    const Vec2 bottleSize = bottle_.Vec2("bottle.size");
    SceneObject& bottleObject = Make("Bottle");
    FitSprite(bottleObject, "BottleSprite", bottle_.String("bottle.sprite"), -bottleSize.x / 2, -bottleSize.y / 2,
              bottleSize.x / 2, bottleSize.y / 2, 10);
    auto& body = bottleObject.AddComponent<engine::RigidBody2D>();
    body.SetMass(bottle_.Float("bottle.mass"));
    body.SetDrag(bottle_.Float("bottle.drag"));
    body.SetKinematic(true);
    body.SetBullet(true);
    auto& box = Box(bottleObject, bottleSize);
    box.SetFriction(bottle_.Float("bottle.friction"));
    box.SetBounciness(bottle_.Float("bottle.bounciness"));
    auto& waterBottle = bottleObject.AddComponent<game::WaterBottle>();
    waterBottle.isGrounded = bottle_.Int("bottle.isGrounded");
    SceneObject& base = Make("BottleBase", &bottleObject);
    Box(base, bottle_.Vec2("bottle.base.size"), bottle_.Vec2("bottle.base.offset")).SetFriction(bottle_.Float("bottle.friction"));
    base.AddComponent<game::WaterBottleChecker>();
    SceneObject& cap = Make("BottleCap", &bottleObject);
    Box(cap, bottle_.Vec2("bottle.cap.size"), bottle_.Vec2("bottle.cap.offset"));
    cap.AddComponent<game::WaterBottleScoreChecker>();

    auto particle = [&](const std::string& name) {
        SceneObject& o = Make(name);
        auto& p = o.AddComponent<engine::ParticleSystem>();
        p.settings().burstCount = playfield_.Int("particles.burstCount");
        p.settings().lifetime = playfield_.Float("particles.lifetime");
        p.SetSortingOrder(20);
        o.SetActive(false);
        return &o;
    };

    // ---- interface ----
    textColor_ = hud_.Color("textColor");
    SceneObject& canvas = Make("HUD");
    {
        auto& c = canvas.AddComponent<engine::Canvas>();
        c.SetReferenceResolution(hud_.Vec2("referenceResolution"));
        c.SetSortingOrder(0);
    }
    SceneObject& play = Make("PlayControl", &canvas);
    Stretch(play);
    Picture(play, "", {1, 1, 1, 0});
    auto& playEvents = play.AddComponent<engine::UiPointerEvents>();
    play.AddComponent<game::PlayControlKey>().m_playControl = &playEvents;

    auto& gs = Make("GameScene").AddComponent<game::GameScene>();
    gs.m_fixedMode = bottleMode;
    gs.m_backSceneIndex = kGameScene;
    gs.m_objectCamera = &cameraObject;
    gs.m_objectBottle = &bottleObject;
    gs.m_objectParticle = particle("Particle");
    gs.m_objectParticlePerfect = particle("ParticlePerfect");
    gs.m_objectHitParticle = particle("HitParticle");
    gs.m_textLevel = HudText(canvas, "text_level");
    gs.m_textScore = HudText(canvas, "text_score");
    gs.m_textTries2 = HudText(canvas, "text_tries");
    gs.m_textHit = HudText(canvas, "text_hit");
    // No mode caption: this style has one mode of its own.
    gs.m_textMiss = HudText(canvas, "text_miss");
    Picture(UiNode("coin_icon", canvas, hud_.Vec2("coin.anchor"), hud_.Vec2("coin.pos"), hud_.Vec2("coin.size")),
            hud_.String("coin.image"))
        .SetRaycastTarget(false);
    gs.m_objectMiss = Banner(canvas, "banner_miss");
    gs.m_objectSuccess = Banner(canvas, "banner_success");
    gs.m_objectHeadshot = Banner(canvas, "banner_headshot");
    gs.m_objectTutorial = Banner(canvas, "tutorial", bottle_.String("tutorial"));
    gs.m_objectEarned = Banner(canvas, "notice_earned");
    gs.m_objectNoInternet = Banner(canvas, "notice_no_internet");
    gs.m_objectReadyUnlock = Banner(canvas, "notice_ready_unlock");
    gs.m_objectWatchVideo = Banner(canvas, "prompt_watch_video");
    gs.m_objectTarget = Banner(canvas, "target_marker");

    // The hold gauge: fills from the left while the control is held.
    SceneObject& gauge =
        UiNode("power_gauge", canvas, {0.5f, 0}, bottle_.Vec2("gauge.pos"), bottle_.Vec2("gauge.size"));
    Picture(gauge, "", bottle_.Color("gauge.back")).SetRaycastTarget(false);
    const Vec2 gaugeSize = bottle_.Vec2("gauge.size");
    SceneObject& fill = UiNode("power_fill", gauge, {0, 0.5f}, {0, 0}, gaugeSize, {0, 0.5f});
    Picture(fill, "", bottle_.Color("gauge.fill")).SetRaycastTarget(false);

    gs.m_audioThrow = Clip("throw");
    gs.m_audioKick = Clip("kick");
    gs.m_audioScore = Clip("score");
    gs.m_audioDie = Clip("miss");
    gs.m_audioSuccess = Clip("success");
    gs.m_audioButton = Clip("button");
    gs.m_audioCatch = Clip("catch");
    gs.m_audioHeadshot = Clip("headshot");
    gs.m_audioCoin = Clip("coin");
    gs.m_audioBuy = Clip("buy");
    gs.m_colorTextCorrect = texts_.Color("colors.textCorrect");
    ReadOutcomeMessages(texts_, gs);
    gs.m_colorTextMiss = texts_.Color("colors.textMiss");
    gs.m_colorTextSuccess = texts_.Color("colors.textSuccess");
    for (const auto& m : gameMgr.m_listLeaderboard) gs.m_listModes.push_back(m.name);
    {
        const ShopCatalog shop = ShopCatalog::Read(ContentDoc::Load("shop"));
        gs.m_listPrices = shop.prices;
        gs.m_ballPrice = shop.ballPrice;
        gs.m_maxCoins = shop.maxCoins;
        for (const auto& c : shop.characters) gs.m_listShopBirds.push_back({nullptr, nullptr, nullptr, c.sprite, c.name});
    }
    gs.m_listPlatformStats = table.stats;
    gs.m_listPlatformStatsControlledRandom = table.controlledRandom;
    gs.m_listPlatformStatsControlledRandomRelax = table.controlledRandomRelax;
    for (const auto& t : table.templates) {
        const engine::Prefab* prefab = engine::Engine::Current().resources().LoadPrefab("Prefabs/" + t.name);
        if (!prefab) throw ContentError("content/bottle.json: the template '" + t.name + "' is not registered");
        gs.m_listPlatformPrefabObjects.push_back(prefab);
    }

    // ---- the play control ----
    auto& control = Make("BottleControl").AddComponent<game::BottleControl>();
    control.m_gameScene = &gs;
    control.m_bottle = &waterBottle;
    control.m_camera = &camera;
    control.m_powerFill = &fill;
    control.m_water = &water;
    control.m_gravity = bottle_.Float("bottle.gravity");
    control.m_throw = {bottle_.Float("throw.holdFull"), bottle_.Float("throw.minRange"),
                       bottle_.Float("throw.maxRange"), bottle_.Float("throw.angle"),
                       bottle_.Float("throw.turns"),    bottle_.Float("throw.timeout")};
    control.m_cameraOrtho = bottle_.Float("camera.ortho");
    control.m_cameraLift = bottle_.Float("camera.lift");
    control.m_cameraMargin = bottle_.Float("camera.margin");
    gs.m_onSetupLevel = [ref = engine::ComponentRef<game::BottleControl>(&control)] {
        if (game::BottleControl* c = ref.get()) c->SetUpTry();
    };
    playEvents.AddOnDown([&control](Vec2) { control.OnPress(); });
    playEvents.AddOnUp([&control](Vec2) { control.OnRelease(); });
}

} // namespace

void RegisterBottleTemplates(engine::Engine& engine) {
    const ContentDoc doc = ContentDoc::Load("bottle");
    const PlatformTable table = PlatformTable::Read(doc);
    const PlatformLook look = ReadLook(doc);
    for (const auto& t : table.templates)
        engine.resources().RegisterPrefab("Prefabs/" + t.name,
                                          {t.name, [t, look](SceneObject& root) { BuildPlatform(root, t, look); }});
}

void BuildBottleScene(engine::Scene& scene) {
    RegisterBottleTemplates(engine::Engine::Current());
    Builder builder(scene);
    builder.Build();
}

} // namespace content
