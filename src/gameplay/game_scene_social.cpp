// SPDX-License-Identifier: MIT
// The social links, the game service (leaderboards and achievements) and the screenshot share.
#include "gameplay/game_scene.h"

#include <exception>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/routine/routine.h"
#include "framework/leaderboard_data.h"
#include "framework/z_analytics.h"
#include "framework/z_game_mgr.h"
#include "platform/java/java_bridge.h"
#include "platform/permissions/runtime_permissions.h"
#include "platform/url/url_encoding.h"
#include "services/screenshot_capture.h"
#include "services/share_settings.h"
#include "services/social_links.h"
#include "services/z_follow_us_mgr.h"
#include "services/z_platform_center_mgr.h"

namespace game {

// ---------------------------------------------------------------- social links

void GameScene::LikeUs() {
    // Passes the address of the setting rather than its text, which leaves the reading to
    // OpenSocialLink.
    OpenSocialLink(&ZGameMgr::LIKEUS_URL_ANDROID);
    PlaySFX(m_audioButton);
}

void GameScene::FollowUs() {
    OpenSocialLink(&ZGameMgr::FOLLOWUS_URL_ANDROID);
    PlaySFX(m_audioButton);
}

void GameScene::RateUs() {
    OpenSocialLink(&ZGameMgr::RATEUS_URL_ANDROID);
    if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendRateUsButton();
}

void GameScene::MoreGames() {
    OpenSocialLink(&ZGameMgr::MOREGAMES_URL_ANDROID);
    PlaySFX(m_audioButton);
    if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendMoreGamesButton();
}

// ---------------------------------------------------------------- game service

void GameScene::OpenLeaderboard() {
    EndWindUp(); // the board's screen covers the field
    // Looked up with at(), so a mode outside the list throws instead of opening some other board.
    const LeaderboardData& mode = ZGameMgr::instance->m_listLeaderboard.at(size_t(m_currentMode));
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance()) center->ShowLeaderboardUI(mode.leaderboardAndroid);
}

void GameScene::OpenAchievements() {
    // As with the leaderboard, a wind-up must not go on behind another screen; a release that
    // arrives afterwards finds mouseDown cleared and kicks nothing.
    EndWindUp();
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance()) center->OpenAchievements();
}

void GameScene::PostAchievement(const std::string& id) {
    // Without a game service the unlock is simply dropped, so callers such as Score post without
    // checking first.
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance()) center->PostUnlockAchievement(id);
}

// ---------------------------------------------------------------- sharing

void GameScene::SharePhoto() {
    const ShareSettings& s = ShareSettings::inUse();
    engine::RuntimePermissions& permissions = engine::Engine::Current().platform().permissions();
    // The share goes ahead whatever the player answers; asking only delays it.
    auto share = [] {
        // The lambda captures nothing and looks both managers up when it runs, so it can be called
        // long after SharePhoto has returned.
        if (ZFollowUsMgr* follow = ZFollowUsMgr::Instance()) follow->Share();
        if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendShareButton();
    };
    if (permissions.IsGranted(s.permission)) {
        share();
        return;
    }
    // Both answers lead to the same action. Being static, the two callbacks outlive this call,
    // however late the player answers.
    static const std::function<void()> kGranted = share, kDenied = share;
    permissions.Request(s.permission, kGranted, kDenied);
}

void GameScene::ShareScreenshotWithText(const std::string& text) {
    // Kept in members because the share happens later, from the routine, when the caller's string
    // may be gone.
    m_screenshotText = text;
    m_screenshotPath = CaptureScreenshotIntoDataFolder(ScreenshotName);
    // An empty path names no file to wait for, so the polling is not started.
    if (m_screenshotPath.empty()) return;
    StartRoutine("ScreenshotWriteCheck", ScreenshotWriteCheck());
}

engine::Routine GameScene::ScreenshotWriteCheck() {
    while (true) {
        // Checked before the first wait, so a capture that is already there is shared without
        // delay. Otherwise the check repeats every pollSeconds until the file exists or the
        // routine is stopped by its name.
        if (CaptureExists(m_screenshotPath)) {
            ShareScreenshotRoutine();
            co_return;
        }
        co_await engine::WaitForSeconds{ShareSettings::inUse().pollSeconds};
    }
}

void GameScene::ShareScreenshotRoutine() {
    // The Java calls can fail on the device. An exception caught here is logged and goes no
    // further, so it does not reach the routine that called this.
    try {
        AndroidShare(m_screenshotText, m_screenshotPath, "", ZGameMgr::instance ? ZGameMgr::instance->GAME_HASHTAG : "");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("share failed: ") + e.what());
    }
    StopRoutine("ScreenshotWriteCheck");
}

// Builds an Android send intent through the Java bridge, one call at a time, and opens the
// system's chooser for it. The third parameter has no name because it is not used; the caller
// passes an empty string there.
void GameScene::AndroidShare(const std::string& shareText, const std::string& imagePath, const std::string&,
                             const std::string& subject) {
    using engine::JavaObject;
    engine::JavaBridge& java = engine::Engine::Current().platform().java();
    const JavaObject intentClass = java.GetClass("android.content.Intent");
    const JavaObject intent = java.NewObject("android.content.Intent");
    java.CallMethod(intent, "setAction", {java.GetStatic(intentClass, "ACTION_SEND")});
    const JavaObject uriClass = java.GetClass("android.net.Uri");
    // This builder hands over a plain file address, without the file provider or a read grant.
    const engine::JavaValue uri =
        java.CallStatic(uriClass, "parse", {"file://" + engine::PercentEncode(imagePath, "/")});
    // The intent's keys are read from the Intent class instead of being spelled out here. The
    // image goes in as the stream, and its type is set separately, since a chooser lists the apps
    // that accept that type.
    java.CallMethod(intent, "putExtra", {java.GetStatic(intentClass, "EXTRA_STREAM"), uri});
    java.CallMethod(intent, "setType", {ShareSettings::inUse().mimeType});
    java.CallMethod(intent, "putExtra", {java.GetStatic(intentClass, "EXTRA_TEXT"), shareText});
    // The current activity is fetched because Android lets an activity start another screen
    // directly, while other contexts need an extra flag on the intent.
    const JavaObject player = java.GetClass(engine::JavaBridge::kPlayerClass);
    const JavaObject activity = java.GetStatic(player, "currentActivity").object();
    // The subject ends up as the chooser's title only; it is not put into the intent, so the
    // receiving app does not get it.
    const engine::JavaValue chooser = java.CallStatic(intentClass, "createChooser", {intent, subject});
    java.CallMethod(activity, "startActivity", {chooser});
}

} // namespace game
