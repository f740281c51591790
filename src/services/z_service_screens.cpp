// SPDX-License-Identifier: MIT
#include "services/z_service_screens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/static_reset.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "framework/z_audio_mgr.h"
#include "framework/z_game_mgr.h"
#include "platform/game_services/game_services_client.h"

namespace game {

using engine::SceneObject;

// Fills and switches two overlays at the request of the platform's game service. Awake registers
// the instance and hides both panels; each Show method writes its data into a fixed set of row
// widgets, hides the rows left over and leaves its own panel as the one switched on. The static
// `live` pointer lets CloseOpen work without an instance at hand, and is cleared on destruction
// and by the static reset.
static engine::StaticReset s_reset([] { ZServiceScreens::live = nullptr; });

namespace {
void Say(engine::UiText* text, const std::string& value) {
    if (text) text->SetText(value);
}
} // namespace

void ZServiceScreens::Awake() {
    live = this;
    engine::Engine::Current().platform().gameServices().SetScreens(this);
    if (m_boardPanel) m_boardPanel->SetActive(false);
    if (m_achievementsPanel) m_achievementsPanel->SetActive(false);
}

void ZServiceScreens::OnDestroy() {
    // If a newer instance has already taken over `live`, its pointer is left alone.
    if (live == this) live = nullptr;
    // Destruction can happen with no current engine; unregistering is then skipped.
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->platform().gameServices().SetScreens(nullptr);
}

void ZServiceScreens::ShowBoard(const Board& board) {
    if (!m_boardPanel) return;
    // The board's title is its mode's name, when the mode table knows the id.
    std::string title = m_texts.leaderboardTitle;
    // Without a matching mode the general title stays; if several modes share the id, the last one
    // names the board.
    if (ZGameMgr::instance)
        for (const LeaderboardData& mode : ZGameMgr::instance->m_listLeaderboard)
            if (mode.leaderboardAndroid == board.id) title = mode.name + m_texts.modeSuffix;
    Say(m_boardTitle, title);
    Say(m_boardBest, m_texts.bestLabel + "  " + (board.hasBest ? std::to_string(board.best) : std::string("-")));
    // Walks the widgets, not the posts: with 5 rows and 3 posts, rows 0 to 2 are filled and rows 3
    // and 4 hidden, while posts beyond the last row are not shown.
    for (size_t i = 0; i < m_boardRows.size(); ++i) {
        engine::UiText* row = m_boardRows[i];
        if (!row) continue;
        // The row's parent is switched, so whatever else sits under that holder disappears with
        // the text.
        if (SceneObject* holder = row->object().parent()) holder->SetActive(i < board.recent.size());
        if (i < board.recent.size())
            row->SetText(std::to_string(board.recent[i].score) + "      " + board.recent[i].date);
    }
    if (m_boardEmpty) m_boardEmpty->object().SetActive(board.recent.empty());
    // Hiding the other panel first keeps the two overlays from being on together.
    if (m_achievementsPanel) m_achievementsPanel->SetActive(false);
    m_boardPanel->SetActive(true);
}

void ZServiceScreens::ShowAchievements(const std::vector<Achievement>& achievements) {
    if (!m_achievementsPanel) return;
    for (size_t i = 0; i < m_achievementRows.size(); ++i) {
        const AchievementRow& row = m_achievementRows[i];
        const bool used = i < achievements.size();
        if (row.name) row.name->object().parent()->SetActive(used);
        if (!used) continue;
        const Achievement& a = achievements[i];
        // The date alone decides the state: an entry at 100 percent without a date is still shown
        // as locked.
        const bool unlocked = !a.unlockedOn.empty();
        Say(row.name, a.title);
        Say(row.description, a.description);
        // Rounds down, so 99.9 reads 99% and 100% appears only when reached; values outside the
        // range are clamped, 120 to 100 and -5 to 0.
        const int percent = static_cast<int>(std::floor(std::clamp(a.percent, 0.0, 100.0)));
        // The date has a line of its own: beside the state it ran onto the description.
        Say(row.state,
            unlocked ? m_texts.unlockedText : m_texts.lockedText + "  " + std::to_string(percent) + "%");
        Say(row.date, unlocked ? a.unlockedOn : std::string());
        if (row.state) row.state->SetColor(unlocked ? m_unlockedColor : m_lockedColor);
        if (row.badge) row.badge->SetColor(unlocked ? m_unlockedColor : m_lockedColor);
        if (row.fill) {
            const engine::Vec2 size = row.fill->sizeDelta();
            // Uses the rounded percent so that bar and text agree: a fullWidth of 200 at 45
            // percent gives 90. The height is kept.
            row.fill->SetSizeDelta({row.fullWidth * static_cast<float>(percent) / 100.0f, size.y});
        }
    }
    if (m_boardPanel) m_boardPanel->SetActive(false);
    m_achievementsPanel->SetActive(true);
}

void ZServiceScreens::Close() {
    if (m_boardPanel) m_boardPanel->SetActive(false);
    if (m_achievementsPanel) m_achievementsPanel->SetActive(false);
}

// Asks for activity in the hierarchy, so a panel under an inactive parent counts as not shown.
bool ZServiceScreens::boardShown() const { return m_boardPanel && m_boardPanel->activeInHierarchy(); }
bool ZServiceScreens::achievementsShown() const {
    return m_achievementsPanel && m_achievementsPanel->activeInHierarchy();
}

bool ZServiceScreens::CloseOpen() {
    // Close runs only when a screen is really showing, so true means that this call closed
    // something.
    if (!live || !(live->boardShown() || live->achievementsShown())) return false;
    live->Close();
    return true;
}

} // namespace game
