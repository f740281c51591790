// SPDX-License-Identifier: MIT
#include "app/reward_dump.h"

#include "app/state_dump.h"
#include "app/window_services.h"
#include "economy/sponsor_panel.h"
#include "economy/z_rewards_mgr.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_text.h"
#include "platform/url/fake_url_opener.h"

namespace app {

void DumpRewards(engine::Engine& engine, nlohmann::ordered_json& j) {
    nlohmann::ordered_json opened = nlohmann::ordered_json::array();
    // The opener's actual type decides where the addresses come from; with any other opener
    // `opened` is an empty array.
    if (auto* urls = dynamic_cast<engine::FakeUrlOpener*>(&engine.platform().urls()))
        for (const std::string& url : urls->calls())
            opened.push_back(url);
    // The window's opener keeps them too, so a recorded session's dump reads the same as its replay's.
    if (auto* urls = dynamic_cast<RecordedUrlOpener*>(&engine.platform().urls()))
        for (const std::string& url : urls->calls())
            opened.push_back(url);
    const game::ZRewardsMgr* mgr = game::ZRewardsMgr::instance;
    if (mgr) {
        nlohmann::ordered_json reward;
        // The type is null while nothing is offered, though the captions and visibility are still
        // written.
        reward["type"] =
            mgr->offered() ? nlohmann::ordered_json(game::Name(mgr->m_currentRewardType)) : nullptr;
        reward["caption"] = mgr->m_text ? mgr->m_text->text() : std::string();
        reward["sub_caption"] = mgr->m_textDisplay ? mgr->m_textDisplay->text() : std::string();
        reward["visible"] = Shown(mgr->m_objectButtons);
        j["reward"] = reward;
    }
    // Written even without a rewards manager, when `reward` is left out altogether.
    j["opened"] = opened;
    // Indexing would create `shown` in a dump that has none, so the flags are added only where it
    // exists already: whatever fills `shown` must run before this.
    if (!j.contains("shown"))
        return;
    const auto* panel = engine.scenes().FindObjectOfType<game::SponsorPanel>();
    // A missing manager or panel reads as false, so the three keys are present whenever `shown`
    // is.
    j["shown"]["reward_button"] = mgr && Shown(mgr->m_objectButtons);
    j["shown"]["payout"] = mgr && Shown(mgr->m_objectGetCash);
    j["shown"]["sponsor"] = panel && Shown(panel->m_objectPanel);
}

} // namespace app
