// SPDX-License-Identifier: MIT
// Looks at the screen a headless run shows now the way a player does, and names what cannot be read or
// used: texts that spill out of their box or wrap where the layout has no room, texts that overlap,
// anything partly off the screen, too little contrast against the pixels actually drawn behind a text or
// a control, controls over one another or over the play area, and scenery that stops inside the screen.
#pragma once

#include <string>
#include <vector>

#include "engine/render/image.h"

namespace app {
class HeadlessSession;
}

namespace legibility {

/// What a screen is looked at for, beyond what every screen is.
struct Looks {
    /// Objects of the world whose sprites are the actors (with the tutorial, the play area): no offer or
    /// notice may cover them, and a press on them must reach the play control. Empty: no play area.
    std::vector<std::string> actors;
};

/// WCAG relative luminance of an sRGB colour (channels 0-255), and the contrast ratio of two
/// luminances (1 to 21).
double Luminance(engine::Rgba8 c);
double ContrastRatio(double l1, double l2);

/// One line per failure: "<object>: <measure>". `frame`, when given, receives the full picture.
std::vector<std::string> Inspect(app::HeadlessSession& session, const Looks& looks, engine::Image* frame = nullptr);

} // namespace legibility
