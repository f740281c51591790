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

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "app/driver_steps.h"
#include "app/state_dump.h"
#endif

namespace app {

namespace {
#if defined(__EMSCRIPTEN__)
// The page's side of the loop (Module.tbPage, web/page.js): whether it asked for the live game's state,
// and each frame's work time with that state when it did.
EM_JS(int, tb_web_state_wanted, (), { return Module.tbPage && Module.tbPage.stateWanted() ? 1 : 0; });
EM_JS(void, tb_web_frame_done, (double workMs, const char* state), {
    if (Module.tbPage) Module.tbPage.frameDone(workMs, state ? UTF8ToString(state) : null);
});
// A start that failed: the page says why instead of showing a blank canvas.
EM_JS(void, tb_web_start_failed, (const char* why), {
    if (Module.tbPage) Module.tbPage.startFailed(UTF8ToString(why));
});
// Hands control back to the browser until its next animation frame: the canvas shows the frame just
// drawn and the input events queue up for the next one.
EM_ASYNC_JS(void, tb_web_next_frame, (), {
    await new Promise((resolve) => requestAnimationFrame(() => resolve()));
});

// The browser's frame loop: the page's animation frames pace it, and the page reads the state between
// frames only (a call into the program while it waits for a save would find it suspended).
int RunInPage(engine::Engine& engine, engine::SdlWindow& view) {
    for (;;) {
        const double start = emscripten_get_now();
        if (!view.Step()) break;
        const double work = emscripten_get_now() - start;
        std::string state;
        if (tb_web_state_wanted()) state = ToLine(DumpState(engine));
        tb_web_frame_done(work, state.empty() ? nullptr : state.c_str());
        tb_web_next_frame();
    }
    engine.Shutdown();
    return 0;
}
#endif

std::string SaveFolder() {
    // The same call gives the right folder on Android.
    char* path = SDL_GetPrefPath("Tinbounce", "Tinbounce");
    std::string folder = path ? path : "";
    SDL_free(path);
    return folder;
}

// Says why the game cannot start, on standard error and, in the browser, in the page. Returns 1.
int StartFailed(const std::string& why) {
    std::cerr << why << "\n";
#if defined(__EMSCRIPTEN__)
    tb_web_start_failed(why.c_str());
#endif
    return 1;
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
    if (!view.Open()) return StartFailed("Cannot open a window (no display?). Try: tinbounce --headless --script FILE");
    // A player's first start asks for consent before play.
    content::ServicesOptions::showConsentWhenMissing() = true;
    // The kick game opens with the splash; another play style's scene opens at once.
    const int named = content::SceneByName(options.scene);
    const int first = options.scene == "kick" || named < 0 ? content::kSplashScene : named;
    // The scene build asks for its sounds one by one; made together first, they cost a fraction.
    engine.resources().PrepareClips();
    if (std::string error; !content::StartGame(engine, first, error, options.contentDir))
        return StartFailed("Cannot build the game: " + error);
#if defined(__EMSCRIPTEN__)
    return RunInPage(engine, view);
#else
    return view.Run();
#endif
}

} // namespace app
