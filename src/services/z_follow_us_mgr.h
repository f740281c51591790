// SPDX-License-Identifier: MIT
// The makers' pages (like, follow and more games) and the screenshot share.
#pragma once

#include <string>

#include "engine/routine/routine.h"
#include "framework/z_singleton.h"

namespace game {

class ZFollowUsMgr : public ZSingleton<ZFollowUsMgr> {
public:
    static constexpr const char* kTypeName = "ZFollowUsMgr";

    /// Copy of the stored "followus", read before the first frame; nothing consults it afterwards.
    int isFollowUs = 0;

    // ---- the screenshot share ----
    std::string ScreenshotName = "zorvik_screenshot.png";
    std::string m_screenshotText, m_screenshotPath;

    void Start() override;

    // Each opens one of ZGameMgr's link settings; no sound, no report.
    void MoreGames();
    void LikeUs();
    void FollowUs();

    /// ShareScreenshotWithText with no text.
    void Share();
    /// Captures the screen into the data folder and shares the picture once the file is there.
    void ShareScreenshotWithText(const std::string& text);

private:
    engine::Routine ScreenshotWriteCheck();
    void ShareScreenshotRoutine();
};

} // namespace game
