// SPDX-License-Identifier: MIT
#include "content/bottle_scene_builder.h"

#include "actors/bottle_control.h"
#include "actors/water_bottle.h"
#include "actors/water_bottle_checker.h"
#include "actors/water_bottle_score_checker.h"
#include "content/content_doc.h"
#include "content/game_scene_wiring.h"
#include "content/hud_builder.h"
#include "content/menu_layer_builder.h"
#include "content/platform_table.h"
#include "content/scene_kit.h"
#include "content/scenes.h"
#include "content/services_builder.h"
#include "content/shop_catalog.h"
#include "content/ui_parts.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_pointer_events.h"
#include "framework/z_game_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/platform_object.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The measurements and sprites every platform copy shares, whatever its template. Each registered
// prefab keeps its own copy of this struct, so building a platform later needs no content
// document.
struct PlatformLook {
    float gap, thickness, pillarWidth, pillarDepth, labelSize;
    std::string slab, pillar;
    engine::Color labelColor;
    // Half the height from `bottle.size`. The bottle's sprite is centred on its object, so the
    // spawn point has to be raised by this much to keep the bottle's bottom clear of the slab.
    float bottleHalfHeight;
};

// Fills the struct by position, not by name: the values must stay in the order the fields are
// declared. Swapping two of the floats would still compile and give a wrong platform.
PlatformLook ReadLook(const ContentDoc& doc) {
    return {doc.Float("platform.gap"),           doc.Float("platform.thickness"),
            doc.Float("platform.pillarWidth"),   doc.Float("platform.pillarDepth"),
            doc.Float("platform.label.size"),    doc.String("platform.slabSprite"),
            doc.String("platform.pillarSprite"), doc.Color("platform.label.color"),
            doc.Vec2("bottle.size").y / 2};
}

/// A platform copy: the slab whose top is the object's origin, its pillar, the bottle's spawn point above
/// it and its number on the slab's face.
void BuildPlatform(SceneObject& root, const PlatformTable::Template& t, const PlatformLook& look) {
    auto& p = root.AddComponent<game::PlatformObject>();
    p.isMoving = t.move;
    p.isHeightLock = t.heightLock;
    p.defaultHeight = t.defaultHeight;
    // The box is centred half a thickness below the origin, which puts its top at y = 0. With a
    // thickness of 0.4 the centre is at -0.2 and the slab reaches from -0.4 to 0.
    SceneKit::Box(root, {t.width, look.thickness}, {0, -look.thickness / 2}).SetFriction(0.9f);
    SceneKit::FitSprite("Slab", root, look.slab, -t.width / 2, -look.thickness, t.width / 2, 0, 5);
    // The pillar's top runs 0.02 up into the slab, and its order 4 puts it behind the slab's 5, so
    // no gap shows between them. `pillarDepth` is measured from the platform's origin, not from
    // the slab's underside.
    SceneKit::FitSprite("Pillar", root, look.pillar, -look.pillarWidth / 2, -look.pillarDepth,
                        look.pillarWidth / 2, -look.thickness + 0.02f, 4);
    // This is where the bottle's centre goes, not its bottom. With a gap of 0.1 and a half height
    // of 0.5 the point lies at 0.6, leaving the bottom 0.1 above the slab.
    p.spawnArea = &SceneKit::Child("SpawnArea", root, {0, look.gap + look.bottleHalfHeight, 0});
    // 0.62 of the thickness down is a little below the middle of the slab's face; order 6 draws
    // the number over the slab.
    SceneObject& label = SceneKit::Child("Number", root, {0, -look.thickness * 0.62f, 0});
    SceneKit::WorldLabel(label, look.labelSize, look.labelColor, 6);
}

// Builds the scene in one pass: the kit and the document are shared by the steps, and each step
// returns what a later one has to be wired to. The builder is gone once the scene is built, so
// callbacks left in the scene must capture scene objects and not `this`.
class Builder {
public:
    explicit Builder(engine::Scene& scene) : kit_(scene) {}
    void Build();

private:
    engine::Camera& BuildCamera();
    SceneObject& BuildWater();
    game::WaterBottle& BuildBottle();
    /// The texts, the coin icon and the banners over the HUD canvas, handed to the controller.
    void BuildHud(game::GameScene& gs, SceneObject& canvas);
    /// The hold gauge: fills from the left while the control is held. Returns the fill.
    SceneObject& BuildGauge(SceneObject& canvas);
    /// The sounds, texts, shop prices and the platform table the controller plays from.
    void WireSettings(game::GameScene& gs, const game::ZGameMgr& gameMgr, const PlatformTable& table);
    game::BottleControl& BuildControl(game::GameScene& gs, game::WaterBottle& bottle, engine::Camera& camera,
                                      SceneObject& fill, SceneObject& water);

    SceneKit kit_;
    ContentDoc bottle_ = ContentDoc::Load("bottle");
};

engine::Camera& Builder::BuildCamera() {
    engine::Camera& camera =
        kit_.MainCamera({0, 2, bottle_.Float("camera.z")}, bottle_.Color("camera.background"));
    // The control receives the same `camera.ortho` value in BuildControl, so both start from one
    // view size.
    camera.SetOrthographicSize(bottle_.Float("camera.ortho"));
    SceneKit::Sky(camera, bottle_.String("sky.sprite"), bottle_.Vec2("sky.halfSize"), -100);
    return camera;
}

/// The water: a miss wherever the bottle falls.
SceneObject& Builder::BuildWater() {
    SceneObject& water = kit_.Make("Water", nullptr, {0, bottle_.Float("water.y"), 0});
    water.SetTag("Die");
    const Vec2 waterSize = bottle_.Vec2("water.size");
    // The box covers the strip alone; the tiles and the deep water below are pictures laid on it.
    SceneKit::Box(water, waterSize);
    const float tile = bottle_.Float("water.tile");
    int i = 0;
    // Lays tiles from the left edge until one reaches the right edge, so the last may stick out: a
    // width of 10 with tiles of 4 starts them at -5, -1 and 3, ending at 7. Each is widened by
    // 0.01 on both sides to hide the seams. The tile width must be above zero, or the loop would
    // not end.
    for (float x = -waterSize.x / 2; x < waterSize.x / 2; x += tile)
        SceneKit::FitSprite("Wave" + std::to_string(i++), water, bottle_.String("water.sprite"), x - 0.01f,
                            -waterSize.y / 2, x + tile + 0.01f, waterSize.y / 2, 8);
    // Plain deep water below, so a tall screen never sees under the strip.
    SceneKit::FitSprite("Deep", water, bottle_.String("water.deep.sprite"), -waterSize.x / 2,
                        -waterSize.y / 2 - bottle_.Float("water.deep.depth"), waterSize.x / 2, -waterSize.y / 2 + 0.01f, 8);
    return water;
}

// One rigid body with three boxes: the bottle itself, and a base and a cap as child objects. Each
// child carries its own checker component, so a touch of the base can be told from a touch of the
// cap.
game::WaterBottle& Builder::BuildBottle() {
    const Vec2 bottleSize = bottle_.Vec2("bottle.size");
    SceneObject& bottleObject = kit_.Make("Bottle");
    SceneKit::FitCentred("BottleSprite", bottleObject, bottle_.String("bottle.sprite"), bottleSize, 10);
    auto& body = bottleObject.AddComponent<engine::RigidBody2D>();
    body.SetMass(bottle_.Float("bottle.mass"));
    body.SetDrag(bottle_.Float("bottle.drag"));
    // A kinematic body ignores gravity and forces, so the bottle stays where it is put until a
    // throw makes it dynamic.
    body.SetKinematic(true);
    // Continuous collision detection: a fast bottle could otherwise pass through a thin slab
    // between two physics steps.
    body.SetBullet(true);
    auto& box = SceneKit::Box(bottleObject, bottleSize);
    box.SetFriction(bottle_.Float("bottle.friction"));
    box.SetBounciness(bottle_.Float("bottle.bounciness"));
    auto& waterBottle = bottleObject.AddComponent<game::WaterBottle>();
    waterBottle.isGrounded = bottle_.Int("bottle.isGrounded");
    SceneObject& base = kit_.Make("BottleBase", &bottleObject);
    // The base repeats the bottle's friction because friction belongs to each collider; without it
    // the bottle would stand on a surface with the default value.
    SceneKit::Box(base, bottle_.Vec2("bottle.base.size"), bottle_.Vec2("bottle.base.offset"))
        .SetFriction(bottle_.Float("bottle.friction"));
    base.AddComponent<game::WaterBottleChecker>();
    SceneObject& cap = kit_.Make("BottleCap", &bottleObject);
    SceneKit::Box(cap, bottle_.Vec2("bottle.cap.size"), bottle_.Vec2("bottle.cap.offset"));
    cap.AddComponent<game::WaterBottleScoreChecker>();
    return waterBottle;
}

void Builder::BuildHud(game::GameScene& gs, SceneObject& canvas) {
    gs.m_textLevel = HudText(kit_, canvas, "text_level");
    gs.m_textScore = HudText(kit_, canvas, "text_score");
    gs.m_textTries2 = HudText(kit_, canvas, "text_tries");
    gs.m_textHit = HudText(kit_, canvas, "text_hit");
    // No mode caption: this style has one mode of its own.
    gs.m_textMiss = HudText(kit_, canvas, "text_miss");
    HudCoinIcon(kit_, canvas);
    gs.m_objectMiss = HudBanner(kit_, canvas, "banner_miss");
    gs.m_objectSuccess = HudBanner(kit_, canvas, "banner_success");
    gs.m_objectHeadshot = HudBanner(kit_, canvas, "banner_headshot");
    // The one banner whose words come from this scene's document, since the controls differ from
    // the kick game's.
    gs.m_objectTutorial = HudBanner(kit_, canvas, "tutorial", bottle_.String("tutorial"));
    // Up in the sky: the kick game's place for it lies over the waiting bottle.
    if (auto* rt = gs.m_objectTutorial->GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition(bottle_.Vec2("tutorialPos"));
    gs.m_objectEarned = HudBanner(kit_, canvas, "notice_earned");
    gs.m_objectNoInternet = HudBanner(kit_, canvas, "notice_no_internet");
    gs.m_objectReadyUnlock = HudBanner(kit_, canvas, "notice_ready_unlock");
    gs.m_objectWatchVideo = HudBanner(kit_, canvas, "prompt_watch_video");
    gs.m_objectTarget = HudBanner(kit_, canvas, "target_marker");
}

SceneObject& Builder::BuildGauge(SceneObject& canvas) {
    SceneObject& gauge =
        kit_.UiNode("power_gauge", canvas, {0.5f, 0}, bottle_.Vec2("gauge.pos"), bottle_.Vec2("gauge.size"));
    ui::Picture(gauge, "", bottle_.Color("gauge.back"));
    const Vec2 gaugeSize = bottle_.Vec2("gauge.size");
    // Anchored at the gauge's left edge with its pivot there too, so a change of width moves only
    // the right end. It is built at the gauge's full size, and BuildControl hands it to the
    // control, which drives it.
    SceneObject& fill = kit_.UiNode("power_fill", gauge, {0, 0.5f}, {0, 0}, gaugeSize, {0, 0.5f});
    ui::Picture(fill, "", bottle_.Color("gauge.fill"));
    // The gauge says what it measures, just above it.
    if (kit_.texts.Has("styles.bottle.gaugeLabel") && bottle_.Has("gauge.label.font")) {
        // Reached only when both the text and its font size exist; otherwise the gauge simply has
        // no label. The label's box is 1.4 times the font size high, so a font of 20 gets 28.
        const float gap = bottle_.Float("gauge.label.gap");
        SceneObject& label = kit_.UiNode("power_label", gauge, {0.5f, 1}, {0, gap},
                                         {gaugeSize.x, float(bottle_.Int("gauge.label.font")) * 1.4f});
        ui::Halo(SceneKit::Label(label, kit_.texts.String("styles.bottle.gaugeLabel"), bottle_.Int("gauge.label.font"),
                                 kit_.textColor),
                 kit_.hud, "", "textOutline");
    }
    return fill;
}

void Builder::WireSettings(game::GameScene& gs, const game::ZGameMgr& gameMgr, const PlatformTable& table) {
    WireThrowSounds(gs);
    WireVerdictTexts(gs, kit_.texts, "bottle"); // the bottle's own words, not the kick game's
    WireModes(gs, gameMgr);
    WireShop(gs, ShopCatalog::Read(ContentDoc::Load("shop")));
    gs.m_listPlatformStats = table.stats;
    gs.m_listPlatformStatsControlledRandom = table.controlledRandom;
    gs.m_listPlatformStatsControlledRandomRelax = table.controlledRandomRelax;
    for (const auto& t : table.templates) {
        // Looks up the name under which RegisterBottleTemplates stored it, so the registration has
        // to come first. A missing template stops the scene build here instead of leaving a null
        // in the list. The prefabs are added in the table's order.
        const engine::Prefab* prefab = engine::Engine::Current().resources().LoadPrefab("Prefabs/" + t.name);
        if (!prefab)
            throw ContentError("content/bottle.json: the template '" + t.name + "' is not registered");
        gs.m_listPlatformPrefabObjects.push_back(prefab);
    }
}

game::BottleControl& Builder::BuildControl(game::GameScene& gs, game::WaterBottle& bottle,
                                           engine::Camera& camera, SceneObject& fill, SceneObject& water) {
    auto& control = kit_.Make("BottleControl").AddComponent<game::BottleControl>();
    control.m_gameScene = &gs;
    control.m_bottle = &bottle;
    control.m_camera = &camera;
    control.m_powerFill = &fill;
    control.m_water = &water;
    control.m_gravity = bottle_.Float("bottle.gravity");
    // Filled by position as well: hold time, least and greatest range, angle, turns and timeout
    // must follow the order of the throw settings' fields.
    control.m_throw = {bottle_.Float("throw.holdFull"), bottle_.Float("throw.minRange"),
                       bottle_.Float("throw.maxRange"), bottle_.Float("throw.angle"),
                       bottle_.Float("throw.turns"),    bottle_.Float("throw.timeout")};
    control.m_cameraOrtho = bottle_.Float("camera.ortho");
    control.m_cameraLift = bottle_.Float("camera.lift");
    control.m_cameraMargin = bottle_.Float("camera.margin");
    // The coin on the way to the target, picked up by the bottle in flight.
    SceneObject& coin = kit_.Make("Coin");
    coin.SetTag("Coin");
    const float coinSize = bottle_.Float("coin.size");
    // The box and the sprite take the same size, so the coin is caught where it is seen.
    SceneKit::Box(coin, {coinSize, coinSize}, {}, true);
    SceneKit::FitCentred("CoinSprite", coin, bottle_.String("coin.sprite"), {coinSize, coinSize}, 9);
    // Hidden from the start, so no coin lies at the origin before a level has placed one.
    coin.SetActive(false);
    control.m_coin = &coin;
    control.m_coinEveryLevels = bottle_.Int("coin.everyLevels");
    // The controller keeps this callback, so it holds a checked reference: if the control has been
    // destroyed, `get` returns null and the setup does nothing.
    gs.m_onSetupLevel = [ref = engine::ComponentRef<game::BottleControl>(&control)] {
        if (game::BottleControl* c = ref.get())
            c->SetUpTry();
    };
    return control;
}

// The order follows the dependencies: the manager comes before the style's mode is added to it,
// the camera, water, bottle and HUD before the controller that points to them, and the control
// after the gauge whose fill it needs. The menu and the services come last because they take the
// finished controller.
void Builder::Build() {
    const PlatformTable table = PlatformTable::Read(bottle_);
    game::ZGameMgr& gameMgr = BuildGameManager(kit_);
    const int bottleMode = AddStyleMode(gameMgr, bottle_);
    engine::Camera& camera = BuildCamera();
    SceneObject& water = BuildWater();
    game::WaterBottle& bottle = BuildBottle();
    const Hud hud = BuildHudCanvas(kit_);

    auto& gs = kit_.Make("GameScene").AddComponent<game::GameScene>();
    // The index AddStyleMode returned ties the controller to the bottle's own mode.
    gs.m_fixedMode = bottleMode;
    gs.m_backSceneIndex = kGameScene;
    gs.m_objectCamera = &camera.object();
    gs.m_objectBottle = &bottle.object();
    gs.m_objectParticle = &kit_.Particles("Particle", kit_.playfield, 20);
    gs.m_objectParticlePerfect = &kit_.Particles("ParticlePerfect", kit_.playfield, 20);
    gs.m_objectHitParticle = &kit_.Particles("HitParticle", kit_.playfield, 20);
    BuildHud(gs, *hud.canvas);
    SceneObject& fill = BuildGauge(*hud.canvas);
    WireSettings(gs, gameMgr, table);

    game::BottleControl& control = BuildControl(gs, bottle, camera, fill, water);
    // Capturing `control` by reference binds to the component, not to this function's local name,
    // so the handlers still work after Build returns. They need the component to live as long as
    // the play area does.
    hud.playControl->AddOnDown([&control](Vec2) { control.OnPress(); });
    hud.playControl->AddOnUp([&control](Vec2) { control.OnRelease(); });
    BuildMenuLayer(kit_.scene, gs, SceneKit::Clip("button"), MenuOf::OTHER_STYLE);
    BuildServices(kit_.scene, gs, gameMgr);
}

} // namespace

// Stores a recipe for each template rather than a platform. The lambda copies the template and the
// look because the table and the document are locals that end with this function, while the recipe
// runs whenever a platform is made.
void RegisterBottleTemplates(engine::Engine& engine) {
    const ContentDoc doc = ContentDoc::Load("bottle");
    const PlatformTable table = PlatformTable::Read(doc);
    const PlatformLook look = ReadLook(doc);
    for (const auto& t : table.templates)
        engine.resources().RegisterPrefab(
            "Prefabs/" + t.name, {t.name, [t, look](SceneObject& root) { BuildPlatform(root, t, look); }});
}

// Registration goes first: the builder looks the templates up by name while wiring the controller
// and throws when one is not found.
void BuildBottleScene(engine::Scene& scene) {
    RegisterBottleTemplates(engine::Engine::Current());
    Builder builder(scene);
    builder.Build();
}

} // namespace content
