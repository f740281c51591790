// SPDX-License-Identifier: MIT
// The desktop URL opener, on SDL_OpenURL.
#pragma once

#include "platform/url/url_opener.h"

namespace engine {

/// Opens allowed addresses with SDL_OpenURL (on Linux: xdg-open, given the address as its own argument,
/// never through a shell). Blocks until the system's handler has taken the address.
class SdlUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

} // namespace engine
