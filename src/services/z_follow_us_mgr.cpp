// SPDX-License-Identifier: MIT
#include "services/z_follow_us_mgr.h"

#include "services/social_links.h"

namespace game {

// Loads the stored follow flag at start and forwards each button action to the shared link opener,
// choosing only which game manager setting to open.
void ZFollowUsMgr::Start() {
    isFollowUs = LoadSocialFlag("followus");
}

void ZFollowUsMgr::MoreGames() {
    OpenSocialLink(&ZGameMgr::MOREGAMES_URL_ANDROID);
}
void ZFollowUsMgr::LikeUs() {
    OpenSocialLink(&ZGameMgr::LIKEUS_URL_ANDROID);
}
void ZFollowUsMgr::FollowUs() {
    OpenSocialLink(&ZGameMgr::FOLLOWUS_URL_ANDROID);
}

} // namespace game
