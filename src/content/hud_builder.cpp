// SPDX-License-Identifier: MIT
#include "content/hud_builder.h"

#include "content/scene_kit.h"
#include "content/ui_parts.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_pointer_events.h"
#include "gameplay/game_scene.h"
#include "gameplay/play_control_key.h"
#include "gameplay/watch_video_offer.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;

namespace {

// Turns entries of the HUD document into scene objects on one canvas and hands their pointers to
// the game controller. BuildHudCanvas runs first: it makes the canvas and the play control, and
// BuildHud then dereferences hud.canvas without a check. HudText and HudBanner look an entry up by
// key and pass what they find to PlacedText and Banner, which build the objects and can also be
// used with values from elsewhere. Banners come back inactive, so the returned pointer is what the
// controller uses to show one later.
engine::UiButton& ModeButton(SceneKit& kit, SceneObject& canvas) {
    const ContentDoc& hud = kit.hud;
    SceneObject& button = kit.UiNode("btn_mode", canvas, hud.Vec2("modeButton.anchor"),
                                     hud.Vec2("modeButton.pos"), hud.Vec2("modeButton.size"));
    SceneKit::Picture(button, hud.String("modeButton.image"));
    auto& click = button.AddComponent<engine::UiButton>();
    SceneObject& label = kit.Make("label", &button);
    SceneKit::Stretch(label);
    ui::Halo(SceneKit::Label(label, hud.String("modeButton.text"), hud.Int("modeButton.font"), kit.textColor), hud,
             "modeButton.outline");
    return click;
}

} // namespace

// `at` is a key prefix, joined with ".anchor", ".pos" and so on: "texts.text_score" reads
// "texts.text_score.anchor". The words and the colour come from the caller, so the entry's own
// "text" is not read here.
engine::UiText* PlacedText(SceneKit& kit, SceneObject& canvas, const ContentDoc& doc, const std::string& at,
                           const std::string& name, const std::string& text, engine::Color color) {
    SceneObject& o =
        kit.UiNode(name, canvas, doc.Vec2(at + ".anchor"), doc.Vec2(at + ".pos"), doc.Vec2(at + ".size"));
    // A missing align means "center", and so does a value other than "left" or "right", since the
    // choice below falls through to CENTER.
    const std::string align = doc.String(at + ".align", "center");
    engine::UiText& label = SceneKit::Label(o, text, doc.Int(at + ".font"), color,
                                            align == "right"
                                                ? engine::TextAlign::RIGHT
                                                : (align == "left" ? engine::TextAlign::LEFT : engine::TextAlign::CENTER));
    // A text that may grow (a balance, a level) shrinks to its box rather than spill or wrap.
    if (doc.Has(at + ".minFont"))
        label.SetMinFontSize(doc.Int(at + ".minFont"));
    return &label;
}

// The key has two uses: it picks the entry under "texts." and becomes the object's name, so
// renaming an entry renames the object too.
engine::UiText* HudText(SceneKit& kit, SceneObject& canvas, const std::string& key) {
    const std::string k = "texts." + key;
    engine::UiText* text = PlacedText(kit, canvas, kit.hud, k, key, kit.hud.String(k + ".text"), kit.textColor);
    ui::Halo(*text, kit.hud, k + ".outline", "textOutline");
    return text;
}

SceneObject* Banner(SceneKit& kit, SceneObject& canvas, const std::string& name, const BannerLook& look) {
    SceneObject& o = kit.UiNode(name, canvas, {0.5f, 0.5f}, look.pos, look.size);
    // The plate goes on the banner object and the words on a child stretched over it, so the two
    // share one rectangle and hide together.
    if (look.plate)
        ui::Picture(o, look.plateSprite, look.plateColor);
    SceneObject& label = kit.Make("label", &o);
    SceneKit::Stretch(label);
    engine::UiText& text = SceneKit::Label(label, look.text, look.font, look.textColor);
    text.SetWrap(true);
    text.SetOutline(look.outlineColor, look.outlineWidth);
    // Hidden last, once the plate and the label are in place; the label goes with its parent.
    o.SetActive(false);
    return &o;
}

// Fills a BannerLook from the entry and leaves the building to Banner. The plate colour is not
// read from the document, so the picture keeps the struct's default white tint.
SceneObject* HudBanner(SceneKit& kit, SceneObject& canvas, const std::string& key, const std::string& text) {
    const ContentDoc& hud = kit.hud;
    const std::string k = "banners." + key;
    BannerLook look;
    look.pos = hud.Vec2(k + ".pos");
    look.size = hud.Vec2(k + ".size");
    // Having an image is what gives a banner its plate; without one plateSprite stays empty and
    // Banner adds no picture.
    look.plate = hud.Has(k + ".image");
    if (look.plate)
        look.plateSprite = hud.String(k + ".image");
    look.text = text;
    look.font = hud.Int(k + ".font");
    look.textColor = hud.Color(k + ".color");
    // The entry's own outline wins if it has a colour, otherwise the shared "textOutline" is used.
    // Colour and width then come from the same place, so an entry that sets its own colour must
    // give its own width as well.
    const std::string halo = hud.Has(k + ".outline.color") ? k + ".outline" : "textOutline";
    // With no colour in either place the look keeps its default width of 0, which means no halo.
    if (hud.Has(halo + ".color")) {
        look.outlineColor = hud.Color(halo + ".color");
        look.outlineWidth = hud.Float(halo + ".width");
    }
    return Banner(kit, canvas, key, look);
}

SceneObject* HudBanner(SceneKit& kit, SceneObject& canvas, const std::string& key) {
    return HudBanner(kit, canvas, key, kit.hud.String("banners." + key + ".text"));
}

void HudCoinIcon(SceneKit& kit, SceneObject& canvas) {
    const ContentDoc& hud = kit.hud;
    ui::Picture(kit.UiNode("coin_icon", canvas, hud.Vec2("coin.anchor"), hud.Vec2("coin.pos"), hud.Vec2("coin.size")),
                hud.String("coin.image"));
}

Hud BuildHudCanvas(SceneKit& kit) {
    Hud hud;
    hud.canvas = &kit.RootCanvas("HUD");
    SceneObject& play = kit.Make("PlayControl", hud.canvas);
    SceneKit::Stretch(play);
    // An empty sprite tinted with alpha 0: the control spans the whole canvas without showing.
    SceneKit::Picture(play, "", {1, 1, 1, 0});
    hud.playControl = &play.AddComponent<engine::UiPointerEvents>();
    // The key component gets the same pointer events object that the Hud returns, so both refer to
    // one play control.
    play.AddComponent<game::PlayControlKey>().m_playControl = hud.playControl;
    return hud;
}

// Needs the Hud from BuildHudCanvas. The objects made here join the canvas after the play control,
// which keeps that control behind them.
void BuildHud(SceneKit& kit, Hud& hud, game::GameScene& gs) {
    SceneObject& canvas = *hud.canvas;
    gs.m_textLevel = HudText(kit, canvas, "text_level");
    gs.m_textScore = HudText(kit, canvas, "text_score");
    gs.m_textTries2 = HudText(kit, canvas, "text_tries");
    gs.m_textHit = HudText(kit, canvas, "text_hit");
    gs.m_textModes = HudText(kit, canvas, "text_modes");
    gs.m_textMiss = HudText(kit, canvas, "text_miss"); // empty until the first verdict
    HudCoinIcon(kit, canvas);
    gs.m_objectMiss = HudBanner(kit, canvas, "banner_miss");
    gs.m_objectSuccess = HudBanner(kit, canvas, "banner_success");
    gs.m_objectHeadshot = HudBanner(kit, canvas, "banner_headshot");
    gs.m_objectTutorial = HudBanner(kit, canvas, "tutorial");
    gs.m_objectNoInternet = HudBanner(kit, canvas, "notice_no_internet");
    gs.m_objectReadyUnlock = HudBanner(kit, canvas, "notice_ready_unlock");
    gs.m_objectWatchVideo = HudBanner(kit, canvas, "prompt_watch_video");
    {
        // The prompt is the button that starts the video; it is offered shortly after a miss.
        SceneObject& watch = kit.Make("btn_watch_video", gs.m_objectWatchVideo);
        SceneKit::Stretch(watch);
        // Unseen like the play control's picture, so the banner's own plate and words are what the
        // player sees.
        SceneKit::Picture(watch, "", {1, 1, 1, 0});
        // The handler holds `gs` by reference, so the controller must live at least as long as
        // this button.
        watch.AddComponent<engine::UiButton>().AddOnClick([&gs] { gs.ShowRewardedVideo(); });
        // Its words are the button's own caption.
        if (SceneObject* label = gs.m_objectWatchVideo->FindChild("label"))
            label->SetParent(&watch, false);
        const ContentDoc offerDoc = ContentDoc::Load("continue");
        // Made without a parent rather than under the prompt, which starts inactive, so the offer
        // does not depend on the prompt being shown.
        auto& offer = kit.Make("WatchVideoOffer").AddComponent<game::WatchVideoOffer>();
        // The link runs both ways: the offer knows the controller, and the controller keeps the
        // offer.
        offer.m_gameScene = &gs;
        gs.m_watchVideoOffer = &offer;
        offer.m_delay = offerDoc.Float("offerDelay");
        offer.m_fromLevel = offerDoc.Int("fromLevel");
    }
    gs.m_objectTarget = HudBanner(kit, canvas, "target_marker");
    // The mode button cycles the modes.
    hud.modeButton = &ModeButton(kit, canvas);
}

} // namespace content
