// SPDX-License-Identifier: MIT
// The browser's reachability, from navigator.onLine.
//
// Depends on: emscripten; a browser (outside one, as under node, the link counts as there).
// Cannot: know whether the internet answers beyond the link (that takes a request), or tell a carrier
// link from any other.
#include "platform/network/web_network_reachability.h"

#include <emscripten.h>

namespace engine {

namespace {
EM_JS(int, tb_browser_online, (), {
    return typeof navigator === 'undefined' || navigator.onLine !== false ? 1 : 0;
});
} // namespace

Reachability WebNetworkReachability::Current() {
    return tb_browser_online() ? Reachability::VIA_LOCAL_AREA : Reachability::NOT_REACHABLE;
}

} // namespace engine
