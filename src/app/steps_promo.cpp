// SPDX-License-Identifier: MIT
// The cross-promotion panel in the driver: its outside world (which games are installed, the store's web
// pages) set up so a replay never leaves the machine, and its part of the dump. The panel is worked with
// the core `click` step (btn_promo, promo_close, promo_featured, promo_game_K).
#include <memory>

#include <nlohmann/json.hpp>

#include "app/driver_steps.h"
#include "app/state_dump.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "platform/java/desktop_java_bridge.h"
#include "platform/http/fake_http_client.h"
#include "platform/packages/xdg_desktop_packages.h"
#include "promo/playnook_btn.h"
#include "promo/z_playnook.h"

namespace app {

namespace {

void SetUpPromo(StepContext& ctx) {
    engine::PlatformServices& platform = ctx.engine().platform();
    // Store checks get no answer, as on a phone without a network: every game stays available.
    platform.SetHttp(std::make_unique<engine::FakeHttpClient>());
    // Installed games: the desktop entries of --apps DIR; without it, none.
    if (!ctx.options().appsDir.empty())
        if (auto* bridge = dynamic_cast<engine::DesktopJavaBridge*>(&platform.java()))
            bridge->SetPackages(std::make_unique<engine::XdgDesktopPackages>(
                std::vector<std::string>{ctx.options().appsDir}));
}

} // namespace

StepGroup PromoSteps() { return {{}, &SetUpPromo}; }

void DumpPromo(engine::Engine& engine, nlohmann::ordered_json& j) {
    // Only a panel the scene holds: asking the singleton would create an empty one.
    auto* nook = engine.scenes().FindObjectOfType<game::ZPlaynook>();
    if (!nook) return;
    nlohmann::ordered_json p;
    p["open"] = nook->PanelEnabled();
    p["interactable"] = nook->isInteractable();
    p["counter"] = nook->Text_totalGamesDownload ? nook->Text_totalGamesDownload->text() : "";
    p["featured"] = nook->currentFeatured ? nlohmann::ordered_json(nook->currentFeatured->BundleId) : nullptr;
    nlohmann::ordered_json games = nlohmann::ordered_json::array();
    for (size_t i = 0; i < nook->NookGameList.size(); ++i) {
        const game::PlaynookData& g = nook->NookGameList[i];
        const game::PlaynookBtn* btn = i < nook->NookGameListBtn.size() ? nook->NookGameListBtn[i] : nullptr;
        const bool enabled = btn && btn->m_ButtonComponent && btn->m_ButtonComponent->enabled();
        games.push_back({{"id", g.BundleId}, {"tag", g.Tag}, {"installed", g.isInstalled}, {"enabled", enabled}});
    }
    p["games"] = games;
    j["promo"] = p;
}

} // namespace app
