// SPDX-License-Identifier: MIT
// The game's own leaderboard and achievement screens, shown for a game service without screens.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/behaviour.h"
#include "platform/game_services/game_service_screens.h"

namespace engine {
class RectTransform;
class SceneObject;
class UiImage;
class UiText;
} // namespace engine

namespace game {

/// Two overlays over the game: the board of one leaderboard (the player's best and recent posts) and the
/// list of achievements (name, description, locked or unlocked with its date, progress). Registered as
/// the game service's screens while it lives; the close button and the device's back key close them.
class ZServiceScreens : public engine::Behaviour, public engine::GameServiceScreens {
public:
    static inline ZServiceScreens* live = nullptr;

    struct Texts {
        std::string leaderboardTitle, achievementsTitle, bestLabel, recentLabel, noScores, lockedText,
            unlockedText, modeSuffix;
    };
    struct AchievementRow {
        engine::UiText* name = nullptr;
        engine::UiText* description = nullptr;
        engine::UiText* state = nullptr;
        engine::UiText* date = nullptr;        // when it was unlocked; empty while locked
        engine::RectTransform* fill = nullptr; // the progress bar, full at `fullWidth`
        engine::UiImage* badge = nullptr;
        float fullWidth = 0;
    };

    // ---- set by the builder ----
    Texts m_texts;
    engine::Color m_lockedColor{}, m_unlockedColor{};
    engine::SceneObject* m_boardPanel = nullptr;
    engine::UiText* m_boardTitle = nullptr;
    engine::UiText* m_boardBest = nullptr;
    engine::UiText* m_boardEmpty = nullptr;
    std::vector<engine::UiText*> m_boardRows;
    engine::SceneObject* m_achievementsPanel = nullptr;
    std::vector<AchievementRow> m_achievementRows;

    void Awake() override;
    void OnDestroy() override;

    void ShowBoard(const Board& board) override;
    void ShowAchievements(const std::vector<Achievement>& achievements) override;
    /// Closes whichever screen is open (the close buttons).
    void Close();
    bool boardShown() const;
    bool achievementsShown() const;
    /// Closes the live instance's open screen, for the back key; false when none was open.
    static bool CloseOpen();
};

} // namespace game
