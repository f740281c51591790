// SPDX-License-Identifier: MIT
#include "app/windowed_game.h"

#include <SDL.h>

#include <iostream>

#include "content/scenes.h"
#include "content/services_builder.h"
#include "engine/core/engine.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/video/sdl_window.h"
#include "platform/java/desktop_java_bridge.h"
#include "platform/packages/xdg_desktop_packages.h"

namespace app {

namespace {
std::string SaveFolder() {
    // The same call gives the right folder on Android.
    char* path = SDL_GetPrefPath("Tinbounce", "Tinbounce");
    std::string folder = path ? path : "";
    SDL_free(path);
    return folder;
}
} // namespace

int RunWindowed(const WindowedOptions& options) {
    engine::EngineConfig config;
    config.dataDir = options.dataDir.empty() ? SaveFolder() : options.dataDir;
    if (config.dataDir.empty()) std::cerr << "No folder for saved games: progress will not be kept\n";
    engine::Engine engine(config);
    if (auto mixer = engine::SdlMixerBackend::Open(engine.log())) engine.audio().SetBackend(std::move(mixer));
    // The promoted games this desktop has installed: its XDG application entries.
    if (auto* bridge = dynamic_cast<engine::DesktopJavaBridge*>(&engine.platform().java()))
        bridge->SetPackages(std::make_unique<engine::XdgDesktopPackages>());

    engine::WindowConfig window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    engine::SdlWindow view(engine, window);
    if (!view.Open()) {
        std::cerr << "Cannot open a window (no display?). Try: tinbounce --headless --script FILE\n";
        return 1;
    }
    // A player's first start asks for consent before play.
    content::ServicesOptions::showConsentWhenMissing() = true;
    // The kick game opens with the splash; another play style's scene opens at once.
    const int named = content::SceneByName(options.scene);
    const int first = options.scene == "kick" || named < 0 ? content::kSplashScene : named;
    // The scene build asks for its sounds one by one; made together first, they cost a fraction.
    engine.resources().PrepareClips();
    if (std::string error; !content::StartGame(engine, first, error, options.contentDir)) {
        std::cerr << "Cannot build the game: " << error << "\n";
        return 1;
    }
    return view.Run();
}

} // namespace app
