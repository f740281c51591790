// SPDX-License-Identifier: MIT
#include "promo/z_playnook.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/logger.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_text.h"
#include "framework/z_audio_mgr.h"
#include "gameplay/game_scene.h"
#include "platform/http/http_client.h"
#include "platform/java/java_bridge.h"
#include "platform/url/url_encoding.h"
#include "platform/url/url_opener.h"
#include "promo/playnook_btn.h"
#include "promo/playnook_document.h"
#include "promo/z_playnook_constraints.h"

namespace game {

namespace {

engine::PlatformServices& Platform() { return engine::Engine::Current().platform(); }

/// Whether the icon of this name ships as an art recipe or a PNG.
bool IconExists(const std::string& gameName) {
    engine::ResourceStore& res = engine::Engine::Current().resources();
    const std::string path = std::string(PlaynookBtn::kIconFolder) + gameName;
    if (res.LoadText("art/" + path + ".json")) return true;
    // The overload taking an error code makes exists return false on a file system error instead
    // of throwing, so an unreadable path counts as a missing icon and the list goes on building.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(res.assetsDir()) / (path + ".png"), ec);
}

/// The running activity's package manager, through the engine's player class.
engine::JavaObject PackageManager(engine::JavaBridge& java, engine::JavaObject& activity) {
    // The activity goes back through the out parameter because LaunchInstalled calls startActivity
    // on the same object whose package manager gave it the intent.
    const engine::JavaObject player = java.GetClass(engine::JavaBridge::kPlayerClass);
    activity = java.GetStatic(player, "currentActivity").object();
    return java.CallMethod(activity, "getPackageManager").object();
}

} // namespace

// ---------------------------------------------------------------- lifecycle

void ZPlaynook::Awake() {
    SetRaycaster(false);
    SetPanelEnabled(false);
}

// Both hooks are kept by the game scene and reach the panel through a ComponentRef whose get() is
// tested for null, so a call that finds the component gone does nothing.
void ZPlaynook::Start() {
    if (!GameScene::instance) return;
    // The open panel takes the key even while its slide ignores taps: it never falls through to quitting.
    GameScene::instance->m_backKeyFirst = [self = engine::ComponentRef<ZPlaynook>(this)] {
        ZPlaynook* nook = self.get();
        if (!nook || !nook->PanelEnabled()) return false;
        nook->ButtonCallback(0);
        return true;
    };
    GameScene::instance->m_openCrossPromotion = [self = engine::ComponentRef<ZPlaynook>(this)] {
        if (ZPlaynook* nook = self.get()) nook->Initialize();
    };
}

// ---------------------------------------------------------------- the list

void ZPlaynook::InitGamesList() {
    // The template is a registered prefab, never shown itself: nothing to hide.
    const std::optional<std::string> text = engine::Engine::Current().resources().LoadText(kDocumentPath);
    if (!text) engine::Log::Error(std::string("Playnook: the game list '") + kDocumentPath + "' is missing");
    // A missing document is read as empty text, so the rest of the method takes its normal path
    // with no entries. The view points into text, which must outlive the call.
    const PlaynookDocument doc = PlaynookDocument::Parse(text ? *text : std::string_view{});
    for (const std::string& problem : doc.problems())
        engine::Log::Warning(std::string("Playnook: ") + kDocumentPath + ": " + problem);
    // Counts the array's elements before any filtering, so entries the parser left out and the
    // game's own entry stay in the counter's denominator.
    m_GamesJsonCount = doc.gameListCount();

    const std::string& self = Platform().app().packageId;
    for (const PlaynookDocument::Entry& entry : doc.entries()) {
        if (entry.bundleId == self) continue;
        const bool installed = IsAppInstalled(entry.bundleId);
        if (installed) ++m_TotalAppsInstalled;
        if (!IconExists(entry.gameName))
            engine::Log::Warning("Playnook: no icon '" + std::string(PlaynookBtn::kIconFolder) + entry.gameName +
                                 "' for " + entry.bundleId + "; it shows a placeholder");
        if (entry.tag == 0) {
            // A later featured entry replaces an earlier one.
            featured_.clear();
            featured_.emplace_back(entry.bundleId, entry.gameName, installed, entry.tag);
            // The pointer is taken again after each replacement, because clear destroyed the entry
            // it pointed to.
            currentFeatured = &featured_.front();
        } else {
            NookGameList.emplace_back(entry.bundleId, entry.gameName, installed, entry.tag);
        }
    }
    if (!currentFeatured)
        engine::Log::Warning(std::string("Playnook: ") + kDocumentPath + " has no featured game (tag 0); the slot stays empty");

    if (PrefabBtn && GameListCanvas) {
        for (size_t i = 0; i < NookGameList.size(); ++i) {
            engine::SceneObject& copy = engine::Objects::Instantiate(*PrefabBtn, GameListCanvas);
            copy.SetName("promo_game_" + std::to_string(i));
            copy.SetActive(true);
            PlaynookBtn* btn = copy.GetComponent<PlaynookBtn>();
            if (btn) btn->Initialize(&NookGameList[i]);
            // A copy without a PlaynookBtn still adds its null, so index i means the same game in
            // both lists. Users of the list test for null.
            NookGameListBtn.push_back(btn);
        }
    } else {
        // With no template or grid, nulls keep the two lists equally long. The store checks below
        // loop over the button list, so they still run and set tags.
        NookGameListBtn.assign(NookGameList.size(), nullptr);
    }

    // Each game not found installed gets its own check. Answers may arrive in any order, so the
    // index travels along to say which entry it belongs to.
    for (size_t i = 0; i < NookGameListBtn.size(); ++i)
        if (!NookGameList[i].isInstalled)
            StartRoutine("CheckIfAppExistsInAppstore",
                         CheckIfAppExistsInAppstore(NookGameList[i].BundleId, static_cast<int>(i)));
}

void ZPlaynook::RefreshInstalledGames() {
    engine::Log::Info("Refresh!");
    // The flags are updated before the buttons redraw, because the buttons show these same
    // entries. The featured button is not redrawn here; Initialize does that afterwards.
    if (currentFeatured) currentFeatured->isInstalled = IsAppInstalled(currentFeatured->BundleId);
    for (PlaynookData& game : NookGameList) game.isInstalled = IsAppInstalled(game.BundleId);
    for (PlaynookBtn* btn : NookGameListBtn)
        if (btn) btn->RefreshGameButtonData();
}

bool ZPlaynook::IsAppInstalled(const std::string& p_bundleID) {
    try {
        engine::JavaBridge& java = Platform().java();
        engine::JavaObject activity;
        const engine::JavaObject pm = PackageManager(java, activity);
        // Installed here means launchable: Android gives a null intent both for an absent package
        // and for one with nothing to launch.
        return !java.CallMethod(pm, "getLaunchIntentForPackage", {p_bundleID}).isNull();
    } catch (const std::exception&) {
        return false; // a failing test counts the game as not installed
    }
}

// Asks for the intent afresh instead of reading isInstalled, so a game removed since the last
// check returns false and LoadApp turns to the store. Exceptions from the bridge pass through to
// LoadApp, which catches them.
bool ZPlaynook::LaunchInstalled(const std::string& bundleId) {
    engine::JavaBridge& java = Platform().java();
    engine::JavaObject activity;
    const engine::JavaObject pm = PackageManager(java, activity);
    const engine::JavaObject intent = java.CallMethod(pm, "getLaunchIntentForPackage", {bundleId}).object();
    if (intent.isNull()) return false;
    java.CallMethod(activity, "startActivity", {intent});
    return true;
}

// m_StoreAddress must end without a slash, since the path added here starts with one.
std::string ZPlaynook::StorePageAddress(const std::string& bundleId) const {
    return m_StoreAddress + "/store/apps/details?id=" + engine::PercentEncode(bundleId);
}

// The document allows any printable ASCII in an id, so encoding keeps a character such as '&' or
// '#' from ending the id's value early.
std::string ZPlaynook::StoreAppLink(const std::string& bundleId) {
    return "market://details?id=" + engine::PercentEncode(bundleId);
}

// The id is taken by value so the coroutine owns a copy; a reference could dangle once the routine
// is suspended.
engine::Routine ZPlaynook::CheckIfAppExistsInAppstore(std::string bundleId, int idx) {
    const std::string url = StorePageAddress(bundleId);
    std::shared_ptr<engine::HttpRequest> request;
    try {
        request = Platform().http().Start(url, m_StoreTimeoutMs);
    } catch (const std::exception& e) {
        // A store address the client refuses is a setting fault: log it and treat it as no answer.
        engine::Log::Error(std::string("Playnook: store check not sent: ") + e.what());
    }
    if (request) {
        // The raw pointer stays good during the wait because request, held in the coroutine's
        // frame, keeps the object alive.
        engine::HttpRequest* pending = request.get();
        engine::WaitUntil finished{[pending] { return pending->done(); }};
        co_await finished;
    }
    const int code = request ? request->response().status : 0;
    engine::Log::Info("response: " + std::to_string(code) + "_" + url + "_" + std::to_string(idx));
    // Only a 404 marks the game as absent from the store. A 200, a 500 and the 0 of a request
    // never sent all give -1, so a store outage cannot grey out a button.
    ChangeGameValue(idx, code == 404 ? 3 : -1, bundleId);
}

// Only logs what the store answers; no list entry or button changes. A request that cannot be
// started ends the routine at once.
engine::Routine ZPlaynook::CheckIfAppExists(std::string id) {
    const std::string url = m_StoreAddress + "/store/apps/details?id=" + engine::PercentEncode(m_DiagnosticPrefix + id);
    std::shared_ptr<engine::HttpRequest> request;
    try {
        request = Platform().http().Start(url, m_StoreTimeoutMs);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Playnook: diagnostic check not sent: ") + e.what());
        co_return;
    }
    engine::HttpRequest* pending = request.get();
    engine::WaitUntil finished{[pending] { return pending->done(); }};
    co_await finished;
    const engine::HttpResponse& r = request->response();
    engine::Log::Info("response: " + std::to_string(r.status));
    // Keeps what follows the last slash as a short label: a prefix and id that join to "abc" give
    // "details?id=abc".
    const std::string segment = url.substr(url.rfind('/') + 1);
    if (r.status == 404)
        engine::Log::Info(segment + ": Error: " + r.error);
    else
        engine::Log::Info(segment + ":\nReceived: " + r.body);
}

void ZPlaynook::ChangeGameValue(int p_idx, int p_tag, const std::string& /*bundleId*/) {
    if (p_idx < 0 || static_cast<size_t>(p_idx) >= NookGameList.size()) return;
    // The document's tag is overwritten, not kept: an entry listed with tag 2 ends as 3 or -1. The
    // tag is stored even when the entry has no button.
    NookGameList[static_cast<size_t>(p_idx)].Tag = p_tag;
    // Goes through Initialize, not RefreshGameButtonData, because greying a game of tag 3 happens
    // there.
    if (static_cast<size_t>(p_idx) < NookGameListBtn.size())
        if (PlaynookBtn* btn = NookGameListBtn[static_cast<size_t>(p_idx)]) btn->Initialize(&NookGameList[static_cast<size_t>(p_idx)]);
}

// Taps are ignored until the slide-in's guard time has passed, and again once a slide-out has
// begun.
void ZPlaynook::LoadApp(const std::string& p_bundleID) {
    if (!isInteractable()) return;
    try {
        if (!LaunchInstalled(p_bundleID)) {
            // Where nothing handles the store app's link (a desktop), its web page shows the same game.
            engine::UrlOpener& urls = Platform().urls();
            // The order matters: the web page is tried only after Open returns false for the store
            // link, as the browser's opener does for every market address. The second result is
            // dropped.
            if (!urls.Open(StoreAppLink(p_bundleID))) urls.Open(StorePageAddress(p_bundleID));
        }
    } catch (const std::exception&) {
        // Launch errors are dropped; the panel closes all the same.
    }
    ++slideGeneration_; // a slide still running ends without touching the closed panel
    SetRaycaster(false);
    SetPanelEnabled(false);
}

// ---------------------------------------------------------------- the panel

bool ZPlaynook::PanelEnabled() const { return m_RaycastBlockerObj && m_RaycastBlockerObj->activeSelf(); }

void ZPlaynook::SetPanelEnabled(bool enabled) {
    // PanelEnabled reads this object's active flag, so without a blocker the panel counts as
    // closed and the back key passes it by.
    if (m_RaycastBlockerObj) m_RaycastBlockerObj->SetActive(enabled);
    if (GameRoot) GameRoot->SetActive(enabled);
    // Its layout rule sleeps while the panel is hidden.
    if (enabled)
        if (ZPlaynookConstraints* fit = GetComponent<ZPlaynookConstraints>()) fit->Wake();
}

void ZPlaynook::SetRaycaster(bool on) {
    if (m_GraphicRaycaster) m_GraphicRaycaster->SetEnabled(on);
}

void ZPlaynook::PlaySFX(const engine::AudioClip* clip) {
    if (ZAudioMgr* audio = ZAudioMgr::Instance()) audio->PlaySFX(clip);
}

void ZPlaynook::Initialize() {
    SetPanelEnabled(true);
    PlaySFX(audioButton);
    // This flag keeps one-time work from repeating: a second pass would append every game to the
    // list again and lower the bar by another notch offset.
    if (m_isInit) {
        RefreshInstalledGames();
    } else {
        InitGamesList();
        const GameScene* scene = GameScene::instance;
        if (scene && scene->m_hasNotch) {
            // Lowered once for good: later openings find the bar already in place.
            if (m_TopBarRect) {
                const engine::Vec2 p = m_TopBarRect->anchoredPosition();
                m_TopBarRect->SetAnchoredPosition({p.x, p.y - scene->m_NotchOffset});
            }
            // Unlike the bar's relative move, this sets the offset outright, replacing whatever
            // the region had.
            if (m_GamesRegionRect) m_GamesRegionRect->SetOffsetMax({0, -scene->m_NotchOffset});
        }
        m_isInit = true;
    }
    SetRaycaster(true);
    if (m_ScrollRect) m_ScrollRect->SetVerticalNormalizedPosition(1);
    if (Text_totalGamesDownload) {
        // The count is unsigned, so subtracting 1 from 0 would wrap to a huge number. Twelve
        // entries with three installed read "3/11"; an empty list reads "0/0".
        const size_t others = m_GamesJsonCount > 0 ? m_GamesJsonCount - 1 : 0;
        Text_totalGamesDownload->SetText(std::to_string(m_TotalAppsInstalled) + "/" + std::to_string(others));
    }
    // Runs on every opening, after the install flags are fresh. A null currentFeatured empties the
    // slot.
    if (FeaturedGame) FeaturedGame->Initialize(currentFeatured);
    StartRoutine("PanelTransitionSequence", PanelTransitionSequence(true));
}

// Refusing while not interactable means a second tap during the slide-out cannot replay the sound
// or restart the slide.
void ZPlaynook::ButtonCallback(int _getIndex) {
    if (_getIndex != 0 || !isInteractable()) return;
    PlaySFX(audioCloseBtn);
    StartRoutine("PanelTransitionSequence", PanelTransitionSequence(false));
}

engine::Routine ZPlaynook::PanelTransitionSequence(bool _toTransitionIn) {
    const uint64_t generation = ++slideGeneration_;
    // Cleared for both directions and set again only by a slide-in that is still the latest, so it
    // stays false after a slide-out.
    m_isInteractable = false;
    if (GameRoot) {
        // The old tween is cancelled before the position is set; otherwise it could go on moving
        // the root against the new slide.
        engine::Tween::Cancel(*GameRoot);
        engine::Transform& t = GameRoot->transform();
        const engine::Vec3 p = t.localPosition();
        // The start is set outright, so a slide that interrupts another still covers the full
        // distance: -750 to 0 when opening, 0 to -750 when closing, with the default settings.
        t.SetLocalPosition({p.x, _toTransitionIn ? -m_SlideDistance : 0, 0});
        // With the defaults, the guard ends 0.35 s into a 0.5 s slide. The usual in-out quartic
        // has then covered 1 - 0.6^4 / 2, about 0.935 of the way, leaving the panel some 49 units
        // short of its end.
        engine::Tween::MoveLocalAxis(*GameRoot, 1, _toTransitionIn ? 0 : -m_SlideDistance, m_SlideSeconds)
            .SetEase(engine::Ease::IN_OUT_QUART);
    }
    // Taps come back before the slide has settled; a closing panel goes while still moving.
    co_await engine::WaitForSeconds{m_InputGuardSeconds};
    // If a slide-out took number 5 and a reopening took 6 during the wait, the slide-out wakes,
    // sees 5 against 6 and leaves the panel alone.
    if (generation != slideGeneration_) co_return;
    if (_toTransitionIn) {
        m_isInteractable = true;
    } else {
        SetRaycaster(false);
        SetPanelEnabled(false);
    }
}

} // namespace game
