// SPDX-License-Identifier: MIT
#include "content/playfield_builder.h"

#include "content/scene_kit.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/camera.h"
#include "engine/render/camera_cover.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "gameplay/hole.h"
#include "gameplay/k_can.h"
#include "gameplay/k_chicken.h"
#include "gameplay/k_score_checker.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Builds the kick game's world from the playfield document: camera and sky, ground, kicker, decor,
// can, pole with its cups, and the surfaces that judge a miss. The steps share a Playfield, and
// later ones use what earlier ones stored there: the can needs the leg, the decor needs the camera
// and the die strip needs the pole's root, so the order in BuildPlayfield matters. A cup's target
// zone carries the score checker, while its rim zones carry a die checker and the outer surfaces
// carry the "Die" tag. BuildParticles fills in the effects separately.
SceneObject& BuildCamera(SceneKit& kit) {
    const ContentDoc& pf = kit.playfield;
    engine::Camera& camera = kit.MainCamera(pf.Vec3("camera.position"), pf.Color("camera.background"));
    // The sky grows to cover a window of any shape.
    const Vec2 sky = pf.Vec2("sky.halfSize");
    SceneObject& skyObject = SceneKit::Sky(camera, pf.String("sky.sprite"), sky, kit.Order("sky"));
    // The cover gets the same half size the sky was built with, so the two must change together.
    skyObject.AddComponent<engine::CameraCover>().halfSize = sky;
    return camera.object();
}

void BuildGround(SceneKit& kit) {
    const ContentDoc& pf = kit.playfield;
    SceneObject& ground = kit.Make("Ground", nullptr, pf.Vec3("ground.center"));
    ground.SetTag("Ground");
    const Vec2 size = pf.Vec2("ground.size");
    SceneKit::Box(ground, size).SetFriction(pf.Float("ground.friction"));
    // Earth below, then the grass strip tiled along the top.
    // The earth and the grass run on past the body's ends, so a wide screen never sees where they stop.
    const float top = size.y / 2, left = -size.x / 2 - pf.Float("ground.sceneryMargin", 0),
                strip = pf.Float("ground.stripDepth");
    // Coordinates are relative to the ground's centre. The earth reaches up to the middle of the
    // grass strip, so no gap opens between them: with a height of 2 and a strip of 0.4, top is 1,
    // the earth ends at 0.8 and the grass spans 0.6 to 1.
    kit.FitSprite("Earth", ground, pf.String("ground.earthSprite"), left, -top - pf.Float("ground.earthDepth"), -left,
                  top - strip * 0.5f, kit.Order("earth"));
    const float tile = pf.Float("ground.tile"), overlap = pf.Float("ground.tileOverlap");
    int i = 0;
    // The last tile may run past the right end: from -10 to 10 with a tile of 3 there are seven
    // tiles, and the last covers 8 to 11. The tile size must be above 0 or the loop would not end.
    for (float x = left; x < -left; x += tile)
        // A hair of overlap hides the seams between tiles.
        kit.FitSprite("GrassTile" + std::to_string(i++), ground, pf.String("ground.sprite"), x - overlap, top - strip,
                      x + tile + overlap, top, kit.Order("grass"));
}

void BuildKicker(SceneKit& kit, Playfield& p) {
    const ContentDoc& pf = kit.playfield;
    p.kickerBody = &kit.Sprite("Kicker", nullptr, pf.Vec3("kicker.body.position"), pf.String("kicker.body.sprite"),
                               kit.Order("kicker"));
    const float bodyScale = pf.Float("kicker.body.scale", 1);
    p.kickerBody->transform().SetLocalScale({bodyScale, bodyScale, 1});
    // This object stands at the hip and is the pivot: the sprite hangs from it at an offset, so
    // turning the leg swings the sprite about the hip.
    p.leg = &kit.Make("KickerLeg", nullptr, pf.Vec3("kicker.hip"));
    SceneObject& legSprite =
        kit.Sprite("LegSprite", p.leg, pf.Vec3("kicker.leg.offset"), pf.String("kicker.leg.sprite"), kit.Order("leg"));
    const float legScale = pf.Float("kicker.leg.scale", 1);
    // The scale goes on the sprite and not on the leg object, so other children of the leg, such
    // as the can's spawn point, keep their distances.
    legSprite.transform().SetLocalScale({legScale, legScale, 1});
}

void BuildDecor(SceneKit& kit, SceneObject& cameraObject) {
    SceneObject& decor = kit.Make("Decor");
    // An entry without "onCamera" stays fixed in the world; one without "sprite" makes at() throw.
    for (const auto& d : kit.playfield.At("decor")) {
        // The sun and the clouds hang on the camera, so every band of levels shows them.
        SceneObject& holder = d.value("onCamera", false) ? cameraObject : decor;
        SceneKit::FitRect(d.at("sprite").get<std::string>(), holder, kit.playfield, d, "decor",
                          kit.Order("decor"));
    }
}

// Needs p.leg, so the kicker must be built first.
void BuildCan(SceneKit& kit, Playfield& p) {
    const ContentDoc& pf = kit.playfield;
    p.chicken = &p.leg->AddComponent<game::KChicken>();
    // The spawn point is a child of the leg and given relative to the hip, so it moves with the
    // leg.
    SceneObject& spawn = kit.Make("CanSpawn", p.leg, pf.Vec3("kicker.canSpawn"));
    // The can has no parent and starts at the spawn's world position, so it can fly free of the
    // leg. With the hip at (-2, 1) and the spawn at (0.5, -1), it starts at (-1.5, 0).
    SceneObject& can = kit.Sprite("Can", nullptr, spawn.transform().position(), pf.String("can.sprite"), kit.Order("can"));
    auto& body = can.AddComponent<engine::RigidBody2D>();
    body.SetMass(pf.Float("can.mass"));
    body.SetDrag(pf.Float("can.drag"));
    body.SetAngularDrag(pf.Float("can.angularDrag"));
    auto& box = SceneKit::Box(can, pf.Vec2("can.size"));
    box.SetFriction(pf.Float("can.friction"));
    box.SetBounciness(pf.Float("can.bounciness"));
    can.AddComponent<game::KCan>().m_sfxCan.m_listAudio = SceneKit::Clips(pf, "can.impactClips");
    p.chicken->m_objectCan = &can;
    p.chicken->m_objectCanSpawn = &spawn;
    p.can = &can;
}

// The cup's origin is the middle of its underside, so y runs from 0 to h. The index serves the
// error text and the fallback name, such as "cup0".
void BuildCup(SceneKit& kit, SceneObject& holder, const nlohmann::json& cup, int index, game::Hole& hole) {
    const ContentDoc& pf = kit.playfield;
    const std::string where = "content/playfield.json: 'cups[" + std::to_string(index) + "]'";
    if (!cup.is_object() || !cup.contains("width") || !cup.contains("wallHeight") || !cup.contains("thickness"))
        throw ContentError(where + " needs width, wallHeight and thickness");
    const float w = cup["width"].get<float>(), h = cup["wallHeight"].get<float>(), t = cup["thickness"].get<float>();
    SceneObject& variant = kit.Make(cup.value("name", "cup" + std::to_string(index)), &holder);
    // The picture is optional; the boxes below are built from the measurements either way.
    if (cup.contains("sprite"))
        kit.FitSprite("CupSprite", variant, cup["sprite"].get<std::string>(), -w / 2, 0, w / 2, h, kit.Order("cup"));
    // A U of three solid boxes; the target zone fills the inside, fail zones sit on the rims so a can
    // leaning on the rim is a miss.
    SceneKit::Box(variant, {w, t}, {0, t / 2});
    // Walls are moved in by half their thickness so that their outer faces meet the cup's edges.
    // With w = 2 and t = 0.2 their centres are at -0.9 and 0.9.
    SceneKit::Box(variant, {t, h}, {-w / 2 + t / 2, h / 2});
    SceneKit::Box(variant, {t, h}, {w / 2 - t / 2, h / 2});
    const float inside = h - t;
    // The centre is a fraction of the inner height, measured from the floor's top: with h = 1.5, t
    // = 0.2 and a fraction of 0.5, y is 0.2 + 1.3 * 0.5 = 0.85.
    SceneObject& target = kit.Make("target_zone", &variant, {0, t + inside * pf.Float("targetZone.centre"), 0});
    // The inset is taken off the inner width as a whole, half on either side: 2 - 0.4 - 0.1 gives
    // 1.5.
    SceneKit::Box(target, {w - 2 * t - pf.Float("targetZone.inset"), inside * pf.Float("targetZone.fill")}, {}, true);
    target.AddComponent<game::KScoreChecker>();
    const Vec2 rim = pf.Vec2("rimZone.size");
    // Side -1 is the left wall and 1 the right. The zone is centred over the wall and raised by
    // half its own height, so its lower edge rests on the wall's top.
    for (int side : {-1, 1}) {
        SceneObject& zone = kit.Make(side < 0 ? "rim_zone_left" : "rim_zone_right", &variant,
                                     {static_cast<float>(side) * (w / 2 - t / 2), h + rim.y / 2, 0});
        SceneKit::Box(zone, rim, {}, true);
        zone.AddComponent<game::KDieChecker>();
    }
    // A little flag on the far rim marks the target.
    const float mast = pf.Float("pole.flag.mastHeight"), half = pf.Float("pole.flag.mastHalfWidth");
    const float rimX = w / 2 - t / 2;
    kit.FitSprite("Mast", variant, pf.String("pole.flag.mastSprite"), rimX - half, h, rimX + half, h + mast,
                  kit.Order("flag"));
    // The flag's position is measured down from the top of the mast by the drop.
    kit.Sprite("Flag", &variant, {rimX, h + mast - pf.Float("pole.flag.drop"), 0}, pf.String("pole.flag.sprite"),
               kit.Order("flag"));
    // Cups are listed in document order, so moving an entry changes its index in the Hole.
    hole.m_listHoles.push_back(&variant);
}

void BuildPole(SceneKit& kit, Playfield& p) {
    const ContentDoc& pf = kit.playfield;
    // The root and the pole are separate objects: the post and cups hang on the pole, the die
    // strip on the root, so moving the pole alone leaves the strip where it is.
    p.poleRoot = &kit.Make("PoleRoot", nullptr, pf.Vec3("pole.rootPosition"));
    p.pole = &kit.Make("Pole", p.poleRoot);
    const Vec2 post = pf.Vec2("pole.post.size");
    // Lowered by half its height, so the post's top is at the pole's origin, the level where the
    // cups' undersides stand.
    SceneObject& postObject = kit.Make("Post", p.pole, {0, -post.y / 2, 0});
    SceneKit::Box(postObject, post);
    // Behind the ground, which hides the part of the post that stands in it.
    kit.FitSprite("PostSprite", postObject, pf.String("pole.post.sprite"), -post.x / 2, -post.y / 2, post.x / 2,
                  post.y / 2, kit.Order("post"));
    p.holeHolder = &kit.Make("HoleHolder", p.pole);
    auto& hole = p.holeHolder->AddComponent<game::Hole>();
    int index = 0;
    for (const auto& cup : pf.At("cups")) BuildCup(kit, *p.holeHolder, cup, index++, hole);
}

void BuildDieStrip(SceneKit& kit, SceneObject& poleRoot) {
    const ContentDoc& pf = kit.playfield;
    SceneObject& die = kit.Make("DieStrip", &poleRoot, pf.Vec3("dieStrip.offset"));
    die.SetTag("Die");
    const Vec2 size = pf.Vec2("dieStrip.size");
    SceneKit::Box(die, size);
    const float overhang = pf.Float("dieStrip.spikeOverhang");
    // One spike picture per whole unit of width: a width of 4 gives four, starting at -2, -1, 0
    // and 1.
    for (int i = 0; i < static_cast<int>(size.x); ++i) {
        const float x = -size.x / 2 + static_cast<float>(i);
        // The picture rises above the box by the overhang, so the tips stick out past the surface
        // that counts.
        kit.FitSprite("Spikes" + std::to_string(i), die, pf.String("dieStrip.sprite"), x, -size.y / 2, x + 1,
                      size.y / 2 + overhang, kit.Order("spikes"));
    }
}

/// Beyond the ground's ends and below it the world is closed by fail surfaces, so a can kicked off the
/// playfield is judged a miss instead of falling for ever.
void BuildFailZones(SceneKit& kit) {
    for (const auto& zone : kit.playfield.At("failZones")) {
        const std::string where = "content/playfield.json: 'failZones'";
        if (!zone.is_object() || !zone.contains("center") || !zone.contains("size"))
            throw ContentError(where + " entries need a center and a size");
        SceneObject& wall =
            kit.Make(zone.value("name", "FailZone"), nullptr, ContentDoc::ParseVec3(zone["center"], where));
        wall.SetTag("Die");
        const Vec3 size = ContentDoc::ParseVec3(zone["size"], where);
        // The size is read as three numbers, but the box is flat and z is dropped.
        SceneKit::Box(wall, {size.x, size.y});
    }
}

} // namespace

Playfield BuildPlayfield(SceneKit& kit) {
    Playfield p;
    p.camera = &BuildCamera(kit);
    BuildGround(kit);
    BuildKicker(kit, p);
    BuildDecor(kit, *p.camera);
    BuildCan(kit, p);
    BuildPole(kit, p);
    BuildDieStrip(kit, *p.poleRoot);
    BuildFailZones(kit);
    return p;
}

// Takes a Playfield that BuildPlayfield has returned, which leaves these three effects unset. The
// names passed here pick the effects from the playfield document.
void BuildParticles(SceneKit& kit, Playfield& p) {
    p.particle = &kit.Particles("Particle", kit.playfield);
    p.particlePerfect = &kit.Particles("ParticlePerfect", kit.playfield);
    p.hitParticle = &kit.Particles("HitParticle", kit.playfield);
}

} // namespace content
