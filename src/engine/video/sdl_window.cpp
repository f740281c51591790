// SPDX-License-Identifier: MIT
// Depends on SDL2's video and event subsystems. Without a display Open fails cleanly; with
// SDL_VIDEODRIVER=dummy it opens an invisible window with a software renderer.
#include "engine/video/sdl_window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/video/sdl_renderer.h"

// Last: on X it brings Xlib, whose macros (None, Status, Bool) would clash with the names above.
#include <SDL_syswm.h>

namespace engine {

namespace {
// Pace to this rate when the game sets no target, so a window without vsync never spins.
constexpr int kDefaultFrameRate = 60;
// Frame times above this are cut (a debugger stop or a dragged window), so physics does not leap.
constexpr double kMaxFrameSeconds = 1.0 / 3;
// How long a full-screen window may keep a size other than the one SDL reports before it is taken
// for a full screen the display cannot give (a window manager has answered well within this).
constexpr int kFullscreenGraceFrames = 30;

// The size the window really has on the display, in window points; false when it cannot be asked.
// On X without a window manager nothing resizes a window for full screen, though SDL reports the
// display's size for it.
bool RealWindowSize(SDL_Window* window, int& w, int& h) {
#if defined(TB_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth))
        return false;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return w > 0 && h > 0;
#else
    (void)window, (void)w, (void)h;
    return false;
#endif
}
} // namespace

struct SdlWindow::Impl {
    ~Impl() {
        drawer.reset();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        if (videoReady)
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    bool videoReady = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderer> drawer;
    bool vsync = false;
    bool paused = false;
    bool minimised = false;
    bool mouseDown = false;
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    Uint64 lastCounter = 0;
    Uint64 nextFrame = 0;
    int fullscreenMismatch = 0; // frames the full-screen window has had another size than SDL says
};

SdlWindow::SdlWindow(Engine& engine, WindowConfig config)
    : engine_(engine), config_(std::move(config)), impl_(std::make_unique<Impl>()) {}

SdlWindow::~SdlWindow() {
    if (impl_->drawer && engine_.renderer() == impl_->drawer.get())
        engine_.SetRenderer(nullptr);
}

bool SdlWindow::isOpen() const {
    return impl_->window && impl_->drawer;
}

bool SdlWindow::Open() {
    if (isOpen())
        return true;
    auto fail = [this](const char* what) {
        engine_.log().Write(LogLevel::ERROR, std::string(what) + ": " + SDL_GetError());
        impl_ = std::make_unique<Impl>();
        return false;
    };
    // Touch arrives as finger events; the mouse events SDL synthesises from it would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL drops a click that gives the window the focus (X, with a window manager: the first click after
    // another window had it, such as the browser a reward link opened); on a phone every tap acts, so here
    // that click acts too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail("Cannot start SDL video");
    impl_->videoReady = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl_->window = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(config_.width, 1), std::max(config_.height, 1), flags);
    if (!impl_->window)
        return fail("Cannot open the window");
    const Uint32 vsync = config_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!impl_->renderer)
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, vsync);
    if (!impl_->renderer)
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer)
        return fail("Cannot create a renderer");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->renderer, &info) == 0) {
        impl_->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        engine_.log().Write(LogLevel::INFO, std::string("Renderer: ") + (info.name ? info.name : "?") +
                                                (impl_->vsync ? " (vsync)" : ""));
    }
    impl_->drawer = std::make_unique<SdlRenderer>(engine_, impl_->renderer);
    UpdateScreenSize();
    engine_.SetRenderer(impl_->drawer.get());
    return true;
}

void SdlWindow::UpdateScreenSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(impl_->renderer, &w, &h) == 0 && w > 0 && h > 0)
        engine_.SetScreenSize(w, h);
}

void SdlWindow::ToggleFullscreen() {
    if (!impl_->window)
        return;
    const bool full = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateScreenSize();
}

void SdlWindow::SetTitle(const std::string& title) {
    if (impl_->window)
        SDL_SetWindowTitle(impl_->window, title.c_str());
}

bool SdlWindow::CaptureScreenshot(const std::string& path) {
    return impl_->drawer ? impl_->drawer->CaptureScreenshot(path) : false;
}

void SdlWindow::Pause(bool paused) {
    if (impl_->paused == paused)
        return;
    impl_->paused = paused;
    engine_.input().Push({paused ? InputEvent::Type::APP_PAUSE : InputEvent::Type::APP_RESUME});
}

void SdlWindow::PumpEvents() {
    Input& input = engine_.input();
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    SDL_GetRendererOutputSize(impl_->renderer, &pw, &ph);
    // Mouse positions come in window points; the game works in drawable pixels.
    const float sx = float(pw) / float(std::max(ww, 1)), sy = float(ph) / float(std::max(wh, 1));
    auto pointer = [&](InputEvent::Type type, float x, float y) { input.Push({type, Vec2{x, y}}); };
    auto key = [&](bool down, Key k) {
        input.Push({down ? InputEvent::Type::KEY_DOWN : InputEvent::Type::KEY_UP, {}, k});
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            engine_.Quit();
            break;
        case SDL_APP_TERMINATING:
            Pause(true);
            engine_.Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Pause(false);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (impl_->drawer)
                impl_->drawer->InvalidateTextures();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateScreenSize();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                impl_->minimised = true;
                Pause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                impl_->minimised = false;
                Pause(false);
                UpdateScreenSize();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                input.Push({InputEvent::Type::FOCUS_GAINED});
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                input.Push({InputEvent::Type::FOCUS_LOST});
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == impl_->mouseDown || impl_->fingerDown)
                break;
            impl_->mouseDown = down;
            pointer(down ? InputEvent::Type::POINTER_DOWN : InputEvent::Type::POINTER_UP,
                    float(e.button.x) * sx, float(e.button.y) * sy);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || impl_->fingerDown)
                break;
            pointer(InputEvent::Type::POINTER_MOVE, float(e.motion.x) * sx, float(e.motion.y) * sy);
            break;
        case SDL_MOUSEWHEEL: {
            // Touchpads scroll with two fingers through the same event, in fractions of a step.
            float steps = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                steps = -steps;
            InputEvent wheel{InputEvent::Type::POINTER_WHEEL, Vec2{float(e.wheel.mouseX) * sx, float(e.wheel.mouseY) * sy}};
            wheel.wheel = steps;
            if (steps != 0)
                input.Push(wheel);
            break;
        }
        case SDL_FINGERDOWN:
            // One finger is the pointer; others are ignored until it lifts.
            if (impl_->fingerDown || impl_->mouseDown)
                break;
            impl_->fingerDown = true;
            impl_->finger = e.tfinger.fingerId;
            pointer(InputEvent::Type::POINTER_DOWN, e.tfinger.x * float(pw), e.tfinger.y * float(ph));
            break;
        case SDL_FINGERMOTION:
            if (!impl_->fingerDown || e.tfinger.fingerId != impl_->finger)
                break;
            pointer(InputEvent::Type::POINTER_MOVE, e.tfinger.x * float(pw), e.tfinger.y * float(ph));
            break;
        case SDL_FINGERUP:
            if (!impl_->fingerDown || e.tfinger.fingerId != impl_->finger)
                break;
            impl_->fingerDown = false;
            pointer(InputEvent::Type::POINTER_UP, e.tfinger.x * float(pw), e.tfinger.y * float(ph));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (e.key.repeat)
                break;
            switch (e.key.keysym.sym) {
            case SDLK_SPACE:
                key(down, Key::SPACE);
                break;
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
                key(down, Key::BACK);
                break;
            case SDLK_F11:
                if (down)
                    ToggleFullscreen();
                key(down, Key::FULLSCREEN);
                break;
            case SDLK_m:
                key(down, Key::MUTE);
                break;
            case SDLK_F9:
                if (down && hooks_.recordKey)
                    hooks_.recordKey();
                break;
            default:
                break;
            }
            break;
        }
        default:
            break;
        }
    }
}

void SdlWindow::Pace() {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const int target = engine_.time().targetFrameRate();
    const bool fixed = config_.fixedFrameSeconds > 0;
    // With vsync and no target the display paces us, except when minimised (nothing is presented) or when
    // every frame counts as a fixed time: then a faster display must not make the game run faster.
    if (target <= 0 && impl_->vsync && !impl_->minimised && !fixed) {
        impl_->nextFrame = 0;
        return;
    }
    const double rate = target > 0 ? target : fixed ? 1.0 / config_.fixedFrameSeconds : kDefaultFrameRate;
    const Uint64 period = Uint64(double(freq) / rate);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (impl_->nextFrame == 0 || now > impl_->nextFrame + period)
        impl_->nextFrame = now; // fell behind: restart
    impl_->nextFrame += period;
    if (impl_->nextFrame > now) {
        const Uint64 ms = (impl_->nextFrame - now) * 1000 / freq;
        if (ms > 0)
            SDL_Delay(Uint32(ms));
    }
}

bool SdlWindow::Step() {
    if (!isOpen())
        return false;
    PumpEvents();
    CheckFullscreen();
    const Uint64 now = SDL_GetPerformanceCounter();
    double dt =
        impl_->lastCounter ? double(now - impl_->lastCounter) / double(SDL_GetPerformanceFrequency()) : 0.0;
    impl_->lastCounter = now;
    dt = config_.fixedFrameSeconds > 0 ? config_.fixedFrameSeconds : std::clamp(dt, 0.0, kMaxFrameSeconds);
    if (hooks_.beforeFrame)
        hooks_.beforeFrame();
    engine_.Frame(dt);
    if (hooks_.afterFrame)
        hooks_.afterFrame();
    if (engine_.quitRequested())
        return false;
#if !defined(__EMSCRIPTEN__)
    // In the browser the page's animation frames pace the loop (see the web loop in app/).
    Pace();
#endif
    return true;
}

void SdlWindow::CheckFullscreen() {
    SDL_Window* window = impl_->window;
    int sw = 0, sh = 0, rw = 0, rh = 0;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        impl_->fullscreenMismatch = 0;
        return;
    }
    SDL_GetWindowSize(window, &sw, &sh);
    if (!RealWindowSize(window, rw, rh) || (rw == sw && rh == sh)) {
        impl_->fullscreenMismatch = 0;
        return;
    }
    if (++impl_->fullscreenMismatch < kFullscreenGraceFrames)
        return;
    // The game would lay out for a size the window does not have and show only a corner of it: go
    // back to the window, whose size SDL then reports truly.
    impl_->fullscreenMismatch = 0;
    engine_.log().Write(LogLevel::WARNING, "The display did not make the window full screen (no window manager?); "
                                           "staying in a window of " + std::to_string(rw) + " x " +
                                               std::to_string(rh));
    SDL_SetWindowFullscreen(window, 0);
    // SDL keeps the display's size for the window even then; tell it the size the window has.
    SDL_SetWindowSize(window, rw, rh);
    UpdateScreenSize();
}

int SdlWindow::Run() {
    if (!Open())
        return 1;
    while (Step()) {
    }
    engine_.Shutdown();
    return 0;
}

} // namespace engine
