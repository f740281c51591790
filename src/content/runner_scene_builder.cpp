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
#include "content/hud_builder.h"
#include "content/menu_layer_builder.h"
#include "content/ui_parts.h"
#include "content/scene_kit.h"
#include "content/scenes.h"
#include "content/services_builder.h"
#include "content/shop_catalog.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/world_text.h"
#include "engine/ui/ui_pointer_events.h"
#include "framework/z_game_mgr.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

/// A body that floats over the street: no gravity and no turning.
void FloatingBody(SceneObject& o, float mass) {
    // The bird and the runners share this setup; the ball, the cake and the droppings get plain
    // bodies instead.
    auto& body = o.AddComponent<engine::RigidBody2D>();
    body.SetGravityScale(0);
    body.SetFreezeRotation(true);
    body.SetMass(mass);
}

// Assembles the runner style's scene around one controller, RunnerScene. Build first makes what
// the controller and the bird depend on: the game manager with this style's mode, the camera, the
// street and the droppings' template. It then creates the controller, and the bird, crowd, ball,
// cake and HUD steps each store their objects in it. The menu layer and the services come last
// because they are handed the filled controller. Numbers come from `doc`, while shared texts and
// helpers come from `kit`.
struct RunnerBuilder {
    SceneKit kit;
    ContentDoc doc = ContentDoc::Load("runner");

    void Build();
    /// The camera with the sky behind the street.
    SceneObject& BuildCamera();
    SceneObject& BuildStreet();
    /// Registers the droppings' template; returns its resource path.
    std::string RegisterDroppingTemplate();
    /// The controller with its settings, effects, sounds, prices and colours.
    game::RunnerScene& BuildController(SceneObject& cameraObject);
    game::RunnerSettings Settings();
    void BuildBird(game::RunnerScene& gs, const std::string& droppingPrefab);
    /// The bird's sprite, flapping its wings.
    SceneObject& BuildWings(SceneObject& birdObject);
    void BuildCrowd(game::RunnerScene& gs);
    /// Runner `index` of the crowd with its body, before its figure, props and cheer.
    game::MTEnemy& BuildEnemy(SceneObject& crowd, int index);
    /// The props a runner carries, each hidden until its state shows it.
    void BuildProps(game::MTEnemy& e);
    /// The cheer over a runner's head.
    engine::WorldText& BuildChant(SceneObject& enemy);
    void BuildBallAndCake(game::RunnerScene& gs, SceneObject& street);
    void BuildCheckers();
    void BuildHud(game::RunnerScene& gs);
    /// The hidden banner content/runner.json lays out under 'hud.banners.<key>'.
    SceneObject* BuildBanner(SceneObject& canvas, const std::string& key);
};

// Copies the values out of the document, so the controller needs no access to it once the game
// runs. The base, per-level and cap figures are passed on as they stand; no level is worked into
// them here.
game::RunnerSettings RunnerBuilder::Settings() {
    game::RunnerSettings s;
    s.levelKey = doc.String("mode.saveName");
    // A zero or negative value becomes 1, so a level is worth at least one point in whatever is
    // computed from it.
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
    // One pair holds a range, lower bound first: {0.9, 1.1} gives a minimum of 0.9 and a maximum
    // of 1.1. The order isn't checked here, and the same holds for the ball's x range below.
    const Vec2 scale = doc.Vec2("play.spawn.scale");
    s.enemyScaleMin = scale.x, s.enemyScaleMax = scale.y;
    s.turningShare = doc.Float("play.spawn.turningShare");
    s.chantSets = doc.Int("play.spawn.chantSets");
    // Emptied first so that the document's list replaces whatever the settings start with instead
    // of adding to it.
    s.propStates.clear();
    // Weights become repeats, so an even pick from the list follows them. State 0 with weight 3
    // and state 2 with weight 1 give {0, 0, 0, 2}, where state 0 comes up three times in four. A
    // missing weight counts as 1, and a weight of 0 leaves the state out, though its range is
    // still checked.
    for (const auto& p : doc.At("enemies.propStates")) {
        const int state = p.at("state").get<int>();
        if (state < 0 || state > 6)
            throw ContentError("content/runner.json: a prop state must lie in 0..6");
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
    // The style's own words, with the others' in content/texts.json.
    const ContentDoc& texts = kit.texts;
    s.levelCaption = texts.String("styles.runner.levelCaption");
    s.levelUp = texts.String("styles.runner.levelUp");
    s.hitMessages = texts.StringList("styles.runner.hitMessages");
    s.missMessages = texts.StringList("styles.runner.missMessages");
    return s;
}

// The whole crowd is made up front and hidden. m_crowd and m_crowdFigures run in parallel: index i
// in both is the same runner, so a change that adds to one must add to the other.
void RunnerBuilder::BuildCrowd(game::RunnerScene& gs) {
    const Vec2 figureSize = doc.Vec2("enemies.figureSize");
    const std::vector<std::string> figures = doc.StringList("enemies.figures");
    // Must come before the loop, where the modulo by the number of figures would otherwise divide
    // by zero.
    if (figures.empty())
        throw ContentError("content/runner.json: 'enemies.figures' needs a sprite");
    const int count = doc.Int("enemies.count");
    SceneObject& crowd = kit.Make("Crowd");
    for (int i = 0; i < count; ++i) {
        game::MTEnemy& e = BuildEnemy(crowd, i);
        // Figures are dealt out in turn. With 3 figures and 8 runners, the runners take figures 0,
        // 1, 2, 0, 1, 2, 0, 1.
        SceneObject& figure =
            SceneKit::FitCentred("Figure", e.object(), figures[static_cast<size_t>(i) % figures.size()],
                                 figureSize, doc.Int("enemies.order"));
        BuildProps(e);
        e.m_textChant = &BuildChant(e.object());
        // Hides the runner with everything hanging from it. The props are also switched off one by
        // one, so activating the runner again doesn't show them.
        e.object().SetActive(false);
        gs.m_crowd.push_back(&e);
        gs.m_crowdFigures.push_back(&figure);
    }
    gs.m_figureSprites = figures;
}

// The tag, the body and the box are in place before MTEnemy is added, so the component can find
// them on its own object from the start.
game::MTEnemy& RunnerBuilder::BuildEnemy(SceneObject& crowd, int index) {
    SceneObject& o = kit.Make("Enemy" + std::to_string(index), &crowd);
    o.SetTag("Enemy");
    FloatingBody(o, doc.Float("enemies.mass"));
    SceneKit::Box(o, doc.Vec2("enemies.size"))
        .SetCollisionGroup(doc.Int("enemies.collisionGroup")); // runners pass through each other
    auto& e = o.AddComponent<game::MTEnemy>();
    e.m_audioDie = SceneKit::Clip(doc.String("enemies.dieClip"));
    return e;
}

// Each key serves twice: "umbrella" reads 'enemies.props.umbrella' and names the object
// Prop_umbrella. The rectangles are in the runner's own units, so the props grow and shrink with
// its scale. Mind the spelling: the document's key is "placard", the field's name differs.
void RunnerBuilder::BuildProps(game::MTEnemy& e) {
    auto prop = [&](const char* key) {
        const std::string at = std::string("enemies.props.") + key;
        SceneObject& p = SceneKit::FitRect(std::string("Prop_") + key, e.object(), doc, doc.At(at), at);
        p.SetActive(false);
        return &p;
    };
    e.m_objectUmbrella = prop("umbrella");
    e.m_objectSkateboard = prop("skateboard");
    e.m_objectPlackard = prop("placard");
    e.m_objectBird = prop("bird");
}

engine::WorldText& RunnerBuilder::BuildChant(SceneObject& enemy) {
    const Vec2 at = doc.Vec2("enemies.chant.offset");
    // The enemy keeps its label at a scale of 0.01; a holder scaled by 100 gives the label its size in
    // world units.
    SceneObject& holder = kit.Make("ChantHolder", &enemy, {at.x, at.y, 0});
    // The offset is the holder's own position under the runner, so it stays in the runner's units
    // and isn't stretched by this scale.
    holder.transform().SetLocalScale({100, 100, 1});
    SceneObject& chant = kit.Make("Chant", &holder);
    // 100 times 0.01 is 1, so across the screen the label ends up at the runner's own scale and
    // the size from the document counts directly.
    chant.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    engine::WorldText& label = SceneKit::WorldLabel(chant, doc.Float("enemies.chant.size"),
                                                    doc.Color("enemies.chant.color"), doc.Int("enemies.chant.order"));
    // The colour decides whether there is an outline; the share is read only when the colour is
    // present.
    if (doc.Has("enemies.chant.outline.color"))
        label.SetOutline(doc.Color("enemies.chant.outline.color"), doc.Float("enemies.chant.outline.share"));
    return label;
}

// Starts from the shared HUD canvas, then adds this style's labels and banners and stores them in
// the controller. The canvas has to come first, as the labels and banners are made its children.
void RunnerBuilder::BuildHud(game::RunnerScene& gs) {
    // The play control fills the screen behind everything: a tap drops, a hold dives.
    const Hud hud = BuildHudCanvas(kit);
    // The pointer's position is ignored, so the whole screen works as one button. Both handlers
    // hold the controller by reference, which must outlive the play control.
    hud.playControl->AddOnDown([&gs](Vec2) { gs.PressDown(); });
    hud.playControl->AddOnUp([&gs](Vec2) { gs.PressUp(); });
    SceneObject& canvas = *hud.canvas;
    const engine::Color color = doc.Color("hud.textColor");
    // The key is both the object's name and its place in the document: "text_level" is laid out by
    // 'hud.texts.text_level'. Labels start blank, and 'hud.textOutline' is passed as the outline
    // shared by the labels.
    auto text = [&](const std::string& key) {
        engine::UiText* t = PlacedText(kit, canvas, doc, "hud.texts." + key, key, "", color);
        ui::Halo(*t, doc, "hud.texts." + key + ".outline", "hud.textOutline");
        return t;
    };
    gs.m_textLevel = text("text_level");
    gs.m_textScore = text("text_score");
    gs.m_textHit = text("text_hit");
    gs.m_textMiss = text("text_miss");
    gs.m_objectMiss = BuildBanner(canvas, "banner_miss");
    gs.m_objectHeadshot = BuildBanner(canvas, "banner_headshot");
    gs.m_objectTutorial = BuildBanner(canvas, "tutorial");
}

// Translates one entry of the document into a BannerLook and leaves the making to Banner. The
// text's colour is shared with the HUD's labels, while the plate's colour, the font and the layout
// belong to the banner.
SceneObject* RunnerBuilder::BuildBanner(SceneObject& canvas, const std::string& key) {
    const std::string k = "hud.banners." + key;
    BannerLook look;
    look.pos = doc.Vec2(k + ".pos");
    look.size = doc.Vec2(k + ".size");
    look.plate = true;
    look.plateColor = doc.Color(k + ".color");
    // A ribbon as the kick game's, when the style names its picture; else a plain plate of the colour.
    if (doc.Has(k + ".image"))
        look.plateSprite = doc.String(k + ".image");
    look.text = doc.String(k + ".text");
    look.font = doc.Int(k + ".font");
    look.textColor = doc.Color("hud.textColor");
    // The outline comes whole from one place: the banner's own entry if it has a colour there,
    // otherwise the HUD's shared one. Colour and width are never mixed between the two. If neither
    // has a colour, the look keeps its default outline.
    const std::string halo = doc.Has(k + ".outline.color") ? k + ".outline" : "hud.textOutline";
    if (doc.Has(halo + ".color")) {
        look.outlineColor = doc.Color(halo + ".color");
        look.outlineWidth = doc.Float(halo + ".width");
    }
    return Banner(kit, canvas, key, look);
}

SceneObject& RunnerBuilder::BuildCamera() {
    // MainCamera sets the tag, the background and the camera manager but not the view's size,
    // which is therefore set on the next line.
    engine::Camera& camera = kit.MainCamera(doc.Vec3("camera.position"), doc.Color("camera.background"));
    camera.SetOrthographicSize(doc.Float("camera.orthoSize"));
    // The sky is a child of the camera and moves with it, unlike the street's pieces. The document
    // gives half its size, so {5, 9} makes a picture 10 wide and 18 high. The low sorting order
    // puts it behind pieces with a higher one.
    SceneKit::Sky(camera, doc.String("background.sky.sprite"), doc.Vec2("background.sky.halfSize"), -100);
    return camera.object();
}

// The pieces are named Decor0, Decor1 and so on in the document's order. An error in a rectangle
// names the list, not the piece. The street is returned because the awning's picture is hung from
// it later.
SceneObject& RunnerBuilder::BuildStreet() {
    SceneObject& street = kit.Make("Street");
    int index = 0;
    for (const auto& d : doc.At("background.decor"))
        SceneKit::FitRect("Decor" + std::to_string(index++), street, doc, d, "background.decor");
    return street;
}

// Every value is read here, before registration, and copied into the lambda. The lambda can then
// run after this builder and its document are gone, and a bad key fails while the scene is built
// instead of when the first dropping is made.
std::string RunnerBuilder::RegisterDroppingTemplate() {
    const std::string templateName = doc.String("dropping.template");
    const Vec2 dropSize = doc.Vec2("dropping.size");
    const float dropMass = doc.Float("dropping.mass");
    const std::string dropSprite = doc.String("dropping.sprite");
    const int dropOrder = doc.Int("dropping.order");
    const std::string path = "Prefabs/" + templateName;
    engine::Engine::Current().resources().RegisterPrefab(
        path, {templateName, [=](SceneObject& root) {
                   root.SetTag("Player");
                   root.AddComponent<engine::RigidBody2D>().SetMass(dropMass);
                   SceneKit::Box(root, dropSize);
                   SceneKit::AddSprite(root, dropSprite, dropOrder);
               }});
    return path;
}

// Sets what doesn't depend on the other actors. On return the bird, crowd, ball, cake and label
// pointers are still to be filled by the later steps.
game::RunnerScene& RunnerBuilder::BuildController(SceneObject& cameraObject) {
    auto& gs = kit.Make("GameScene").AddComponent<game::RunnerScene>();
    gs.m_settings = Settings();
    gs.m_backSceneIndex = kGameScene;
    gs.m_objectCamera = &cameraObject;
    // Both effects take their burst count and lifetime from this style's document, and both start
    // hidden.
    gs.m_objectHitParticle = &kit.Particles("HitParticle", doc);
    gs.m_objectParticlePerfect = &kit.Particles("ParticlePerfect", doc);
    WireVerdictSounds(gs);
    {
        // The coin display shows the shared balance against the kick game's next price.
        const ShopCatalog shop = ShopCatalog::Read(ContentDoc::Load("shop"));
        // The prices and the coin limit are copied, so the catalog can go at the end of this
        // block.
        gs.m_listPrices = shop.prices;
        gs.m_maxCoins = shop.maxCoins;
    }
    // The colours for a hit and a miss are shared through the texts document; the success colour
    // is this style's own HUD colour.
    gs.m_colorTextCorrect = kit.texts.Color("colors.textCorrect");
    gs.m_colorTextMiss = kit.texts.Color("colors.textMiss");
    gs.m_colorTextSuccess = doc.Color("hud.textColor");
    return gs;
}

// The start position is stored in the controller and used to place the bird, so the two agree.
// `droppingPrefab` must be a path that is already registered.
void RunnerBuilder::BuildBird(game::RunnerScene& gs, const std::string& droppingPrefab) {
    gs.m_birdStart = doc.Vec3("bird.start");
    SceneObject& birdObject = kit.Make("Bird", nullptr, gs.m_birdStart);
    FloatingBody(birdObject, doc.Float("bird.mass"));
    birdObject.AddComponent<engine::CircleCollider2D>().SetRadius(doc.Float("bird.radius"));
    auto& bird = birdObject.AddComponent<game::MTCharacter>();
    bird.m_defaultScale = doc.Float("bird.scale");
    bird.m_currentMode = doc.Int("bird.variant");
    bird.m_spriteObject = &BuildWings(birdObject);
    const Vec2 hair = doc.Vec2("bird.hairRoot");
    bird.m_objectHairRoot = &kit.Make("HairRoot", &birdObject, {hair.x, hair.y, 0});
    bird.m_rootParticle = &kit.Make("RootParticle", &birdObject);
    bird.m_objectParticle = &kit.Particles("BirdHitParticle", doc);
    bird.m_objectParticleChar = &kit.Particles("BirdDeathParticle", doc);
    bird.m_audioSwoosh = SceneKit::Clip(doc.String("bird.swooshClip"));
    bird.m_sfxPoopSpawn.m_listAudio = SceneKit::Clips(doc, "bird.dropClips");
    bird.m_sfxPoopDie.m_listAudio = SceneKit::Clips(doc, "bird.dropDieClips");
    // Works from the path that RegisterDroppingTemplate returned, which is why Build registers the
    // template before it makes the bird.
    bird.m_prefabPoop = engine::Engine::Current().resources().LoadPrefab(droppingPrefab);
    // A root outside the bird, so that what hangs from it doesn't move along with the bird.
    bird.m_rootPoop = &kit.Make("Droppings");
    // Another pair used as a range: x is passed as the first bound and y as the second.
    const Vec2 range = doc.Vec2("bird.spawnRange");
    bird.SetSpawnRange(range.x, range.y);
    gs.m_bird = &bird;
}

// The scale is worked out from the first frame alone and stays while the animator changes sprites,
// so the frames should share one world size and pivot. If the first frame is 2 wide and is fitted
// to 1, the scale is 0.5, and a later frame 3 wide would show 1.5 wide.
SceneObject& RunnerBuilder::BuildWings(SceneObject& birdObject) {
    const std::vector<std::string> frames = doc.StringList("bird.sprite.frames");
    if (frames.empty())
        throw ContentError("content/runner.json: 'bird.sprite.frames' needs a sprite");
    SceneObject& sprite = SceneKit::FitCentred("BirdSprite", birdObject, frames.front(),
                                               doc.Vec2("bird.sprite.size"), doc.Int("bird.sprite.order"));
    auto& wings = sprite.AddComponent<engine::SpriteAnimator>();
    wings.frames = frames;
    wings.framesPerSecond = doc.Float("bird.sprite.fps");
    return sprite;
}

/// The falling ball, and the cake on its awning.
void RunnerBuilder::BuildBallAndCake(game::RunnerScene& gs, SceneObject& street) {
    SceneObject& ballObject = kit.Make("Ball");
    ballObject.SetTag("Die"); // the bird must not touch it
    ballObject.AddComponent<engine::RigidBody2D>().SetMass(doc.Float("ball.mass"));
    // The radius sets both the collider and the picture, which is fitted to the diameter: 0.3
    // gives a picture 0.6 by 0.6. What the player sees is then what collides.
    const float ballRadius = doc.Float("ball.radius");
    ballObject.AddComponent<engine::CircleCollider2D>().SetRadius(ballRadius);
    SceneKit::FitCentred("BallSprite", ballObject, doc.String("ball.sprite"),
                         {2 * ballRadius, 2 * ballRadius}, doc.Int("ball.order"));
    gs.m_ball = &ballObject.AddComponent<game::Ball>();
    ballObject.SetActive(false);

    // The awning is two objects: an unseen box placed by 'center' and 'size', and a picture under
    // the street placed by the 'rect' of the same entry. Nothing ties them together, so move or
    // resize both.
    const Vec2 awningAt = doc.Vec2("cake.awning.center");
    SceneObject& awning = kit.Make("Awning", nullptr, {awningAt.x, awningAt.y, 0});
    SceneKit::Box(awning, doc.Vec2("cake.awning.size"));
    SceneKit::FitRect("AwningSprite", street, doc, doc.At("cake.awning"), "cake.awning");
    // Kept in the controller as well as used for placing, so the cake's starting point is still
    // known after it has moved.
    gs.m_cakeStart = doc.Vec3("cake.start");
    SceneObject& cake = kit.Make("Cake", nullptr, gs.m_cakeStart);
    // The cake gets a body and can be moved by physics; the awning beneath it has only a box.
    cake.AddComponent<engine::RigidBody2D>();
    const Vec2 cakeSize = doc.Vec2("cake.size");
    SceneKit::Box(cake, cakeSize);
    cake.AddComponent<game::Cake>();
    SceneKit::FitCentred("CakeSprite", cake, doc.String("cake.sprite"), cakeSize, doc.Int("cake.order"));
    gs.m_cake = &cake;
}

/// The removal triggers below the street and beyond both sides.
void RunnerBuilder::BuildCheckers() {
    // The boxes are triggers, so objects pass into them and are noticed instead of bouncing off.
    // The empty offset is there to reach the trigger argument.
    auto checker = [&](const std::string& name, Vec2 at, Vec2 size) {
        SceneObject& o = kit.Make(name, nullptr, {at.x, at.y, 0});
        SceneKit::Box(o, size, {}, true);
        o.AddComponent<game::DieChecker>();
    };
    checker("BottomChecker", doc.Vec2("checkers.bottom.center"), doc.Vec2("checkers.bottom.size"));
    // One distance serves both sides: 6 puts the checkers at x = -6 and x = 6, both at height 0
    // and of the same size.
    const float side = doc.Float("checkers.sideX");
    checker("LeftChecker", {-side, 0}, doc.Vec2("checkers.sideSize"));
    checker("RightChecker", {side, 0}, doc.Vec2("checkers.sideSize"));
}

void RunnerBuilder::Build() {
    // The game manager of every style (its settings, the reminders), with this style's mode after the
    // kick game's. No pool object here: the pool is made on first use and kept for the run.
    game::ZGameMgr& gameMgr = BuildGameManager(kit);
    // The returned index is kept until the controller exists and is stored in it near the end.
    const int runnerMode = AddStyleMode(gameMgr, doc);
    SceneObject& cameraObject = BuildCamera();
    SceneObject& street = BuildStreet();
    const std::string droppingPrefab = RegisterDroppingTemplate();
    game::RunnerScene& gs = BuildController(cameraObject);
    BuildBird(gs, droppingPrefab);
    BuildCrowd(gs);
    BuildBallAndCake(gs, street);
    BuildCheckers();
    BuildHud(gs);
    // Set before the menu layer and the services receive the controller, so they can already read
    // the mode from it.
    gs.m_fixedMode = runnerMode;
    BuildMenuLayer(kit.scene, gs, SceneKit::Clip("button"), MenuOf::OTHER_STYLE);
    BuildServices(kit.scene, gs, gameMgr);
}

} // namespace

void BuildRunnerScene(engine::Scene& scene) {
    // Creating the builder loads the kit's documents and then the runner's, so a load that fails
    // does so before an object is added to the scene.
    RunnerBuilder builder{SceneKit(scene)};
    builder.Build();
}

} // namespace content
