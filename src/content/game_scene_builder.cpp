// SPDX-License-Identifier: MIT
#include "content/game_scene_builder.h"

#include <cmath>

#include "content/content_doc.h"
#include "content/menu_layer_builder.h"
#include "content/game_scene_wiring.h"
#include "content/hud_builder.h"
#include "content/overlay_builder.h"
#include "content/playfield_builder.h"
#include "content/promo_panel_builder.h"
#include "content/ui_motion_builder.h"
#include "content/reward_builder.h"
#include "content/scene_kit.h"
#include "content/services_builder.h"
#include "content/shop_catalog.h"
#include "content/shop_panel_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_pointer_events.h"
#include "framework/z_game_mgr.h"
#include "framework/z_object_mgr.h"
#include "gameplay/game_scene.h"

namespace content {

using engine::SceneObject;

namespace {

// Assembles the kick game's scene: the objects come first, then their pointers and the document
// values are copied into one GameScene controller, and last come the panels and input callbacks
// that need it. BuildGameScene runs every step in a fixed order, with a SceneKit handing the
// documents to the builders. The game manager must exist before WireSettings, which copies its
// mode names, and the controller before the builders that take it by reference.
void WirePlayfield(game::GameScene& gs, const Playfield& p) {
    gs.m_objectCharacter = p.leg;
    gs.m_scriptCharacter = p.chicken;
    gs.m_objectCan = p.can;
    gs.m_objectPole = p.pole;
    gs.m_objectPoleRoot = p.poleRoot;
    gs.m_objectHole = p.holeHolder;
    gs.m_objectCamera = p.camera;
    gs.m_objectParticle = p.particle;
    gs.m_objectParticlePerfect = p.particlePerfect;
    gs.m_objectHitParticle = p.hitParticle;
    gs.m_rendererCharacterChicken = p.kickerBody->GetComponent<engine::SpriteRenderer>();
}

/// The controller's clips, colours, level tables, modes and shop prices.
void WireSettings(SceneKit& kit, game::GameScene& gs, const game::ZGameMgr& gameMgr, const ShopCatalog& shop) {
    WireThrowSounds(gs);
    WireVerdictTexts(gs, kit.texts);
    // The z of an entry is no depth here: its floor goes to PlaceLayout as a whole number, so 1.0
    // and 1.9 both give 1. An empty list only skips that placing.
    gs.m_listPolePosition = kit.levels.Vec3List("polePositions");
    gs.m_listPolePositionQuart = kit.levels.Vec3List("holePositions");
    // The scene as built shows the first level's layout with its one cup, which a mode never scored
    // (level 0) keeps.
    if (!gs.m_listPolePosition.empty())
        gs.PlaceLayout(0, static_cast<int>(std::floor(gs.m_listPolePosition.front().z)));
    gs.m_listCameraPosition = kit.levels.Vec3List("cameraBands");
    // Unlike the pole list, an empty camera list stops the build.
    if (gs.m_listCameraPosition.empty()) throw ContentError("content/levels.json: 'cameraBands' needs an entry");
    gs.m_cameraDepth = kit.playfield.Vec3("camera.position").z;
    WireModes(gs, gameMgr);
    WireShop(gs, shop);
}

} // namespace

void BuildGameScene(engine::Scene& scene) {
    SceneKit kit(scene);
    game::ZGameMgr& gameMgr = BuildGameManager(kit);
    Playfield playfield = BuildPlayfield(kit);
    Hud hud = BuildHudCanvas(kit);
    auto& gs = kit.Make("GameScene").AddComponent<game::GameScene>();
    // Comes before WirePlayfield, which copies the pointers one by one: a pointer set in
    // `playfield` after that copy would not reach the controller.
    BuildParticles(kit, playfield);
    WirePlayfield(gs, playfield);
    BuildHud(kit, hud, gs);
    BuildOverlays(kit, gameMgr);
    // One catalog feeds both WireShop and the shop panel, so the prices in the controller and on
    // the panel have one source.
    const ShopCatalog shop = ShopCatalog::Read(ContentDoc::Load("shop"));
    WireSettings(kit, gs, gameMgr, shop);
    const engine::AudioClip* click = SceneKit::Clip("button");
    BuildShopPanel(scene, gs, shop, click);
    BuildMenuLayer(scene, gs, click);

    // The callbacks hold the controller by reference, so it must live as long as they can fire.
    hud.playControl->AddOnDown([&gs](engine::Vec2) { gs.OnButtonDown(); });
    hud.playControl->AddOnUp([&gs](engine::Vec2) { gs.OnButtonUp(); });
    hud.modeButton->AddOnClick([&gs] { gs.ChangeMode(); });

    BuildRewards(scene, *hud.canvas, gs);
    BuildPromoPanel(scene);
    BuildServices(scene, gs, gameMgr);
    AttachUiMotion(scene);
}

} // namespace content
