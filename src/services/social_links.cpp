// SPDX-License-Identifier: MIT
#include "services/social_links.h"

#include "engine/core/engine.h"
#include "platform/url/url_opener.h"

namespace game {

// Seeds a missing flag with 0, and opens the link a caller picks by pointer to member, read from
// the game manager at the moment of the call.
int LoadSocialFlag(const std::string& key) {
    if (!engine::Prefs::HasKey(key))
        engine::Prefs::SetInt(key, 0);
    return engine::Prefs::GetInt(key);
}

void OpenSocialLink(std::string ZGameMgr::*setting) {
    if (!ZGameMgr::instance)
        return;
    engine::Engine::Current().platform().urls().Open(ZGameMgr::instance->*setting);
}

} // namespace game
