// SPDX-License-Identifier: MIT
// The real game scene with its cross-promotion panel, a promoted-games document of the test's own, and
// recording fakes for the store's web pages and the opened links.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "game_fixture.h"
#include "platform/java/desktop_java_bridge.h"
#include "platform/packages/desktop_package_list.h"
#include "platform/http/fake_http_client.h"
#include "platform/url/fake_url_opener.h"
#include "promo/playnook_btn.h"
#include "promo/z_playnook.h"

namespace testing_support {

class PromoFixture : public GameFixture {
protected:
    PromoFixture() {
        auto h = std::make_unique<engine::FakeHttpClient>();
        http = h.get();
        engine.platform().SetHttp(std::move(h));
        auto u = std::make_unique<engine::FakeUrlOpener>();
        urls = u.get();
        engine.platform().SetUrls(std::move(u));
        auto list = std::make_unique<engine::DesktopPackageList>();
        packages = list.get();
        bridge().SetPackages(std::move(list));
    }
    engine::DesktopJavaBridge& bridge() { return dynamic_cast<engine::DesktopJavaBridge&>(engine.platform().java()); }

    /// Starts the game with this document in place of the packaged one (none: the packaged one).
    void StartWith(const std::string& document = {}) {
        if (!document.empty()) engine.resources().RegisterText(game::ZPlaynook::kDocumentPath, document);
        StartGame();
    }
    game::ZPlaynook& nook() { return *game::ZPlaynook::Instance(); }
    /// Game seconds, as the panel's timings count them.
    void GameSeconds(double s) {
        const double until = engine.time().time() + s;
        while (engine.time().time() < until - 1e-9) Frame();
    }
    /// Opens the panel and lets its slide and its store checks finish.
    void OpenAndSettle() {
        nook().Initialize();
        GameSeconds(0.6);
    }
    std::string Counter() { return nook().Text_totalGamesDownload->text(); }
    static std::string Store(const std::string& id) { return "https://play.google.com/store/apps/details?id=" + id; }
    engine::UiButton* Button(const std::string& name) {
        engine::SceneObject* o = engine.scenes().Find(name);
        return o ? o->GetComponent<engine::UiButton>() : nullptr;
    }
    /// Taps a game's button as the player would: nothing when the button does not take taps.
    void Tap(const std::string& name) {
        engine::UiButton* b = Button(name);
        ASSERT_NE(b, nullptr) << name;
        if (b->IsInteractable()) b->InvokeClick();
    }

    engine::FakeHttpClient* http = nullptr;
    engine::FakeUrlOpener* urls = nullptr;
    /// The games installed on this pretend device.
    engine::DesktopPackageList* packages = nullptr;
};

/// A document entry.
inline std::string Entry(const std::string& id, const std::string& icon, const std::string& tag) {
    return R"({"bundleId": ")" + id + R"(", "gameName": ")" + icon + R"(", "tag": )" + tag + "}";
}
inline std::string GameList(std::initializer_list<std::string> entries) {
    std::string s = R"({"GameList": [)";
    bool first = true;
    for (const auto& e : entries) s += (first ? "" : ",") + e, first = false;
    return s + "]}";
}

} // namespace testing_support
