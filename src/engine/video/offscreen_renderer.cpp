// SPDX-License-Identifier: MIT
// Depends on SDL2's software renderer only: no window, no display, no video subsystem.
#include "engine/video/offscreen_renderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/image.h"
#include "engine/video/png_file.h"
#include "engine/video/sdl_renderer.h"

namespace engine {

// Draws the engine's frames with SDL's software renderer into a memory surface as large as the
// screen, and turns them into PNG files or images. Drawing goes through Ensure, which builds
// surface, renderer and drawer as one set and replaces the set when the screen size changes.
// CaptureScreenshot only queues a path for the next Render, while DrawNow and WritePngNow draw at
// once. Each drawn frame is read or written before it is presented.
struct OffscreenRenderer::Impl {
    ~Impl() {
        drawer.reset(); // its textures belong to the renderer
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderer> drawer;
};

OffscreenRenderer::OffscreenRenderer(Engine& engine) : engine_(engine) {}

OffscreenRenderer::~OffscreenRenderer() {
    // Another renderer may have been registered since; that one stays in place.
    if (engine_.renderer() == this)
        engine_.SetRenderer(nullptr);
}

bool OffscreenRenderer::Ensure() {
    const int w = std::max(1, engine_.screenWidth()), h = std::max(1, engine_.screenHeight());
    // impl_ is only ever stored complete, so its surface can be read without a null check.
    if (impl_ && impl_->surface->w == w && impl_->surface->h == h)
        return true;
    // The old set goes first, so a failure below leaves impl_ null and the next call tries again.
    impl_.reset();
    auto fresh = std::make_unique<Impl>();
    fresh->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (fresh->surface)
        fresh->renderer = SDL_CreateSoftwareRenderer(fresh->surface);
    if (!fresh->renderer) {
        // Only the first failure is logged, or a retry on each frame would fill the log.
        if (!failed_)
            engine_.log().Write(LogLevel::ERROR,
                                std::string("Off-screen renderer unavailable: ") + SDL_GetError());
        failed_ = true;
        return false;
    }
    fresh->drawer = std::make_unique<SdlRenderer>(engine_, fresh->renderer);
    fresh->drawer->SetFrame(fresh->surface);
    // A new drawer knows nothing of the earlier setting, so it is handed over again after every
    // resize.
    fresh->drawer->SetKeepMirroredCopies(keepMirrored_);
    impl_ = std::move(fresh);
    return true;
}

void OffscreenRenderer::Render() {
    if (!everyFrame_ && pending_.empty())
        return;
    std::vector<std::string> paths;
    // Emptying the queue before the loop lets a callback request another capture: it waits for the
    // next Render and does not disturb the paths being walked.
    paths.swap(pending_);
    const bool ready = Ensure();
    if (ready)
        impl_->drawer->Draw();
    for (const std::string& path : paths) {
        // Without a renderer each path is still reported, with ok false.
        const bool ok = ready && WriteFrame(path);
        if (onCapture_)
            onCapture_(path, ok);
    }
    // Presenting flushes SDL's command queue, which would otherwise grow frame after frame.
    if (ready)
        SDL_RenderPresent(impl_->renderer);
}

void OffscreenRenderer::SetKeepMirroredCopies(bool on) {
    keepMirrored_ = on;
    if (impl_)
        impl_->drawer->SetKeepMirroredCopies(on);
}

// True means queued, not written; the outcome comes through the capture callback.
bool OffscreenRenderer::CaptureScreenshot(const std::string& path) {
    if (path.empty()) {
        engine_.log().Write(LogLevel::WARNING, "Screenshot refused: empty path");
        return false;
    }
    pending_.push_back(path);
    return true;
}

void OffscreenRenderer::SetCaptureCallback(std::function<void(const std::string& path, bool ok)> callback) {
    onCapture_ = std::move(callback);
}

Image OffscreenRenderer::DrawNow() {
    if (!Ensure())
        return {};
    impl_->drawer->Draw();
    // Read before presenting, since SDL does not promise the frame's contents afterwards.
    Image image = impl_->drawer->ReadPixels();
    SDL_RenderPresent(impl_->renderer);
    return image;
}

Image OffscreenRenderer::DrawNowWithout(const UiSkip& skip, bool worldTexts) {
    if (!Ensure())
        return {};
    impl_->drawer->SetSkip(skip);
    impl_->drawer->SetSkipWorldTexts(worldTexts);
    // The Ensure inside finds the size unchanged and keeps this drawer, so the skips set above
    // apply.
    Image image = DrawNow();
    impl_->drawer->SetSkip({});
    impl_->drawer->SetSkipWorldTexts(false);
    return image;
}

std::vector<DrawnUiItem> OffscreenRenderer::DescribeUi() {
    return Ensure() ? impl_->drawer->DescribeUi() : std::vector<DrawnUiItem>{};
}

int OffscreenRenderer::KeptPanelsDrawn() const {
    return impl_ && impl_->drawer ? impl_->drawer->KeptPanelsDrawn() : 0;
}

std::vector<DrawnWorldItem> OffscreenRenderer::DescribeWorld() {
    return Ensure() ? impl_->drawer->DescribeWorld() : std::vector<DrawnWorldItem>{};
}

bool OffscreenRenderer::WritePngNow(const std::string& path, std::string* why) {
    if (!Ensure()) {
        if (why)
            *why = "no renderer to draw with";
        return false;
    }
    impl_->drawer->Draw();
    const bool ok = WriteFrame(path, why);
    SDL_RenderPresent(impl_->renderer);
    return ok;
}

bool OffscreenRenderer::WriteFrame(const std::string& path, std::string* why) {
    // The frame is the surface itself: written straight from it, not read back into a copy first.
    SDL_Surface* surface = impl_->surface;
    // The surface holds the whole frame only when no texture is the render target and the queued
    // commands have been flushed. Locking comes last, so the fallback through the drawer never
    // leaves a lock held.
    if (SDL_GetRenderTarget(impl_->renderer) != nullptr || SDL_RenderFlush(impl_->renderer) != 0 ||
        (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) {
        const bool ok = impl_->drawer->WritePng(path);
        if (!ok && why)
            *why = "cannot write the picture (the log says why)";
        return ok;
    }
    std::string error;
    const bool ok = PngFile::WriteOpaqueArgb(static_cast<const uint32_t*>(surface->pixels), surface->w, surface->h,
                                             surface->pitch, path, &error);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (!ok) {
        engine_.log().Write(LogLevel::WARNING, "Screenshot '" + path + "' failed: " + error);
        if (why)
            *why = error;
    }
    return ok;
}

} // namespace engine
