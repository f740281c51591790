// SPDX-License-Identifier: MIT
#include "content/game_scene_builder.h"

#include <cmath>


#include "content/content_doc.h"
#include "content/reward_builder.h"
#include "content/menu_layer_builder.h"
#include "content/shop_catalog.h"
#include "content/shop_panel_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/sprite_recipe.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_pointer_events.h"
#include "engine/physics/collider_2d.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_text.h"
#include "framework/home_scene.h"
#include "framework/pause_scene.h"
#include "framework/results_scene.h"
#include "framework/z_button.h"
#include "framework/z_camera_mgr.h"
#include "framework/z_game_mgr.h"
#include "framework/z_object_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/hole.h"
#include "gameplay/k_can.h"
#include "gameplay/k_chicken.h"
#include "gameplay/k_score_checker.h"
#include "gameplay/play_control_key.h"
#include "gameplay/watch_video_offer.h"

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

    /// A sprite child of `parent` stretched over the local box [x0, x1] x [y0, y1], whatever the recipe's
    /// own size and pivot, so the art always matches the physics.
    SceneObject& FitSprite(const std::string& name, SceneObject& parent, const std::string& sprite, float x0, float y0,
                           float x1, float y1, int order) {
        engine::Vec2 size{1, 1}, pivot{0.5f, 0.5f};
        if (auto text = engine::Engine::Current().resources().LoadText("art/" + sprite + ".json")) {
            try {
                const auto recipe = engine::SpriteRecipe::Parse(*text, sprite);
                size = recipe.worldSize();
                pivot = recipe.pivot;
            } catch (const std::exception&) {
                // The renderer shows its placeholder and logs the fault once.
            }
        }
        const float w = x1 - x0, h = y1 - y0;
        SceneObject& o = Sprite(name, &parent, {x0 + pivot.x * w, y1 - pivot.y * h, 0}, sprite, order);
        o.transform().SetLocalScale({size.x > 0 ? w / size.x : 1, size.y > 0 ? h / size.y : 1, 1});
        return o;
    }

    static engine::BoxCollider2D& Box(SceneObject& o, Vec2 size, Vec2 offset = {}, bool trigger = false) {
        auto& c = o.AddComponent<engine::BoxCollider2D>();
        c.SetSize(size);
        c.SetOffset(offset);
        c.SetTrigger(trigger);
        return c;
    }

    const engine::AudioClip* Clip(const std::string& name) {
        return engine::Engine::Current().resources().LoadClip(name);
    }

    // ---- interface ----
    ContentDoc hud = ContentDoc::Load("hud");
    engine::Color textColor{};

    SceneObject& UiNode(const std::string& name, SceneObject& parent, engine::Vec2 anchor, engine::Vec2 pos,
                        engine::Vec2 size) {
        SceneObject& o = Make(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchors(anchor, anchor);
        rt.SetPivot({0.5f, 0.5f});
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
        t.SetRaycastTarget(false); // labels never take the pointer from the play control
        return t;
    }
    engine::UiImage& Picture(SceneObject& o, const std::string& sprite, engine::Color color = {1, 1, 1, 1}) {
        auto& img = o.AddComponent<engine::UiImage>();
        img.SetSprite(sprite);
        img.SetColor(color);
        return img;
    }
    SceneObject& RootCanvas(const std::string& name, int order) {
        SceneObject& o = Make(name);
        auto& canvas = o.AddComponent<engine::Canvas>();
        canvas.SetReferenceResolution(hud.Vec2("referenceResolution"));
        canvas.SetSortingOrder(order);
        return o;
    }
    engine::UiText* HudText(SceneObject& canvas, const std::string& key);
    SceneObject* Banner(SceneObject& canvas, const std::string& key);
    SceneObject& Overlay(const std::string& name, int order, const engine::AudioClip* click);

    void Build();
    void BuildCup(SceneObject& holder, const nlohmann::json& cup, int index, game::Hole& hole);
};

void Builder::BuildCup(SceneObject& holder, const nlohmann::json& cup, int index, game::Hole& hole) {
    const std::string where = "content/playfield.json: 'cups[" + std::to_string(index) + "]'";
    if (!cup.is_object() || !cup.contains("width") || !cup.contains("wallHeight") || !cup.contains("thickness"))
        throw ContentError(where + " needs width, wallHeight and thickness");
    const float w = cup["width"].get<float>(), h = cup["wallHeight"].get<float>(), t = cup["thickness"].get<float>();
    SceneObject& variant = Make(cup.value("name", "cup" + std::to_string(index)), &holder);
    if (cup.contains("sprite")) FitSprite("CupSprite", variant, cup["sprite"].get<std::string>(), -w / 2, 0, w / 2, h, 6);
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
                                 {static_cast<float>(side) * (w / 2 - t / 2), h + rim.y / 2, 0});
        Box(zone, rim, {}, true);
        zone.AddComponent<game::KDieChecker>();
    }
    // A little flag on the far rim marks the target.
    const float mast = playfield.Float("pole.flag.mastHeight");
    FitSprite("Mast", variant, playfield.String("pole.flag.mastSprite"), w / 2 - t / 2 - 0.025f, h, w / 2 - t / 2 + 0.025f,
              h + mast, 5);
    Sprite("Flag", &variant, {w / 2 - t / 2, h + mast - 0.22f, 0}, playfield.String("pole.flag.sprite"), 5);
    hole.m_listHoles.push_back(&variant);
}

engine::UiText* Builder::HudText(SceneObject& canvas, const std::string& key) {
    const std::string k = "texts." + key;
    SceneObject& o = UiNode(key, canvas, hud.Vec2(k + ".anchor"), hud.Vec2(k + ".pos"), hud.Vec2(k + ".size"));
    const std::string align = hud.String(k + ".align", "center");
    return &Label(o, hud.String(k + ".text"), hud.Int(k + ".font"), textColor,
                  align == "right" ? engine::TextAlign::RIGHT
                                   : (align == "left" ? engine::TextAlign::LEFT : engine::TextAlign::CENTER));
}

SceneObject* Builder::Banner(SceneObject& canvas, const std::string& key) {
    const std::string k = "banners." + key;
    SceneObject& o = UiNode(key, canvas, {0.5f, 0.5f}, hud.Vec2(k + ".pos"), hud.Vec2(k + ".size"));
    if (hud.Has(k + ".image")) Picture(o, hud.String(k + ".image")).SetRaycastTarget(false);
    SceneObject& label = Make("label", &o);
    Stretch(label);
    Label(label, hud.String(k + ".text"), hud.Int(k + ".font"), hud.Color(k + ".color")).SetWrap(true);
    o.SetActive(false);
    return &o;
}

SceneObject& Builder::Overlay(const std::string& name, int order, const engine::AudioClip* click) {
    const std::string k = "overlays." + name;
    SceneObject& root = RootCanvas(name, order);
    SceneObject& dim = Make("dim", &root);
    Stretch(dim);
    Picture(dim, "", hud.Color("dimColor")); // also keeps presses off the play control underneath
    Label(UiNode("title", root, {0.5f, 0.75f}, {0, 0}, {640, 120}), hud.String(k + ".title"), 80, textColor);
    float y = 0;
    for (const auto& [button, caption] : hud.At(k + ".buttons").items()) {
        SceneObject& b = UiNode(button, root, {0.5f, 0.5f}, {0, y}, {320, 110});
        Picture(b, "button");
        b.AddComponent<engine::UiButton>();
        b.AddComponent<game::ZButton>().m_audioSFX = click;
        SceneObject& label = Make("label", &b);
        Stretch(label);
        Label(label, caption.get<std::string>(), 44, textColor);
        y -= 150;
    }
    return root;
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
    // No pool object here: the pool is made on first use and kept across scene loads, so a change of
    // play style finds it alive (a pool destroyed with its scene is never made again).

    // ---- camera ----
    SceneObject& cameraObject = Make("Main Camera", nullptr, {5, 8.5f, -36.83f});
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetBackgroundColor(playfield.Color("camera.background"));
    cameraObject.AddComponent<game::ZCameraMgr>();

    // ---- world ----
    // The sky hangs on the camera, so it fills every band's view.
    const Vec2 sky = playfield.Vec2("sky.halfSize");
    FitSprite("Sky", cameraObject, playfield.String("sky.sprite"), -sky.x, -sky.y, sky.x, sky.y, -100);
    SceneObject& ground = Make("Ground", nullptr, playfield.Vec3("ground.center"));
    ground.SetTag("Ground");
    const Vec2 groundSize = playfield.Vec2("ground.size");
    Box(ground, groundSize).SetFriction(playfield.Float("ground.friction"));
    {
        // Earth below, then the grass strip tiled along the top.
        const float top = groundSize.y / 2, left = -groundSize.x / 2, strip = playfield.Float("ground.stripDepth");
        FitSprite("Earth", ground, playfield.String("ground.earthSprite"), left, -top - 30, -left, top - strip * 0.5f, -12);
        const float tile = playfield.Float("ground.tile");
        int i = 0;
        for (float x = left; x < -left; x += tile)
            // A hair of overlap hides the seams between tiles.
            FitSprite("GrassTile" + std::to_string(i++), ground, playfield.String("ground.sprite"), x - 0.01f, top - strip,
                      x + tile + 0.01f, top, -11);
    }

    SceneObject& kickerBody = Sprite("Kicker", nullptr, playfield.Vec3("kicker.body.position"),
                                     playfield.String("kicker.body.sprite"), 10);
    const float bodyScale = playfield.Float("kicker.body.scale", 1);
    kickerBody.transform().SetLocalScale({bodyScale, bodyScale, 1});
    SceneObject& leg = Make("KickerLeg", nullptr, playfield.Vec3("kicker.hip"));
    SceneObject& legSprite =
        Sprite("LegSprite", &leg, playfield.Vec3("kicker.leg.offset"), playfield.String("kicker.leg.sprite"), 11);
    const float legScale = playfield.Float("kicker.leg.scale", 1);
    legSprite.transform().SetLocalScale({legScale, legScale, 1});
    SceneObject& decor = Make("Decor");
    for (const auto& d : playfield.At("decor")) {
        const std::string sprite = d.at("sprite").get<std::string>();
        const Vec3 lo = ContentDoc::ParseVec3({d.at("rect")[0], d.at("rect")[1]}, "content/playfield.json: 'decor'");
        const Vec3 hi = ContentDoc::ParseVec3({d.at("rect")[2], d.at("rect")[3]}, "content/playfield.json: 'decor'");
        // The sun and the clouds hang on the camera, so every band of levels shows them.
        SceneObject& holder = d.value("onCamera", false) ? cameraObject : decor;
        FitSprite(sprite, holder, sprite, lo.x, lo.y, hi.x, hi.y, d.value("order", -50));
    }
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
    SceneObject& postObject = Make("Post", &pole, {0, -post.y / 2, 0});
    Box(postObject, post);
    // Behind the ground, which hides the part of the post that stands in it.
    FitSprite("PostSprite", postObject, playfield.String("pole.post.sprite"), -post.x / 2, -post.y / 2, post.x / 2,
              post.y / 2, -13);
    SceneObject& holeHolder = Make("HoleHolder", &pole);
    auto& hole = holeHolder.AddComponent<game::Hole>();
    int index = 0;
    for (const auto& cup : playfield.At("cups")) BuildCup(holeHolder, cup, index++, hole);
    SceneObject& die = Make("DieStrip", &poleRoot, playfield.Vec3("dieStrip.offset"));
    die.SetTag("Die");
    const Vec2 dieSize = playfield.Vec2("dieStrip.size");
    Box(die, dieSize);
    for (int i = 0; i < int(dieSize.x); ++i)
        FitSprite("Spikes" + std::to_string(i), die, playfield.String("dieStrip.sprite"), -dieSize.x / 2 + float(i),
                  -dieSize.y / 2, -dieSize.x / 2 + float(i + 1), dieSize.y / 2 + 0.15f, 3);

    // Beyond the ground's ends and below it the world is closed by fail surfaces, so a can kicked off
    // the playfield is judged a miss instead of falling for ever.
    for (const auto& zone : playfield.At("failZones")) {
        const std::string where = "content/playfield.json: 'failZones'";
        if (!zone.is_object() || !zone.contains("center") || !zone.contains("size"))
            throw ContentError(where + " entries need a center and a size");
        SceneObject& wall = Make(zone.value("name", "FailZone"), nullptr, ContentDoc::ParseVec3(zone["center"], where));
        wall.SetTag("Die");
        const Vec3 size = ContentDoc::ParseVec3(zone["size"], where);
        Box(wall, {size.x, size.y});
    }

    auto particle = [&](const std::string& name) {
        SceneObject& o = Make(name);
        auto& p = o.AddComponent<engine::ParticleSystem>();
        p.settings().burstCount = playfield.Int("particles.burstCount");
        p.settings().lifetime = playfield.Float("particles.lifetime");
        o.SetActive(false);
        return &o;
    };

    // ---- interface ----
    textColor = hud.Color("textColor");
    SceneObject& canvas = RootCanvas("HUD", 0);
    // The play control fills the screen behind everything: a press anywhere winds, the release kicks.
    SceneObject& play = Make("PlayControl", &canvas);
    Stretch(play);
    Picture(play, "", {1, 1, 1, 0});
    auto& playEvents = play.AddComponent<engine::UiPointerEvents>();
    play.AddComponent<game::PlayControlKey>().m_playControl = &playEvents;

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
    gs.m_textLevel = HudText(canvas, "text_level");
    gs.m_textScore = HudText(canvas, "text_score");
    gs.m_textTries2 = HudText(canvas, "text_tries");
    gs.m_textHit = HudText(canvas, "text_hit");
    gs.m_textModes = HudText(canvas, "text_modes");
    gs.m_textMiss = HudText(canvas, "text_miss"); // empty until the first verdict
    {
        const Vec2 at = hud.Vec2("coin.anchor");
        Picture(UiNode("coin_icon", canvas, at, hud.Vec2("coin.pos"), hud.Vec2("coin.size")), hud.String("coin.image"))
            .SetRaycastTarget(false);
    }
    gs.m_objectMiss = Banner(canvas, "banner_miss");
    gs.m_objectSuccess = Banner(canvas, "banner_success");
    gs.m_objectHeadshot = Banner(canvas, "banner_headshot");
    gs.m_objectTutorial = Banner(canvas, "tutorial");
    gs.m_objectNoInternet = Banner(canvas, "notice_no_internet");
    gs.m_objectReadyUnlock = Banner(canvas, "notice_ready_unlock");
    gs.m_objectWatchVideo = Banner(canvas, "prompt_watch_video");
    {
        // The prompt is the button that starts the video; it is offered shortly after a miss.
        SceneObject& watch = Make("btn_watch_video", gs.m_objectWatchVideo);
        Stretch(watch);
        Picture(watch, "", {1, 1, 1, 0});
        watch.AddComponent<engine::UiButton>().AddOnClick([&gs] { gs.ShowRewardedVideo(); });
        const ContentDoc offerDoc = ContentDoc::Load("continue");
        auto& offer = Make("WatchVideoOffer").AddComponent<game::WatchVideoOffer>();
        offer.m_gameScene = &gs;
        offer.m_delay = offerDoc.Float("offerDelay");
        offer.m_fromLevel = offerDoc.Int("fromLevel");
    }
    gs.m_objectTarget = Banner(canvas, "target_marker");

    // The mode button cycles the modes.
    SceneObject& modeButton = UiNode("btn_mode", canvas, hud.Vec2("modeButton.anchor"), hud.Vec2("modeButton.pos"),
                                     hud.Vec2("modeButton.size"));
    Picture(modeButton, hud.String("modeButton.image"));
    auto& modeClick = modeButton.AddComponent<engine::UiButton>();
    SceneObject& modeLabel = Make("label", &modeButton);
    Stretch(modeLabel);
    Label(modeLabel, hud.String("modeButton.text"), hud.Int("modeButton.font"), textColor);

    // Overlay scenes, switched by name; the shop panel and the pause overlay start hidden.
    const engine::AudioClip* click = Clip("button");
    gameMgr.m_listGameScenes.push_back(&Overlay("HomeScene", 10, click).AddComponent<game::HomeScene>());
    SceneObject& pause = Overlay("PauseScene", 11, click);
    gameMgr.m_listGameScenes.push_back(&pause.AddComponent<game::PauseScene>());
    gameMgr.m_pauseObject = &pause;
    gameMgr.m_listGameScenes.push_back(&Overlay("ResultsScene", 12, click).AddComponent<game::ResultsScene>());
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
    // The scene as built shows the first level's layout with its one cup, which a mode never scored
    // (level 0) keeps.
    if (!gs.m_listPolePosition.empty())
        gs.PlaceLayout(0, int(std::floor(gs.m_listPolePosition.front().z)));
    gs.m_listCameraPosition = levels.Vec3List("cameraBands");
    if (gs.m_listCameraPosition.empty()) throw ContentError("content/levels.json: 'cameraBands' needs an entry");
    for (const auto& m : gameMgr.m_listLeaderboard) gs.m_listModes.push_back(m.name);
    {
        const ShopCatalog shop = ShopCatalog::Read(ContentDoc::Load("shop"));
        gs.m_listPrices = shop.prices;
        gs.m_ballPrice = shop.ballPrice;
        gs.m_maxCoins = shop.maxCoins;
        for (const auto& c : shop.characters) gs.m_listShopBirds.push_back({nullptr, nullptr, nullptr, c.sprite, c.name});
        BuildShopPanel(scene, gs, shop, click);
    }
    BuildMenuLayer(scene, gs, click);

    playEvents.AddOnDown([&gs](engine::Vec2) { gs.OnButtonDown(); });
    playEvents.AddOnUp([&gs](engine::Vec2) { gs.OnButtonUp(); });
    modeClick.AddOnClick([&gs] { gs.ChangeMode(); });

    BuildRewards(scene, canvas, gs);
}

} // namespace

void BuildGameScene(engine::Scene& scene) {
    Builder builder{scene};
    builder.Build();
}

} // namespace content
