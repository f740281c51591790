// SPDX-License-Identifier: MIT
#include "content/runner_scene_builder.h"

#include "actors/ball.h"
#include "actors/cake.h"
#include "actors/die_checker.h"
#include "actors/mt_character.h"
#include "actors/mt_enemy.h"
#include "actors/runner_scene.h"
#include "content/content_doc.h"
#include "content/game_scene_wiring.h"
#include "content/scene_kit.h"
#include "content/scenes.h"
#include "content/shop_catalog.h"
#include "content/ui_parts.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_pointer_events.h"
#include "framework/z_object_mgr.h"
#include "gameplay/play_control_key.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Assembles the runner scene from its content document: camera and street first, then the
// controller, then the bird, crowd, ball, cake, edge triggers and HUD. The order in Build matters
// because later steps use what earlier ones return: the controller takes the camera object, the
// bird loads the dropping template by its registered path, and the awning's picture hangs under
// the street. The bird, crowd, ball and HUD steps all write pointers into the same controller, so
// it must exist before they run. Prices come from the shop document, and some colours from the
// kit's shared texts.
struct RunnerBuilder {
    SceneKit kit;
    ContentDoc doc = ContentDoc::Load("runner");

    /// A sprite placed by a content entry's 'rect' [x0, y0, x1, y1], 'sprite' and 'order'.
    SceneObject& FitRect(const std::string& name, SceneObject& parent, const nlohmann::json& d,
                         const std::string& where) {
        // A missing 'rect' or 'sprite' raises the JSON library's own exception; the check below
        // covers a rect of the wrong shape and names the entry through 'where'. Only 'order' is
        // optional, with 0 as its default.
        const auto& r = d.at("rect");
        if (!r.is_array() || r.size() != 4)
            throw ContentError("content/runner.json: '" + where + ".rect' needs 4 numbers");
        return SceneKit::FitSprite(name, parent, d.at("sprite").get<std::string>(), r[0].get<float>(),
                                   r[1].get<float>(), r[2].get<float>(), r[3].get<float>(),
                                   d.value("order", 0));
    }
    SceneObject* Particle(const std::string& name) { return &kit.Particles(name, doc); }
    // Keeps the document's order and throws on an entry that is not a string. An empty array gives
    // an empty list, so a caller that needs at least one entry has to check for itself, as
    // BuildCrowd does for the figures.
    std::vector<std::string> Strings(const std::string& path) {
        std::vector<std::string> out;
        for (const auto& s : doc.At(path))
            out.push_back(s.get<std::string>());
        return out;
    }

    void Build();
    /// The camera with the sky behind the street.
    SceneObject& BuildCamera();
    SceneObject& BuildStreet();
    /// Registers the droppings' template; returns its resource path.
    std::string RegisterDroppingTemplate();
    /// The controller with its settings, effects, sounds, prices and colours.
    game::RunnerScene& BuildController(SceneObject& cameraObject);
    void BuildBird(game::RunnerScene& gs, const std::string& droppingPrefab);
    void BuildCrowd(game::RunnerScene& gs);
    void BuildBallAndCake(game::RunnerScene& gs, SceneObject& street);
    void BuildCheckers();
    void BuildHud(game::RunnerScene& gs);
    game::RunnerSettings Settings();
};

// Mostly a straight copy. The base, per-level and cap numbers are passed on uncombined, so the
// controller has to work out the value for a level; what is shaped here is the points floor, the
// split pairs and the weighted prop list.
game::RunnerSettings RunnerBuilder::Settings() {
    game::RunnerSettings s;
    s.levelKey = doc.String("play.levelKey");
    // An entry of 0 or below becomes 1, so code that divides by the points per level never meets
    // zero.
    s.pointsPerLevel = std::max(1, doc.Int("play.pointsPerLevel"));
    s.holdSeconds = doc.Float("play.holdSeconds");
    s.pullUpY = doc.Float("play.pullUpY");
    s.maxSpeedBase = doc.Float("play.birdMaxSpeed.base");
    s.maxSpeedPerLevel = doc.Float("play.birdMaxSpeed.perLevel");
    s.maxSpeedCap = doc.Float("play.birdMaxSpeed.cap");
    s.enemySpeedBase = doc.Float("play.enemySpeed.base");
    s.enemySpeedPerLevel = doc.Float("play.enemySpeed.perLevel");
    s.enemySpeedCap = doc.Float("play.enemySpeed.cap");
    s.spawnIntervalBase = doc.Float("play.spawn.intervalBase");
    s.spawnIntervalPerLevel = doc.Float("play.spawn.intervalPerLevel");
    s.spawnIntervalMin = doc.Float("play.spawn.intervalMin");
    s.firstSpawnDelay = doc.Float("play.spawn.firstDelay");
    s.maxAlive = doc.Int("play.spawn.maxAlive");
    s.spawnX = doc.Float("play.spawn.x");
    s.enemyY = doc.Float("play.spawn.y");
    s.enemyYJitter = doc.Float("play.spawn.yJitter");
    // One pair carries both limits, x as the minimum and y as the maximum. Nothing here sorts
    // them, so the document has to list the smaller first; the ball's xRange below follows the
    // same rule.
    const Vec2 scale = doc.Vec2("play.spawn.scale");
    s.enemyScaleMin = scale.x, s.enemyScaleMax = scale.y;
    s.turningShare = doc.Float("play.spawn.turningShare");
    s.chantSets = doc.Int("play.spawn.chantSets");
    // Drops whatever the settings start out with, so the list comes from the document alone.
    s.propStates.clear();
    for (const auto& p : doc.At("enemies.propStates")) {
        const int state = p.at("state").get<int>();
        if (state < 0 || state > 6)
            throw ContentError("content/runner.json: a prop state must lie in 0..6");
        // A weight is stored as repetition: state 0 with weight 3 and state 2 with weight 1 give
        // the list 0, 0, 0, 2, from which an even pick yields state 0 three times in four. A
        // missing weight counts as 1, and a weight of 0 adds nothing.
        for (int i = 0; i < p.value("weight", 1); ++i)
            s.propStates.push_back(state);
    }
    s.ballFromLevel = doc.Int("ball.fromLevel");
    s.ballInterval = doc.Float("ball.interval");
    s.ballCurveShare = doc.Float("ball.curveShare");
    s.ballStartY = doc.Float("ball.startY");
    const Vec2 xr = doc.Vec2("ball.xRange");
    s.ballMinX = xr.x, s.ballMaxX = xr.y;
    s.removeBelowY = doc.Float("play.removeBelowY");
    s.restartDelay = doc.Float("play.restartDelay");
    s.coinsPerStrike = doc.Int("play.coinsPerStrike");
    s.levelCaption = doc.String("texts.levelCaption");
    s.levelUp = doc.String("texts.levelUp");
    s.hitMessages = Strings("texts.hitMessages");
    s.missMessages = Strings("texts.missMessages");
    return s;
}

// Builds a fixed pool of runners up front, all inactive. m_crowd and m_crowdFigures are filled in
// step, so the same index in both belongs to the same runner; anything that adds to or reorders
// one must do the same to the other.
void RunnerBuilder::BuildCrowd(game::RunnerScene& gs) {
    const Vec2 size = doc.Vec2("enemies.size"), figureSize = doc.Vec2("enemies.figureSize");
    const std::vector<std::string> figures = Strings("enemies.figures");
    // The figure choice below takes the index modulo this list's size, which would divide by zero
    // on an empty list.
    if (figures.empty())
        throw ContentError("content/runner.json: 'enemies.figures' needs a sprite");
    const int count = doc.Int("enemies.count");
    SceneObject& crowd = kit.Make("Crowd");
    for (int i = 0; i < count; ++i) {
        SceneObject& o = kit.Make("Enemy" + std::to_string(i), &crowd);
        o.SetTag("Enemy");
        auto& body = o.AddComponent<engine::RigidBody2D>();
        // Without gravity or rotation the runner neither falls nor tips over.
        body.SetGravityScale(0);
        body.SetFreezeRotation(true);
        body.SetMass(doc.Float("enemies.mass"));
        SceneKit::Box(o, size).SetCollisionGroup(
            doc.Int("enemies.collisionGroup")); // runners pass through each other
        auto& e = o.AddComponent<game::MTEnemy>();
        e.m_audioDie = SceneKit::Clip(doc.String("enemies.dieClip"));
        // Sprites are dealt out in turn: with three figures, runners 0 to 4 get figures 0, 1, 2, 0
        // and 1. The picture is a child, so the collider on the parent keeps its own size, taken
        // from 'enemies.size' rather than 'enemies.figureSize'.
        SceneObject& figure =
            SceneKit::FitCentred("Figure", o, figures[static_cast<size_t>(i) % figures.size()], figureSize,
                                 doc.Int("enemies.order"));
        // The key serves twice: 'umbrella' names the child Prop_umbrella and selects the entry
        // enemies.props.umbrella. Each prop starts hidden, and the enemy keeps a pointer through
        // which it can be shown.
        auto prop = [&](const char* key) {
            SceneObject& p =
                FitRect(std::string("Prop_") + key, o, doc.At(std::string("enemies.props.") + key),
                        std::string("enemies.props.") + key);
            p.SetActive(false);
            return &p;
        };
        e.m_objectUmbrella = prop("umbrella");
        e.m_objectSkateboard = prop("skateboard");
        e.m_objectPlackard = prop("placard");
        e.m_objectBird = prop("bird");
        const Vec2 at = doc.Vec2("enemies.chant.offset");
        // The enemy keeps its label at a scale of 0.01; a holder scaled by 100 gives the label its
        // size in world units.
        SceneObject& holder = kit.Make("ChantHolder", &o, {at.x, at.y, 0});
        // In x and y, 100 times 0.01 leaves the chant at a net scale of 1. Changing one factor
        // without the other resizes the text.
        holder.transform().SetLocalScale({100, 100, 1});
        SceneObject& chant = kit.Make("Chant", &holder);
        chant.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
        auto& text = chant.AddComponent<engine::WorldText>();
        text.SetSize(doc.Float("enemies.chant.size"));
        text.SetColor(doc.Color("enemies.chant.color"));
        text.SetSortingOrder(doc.Int("enemies.chant.order"));
        e.m_textChant = &text;
        // Hidden only after the children are in place; the pointers stored below stay usable on an
        // inactive object.
        o.SetActive(false);
        gs.m_crowd.push_back(&e);
        gs.m_crowdFigures.push_back(&figure);
    }
    gs.m_figureSprites = figures;
}

// Only the controller is needed from the earlier steps. The play control is created before the
// texts and banners so that it lies beneath them, and a single text colour serves all labels.
void RunnerBuilder::BuildHud(game::RunnerScene& gs) {
    const engine::Color color = doc.Color("hud.textColor");
    SceneObject& canvasObject = kit.RootCanvas("HUD");
    // The play control fills the screen behind everything: a tap drops, a hold dives.
    SceneObject& play = ui::Fill(kit.scene, "PlayControl", canvasObject);
    // Fully transparent, yet it must take the raycast: the picture is what gives the pointer
    // something to hit, and without it the down and up handlers below would not run.
    ui::Picture(play, "", {1, 1, 1, 0}).SetRaycastTarget(true);
    auto& events = play.AddComponent<engine::UiPointerEvents>();
    play.AddComponent<game::PlayControlKey>().m_playControl = &events;
    // Down and up are forwarded separately, which leaves it to the controller to tell a tap from a
    // hold. The position is ignored. Both handlers keep a reference to the controller, so it must
    // outlive the canvas.
    events.AddOnDown([&gs](Vec2) { gs.PressDown(); });
    events.AddOnUp([&gs](Vec2) { gs.PressUp(); });
    // The key is both the object's name and its place in the document: 'text_score' reads its
    // anchor, position, size and font under hud.texts.text_score. The label starts without a
    // caption, which the controller can set through the returned pointer.
    auto text = [&](const std::string& key) {
        const std::string k = "hud.texts." + key;
        SceneObject& o = ui::Node(kit.scene, key, canvasObject, doc.Vec2(k + ".anchor"), doc.Vec2(k + ".pos"),
                                  doc.Vec2(k + ".size"));
        return &ui::Label(o, "", doc.Int(k + ".font"), color);
    };
    gs.m_textLevel = text("text_level");
    gs.m_textScore = text("text_score");
    gs.m_textHit = text("text_hit");
    gs.m_textMiss = text("text_miss");
    // Unlike the texts, a banner is anchored at the screen's centre and has no anchor key. Its
    // caption is a child that fills the coloured picture and wraps inside it. The returned object
    // is the whole banner, so switching it covers picture and caption together.
    auto banner = [&](const std::string& key) {
        const std::string k = "hud.banners." + key;
        SceneObject& o =
            ui::Node(kit.scene, key, canvasObject, {0.5f, 0.5f}, doc.Vec2(k + ".pos"), doc.Vec2(k + ".size"));
        ui::Picture(o, "", doc.Color(k + ".color"));
        SceneObject& label = ui::Fill(kit.scene, "label", o);
        ui::Label(label, doc.String(k + ".text"), doc.Int(k + ".font"), color).SetWrap(true);
        o.SetActive(false);
        return &o;
    };
    gs.m_objectMiss = banner("banner_miss");
    gs.m_objectHeadshot = banner("banner_headshot");
    gs.m_objectTutorial = banner("tutorial");
}

SceneObject& RunnerBuilder::BuildCamera() {
    engine::Camera& camera = kit.MainCamera(doc.Vec3("camera.position"), doc.Color("camera.background"));
    camera.SetOrthographicSize(doc.Float("camera.orthoSize"));
    SceneObject& cameraObject = camera.object();
    // The document states half the extent, so 10 by 6 becomes a sprite of 20 by 12. As a child of
    // the camera the sky moves along with it, and the order of -100 puts it behind sprites of
    // higher order.
    const Vec2 sky = doc.Vec2("background.sky.halfSize");
    SceneKit::FitCentred("Sky", cameraObject, doc.String("background.sky.sprite"), sky * 2, -100);
    return cameraObject;
}

// Decor pieces are numbered in document order, from Decor0 up. The returned object later takes the
// awning's picture as well.
SceneObject& RunnerBuilder::BuildStreet() {
    SceneObject& street = kit.Make("Street");
    int index = 0;
    for (const auto& d : doc.At("background.decor"))
        FitRect("Decor" + std::to_string(index++), street, d, "background.decor");
    return street;
}

// The path is returned so that BuildBird looks up exactly what was registered here, whatever name
// the document gives the template.
std::string RunnerBuilder::RegisterDroppingTemplate() {
    const std::string templateName = doc.String("dropping.template");
    const Vec2 dropSize = doc.Vec2("dropping.size");
    const float dropMass = doc.Float("dropping.mass");
    const std::string dropSprite = doc.String("dropping.sprite");
    const int dropOrder = doc.Int("dropping.order");
    const std::string path = "Prefabs/" + templateName;
    // The lambda works on copies of the locals above because it may run for a new dropping long
    // after the builder is gone. Reading the document inside it would capture the builder's
    // address instead and leave it dangling, so any new value should be read into a local first.
    engine::Engine::Current().resources().RegisterPrefab(
        path, {templateName, [=](SceneObject& root) {
                   root.SetTag("Player");
                   // Gravity stays at the body's default here, whereas the bird and the runners
                   // switch it off.
                   root.AddComponent<engine::RigidBody2D>().SetMass(dropMass);
                   SceneKit::Box(root, dropSize);
                   auto& r = root.AddComponent<engine::SpriteRenderer>();
                   r.SetSprite(dropSprite);
                   r.SetSortingOrder(dropOrder);
               }});
    return path;
}

// Fills what depends on the documents and the camera alone. The bird, crowd, ball, cake and HUD
// pointers are still unset on return and are added by the later steps through this reference.
game::RunnerScene& RunnerBuilder::BuildController(SceneObject& cameraObject) {
    auto& gs = kit.Make("GameScene").AddComponent<game::RunnerScene>();
    gs.m_settings = Settings();
    gs.m_backSceneIndex = kGameScene;
    gs.m_objectCamera = &cameraObject;
    gs.m_objectHitParticle = Particle("HitParticle");
    gs.m_objectParticlePerfect = Particle("ParticlePerfect");
    WireVerdictSounds(gs);
    {
        // The coin display shows the shared balance against the kick game's next price.
        const ShopCatalog shop = ShopCatalog::Read(ContentDoc::Load("shop"));
        gs.m_listPrices = shop.prices;
        gs.m_maxCoins = shop.maxCoins;
    }
    // The verdict colours for correct and miss come from the shared texts, while the success
    // colour is the runner HUD's own text colour.
    gs.m_colorTextCorrect = kit.texts.Color("colors.textCorrect");
    gs.m_colorTextMiss = kit.texts.Color("colors.textMiss");
    gs.m_colorTextSuccess = doc.Color("hud.textColor");
    return gs;
}

// The body, collider and character sit on the parent, with the picture and its wing animation on a
// child. The dropping template must already be registered when this runs, since it is loaded by
// path.
void RunnerBuilder::BuildBird(game::RunnerScene& gs, const std::string& droppingPrefab) {
    // Kept on the controller and used to place the bird, so both agree on one starting point.
    gs.m_birdStart = doc.Vec3("bird.start");
    SceneObject& birdObject = kit.Make("Bird", nullptr, gs.m_birdStart);
    auto& birdBody = birdObject.AddComponent<engine::RigidBody2D>();
    birdBody.SetGravityScale(0);
    birdBody.SetFreezeRotation(true);
    birdBody.SetMass(doc.Float("bird.mass"));
    birdObject.AddComponent<engine::CircleCollider2D>().SetRadius(doc.Float("bird.radius"));
    auto& bird = birdObject.AddComponent<game::MTCharacter>();
    bird.m_defaultScale = doc.Float("bird.scale");
    bird.m_currentMode = doc.Int("bird.variant");
    // The first frame doubles as the still picture to be fitted, so the frame list must not be
    // empty: at(0) throws if it is.
    SceneObject& birdSprite =
        SceneKit::FitCentred("BirdSprite", birdObject, doc.At("bird.sprite.frames").at(0).get<std::string>(),
                             doc.Vec2("bird.sprite.size"), doc.Int("bird.sprite.order"));
    auto& wings = birdSprite.AddComponent<engine::SpriteAnimator>();
    for (const auto& f : doc.At("bird.sprite.frames"))
        wings.frames.push_back(f.get<std::string>());
    // With 4 frames at 12 a second, one wing cycle lasts a third of a second.
    wings.framesPerSecond = doc.Float("bird.sprite.fps");
    bird.m_spriteObject = &birdSprite;
    const Vec2 hair = doc.Vec2("bird.hairRoot");
    bird.m_objectHairRoot = &kit.Make("HairRoot", &birdObject, {hair.x, hair.y, 0});
    bird.m_rootParticle = &kit.Make("RootParticle", &birdObject);
    bird.m_objectParticle = Particle("BirdHitParticle");
    bird.m_objectParticleChar = Particle("BirdDeathParticle");
    bird.m_audioSwoosh = SceneKit::Clip(doc.String("bird.swooshClip"));
    // A clip that cannot be had comes back null and is skipped, so the list holds usable pointers
    // only; a missing sound shortens the choice instead of stopping the load. The die clips below
    // work the same way.
    for (const auto& c : doc.At("bird.dropClips"))
        if (const auto* clip = SceneKit::Clip(c.get<std::string>()))
            bird.m_sfxPoopSpawn.m_listAudio.push_back(clip);
    for (const auto& c : doc.At("bird.dropDieClips"))
        if (const auto* clip = SceneKit::Clip(c.get<std::string>()))
            bird.m_sfxPoopDie.m_listAudio.push_back(clip);
    bird.m_prefabPoop = engine::Engine::Current().resources().LoadPrefab(droppingPrefab);
    // Made without a parent, unlike the bird's particle root, so droppings placed under it do not
    // follow the bird's movement.
    bird.m_rootPoop = &kit.Make("Droppings");
    const Vec2 range = doc.Vec2("bird.spawnRange");
    bird.SetSpawnRange(range.x, range.y);
    gs.m_bird = &bird;
}

/// The falling ball, and the cake on its awning.
void RunnerBuilder::BuildBallAndCake(game::RunnerScene& gs, SceneObject& street) {
    SceneObject& ballObject = kit.Make("Ball");
    ballObject.SetTag("Die"); // the bird must not touch it
    ballObject.AddComponent<engine::RigidBody2D>().SetMass(doc.Float("ball.mass"));
    const float ballRadius = doc.Float("ball.radius");
    ballObject.AddComponent<engine::CircleCollider2D>().SetRadius(ballRadius);
    // The sprite's size is derived from the collider: a radius of 0.3 gives a picture 0.6 wide and
    // 0.6 high, so the two stay matched when the radius is tuned.
    SceneKit::FitCentred("BallSprite", ballObject, doc.String("ball.sprite"),
                         {2 * ballRadius, 2 * ballRadius}, doc.Int("ball.order"));
    gs.m_ball = &ballObject.AddComponent<game::Ball>();
    // There is a single ball object, and it stays inactive until something activates it through
    // the controller's pointer.
    ballObject.SetActive(false);

    const Vec2 awningAt = doc.Vec2("cake.awning.center");
    SceneObject& awning = kit.Make("Awning", nullptr, {awningAt.x, awningAt.y, 0});
    // A collider without a rigid body, so it stays put and can hold up the cake. Its picture is a
    // separate object under the street, placed by the 'rect' of the same entry; moving the awning
    // means changing both the centre and the rect.
    SceneKit::Box(awning, doc.Vec2("cake.awning.size"));
    FitRect("AwningSprite", street, doc.At("cake.awning"), "cake.awning");
    // Stored on the controller as well as used for placing, as with the bird's start.
    gs.m_cakeStart = doc.Vec3("cake.start");
    SceneObject& cake = kit.Make("Cake", nullptr, gs.m_cakeStart);
    cake.AddComponent<engine::RigidBody2D>();
    // One size serves both collider and picture, so the cake's visible edge is also where it
    // touches the awning.
    const Vec2 cakeSize = doc.Vec2("cake.size");
    SceneKit::Box(cake, cakeSize);
    cake.AddComponent<game::Cake>();
    SceneKit::FitCentred("CakeSprite", cake, doc.String("cake.sprite"), cakeSize, doc.Int("cake.order"));
    gs.m_cake = &cake;
}

/// The removal triggers below the street and beyond both sides.
void RunnerBuilder::BuildCheckers() {
    auto checker = [&](const std::string& name, Vec2 at, Vec2 size) {
        SceneObject& o = kit.Make(name, nullptr, {at.x, at.y, 0});
        // The final argument makes the box a trigger: objects pass into it and are noticed instead
        // of being stopped by it.
        SceneKit::Box(o, size, {}, true);
        o.AddComponent<game::DieChecker>();
    };
    checker("BottomChecker", doc.Vec2("checkers.bottom.center"), doc.Vec2("checkers.bottom.size"));
    // One distance places both sides: 12 gives triggers centred at x -12 and x 12, each at height
    // 0 and of the same size.
    const float side = doc.Float("checkers.sideX");
    checker("LeftChecker", {-side, 0}, doc.Vec2("checkers.sideSize"));
    checker("RightChecker", {side, 0}, doc.Vec2("checkers.sideSize"));
}

// Runs the steps in dependency order. An exception from one of them ends the build, and the
// objects made so far are not removed here.
void RunnerBuilder::Build() {
    SceneObject& managers = kit.Make("Managers");
    managers.AddComponent<game::ZObjectMgr>();
    SceneObject& cameraObject = BuildCamera();
    SceneObject& street = BuildStreet();
    const std::string droppingPrefab = RegisterDroppingTemplate();
    game::RunnerScene& gs = BuildController(cameraObject);
    BuildBird(gs, droppingPrefab);
    BuildCrowd(gs);
    BuildBallAndCake(gs, street);
    BuildCheckers();
    BuildHud(gs);
}

} // namespace

// The document loads while the builder is being initialised, so an unreadable one throws before
// Build starts. The builder may end with this call because the HUD handlers capture the controller
// and the dropping template holds copies.
void BuildRunnerScene(engine::Scene& scene) {
    RunnerBuilder builder{SceneKit(scene)};
    builder.Build();
}

} // namespace content
