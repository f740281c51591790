// SPDX-License-Identifier: MIT
#include "content/services_builder.h"

#include "content/content_doc.h"
#include "content/game_scene_wiring.h"
#include "content/ui_parts.h"
#include "engine/core/engine.h"
#include "engine/core/static_reset.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "framework/z_audio_mgr.h"
#include "framework/z_game_mgr.h"
#include "gameplay/game_scene.h"
#include "platform/game_services/local_game_service.h"
#include "services/achievement_ids.h"
#include "services/share_settings.h"
#include "services/z_notification_mgr.h"
#include "services/z_privacy_mgr.h"
#include "services/z_service_screens.h"

namespace content {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// Builds the service screens and the consent panel from content/services.json. The settings go
// into shared objects first, then the local game service gets its boards and achievements, then
// the two canvases are made. One UiKit carries the scene and the document through the builders,
// which turn layout keys into nodes and leave pointers to them in ZServiceScreens and ZPrivacyMgr.
// The flag returned here is read once, while the consent panel is built, so it must be set before
// that; the static reset puts it back to false.
bool& ServicesOptions::showConsentWhenMissing() {
    static bool show = false;
    static engine::StaticReset reset([] { show = false; });
    return show;
}

namespace {

// Holds references, so the scene and the document must outlive it. The click handlers capture the
// screens or the privacy component and never the kit, which is gone once BuildServices returns.
struct UiKit {
    engine::Scene& scene;
    const ContentDoc& doc;

    SceneObject& Node(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                      Vec2 pivot = {0.5f, 0.5f}) {
        return ui::Node(scene, name, parent, anchor, pos, size, pivot);
    }
    /// A node placed by the layout entry `key` (anchor, pos, size, optional pivot) of the document.
    SceneObject& Placed(const std::string& name, SceneObject& parent, const std::string& key) {
        // Without a pivot the node is centred on its position; the anchor, position and size have
        // no such fallback and must be in the entry.
        const Vec2 pivot = doc.Has(key + ".pivot") ? doc.Vec2(key + ".pivot") : Vec2{0.5f, 0.5f};
        return Node(name, parent, doc.Vec2(key + ".anchor"), doc.Vec2(key + ".pos"), doc.Vec2(key + ".size"),
                    pivot);
    }
    /// The text shrinks down to the layout entry's minFont, when it names one, rather than spill or wrap.
    void Shrink(engine::UiText& text, const std::string& key) const {
        if (doc.Has(key + ".minFont"))
            text.SetMinFontSize(doc.Int(key + ".minFont"));
    }
    /// The layout entry's font size.
    int Font(const std::string& key) const { return doc.Int(key + ".font"); }
    SceneObject& Fill(const std::string& name, SceneObject& parent) { return ui::Fill(scene, name, parent); }
    /// Row `index` of a list: the layout entry `key` moved down by `index` times `step`.
    SceneObject& Row(const std::string& name, size_t index, SceneObject& parent, const std::string& key,
                     float step) {
        // The index is appended with no separator, so "post" at index 2 is named "post2".
        SceneObject& row = Placed(name + std::to_string(index), parent, key);
        auto* rt = row.GetComponent<engine::RectTransform>();
        // Down is negative y, so the shift is subtracted: with a step of 60, row 0 stays at the
        // entry's position and row 2 sits 120 below it.
        rt->SetAnchoredPosition(rt->anchoredPosition() - Vec2{0, step * float(index)});
        return row;
    }
    engine::UiImage& Box(SceneObject& o, Color color, const std::string& sprite = "") {
        auto& img = o.AddComponent<engine::UiImage>();
        img.SetSprite(sprite);
        img.SetColor(color);
        return img;
    }
    engine::UiText& Text(SceneObject& o, const std::string& text, int font, Color color,
                         engine::TextAlign align = engine::TextAlign::CENTER) {
        auto& t = o.AddComponent<engine::UiText>();
        t.SetText(text);
        t.SetFontSize(font);
        t.SetColor(color);
        t.SetAlignment(align);
        t.SetWrap(true);
        // Captions lie over their buttons, so they must not take the press meant for the button
        // underneath.
        t.SetRaycastTarget(false);
        return t;
    }
    /// A button with its own face `key`.face (a picture drawn as it is, so no tint muddies it), or the
    /// shared one tinted `fill` when the document names none; its caption wears `key`.outline if given.
    engine::UiButton& Button(SceneObject& o, const std::string& key, const std::string& caption, int font,
                             Color fill, Color text) {
        if (doc.Has(key + ".face"))
            Box(o, {1, 1, 1, 1}, doc.String(key + ".face"));
        else
            Box(o, fill, "button");
        auto& b = o.AddComponent<engine::UiButton>();
        // The caption goes on a child that fills the button, since the button's own node already
        // carries the face image. It therefore follows the button's size without a layout entry of
        // its own.
        ui::Halo(Text(Fill("label", o), caption, font, text), doc, key + ".outline");
        return b;
    }
    SceneObject& Canvas(const std::string& name, int order) {
        SceneObject& o = scene.CreateObject(name);
        auto& c = o.AddComponent<engine::Canvas>();
        // Positions, sizes and steps in the document are measured against this 720 by 1280
        // reference, so changing it shifts the whole layout.
        c.SetReferenceResolution({720, 1280});
        c.SetSortingOrder(order);
        return o;
    }
};

// Copies the document's settings into objects shared beyond this scene, so each build overwrites
// the values of the one before. The fields are set one after another: a throw partway leaves the
// earlier ones changed.
void ReadSettings(const ContentDoc& doc) {
    game::AchievementIds& ids = game::AchievementIds::inUse();
    // Returns the id of the first entry that has this key and a string id. Entries that are not
    // objects, or have no such id, are passed over; running out of entries throws, so no
    // achievement id is silently left blank.
    auto id = [&](const char* key) {
        for (const auto& a : doc.At("achievements"))
            if (a.is_object() && a.value("key", "") == key && a.contains("id") && a["id"].is_string())
                return a["id"].get<std::string>();
        throw ContentError(std::string("content/services.json: no achievement with the key '") + key + "' and an id");
    };
    // The ids are assigned by position, so this order must match the fields of AchievementIds.
    // They are looked up from left to right, and the first key not found is the one the error
    // names.
    ids = {id("attempts100"), id("fiveFirstTry"), id("level100"),  id("level500"),
           id("level1000"),   id("level2500"),    id("level5000"), id("characters15")};
    game::ShareSettings& share = game::ShareSettings::inUse();
    share.chooserText = doc.String("share.chooserText");
    share.mimeType = doc.String("share.mimeType");
    share.permission = doc.String("share.permission");
    game::NotificationStyle& style = game::ZNotificationMgr::style;
    style.title = doc.String("notifications.title");
    style.smallIcon = doc.String("notifications.smallIcon");
    style.bigIcon = doc.String("notifications.bigIcon");
    const auto& c = doc.At("notifications.color");
    // Checked before the channels are read, so the indexes 0 to 3 used below are in range.
    if (!c.is_array() || c.size() != 4)
        throw ContentError("content/services.json: 'notifications.color' needs four 0-255 channels");
    auto channel = [&](size_t i) {
        const int v = c[i].get<int>();
        // The range is tested on the int, before narrowing to eight bits, where 256 would wrap to
        // 0 and -1 to 255.
        if (v < 0 || v > 255) throw ContentError("content/services.json: 'notifications.color' channels are 0-255");
        return static_cast<uint8_t>(v);
    };
    style.color = {channel(0), channel(1), channel(2), channel(3)};
}

void ConfigureLocalService(const ContentDoc& doc) {
    // The cast gives null when the platform runs another kind of game service, which is then left
    // as it is.
    auto* local = dynamic_cast<engine::LocalGameService*>(&engine::Engine::Current().platform().gameServices());
    if (!local) return; // a real client knows the game's ids from its own registration
    // Every style's boards, whichever scene the game starts in.
    std::vector<std::string> boards;
    // A mode with no Android board id is skipped, so the service is not given a board with an
    // empty id.
    for (const game::LeaderboardData& mode : EveryStyleMode(ContentDoc::Load("modes")))
        if (!mode.leaderboardAndroid.empty()) boards.push_back(mode.leaderboardAndroid);
    std::vector<engine::AchievementDescription> achievements;
    for (const auto& a : doc.At("achievements"))
        achievements.push_back({a.at("id").get<std::string>(), a.at("name").get<std::string>(),
                                a.at("description").get<std::string>()});
    local->Configure(std::move(boards), std::move(achievements));
}

// One screen: a dim that keeps presses off the game, a panel, its title and the close button.
SceneObject& Screen(UiKit& ui, SceneObject& canvas, const std::string& name, const std::string& title,
                    engine::UiText*& titleText, game::ZServiceScreens& screens) {
    const ContentDoc& doc = ui.doc;
    // The dim and the panel share this root, so showing or hiding it switches both. The function
    // returns the panel, where callers add their content, and they reach the root as the panel's
    // parent.
    SceneObject& root = ui.Fill(name, canvas);
    ui.Box(ui.Fill("dim", root), doc.Color("screens.dimColor"));
    SceneObject& panel = ui.Placed("panel", root, "screens.layout.panel");
    ui.Box(panel, doc.Color("screens.panelColor"));
    // The title is handed back through the reference parameter, so the caller can keep it and
    // change the text later.
    titleText = &ui.Text(ui.Placed("title", panel, "screens.layout.title"), title,
                         ui.Font("screens.layout.title"), doc.Color("screens.textColor"));
    // A long mode name shrinks to the title's line instead of wrapping into the best score.
    ui.Shrink(*titleText, "screens.layout.title");
    SceneObject& close = ui.Placed("btn_close", panel, "screens.layout.close");
    ui.Button(close, "screens.layout.close", doc.String("screens.closeText"), ui.Font("screens.layout.close"),
              doc.Color("screens.closeColor"), doc.Color("screens.textColor"))
        .AddOnClick([&screens] {
            // Closing comes first and depends on nothing else. The click sound needs a live game
            // scene, which holds the clip, and an audio manager; without either the screen still
            // closes, silently.
            screens.Close();
            if (game::GameScene::instance)
                if (game::ZAudioMgr* audio = game::ZAudioMgr::Instance())
                    audio->PlaySFX(game::GameScene::instance->m_audioButton);
        });
    return panel;
}

/// The screens' behaviour on its canvas, with its texts and colours.
game::ZServiceScreens& BuildScreensBehaviour(UiKit& ui, SceneObject& canvas) {
    const ContentDoc& doc = ui.doc;
    // Must run before the board and the achievements are built, because they take their titles,
    // labels and locked or unlocked colours from this component rather than from the document.
    auto& screens = canvas.AddComponent<game::ZServiceScreens>();
    // Filled by position: the order here must match the fields of m_texts, or the texts change
    // places with no error, all being strings.
    screens.m_texts = {doc.String("screens.leaderboardTitle"), doc.String("screens.achievementsTitle"),
                       doc.String("screens.bestLabel"),        doc.String("screens.recentLabel"),
                       doc.String("screens.noScores"),         doc.String("screens.lockedText"),
                       doc.String("screens.unlockedText"),     doc.String("screens.modeSuffix")};
    screens.m_lockedColor = doc.Color("screens.lockedColor");
    screens.m_unlockedColor = doc.Color("screens.unlockedColor");
    return screens;
}

/// The board: the best, then the recent posts, newest first.
void BuildBoard(UiKit& ui, SceneObject& canvas, game::ZServiceScreens& screens) {
    const ContentDoc& doc = ui.doc;
    const Color text = doc.Color("screens.textColor");
    SceneObject& board = Screen(ui, canvas, "LeaderboardScreen", screens.m_texts.leaderboardTitle,
                                screens.m_boardTitle, screens);
    // The parent of the returned panel is the screen's root, so this pointer covers the dim as
    // well as the panel.
    screens.m_boardPanel = board.parent();
    const std::string l = "screens.layout.";
    // Made with empty text, as are the post rows below; the pointers kept in the screens component
    // are how the scores get in later.
    screens.m_boardBest =
        &ui.Text(ui.Placed("best", board, l + "best"), "", ui.Font(l + "best"), screens.m_unlockedColor);
    ui.Text(ui.Placed("recent", board, l + "recent"), screens.m_texts.recentLabel, ui.Font(l + "recent"),
            text);
    const int shown = doc.Int("screens.recentShown");
    const float postStep = doc.Float(l + "post.step");
    // All rows are made up front, so recentShown fixes how many posts the board has room for. Zero
    // or less makes none.
    for (int i = 0; i < shown; ++i) {
        SceneObject& row = ui.Row("post", static_cast<size_t>(i), board, l + "post", postStep);
        ui.Box(row, doc.Color("screens.rowColor"));
        // The label's parent is the row: the screen hides unused rows through it.
        screens.m_boardRows.push_back(&ui.Text(ui.Fill("label", row), "", ui.Font(l + "post"), text));
        ui.Shrink(*screens.m_boardRows.back(), l + "post");
    }
    // Made whatever the number of rows, with its text already in place, and kept apart from them
    // so it can be switched on its own.
    screens.m_boardEmpty = &ui.Text(ui.Placed("empty", board, l + "empty"), screens.m_texts.noScores,
                                    ui.Font(l + "empty"), text);
}

/// Row `index` of the achievements: its badge, name, state, date, description and progress bar.
game::ZServiceScreens::AchievementRow BuildAchievementRow(UiKit& ui, SceneObject& list, size_t index,
                                                     const game::ZServiceScreens& screens) {
    const ContentDoc& doc = ui.doc;
    const Color text = doc.Color("screens.textColor");
    const std::string a = "screens.layout.achievement.";
    // The step is read from inside the same entry that places the first row, so the spacing and
    // the start of the list are changed together.
    SceneObject& row = ui.Row("achievement", index, list, "screens.layout.achievement", doc.Float(a + "step"));
    ui.Box(row, doc.Color("screens.rowColor"));
    game::ZServiceScreens::AchievementRow r;
    // The badge and the state start in the locked colour, so a row reads as locked until it is
    // updated.
    r.badge = &ui.Box(ui.Placed("badge", row, a + "badge"), screens.m_lockedColor, "coin");
    r.name = &ui.Text(ui.Placed("name", row, a + "name"), "", ui.Font(a + "name"), text, engine::TextAlign::LEFT);
    r.state = &ui.Text(ui.Placed("state", row, a + "state"), "", ui.Font(a + "state"), screens.m_lockedColor,
                       engine::TextAlign::RIGHT);
    r.date = &ui.Text(ui.Placed("date", row, a + "date"), "", ui.Font(a + "date"), screens.m_unlockedColor,
                      engine::TextAlign::RIGHT);
    // Each key serves as the suffix of the layout entry whose minFont applies. The description is
    // left out: it keeps its font size and wraps over its box instead.
    for (auto [label, key] : {std::pair{r.name, "name"}, {r.state, "state"}, {r.date, "date"}})
        ui.Shrink(*label, a + key);
    r.description = &ui.Text(ui.Placed("description", row, a + "description"), "", ui.Font(a + "description"),
                             text, engine::TextAlign::LEFT);
    SceneObject& back = ui.Placed("bar", row, a + "bar");
    ui.Box(back, doc.Color("screens.barBackColor"));
    const Vec2 barSize = doc.Vec2(a + "bar.size");
    // Anchor and pivot are both at the middle of the left edge and the width starts at 0, so
    // widening the bar grows it to the right only. In a back 400 wide, a fill of 200 ends at the
    // centre.
    SceneObject& fill = ui.Node("fill", back, {0, 0.5f}, {0, 0}, {0, barSize.y}, {0, 0.5f});
    ui.Box(fill, doc.Color("screens.barColor"));
    r.fill = fill.GetComponent<engine::RectTransform>();
    // Kept beside the fill because the fill starts at zero width and cannot tell how wide a full
    // bar is.
    r.fullWidth = barSize.x;
    return r;
}

/// The achievements: one row each.
void BuildAchievements(UiKit& ui, SceneObject& canvas, game::ZServiceScreens& screens) {
    // Screen needs somewhere to put the title's pointer; this title keeps the text it is built
    // with, so the pointer is dropped.
    engine::UiText* ignored = nullptr;
    SceneObject& list =
        Screen(ui, canvas, "AchievementsScreen", screens.m_texts.achievementsTitle, ignored, screens);
    screens.m_achievementsPanel = list.parent();
    // This is the array ConfigureLocalService registers from, so there is one row for each
    // achievement given to the local service, and an empty array gives a screen with no rows.
    const size_t count = ui.doc.At("achievements").size();
    for (size_t i = 0; i < count; ++i)
        screens.m_achievementRows.push_back(BuildAchievementRow(ui, list, i, screens));
}

void BuildScreens(UiKit& ui) {
    // Order 20 puts these screens below the consent panel, whose canvas has order 30.
    SceneObject& canvas = ui.Canvas("ServiceScreens", 20);
    game::ZServiceScreens& screens = BuildScreensBehaviour(ui, canvas);
    BuildBoard(ui, canvas, screens);
    BuildAchievements(ui, canvas, screens);
}

// Builds the consent panel and wires its three buttons to one callback by number: 0 for the accept
// box, 1 for OK and 2 for the policy. The numbers must agree with what ZPrivacyMgr::buttonCallback
// expects. The handlers hold a reference to the privacy component, which sits on the root above
// the buttons.
void BuildPrivacy(UiKit& ui, game::ZGameMgr& mgr) {
    const ContentDoc& doc = ui.doc;
    SceneObject& root = ui.Canvas("PrivacyPanel", 30);
    // Placed on the canvas root so that it covers the dim and the panel together, and one alpha
    // fades both.
    auto& group = root.AddComponent<engine::CanvasGroup>();
    auto& privacy = root.AddComponent<game::ZPrivacyMgr>();
    privacy.m_PanelCanvasGroup = &group;
    privacy.m_policyUrl = doc.String("privacy.policyUrl");
    privacy.m_fadeSpeed = doc.Float("privacy.fadeSpeed");
    const Color text = doc.Color("privacy.textColor"), dark = doc.Color("privacy.darkTextColor");
    ui.Box(ui.Fill("dim", root), doc.Color("privacy.dimColor"));
    const std::string l = "privacy.layout.";
    SceneObject& panel = ui.Placed("panel", root, l + "panel");
    ui.Box(panel, doc.Color("privacy.panelColor"));
    ui.Text(ui.Placed("title", panel, l + "title"), doc.String("privacy.title"), ui.Font(l + "title"), text);
    ui.Text(ui.Placed("body", panel, l + "body"), doc.String("privacy.body"), ui.Font(l + "body"), text);

    SceneObject& accept = ui.Placed("privacy_accept", panel, l + "accept");
    ui.Box(accept, doc.Color("privacy.boxColor"), doc.String("privacy.boxSprite"));
    accept.AddComponent<engine::UiButton>().AddOnClick([&privacy] { privacy.buttonCallback(0); });
    // The tick is a child of the accept box, so it moves with it, yet it is an object of its own
    // and can be hidden while the box stays visible and pressable.
    SceneObject& tick = ui.Placed("tick", accept, l + "tick");
    ui.Box(tick, doc.Color("privacy.tickColor"), doc.String("privacy.tickSprite"));
    privacy.m_checkAcceptGfx = &tick;
    ui.Text(ui.Placed("accept_label", panel, l + "acceptLabel"), doc.String("privacy.acceptText"),
            ui.Font(l + "acceptLabel"), text, engine::TextAlign::LEFT);

    SceneObject& ok = ui.Placed("privacy_ok", panel, l + "ok");
    ui.Button(ok, l + "ok", doc.String("privacy.okText"), ui.Font(l + "ok"), doc.Color("privacy.okColor"), dark)
        .AddOnClick([&privacy] { privacy.buttonCallback(1); });
    // A second group, on the OK button alone, lets it be changed without touching the rest of the
    // panel.
    privacy.m_OkButton = &ok.AddComponent<engine::CanvasGroup>();
    SceneObject& policy = ui.Placed("privacy_policy", panel, l + "policy");
    ui.Button(policy, l + "policy", doc.String("privacy.policyText"), ui.Font(l + "policy"),
              doc.Color("privacy.policyColor"), text)
        .AddOnClick([&privacy] { privacy.buttonCallback(2); });

    // The panel is built and wired either way. With the flag set the game manager receives it and
    // the root stays active; otherwise the manager's pointer is left untouched and the whole
    // canvas is switched off.
    if (ServicesOptions::showConsentWhenMissing())
        mgr.m_PrivacyPolicyScene = &privacy;
    else
        root.SetActive(false); // played as if consent were stored
}

} // namespace

// Reads the settings and configures the local service before creating any object, so a fault found
// there throws with the scene still untouched. The document lives just for this call, so what is
// needed later has to be stored in the components or the shared settings. The game scene parameter
// is unused: the close button looks up GameScene::instance when pressed.
void BuildServices(engine::Scene& scene, game::GameScene&, game::ZGameMgr& mgr) {
    const ContentDoc doc = ContentDoc::Load("services");
    ReadSettings(doc);
    ConfigureLocalService(doc);
    UiKit ui{scene, doc};
    BuildScreens(ui);
    BuildPrivacy(ui, mgr);
}

} // namespace content
