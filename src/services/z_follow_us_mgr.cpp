// SPDX-License-Identifier: MIT
#include "services/z_follow_us_mgr.h"

#include "engine/core/engine.h"
#include "framework/z_game_mgr.h"
#include "services/screenshot_capture.h"
#include "services/share_settings.h"
#include "services/social_links.h"
#include "services/z_native_share.h"

namespace game {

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

void ZFollowUsMgr::Share() { ShareScreenshotWithText(""); }

void ZFollowUsMgr::ShareScreenshotWithText(const std::string& text) {
    m_screenshotText = text;
    m_screenshotPath = CaptureScreenshotIntoDataFolder(ScreenshotName);
    if (m_screenshotPath.empty()) return;
    StartRoutine("ScreenshotWriteCheck", ScreenshotWriteCheck());
}

engine::Routine ZFollowUsMgr::ScreenshotWriteCheck() {
    // No time-out: a capture that never comes keeps a cheap look every half second.
    while (true) {
        if (CaptureExists(m_screenshotPath)) {
            ShareScreenshotRoutine();
            co_return;
        }
        co_await engine::WaitForSeconds{ShareSettings::inUse().pollSeconds};
    }
}

void ZFollowUsMgr::ShareScreenshotRoutine() {
    engine::Log::Info("ShareScreenshotRoutine");
    const ShareSettings& s = ShareSettings::inUse();
    try {
        ZNativeShare::Share(m_screenshotText, m_screenshotPath, "",
                            ZGameMgr::instance ? ZGameMgr::instance->GAME_HASHTAG : std::string(), s.mimeType,
                            true, s.chooserText);
    } catch (const std::exception& e) {
        // The player sees nothing; the attempt ends here.
        engine::Log::Error(std::string("share failed: ") + e.what());
    }
    StopRoutine("ScreenshotWriteCheck");
}

} // namespace game
