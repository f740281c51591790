// SPDX-License-Identifier: MIT
// The browser's URL opener: a new tab for web pages, the share sheet for the game's own pictures.
#pragma once

#include "platform/url/url_opener.h"

namespace engine {

/// Web addresses open in a new tab that cannot reach back into the game's page (noopener). A file of the
/// file root (a picture the game wrote) goes to the browser's share sheet where it has one, and is
/// downloaded otherwise. Store links (market://) are refused: a browser has no store app, and the game
/// then opens the store's web page.
class WebUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

} // namespace engine
