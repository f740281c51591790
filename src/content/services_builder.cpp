// SPDX-License-Identifier: MIT
#include "content/services_builder.h"

#include "content/content_doc.h"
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
#include "platform/local_game_service.h"
#include "services/achievement_ids.h"
#include "services/share_settings.h"
#include "services/z_notification_mgr.h"
#include "services/z_privacy_mgr.h"
#include "services/z_service_screens.h"

namespace content {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

bool& ServicesOptions::showConsentWhenMissing() {
    static bool show = false;
    static engine::StaticReset reset([] { show = false; });
    return show;
}

namespace {

struct UiKit {
    engine::Scene& scene;
    const ContentDoc& doc;

    SceneObject& Node(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                      Vec2 pivot = {0.5f, 0.5f}) {
        SceneObject& o = scene.CreateObject(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchors(anchor, anchor);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return o;
    }
    SceneObject& Fill(const std::string& name, SceneObject& parent) {
        SceneObject& o = scene.CreateObject(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta({0, 0});
        rt.SetAnchoredPosition({0, 0});
        return o;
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
        t.SetRaycastTarget(false);
        return t;
    }
    engine::UiButton& Button(SceneObject& o, const std::string& caption, int font, Color fill, Color text) {
        Box(o, fill, "button");
        auto& b = o.AddComponent<engine::UiButton>();
        Text(Fill("label", o), caption, font, text);
        return b;
    }
    SceneObject& Canvas(const std::string& name, int order) {
        SceneObject& o = scene.CreateObject(name);
        auto& c = o.AddComponent<engine::Canvas>();
        c.SetReferenceResolution({720, 1280});
        c.SetSortingOrder(order);
        return o;
    }
};

void ReadSettings(const ContentDoc& doc) {
    game::AchievementIds& ids = game::AchievementIds::inUse();
    auto id = [&](const char* key) {
        for (const auto& a : doc.At("achievements"))
            if (a.is_object() && a.value("key", "") == key && a.contains("id") && a["id"].is_string())
                return a["id"].get<std::string>();
        throw ContentError(std::string("content/services.json: no achievement with the key '") + key + "' and an id");
    };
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
    if (!c.is_array() || c.size() != 4)
        throw ContentError("content/services.json: 'notifications.color' needs four 0-255 channels");
    auto channel = [&](size_t i) {
        const int v = c[i].get<int>();
        if (v < 0 || v > 255) throw ContentError("content/services.json: 'notifications.color' channels are 0-255");
        return static_cast<uint8_t>(v);
    };
    style.color = {channel(0), channel(1), channel(2), channel(3)};
}

void ConfigureLocalService(const ContentDoc& doc, const game::ZGameMgr& mgr) {
    auto* local = dynamic_cast<engine::LocalGameService*>(&engine::Engine::Current().platform().gameServices());
    if (!local) return; // a real client knows the game's ids from its own registration
    std::vector<std::string> boards;
    for (const game::LeaderboardData& mode : mgr.m_listLeaderboard)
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
    SceneObject& root = ui.Fill(name, canvas);
    ui.Box(ui.Fill("dim", root), doc.Color("screens.dimColor"));
    SceneObject& panel = ui.Node("panel", root, {0.5f, 0.5f}, {0, 20}, {680, 1180});
    ui.Box(panel, doc.Color("screens.panelColor"));
    titleText = &ui.Text(ui.Node("title", panel, {0.5f, 1}, {0, -70}, {620, 80}), title, 52,
                         doc.Color("screens.textColor"));
    SceneObject& close = ui.Node("btn_close", panel, {0.5f, 0}, {0, 80}, {300, 96});
    ui.Button(close, doc.String("screens.closeText"), 40, doc.Color("screens.closeColor"), doc.Color("screens.textColor"))
        .AddOnClick([&screens] {
            screens.Close();
            if (game::GameScene::instance)
                if (game::ZAudioMgr* audio = game::ZAudioMgr::Instance())
                    audio->PlaySFX(game::GameScene::instance->m_audioButton);
        });
    return panel;
}

void BuildScreens(UiKit& ui) {
    const ContentDoc& doc = ui.doc;
    SceneObject& canvas = ui.Canvas("ServiceScreens", 20);
    auto& screens = canvas.AddComponent<game::ZServiceScreens>();
    const Color text = doc.Color("screens.textColor");
    screens.m_texts = {doc.String("screens.leaderboardTitle"), doc.String("screens.achievementsTitle"),
                       doc.String("screens.bestLabel"),        doc.String("screens.recentLabel"),
                       doc.String("screens.noScores"),         doc.String("screens.lockedText"),
                       doc.String("screens.unlockedText"),     doc.String("screens.modeSuffix")};
    screens.m_lockedColor = doc.Color("screens.lockedColor");
    screens.m_unlockedColor = doc.Color("screens.unlockedColor");

    // The board: the best, then the recent posts, newest first.
    engine::UiText* ignored = nullptr;
    SceneObject& board = Screen(ui, canvas, "LeaderboardScreen", screens.m_texts.leaderboardTitle,
                                screens.m_boardTitle, screens);
    screens.m_boardPanel = board.parent();
    screens.m_boardBest = &ui.Text(ui.Node("best", board, {0.5f, 1}, {0, -170}, {620, 80}), "", 56,
                                   screens.m_unlockedColor);
    ui.Text(ui.Node("recent", board, {0.5f, 1}, {0, -250}, {620, 50}), screens.m_texts.recentLabel, 32, text);
    const int shown = doc.Int("screens.recentShown");
    for (int i = 0; i < shown; ++i) {
        SceneObject& row = ui.Node("post" + std::to_string(i), board, {0.5f, 1}, {0, -320 - 70.0f * float(i)}, {600, 60});
        ui.Box(row, doc.Color("screens.rowColor"));
        // The label's parent is the row: the screen hides unused rows through it.
        screens.m_boardRows.push_back(&ui.Text(ui.Fill("label", row), "", 34, text));
    }
    screens.m_boardEmpty = &ui.Text(ui.Node("empty", board, {0.5f, 0.5f}, {0, 0}, {580, 160}),
                                    screens.m_texts.noScores, 36, text);

    // The achievements: one row each, badge, name, description, state and progress.
    SceneObject& list = Screen(ui, canvas, "AchievementsScreen", screens.m_texts.achievementsTitle, ignored, screens);
    screens.m_achievementsPanel = list.parent();
    const size_t count = doc.At("achievements").size();
    for (size_t i = 0; i < count; ++i) {
        SceneObject& row =
            ui.Node("achievement" + std::to_string(i), list, {0.5f, 1}, {0, -170 - 110.0f * float(i)}, {640, 104});
        ui.Box(row, doc.Color("screens.rowColor"));
        game::ZServiceScreens::AchievementRow r;
        r.badge = &ui.Box(ui.Node("badge", row, {0, 0.5f}, {44, 0}, {60, 60}), screens.m_lockedColor, "coin");
        r.name = &ui.Text(ui.Node("name", row, {0, 1}, {90, -24}, {350, 44}, {0, 0.5f}), "", 30, text,
                          engine::TextAlign::LEFT);
        r.state = &ui.Text(ui.Node("state", row, {1, 1}, {-16, -24}, {200, 40}, {1, 0.5f}), "", 20,
                           screens.m_lockedColor, engine::TextAlign::RIGHT);
        r.description = &ui.Text(ui.Node("description", row, {0, 1}, {90, -62}, {530, 40}, {0, 0.5f}), "", 24,
                                 text, engine::TextAlign::LEFT);
        SceneObject& back = ui.Node("bar", row, {0, 0}, {90, 16}, {530, 10}, {0, 0.5f});
        ui.Box(back, doc.Color("screens.barBackColor"));
        SceneObject& fill = ui.Node("fill", back, {0, 0.5f}, {0, 0}, {0, 10}, {0, 0.5f});
        ui.Box(fill, doc.Color("screens.barColor"));
        r.fill = fill.GetComponent<engine::RectTransform>();
        r.fullWidth = 530;
        screens.m_achievementRows.push_back(r);
    }
}

void BuildPrivacy(UiKit& ui, game::ZGameMgr& mgr) {
    const ContentDoc& doc = ui.doc;
    SceneObject& root = ui.Canvas("PrivacyPanel", 30);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    auto& privacy = root.AddComponent<game::ZPrivacyMgr>();
    privacy.m_PanelCanvasGroup = &group;
    privacy.m_policyUrl = doc.String("privacy.policyUrl");
    privacy.m_fadeSpeed = doc.Float("privacy.fadeSpeed");
    const Color text = doc.Color("privacy.textColor"), dark = doc.Color("privacy.darkTextColor");
    ui.Box(ui.Fill("dim", root), doc.Color("privacy.dimColor"));
    SceneObject& panel = ui.Node("panel", root, {0.5f, 0.5f}, {0, 0}, {640, 900});
    ui.Box(panel, doc.Color("privacy.panelColor"));
    ui.Text(ui.Node("title", panel, {0.5f, 1}, {0, -80}, {580, 80}), doc.String("privacy.title"), 52, text);
    ui.Text(ui.Node("body", panel, {0.5f, 1}, {0, -270}, {560, 260}), doc.String("privacy.body"), 32, text);

    SceneObject& accept = ui.Node("privacy_accept", panel, {0, 0.5f}, {80, -60}, {72, 72});
    ui.Box(accept, doc.Color("privacy.boxColor"), "button");
    accept.AddComponent<engine::UiButton>().AddOnClick([&privacy] { privacy.buttonCallback(0); });
    SceneObject& tick = ui.Node("tick", accept, {0.5f, 0.5f}, {0, 0}, {48, 48});
    ui.Box(tick, doc.Color("privacy.tickColor"), "coin");
    privacy.m_checkAcceptGfx = &tick;
    ui.Text(ui.Node("accept_label", panel, {0, 0.5f}, {140, -60}, {460, 100}, {0, 0.5f}),
            doc.String("privacy.acceptText"), 30, text, engine::TextAlign::LEFT);

    SceneObject& ok = ui.Node("privacy_ok", panel, {0.5f, 0}, {0, 230}, {320, 110});
    ui.Button(ok, doc.String("privacy.okText"), 48, doc.Color("privacy.okColor"), dark)
        .AddOnClick([&privacy] { privacy.buttonCallback(1); });
    privacy.m_OkButton = &ok.AddComponent<engine::CanvasGroup>();
    SceneObject& policy = ui.Node("privacy_policy", panel, {0.5f, 0}, {0, 90}, {420, 90});
    ui.Button(policy, doc.String("privacy.policyText"), 34, doc.Color("privacy.policyColor"), text)
        .AddOnClick([&privacy] { privacy.buttonCallback(2); });

    if (ServicesOptions::showConsentWhenMissing())
        mgr.m_PrivacyPolicyScene = &privacy;
    else
        root.SetActive(false); // played as if consent were stored
}

} // namespace

void BuildServices(engine::Scene& scene, game::GameScene&, game::ZGameMgr& mgr) {
    const ContentDoc doc = ContentDoc::Load("services");
    ReadSettings(doc);
    ConfigureLocalService(doc, mgr);
    UiKit ui{scene, doc};
    BuildScreens(ui);
    BuildPrivacy(ui, mgr);
}

} // namespace content
