// SPDX-License-Identifier: MIT
// Levels and modes: the mode's stored level and its texts, the mode button, and the pole and hole
// layout of a level.
#include "gameplay/game_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "framework/leaderboard_data.h"
#include "framework/z_analytics.h"
#include "framework/z_game_mgr.h"
#include "gameplay/game_scene_internal.h"
#include "gameplay/hole.h"

namespace game {

using engine::Prefs;
using namespace game_scene_internal;

const std::string& GameScene::ModeSaveName() const {
    return ZGameMgr::instance->m_listLeaderboard.at(size_t(m_currentMode)).saveName;
}

std::string GameScene::ModeKey(const std::string& prefix) const { return prefix + std::to_string(m_currentMode); }

void GameScene::RefreshMode() {
    // A damaged or edited store may hold any number: the game plays from level 0 up to one below the
    // largest, so that the next level (the bottle's target platform) still has a number.
    m_currentLevel = std::clamp(Prefs::GetInt(ModeSaveName()), 0, std::numeric_limits<int>::max() - 1);
    ResetScore();
}

void GameScene::ResetScore() {
    SetText(m_textLevel, "Level");
    m_currentScore = m_currentLevel;
    SetText(m_textScore, std::to_string(m_currentScore));
}

void GameScene::ResetModeText() {
    const int m = m_currentMode;
    SetText(m_textLevel, (m == 1 || m == 2 || m == 5 || m == 6) ? "Highscore" : "LEVEL");
}

void GameScene::StoreModeLevel() {
    const std::string& key = ModeSaveName();
    if (Prefs::GetInt(key) < m_currentScore) {
        Prefs::SetInt(key, m_currentScore);
        Prefs::SaveSoon();
        m_currentLevel = m_currentScore;
    }
}

void GameScene::ChangeMode() {
    const int count = int(ZGameMgr::instance->m_listLeaderboard.size());
    m_currentMode += 1;
    if (m_currentMode >= count) m_currentMode = 0;
    RefreshMode();
    if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendModesButton();
    SetText(m_textModes, ZGameMgr::instance->m_listLeaderboard[size_t(m_currentMode)].name + " MODE");
    Prefs::SetInt("Mode", m_currentMode);
    ResetModeText();
    SetupLevel();
    PlaySFX(m_audioButton);
}

void GameScene::ChangeObstacle() {
    const int L = m_currentLevel;
    const int c = int(m_listPolePosition.size());
    Hole* hole = m_objectHole ? m_objectHole->GetComponent<Hole>() : nullptr;
    const int h = hole ? int(hole->m_listHoles.size()) : 0;
    if (L < 1 || c == 0) return;
    int n, k;
    if (L <= c) {
        n = int(std::floor(m_listPolePosition[size_t(L - 1)].z));
        k = L - 1;
    } else {
        n = engine::Random::Range(0, h);
        // One of the entries c - 21 to c - 2: the last entry is never picked again.
        k = engine::Random::Range(c - 20, c) - 1;
    }
    PlaceLayout(k, n);
}

void GameScene::PlaceLayout(int k, int n) {
    const int c = int(m_listPolePosition.size());
    const int q = int(m_listPolePositionQuart.size());
    if (c == 0) return;
    Hole* hole = m_objectHole ? m_objectHole->GetComponent<Hole>() : nullptr;
    if (hole) hole->ShowVariant(n);
    const engine::Vec3 pole = m_listPolePosition[size_t(((k % c) + c) % c)];
    if (m_objectPole) m_objectPole->transform().SetLocalPosition({0, pole.y, 0});
    if (m_objectPoleRoot) m_objectPoleRoot->transform().SetLocalPosition({pole.x + 6.03f, 2.82f, 0});
    if (q > 0 && m_objectHole) {
        const engine::Vec3 quart = m_listPolePositionQuart[size_t(((k % q) + q) % q)];
        m_objectHole->transform().SetLocalPosition({quart.x - 2.94f, 0, 0});
    }
}

} // namespace game
