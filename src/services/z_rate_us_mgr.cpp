// SPDX-License-Identifier: MIT
#include "services/z_rate_us_mgr.h"

#include "services/social_links.h"

namespace game {

// Loads a saved flag at start and, when asked, hands the store link to the social-link helpers.
void ZRateUsMgr::Start() {
    isRateUs = LoadSocialFlag("rateus");
}

void ZRateUsMgr::RateUs() {
    OpenSocialLink(&ZGameMgr::RATEUS_URL_ANDROID);
}

} // namespace game
