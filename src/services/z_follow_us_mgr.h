// SPDX-License-Identifier: MIT
// The makers' pages and the screenshot share.
#pragma once

#include <string>

#include "engine/routine/routine.h"
#include "framework/z_singleton.h"

namespace game {

class ZFollowUsMgr : public ZSingleton<ZFollowUsMgr> {
public:
    static constexpr const char* kTypeName = "ZFollowUsMgr";

    // ---- the screenshot share ----
    std::string ScreenshotName = "zorvik_screenshot.png";
    std::string m_screenshotText, m_screenshotPath;

    /// ShareScreenshotWithText with no text.
    void Share();
    /// Captures the screen into the data folder and shares the picture once the file is there.
    void ShareScreenshotWithText(const std::string& text);

private:
    engine::Routine ScreenshotWriteCheck();
    void ShareScreenshotRoutine();
};

} // namespace game
