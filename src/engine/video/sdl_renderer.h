// SPDX-License-Identifier: MIT
// Draws the engine's scenes with an SDL renderer: the world through the main camera, then every canvas.
// The window and the off-screen renderer own one; game code never needs this header.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/video/drawn_items.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

/// Each frame: clears to the main camera's background colour (black without a camera); draws the world
/// sprites, particle bursts and world texts by sorting order (sprites, then particles, then texts at equal
/// orders, then creation order) through the main camera; lays the UI out and draws every canvas in
/// sorting order. Textures of sprites and texts are cached; nothing is allocated per frame once they are.
class SdlRenderer : public FrameRenderer {
public:
    /// `renderer` is borrowed and must outlive this object.
    SdlRenderer(Engine& engine, SDL_Renderer* renderer);
    ~SdlRenderer() override;

    /// Draws, performs the captures asked for, and presents.
    void Render() override;
    /// Draws the frame into the renderer's target without presenting.
    void Draw();
    /// The surface a software renderer draws into, when it is ours: large translucent fills (the shade
    /// behind a panel) and UI pictures copied at their on-screen size are then drawn on its pixels
    /// directly, with SDL's own rounding, and left to SDL where the two would differ. Null: SDL draws
    /// everything.
    void SetFrame(SDL_Surface* surface);
    /// Whether the surface SetFrame gave is drawn on directly (false when SDL's blends came out otherwise).
    bool DrawsOnFrame() const;

    /// Writes a PNG of the next drawn frame to `path` (through a temporary file, so a file that exists is
    /// complete). False for an empty path; a failed write is logged as a warning and reported to the
    /// capture callback.
    bool CaptureScreenshot(const std::string& path) override;
    using CaptureCallback = std::function<void(const std::string& path, bool ok)>;
    void SetCaptureCallback(CaptureCallback callback);
    /// Writes the renderer's current target to a PNG now; false (logged) on failure.
    bool WritePng(const std::string& path);
    /// The renderer's current target as an image; empty on failure.
    Image ReadPixels();

    /// Leaves out of every frame drawn from now on the UI graphics `skip` picks (none when empty), to
    /// show what lies behind them.
    void SetSkip(UiSkip skip);
    /// Leaves the world's texts out of every frame drawn from now on (or brings them back).
    void SetSkipWorldTexts(bool skip);
    /// What the UI would draw now, in draw order (back to front); lays the UI out and draws nothing.
    std::vector<DrawnUiItem> DescribeUi();
    /// The world's sprites as the main camera shows them now, in draw order; empty without a camera.
    std::vector<DrawnWorldItem> DescribeWorld();

    /// Panels the last frame drew from a picture kept of them: an opaque rect and what is drawn inside it,
    /// unchanged for a while, are copied as one picture instead of drawn item by item.
    int KeptPanelsDrawn() const;

    /// Mirrored sprites are drawn from mirrored copies kept at their size (on by default). Off, SDL
    /// mirrors each one as it draws it: the pixels the copies must give, for checks.
    void SetKeepMirroredCopies(bool on);

    /// The renderer lost its textures (SDL_RENDER_TARGETS_RESET / SDL_RENDER_DEVICE_RESET): rebuild them.
    void InvalidateTextures();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
