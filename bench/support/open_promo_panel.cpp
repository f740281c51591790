// SPDX-License-Identifier: MIT
#include "support/open_promo_panel.h"

#include <string>

#include "platform/http/fake_http_client.h"
#include "promo/z_playnook.h"

namespace bench {

namespace {

/// A list three screens long, so the drag has something to scroll.
void RegisterLongList(engine::Engine& engine) {
    // The array is left open after the first entry, so every entry added in the loop can start
    // with a comma; the closing "]}" is added on registration.
    std::string list = R"({"GameList": [{"bundleId": "org.tinbounce.pocketorbit", "gameName": "PocketOrbit", "tag": 0})";
    const char* icons[] = {"MarbleMarsh", "SkyFerry", "PickleParade", "TumbleTower", "LanternLane", "GustyGliders"};
    // Makes 25 entries in all. Names repeat every six and tags cycle through 1, 2, 3, but the
    // bundle ids g0 to g23 stay distinct.
    for (int i = 0; i < 24; ++i)
        list += std::string(R"(, {"bundleId": "org.tinbounce.g)") + std::to_string(i) + R"(", "gameName": ")" +
                icons[i % 6] + R"(", "tag": )" + std::to_string(1 + i % 3) + "}";
    engine.resources().RegisterText(game::ZPlaynook::kDocumentPath, list + "]}");
}

} // namespace

OpenPromoPanel::OpenPromoPanel(Drawing drawing)
    : StartedGame(content::kGameScene, drawing, [](engine::Engine& e) {
          e.platform().SetHttp(std::make_unique<engine::FakeHttpClient>());
          RegisterLongList(e);
      }) {
    game::ZPlaynook::Instance()->Initialize();
    Frames(60);
    engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, {540, 1500}});
    // Runs a frame on the press alone, so the finger is already down before Frame() sends its
    // first move.
    Frames(1);
}

void OpenPromoPanel::Frame() {
    // A triangle wave: y is 1500 at step 0, 1032 at 39, 1020 at 40, 1032 at 41 and 1488 at 79,
    // then 1500 again. No move exceeds 12 pixels, even where the count wraps, so the drag never
    // jumps.
    const float y = 1500.0f - 12.0f * static_cast<float>(step_ < 40 ? step_ : 80 - step_);
    step_ = (step_ + 1) % 80;
    engine.input().Push({engine::InputEvent::Type::POINTER_MOVE, {540, y}});
    engine.Frame(kFrameSeconds);
}

} // namespace bench
