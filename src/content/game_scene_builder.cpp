// SPDX-License-Identifier: MIT
#include "content/game_scene_builder.h"

#include "content/content_doc.h"
#include "engine/camera.h"
#include "engine/collider_2d.h"
#include "engine/engine.h"
#include "engine/particle_system.h"
#include "engine/rigid_body_2d.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_text.h"
#include "framework/z_camera_mgr.h"
#include "framework/z_game_mgr.h"
#include "framework/z_object_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/hole.h"
#include "gameplay/k_can.h"
#include "gameplay/k_chicken.h"
#include "gameplay/k_score_checker.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

struct Builder {
    engine::Scene& scene;
    ContentDoc playfield = ContentDoc::Load("playfield");
    ContentDoc levels = ContentDoc::Load("levels");
    ContentDoc modes = ContentDoc::Load("modes");
    ContentDoc texts = ContentDoc::Load("texts");
    ContentDoc settings = ContentDoc::Load("settings");

    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr, Vec3 local = {}) {
        SceneObject& o = scene.CreateObject(name, parent);
        o.transform().SetLocalPosition(local);
        return o;
    }

    SceneObject& Sprite(const std::string& name, SceneObject* parent, Vec3 local, const std::string& sprite,
                        int order) {
        SceneObject& o = Make(name, parent, local);
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.SetSprite(sprite);
        r.SetSortingOrder(order);
        return o;
    }

    static engine::BoxCollider2D& Box(SceneObject& o, Vec2 size, Vec2 offset = {}, bool trigger = false) {
        auto& c = o.AddComponent<engine::BoxCollider2D>();
        c.SetSize(size);
        c.SetOffset(offset);
        c.SetTrigger(trigger);
        return c;
    }

    engine::UiText* Text(const std::string& name, SceneObject* parent, const std::string& value, int size) {
        SceneObject& o = Make(name, parent);
        auto& t = o.AddComponent<engine::UiText>();
        t.SetText(value);
        t.SetFontSize(size);
        return &t;
    }

    const engine::AudioClip* Clip(const std::string& name) {
        return engine::Engine::Current().resources().LoadClip(name);
    }

    void Build();
    void BuildCup(SceneObject& holder, const nlohmann::json& cup, int index, game::Hole& hole);
};

void Builder::BuildCup(SceneObject& holder, const nlohmann::json& cup, int index, game::Hole& hole) {
    const std::string where = "content/playfield.json: 'cups[" + std::to_string(index) + "]'";
    if (!cup.is_object() || !cup.contains("width") || !cup.contains("wallHeight") || !cup.contains("thickness"))
        throw ContentError(where + " needs width, wallHeight and thickness");
    const float w = cup["width"].get<float>(), h = cup["wallHeight"].get<float>(), t = cup["thickness"].get<float>();
    SceneObject& variant = Make(cup.value("name", "cup" + std::to_string(index)), &holder);
    if (cup.contains("sprite")) {
        auto& r = variant.AddComponent<engine::SpriteRenderer>();
        r.SetSprite(cup["sprite"].get<std::string>());
        r.SetSortingOrder(6);
    }
    // A U of three solid boxes; the target zone fills the inside, fail zones sit on the rims so a can
    // leaning on the rim is a miss.
    Box(variant, {w, t}, {0, t / 2});
    Box(variant, {t, h}, {-w / 2 + t / 2, h / 2});
    Box(variant, {t, h}, {w / 2 - t / 2, h / 2});
    SceneObject& target = Make("target_zone", &variant, {0, t + (h - t) * 0.45f, 0});
    Box(target, {w - 2 * t - 0.02f, (h - t) * 0.9f}, {}, true);
    target.AddComponent<game::KScoreChecker>();
    const Vec2 rim = playfield.Vec2("rimZone.size");
    for (int side : {-1, 1}) {
        SceneObject& zone = Make(side < 0 ? "rim_zone_left" : "rim_zone_right", &variant,
                                 {side * (w / 2 - t / 2), h + rim.y / 2, 0});
        Box(zone, rim, {}, true);
        zone.AddComponent<game::KDieChecker>();
    }
    hole.m_listHoles.push_back(&variant);
}

void Builder::Build() {
    // ---- managers ----
    SceneObject& managers = Make("Managers");
    auto& gameMgr = managers.AddComponent<game::ZGameMgr>();
    for (const auto& m : modes.At("modes")) {
        if (!m.is_object() || !m.contains("name") || !m.contains("saveName"))
            throw ContentError("content/modes.json: every mode needs a name and a saveName");
        gameMgr.m_listLeaderboard.push_back({m["name"].get<std::string>(), m["saveName"].get<std::string>(),
                                             m.value("leaderboardIOS", ""), m.value("leaderboardAndroid", "")});
    }
    if (gameMgr.m_listLeaderboard.empty()) throw ContentError("content/modes.json: the mode table is empty");
    gameMgr.RATEUS_URL_ANDROID = settings.String("links.rateUs");
    gameMgr.FOLLOWUS_URL_ANDROID = settings.String("links.followUs");
    gameMgr.LIKEUS_URL_ANDROID = settings.String("links.likeUs");
    gameMgr.MOREGAMES_URL_ANDROID = settings.String("links.moreGames");
    gameMgr.GAME_HASHTAG = settings.String("hashtag");
    gameMgr.NOTIFICATION_ID = settings.Int("notifications.id");
    gameMgr.INSTANT_NOTIFICATION_MESSAGE = settings.String("notifications.instantMessage");
    gameMgr.NOTIFICATION_MESSAGE = settings.String("notifications.message");
    gameMgr.NOTIFICATION_TIME = settings.Int("notifications.timeMinutes");
    gameMgr.UPDATE_NUMBER = settings.Int("updateNumber");
    gameMgr.m_probeAddress = settings.String("probe.address");
    gameMgr.m_probeMarker = settings.String("probe.marker");
    Make("ObjectPool").AddComponent<game::ZObjectMgr>();

    // ---- camera ----
    SceneObject& cameraObject = Make("Main Camera", nullptr, {5, 8.5f, -36.83f});
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetBackgroundColor(playfield.Color("camera.background"));
    cameraObject.AddComponent<game::ZCameraMgr>();

    // ---- world ----
    Sprite("Sky", nullptr, playfield.Vec3("sky.center"), playfield.String("sky.sprite"), -100);
    SceneObject& ground = Sprite("Ground", nullptr, playfield.Vec3("ground.center"), playfield.String("ground.sprite"), -10);
    ground.SetTag("Ground");
    Box(ground, playfield.Vec2("ground.size")).SetFriction(playfield.Float("ground.friction"));

    SceneObject& kickerBody = Sprite("Kicker", nullptr, playfield.Vec3("kicker.body.position"),
                                     playfield.String("kicker.body.sprite"), 10);
    (void)kickerBody;
    SceneObject& leg = Make("KickerLeg", nullptr, playfield.Vec3("kicker.hip"));
    Sprite("LegSprite", &leg, playfield.Vec3("kicker.leg.offset"), playfield.String("kicker.leg.sprite"), 11);
    auto& chicken = leg.AddComponent<game::KChicken>();
    SceneObject& spawn = Make("CanSpawn", &leg, playfield.Vec3("kicker.canSpawn"));

    SceneObject& can = Sprite("Can", nullptr, spawn.transform().position(), playfield.String("can.sprite"), 12);
    auto& body = can.AddComponent<engine::RigidBody2D>();
    body.SetMass(playfield.Float("can.mass"));
    body.SetDrag(playfield.Float("can.drag"));
    body.SetAngularDrag(playfield.Float("can.angularDrag"));
    auto& canBox = Box(can, playfield.Vec2("can.size"));
    canBox.SetFriction(playfield.Float("can.friction"));
    canBox.SetBounciness(playfield.Float("can.bounciness"));
    auto& kcan = can.AddComponent<game::KCan>();
    for (const auto& clip : playfield.At("can.impactClips"))
        if (const auto* c = Clip(clip.get<std::string>())) kcan.m_sfxCan.m_listAudio.push_back(c);
    chicken.m_objectCan = &can;
    chicken.m_objectCanSpawn = &spawn;

    SceneObject& poleRoot = Make("PoleRoot", nullptr, {6.53f, 2.82f, 0});
    SceneObject& pole = Make("Pole", &poleRoot);
    const Vec2 post = playfield.Vec2("pole.post.size");
    SceneObject& postObject = Sprite("Post", &pole, {0, -post.y / 2, 0}, playfield.String("pole.post.sprite"), 5);
    Box(postObject, post);
    Sprite("Flag", &pole, playfield.Vec3("pole.flag.offset"), playfield.String("pole.flag.sprite"), 4);
    SceneObject& holeHolder = Make("HoleHolder", &pole);
    auto& hole = holeHolder.AddComponent<game::Hole>();
    int index = 0;
    for (const auto& cup : playfield.At("cups")) BuildCup(holeHolder, cup, index++, hole);
    SceneObject& die = Sprite("DieStrip", &poleRoot, playfield.Vec3("dieStrip.offset"), playfield.String("dieStrip.sprite"), 3);
    die.SetTag("Die");
    Box(die, playfield.Vec2("dieStrip.size"));

    auto particle = [&](const std::string& name) {
        SceneObject& o = Make(name);
        auto& p = o.AddComponent<engine::ParticleSystem>();
        p.settings().burstCount = playfield.Int("particles.burstCount");
        p.settings().lifetime = playfield.Float("particles.lifetime");
        o.SetActive(false);
        return &o;
    };

    // ---- interface ----
    SceneObject& canvas = Make("Canvas");
    auto banner = [&](const std::string& name, const std::string& caption) {
        SceneObject& o = Make(name, &canvas);
        o.AddComponent<engine::UiText>().SetText(caption);
        o.SetActive(false);
        return &o;
    };

    // ---- the controller ----
    auto& gs = Make("GameScene").AddComponent<game::GameScene>();
    gs.m_objectCharacter = &leg;
    gs.m_scriptCharacter = &chicken;
    gs.m_objectCan = &can;
    gs.m_objectPole = &pole;
    gs.m_objectPoleRoot = &poleRoot;
    gs.m_objectHole = &holeHolder;
    gs.m_objectCamera = &cameraObject;
    gs.m_objectParticle = particle("Particle");
    gs.m_objectParticlePerfect = particle("ParticlePerfect");
    gs.m_objectHitParticle = particle("HitParticle");
    gs.m_rendererCharacterChicken = kickerBody.GetComponent<engine::SpriteRenderer>();
    gs.m_textLevel = Text("text_level", &canvas, "LEVEL", 40);
    gs.m_textScore = Text("text_score", &canvas, "0", 110);
    gs.m_textHit = Text("text_hit", &canvas, "", 34);
    gs.m_textMiss = Text("text_miss", &canvas, "", 64);
    gs.m_textMiss->object().SetActive(false);
    gs.m_textModes = Text("text_modes", &canvas, "", 34);
    gs.m_textTries2 = Text("text_tries", &canvas, "", 34);
    gs.m_objectMiss = banner("banner_miss", "MISS");
    gs.m_objectSuccess = banner("banner_success", "LEVEL COMPLETE!");
    gs.m_objectTutorial = banner("tutorial", texts.String("tutorial"));
    gs.m_objectEarned = banner("notice_earned", "+1 KICK");
    gs.m_objectNoInternet = banner("notice_no_internet", "NO INTERNET CONNECTION");
    gs.m_objectReadyUnlock = banner("notice_ready_unlock", "NEW KICKER READY!");
    gs.m_objectHeadshot = banner("banner_headshot", "HEADSHOT!");
    gs.m_objectWatchVideo = banner("prompt_watch_video", "WATCH A VIDEO?");
    gs.m_objectTarget = banner("target_marker", "");
    gs.m_objectShop = banner("ShopOverlay", "SHOP");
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
    gs.m_colorTextCorrect = texts.Color("colors.textCorrect");
    gs.m_colorTextMiss = texts.Color("colors.textMiss");
    gs.m_colorTextSuccess = texts.Color("colors.textSuccess");
    gs.m_listPolePosition = levels.Vec3List("polePositions");
    gs.m_listPolePositionQuart = levels.Vec3List("holePositions");
    gs.m_listCameraPosition = levels.Vec3List("cameraBands");
    if (gs.m_listCameraPosition.empty()) throw ContentError("content/levels.json: 'cameraBands' needs an entry");
    for (const auto& m : gameMgr.m_listLeaderboard) gs.m_listModes.push_back(m.name);

    // The play control: a press anywhere on the playfield winds the kicker, the release kicks.
    engine::Engine::Current().input().SetPointerHandler([](const engine::InputEvent& e) {
        game::GameScene* scene = game::GameScene::instance;
        if (!scene) return;
        if (e.type == engine::InputEvent::Type::POINTER_DOWN) scene->OnButtonDown();
        if (e.type == engine::InputEvent::Type::POINTER_UP) scene->OnButtonUp();
    });
}

} // namespace

void BuildGameScene(engine::Scene& scene) {
    Builder builder{scene};
    builder.Build();
}

} // namespace content
