// SPDX-License-Identifier: MIT
// The browser's URL opener: window.open with noopener, navigator.share or a download.
//
// Depends on: emscripten; a browser (outside one, as under node, nothing opens and Open says false).
// Cannot: tell whether a pop-up blocker stopped the tab (noopener hides the new window), open store links,
// or learn whether the player shared the picture or closed the sheet.
#include "platform/url/web_url_opener.h"

#include <emscripten.h>

#include <string>

#include "engine/core/engine.h"
#include "platform/url/url_encoding.h"

namespace engine {

namespace {

EM_JS(int, tb_open_tab, (const char* url), {
    if (typeof window === 'undefined') return 0;
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
});

// Shares the file at `path` of the program's file system, or downloads it where the browser cannot share
// files. The bytes are copied out first: the file may change before the player picks an app.
EM_JS(int, tb_share_file, (const char* path), {
    if (typeof window === 'undefined') return 0;
    const name = UTF8ToString(path);
    let bytes;
    try { bytes = FS.readFile(name); } catch (e) { return 0; }
    const base = name.substring(name.lastIndexOf('/') + 1) || 'picture.png';
    const type = base.toLowerCase().endsWith('.png') ? 'image/png' : 'application/octet-stream';
    const file = new File([bytes], base, {type: type});
    const download = () => {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(file);
        link.download = base;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    };
    if (navigator.canShare && navigator.canShare({files: [file]}))
        navigator.share({files: [file]}).catch((e) => { if (e && e.name !== 'AbortError') download(); });
    else
        download();
    return 1;
});

bool StartsWithIgnoringCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (char(text[i] | 0x20) != prefix[i]) return false;
    return true;
}

} // namespace

bool WebUrlOpener::Open(const std::string& url) {
    if (!Allowed(url)) {
        Log::Warning("refusing to open an address: only http and https links, and the game's own files, open");
        return false;
    }
    if (StartsWithIgnoringCase(url, "market:")) return false; // the caller falls back to the store's page
    if (StartsWithIgnoringCase(url, "file:")) {
        const auto path = PercentDecode(std::string_view(url).substr(7));
        return path && tb_share_file(path->c_str()) != 0;
    }
    return tb_open_tab(url.c_str()) != 0;
}

} // namespace engine
