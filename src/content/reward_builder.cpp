// SPDX-License-Identifier: MIT
#include "content/reward_builder.h"

#include "content/content_doc.h"
#include "content/ui_parts.h"
#include "economy/sponsor_panel.h"
#include "economy/z_rewards_mgr.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "gameplay/game_scene.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;

namespace {

// Descriptor times past a day are a typing slip, and far beyond them the re-arm sums could overflow.
constexpr int kMaxSeconds = 24 * 60 * 60;

// Turns the rewards document into scene objects in a single pass. Build fills the manager's
// descriptors, hangs the button and the payout under the HUD, then calls BuildSponsorPanel for a
// canvas of its own. The helpers share `scene` and `doc`. The document loads as a member
// initializer, so a failed load throws before an object is made.
struct RewardBuilder {
    engine::Scene& scene;
    ContentDoc doc = ContentDoc::Load("rewards");

    // The size and position keys are required; the anchor key is optional and falls back to the
    // parameter, the parent's centre by default. Both anchor corners take the same point, so the
    // size is absolute and the position is the offset of the object's centre from that point. An
    // anchor of {1, 0.5} with a position of {-80, 0} puts the centre 80 units left of the parent's
    // right edge.
    SceneObject& Node(const std::string& name, SceneObject& parent, const std::string& key,
                      Vec2 anchor = {0.5f, 0.5f}) {
        SceneObject& o = scene.CreateObject(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        const Vec2 a = doc.Has(key + ".anchor") ? doc.Vec2(key + ".anchor") : anchor;
        rt.SetAnchors(a, a);
        rt.SetPivot({0.5f, 0.5f});
        rt.SetSizeDelta(doc.Vec2(key + ".size"));
        rt.SetAnchoredPosition(doc.Vec2(key + ".pos"));
        return o;
    }
    // Pictures ignore the pointer unless asked, so decoration can't swallow a press meant for a
    // control. The reward button and the sponsor's close control pass true.
    engine::UiImage& Image(SceneObject& o, const std::string& sprite, bool takesPointer = false) {
        auto& img = o.AddComponent<engine::UiImage>();
        img.SetSprite(sprite);
        img.SetRaycastTarget(takesPointer);
        return img;
    }
    // The text gets a child object of its own under `parent`, placed by the same key that holds
    // its font, colour and outline. Callers that pass "" keep the returned label so that it can be
    // filled later.
    engine::UiText& Text(SceneObject& parent, const std::string& name, const std::string& key,
                         const std::string& text) {
        auto& t = Node(name, parent, key).AddComponent<engine::UiText>();
        t.SetText(text);
        t.SetFontSize(doc.Int(key + ".font"));
        t.SetColor(doc.Color(key + ".color"));
        t.SetAlignment(engine::TextAlign::CENTER);
        t.SetRaycastTarget(false);
        ui::Halo(t, doc, key + ".outline");
        return t;
    }

    // The caller states which type belongs in the field, and the document's type name must resolve
    // to it. An entry under 'descriptors.shop' that names the share type therefore stops the build
    // instead of putting the wrong offer in the shop's field.
    game::ZRewardData Descriptor(const std::string& field, game::REWARD_TYPES expected) {
        const std::string k = "descriptors." + field;
        game::ZRewardData d;
        const std::string type = doc.String(k + ".type");
        if (game::RewardTypeNamed(type) != expected)
            throw ContentError("content/rewards.json: '" + k + ".type' must be " + game::Name(expected) +
                               ", not '" + type + "'");
        d.types = expected;
        d.displayName = doc.String(k + ".caption");
        d.icon = doc.String(k + ".icon");
        d.baseColor = doc.Color(k + ".base");
        d.highlightColor = doc.Color(k + ".highlight");
        d.rewardValue = doc.Int(k + ".coins");
        d.timeInitial = doc.Int(k + ".initial");
        d.timeReccuring = doc.Int(k + ".recurring");
        // Reads both times once more by key, so that the message can name the one at fault. 0 and
        // 86400 pass; -1 and 86401 throw. The descriptor isn't returned until both have passed.
        for (const char* time : {"initial", "recurring"}) {
            const int v = doc.Int(k + "." + time);
            if (v < 0 || v > kMaxSeconds)
                throw ContentError("content/rewards.json: '" + k + "." + time + "' must be 0 to " +
                                   std::to_string(kMaxSeconds) + " seconds");
        }
        // The limit itself is accepted: 1000000 passes and 1000001 throws.
        if (d.rewardValue > 1000000)
            throw ContentError("content/rewards.json: '" + k + ".coins' is beyond 1000000");
        return d;
    }

    game::ZRewardsMgr& Build(SceneObject& hud, game::GameScene& gs);
    void BuildSponsorPanel();
};

game::ZRewardsMgr& RewardBuilder::Build(SceneObject& hud, game::GameScene& gs) {
    using game::REWARD_TYPES;
    auto& mgr = scene.CreateObject("RewardsMgr").AddComponent<game::ZRewardsMgr>();
    mgr.m_rewardWatchVideo = Descriptor("watchVideo", REWARD_TYPES::WATCHVIDEO);
    mgr.m_rewardRateUs = Descriptor("rateUs", REWARD_TYPES::RATEUS);
    mgr.m_rewardLikeUs = Descriptor("likeUs", REWARD_TYPES::LIKEUS);
    mgr.m_rewardMoreGames = Descriptor("moreGames", REWARD_TYPES::MOREGAMES);
    mgr.m_rewardFollowUs = Descriptor("followUs", REWARD_TYPES::FOLLOWUS);
    mgr.m_rewardFreeCoin = Descriptor("freeCoin", REWARD_TYPES::FREECOIN);
    mgr.m_rewardShop = Descriptor("shop", REWARD_TYPES::SHOP);
    mgr.m_rewardShare = Descriptor("share", REWARD_TYPES::SHARE);
    mgr.m_rewardLeaderboard = Descriptor("leaderboard", REWARD_TYPES::LEADERBOARD);
    mgr.m_rewardChangeMode = Descriptor("changeMode", REWARD_TYPES::CHANGEMODE);

    // The reward button: tinted background, the offer's icon, two captions.
    SceneObject& button = Node("btn_reward", hud, "button");
    mgr.m_imageButton = &Image(button, doc.String("button.sprite"), true);
    // The handler holds the manager by reference, so the manager must live as long as the button
    // can be pressed.
    button.AddComponent<engine::UiButton>().AddOnClick([&mgr] { mgr.ActionButton(); });
    mgr.m_imageIcon = &Image(Node("icon", button, "button.icon"), "");
    mgr.m_text = &Text(button, "caption", "button.caption", "");
    mgr.m_textDisplay = &Text(button, "sub_caption", "button.subCaption", "");
    // The icon and the captions are children of the button, so hiding this one object hides the
    // whole offer.
    button.SetActive(false);
    mgr.m_objectButtons = &button;

    // The payout effect doubles as the game scene's earned notice, which every press hides.
    SceneObject& payout = Node("payout", hud, "payout");
    Image(payout, doc.String("payout.sprite"));
    Image(Node("coin", payout, "payout.coin"), doc.String("payout.coin.sprite"));
    mgr.m_textEarned = &Text(payout, "amount", "payout.text", "");
    payout.SetActive(false);
    // The manager and the game scene point at the same object, so a change of its active state
    // through one is seen by the other.
    mgr.m_objectGetCash = &payout;
    gs.m_objectEarned = &payout;

    // These are copied once, so the game scene must have its shop object and audio button set
    // before the rewards are built. A later change there doesn't reach the manager.
    mgr.m_objectShop = gs.m_objectShop;
    mgr.m_audioButton = gs.m_audioButton;
    BuildSponsorPanel();
    return mgr;
}

// The component sits on the canvas root, while everything visible hangs from the child `view`,
// which the panel receives as m_objectPanel. Hiding the view thus leaves the object that carries
// the component active.
void RewardBuilder::BuildSponsorPanel() {
    SceneObject& root = scene.CreateObject("SponsorPanel");
    auto& canvas = root.AddComponent<engine::Canvas>();
    // Taken from the HUD's document rather than rewards.json, so the panel's units match those of
    // the canvases that SceneKit::RootCanvas makes.
    canvas.SetReferenceResolution(ContentDoc::Load("hud").Vec2("referenceResolution"));
    canvas.SetSortingOrder(40); // above the HUD and every overlay
    auto& panel = root.AddComponent<game::SponsorPanel>();
    panel.m_clipSeconds = doc.Float("sponsor.clipSeconds");
    // The range is tested as a negated whole so that a NaN is refused too, since each comparison
    // with it is false. 60 passes and 0 throws.
    if (!(panel.m_clipSeconds > 0 && panel.m_clipSeconds <= 60))
        throw ContentError("content/rewards.json: 'sponsor.clipSeconds' must be above 0 and at most 60");

    SceneObject& view = scene.CreateObject("sponsor", &root);
    {
        auto& rt = view.AddComponent<engine::RectTransform>();
        // Anchors on opposite corners with a zero size delta make the view exactly as large as its
        // parent, whatever the screen's shape. Node() would ask for a fixed size and position
        // instead.
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta({0, 0});
        rt.SetAnchoredPosition({0, 0});
        // Full screen and raycast: nothing underneath takes a press while the clip plays.
        auto& dim = view.AddComponent<engine::UiImage>();
        // This image is added directly because Image() would switch its raycast target off by
        // default.
        dim.SetColor(doc.Color("sponsor.dimColor"));
    }
    Image(Node("card", view, "sponsor.card"), doc.String("sponsor.card.sprite"));
    SceneObject& stage = Node("stage", view, "sponsor.stage");
    Image(stage, doc.String("sponsor.stage.sprite"));
    Image(Node("kicker", stage, "sponsor.kicker"), doc.String("sponsor.kicker.sprite"));
    Image(Node("cup", stage, "sponsor.cup"), doc.String("sponsor.cup.sprite"));
    // Built by hand because Node() needs a position key, and the can has a start and an end point
    // instead. Both go to the panel below with the arc and the time of a hop.
    SceneObject& can = scene.CreateObject("can", &stage);
    {
        auto& rt = can.AddComponent<engine::RectTransform>();
        rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt.SetPivot({0.5f, 0.5f});
        rt.SetSizeDelta(doc.Vec2("sponsor.can.size"));
        Image(can, doc.String("sponsor.can.sprite"));
    }
    panel.m_objectCan = &can;
    panel.m_canFrom = doc.Vec2("sponsor.can.from");
    panel.m_canTo = doc.Vec2("sponsor.can.to");
    panel.m_canArc = doc.Float("sponsor.can.arc");
    panel.m_hopSeconds = doc.Float("sponsor.can.hopSeconds");
    Text(view, "title", "sponsor.title", doc.String("sponsor.title.text"));
    Text(view, "tagline", "sponsor.tagline", doc.String("sponsor.tagline.text"));
    panel.m_countdownFormat = doc.String("sponsor.countdown.format");
    // Starts blank; the panel holds both this label and the format for its text.
    panel.m_textCountdown = &Text(view, "countdown", "sponsor.countdown", "");
    SceneObject& close = Node("btn_video", view, "sponsor.close");
    Image(close, doc.String("sponsor.close.sprite"), true);
    close.AddComponent<engine::UiButton>().AddOnClick([&panel] { panel.Close(); });
    panel.m_objectPanel = &view;
}

} // namespace

game::ZRewardsMgr& BuildRewards(engine::Scene& scene, engine::SceneObject& hud, game::GameScene& gs) {
    // The builder is gone when this function returns. The click handlers may therefore capture the
    // manager or the panel, which the scene holds, but not the builder or its document.
    RewardBuilder builder{scene};
    return builder.Build(hud, gs);
}

} // namespace content
