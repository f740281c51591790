// SPDX-License-Identifier: MIT
// The desktop game service: the player's boards and achievements kept by the game itself.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/inline_function.h"
#include "engine/storage/pref_store.h"
#include "platform/game_services/game_service_screens.h"
#include "platform/game_services/game_services_client.h"

namespace engine {

class FileOps;
class Logger;

/// A game service of the game's own, for a desktop without one: every leaderboard keeps the player's
/// best and the last 20 posts with their dates, every achievement its progress and the date it was
/// unlocked. It lives in the data folder in its own file ("game_service.dat"), written with the
/// preference store's crash-safe protocol under its own header, so a damaged, truncated or foreign
/// file is set aside (never deleted) with a warning and the service starts empty. Only the ids it was
/// configured with exist; any other id is refused with a log line. Its screens are the game's overlays
/// (SetScreens). Answers arrive on the next Poll; a post's, once its write is done (WriteOffFrame).
class LocalGameService : public GameServicesClient {
public:
    static constexpr size_t kRecentPosts = 20;
    static constexpr const char* kFileName = "game_service.dat";
    /// The header its file is written under (a store of its own kind, not preferences).
    static PrefStoreFormat FileFormat();

    /// `folder` empty keeps everything in memory. `ops` (not owned) defaults to the POSIX calls.
    LocalGameService(Logger& log, std::string folder, FileOps* ops = nullptr);
    ~LocalGameService() override;

    /// From now on posts are written by a thread of the store's own, and answered once written. The
    /// file calls (`ops`) must then be safe to make from that thread.
    void WriteOffFrame();

    /// The boards and achievements that exist; anything else is refused.
    void Configure(std::vector<std::string> boardIds, std::vector<AchievementDescription> achievements);
    /// The clock that dates posts and unlocks ("YYYY-MM-DD HH:MM"); the system's local time by default.
    void SetClock(std::function<std::string()> now) { now_ = std::move(now); }
    /// The clock's time into `out`, which keeps its room.
    void Now(std::string& out) const;

    void Initialize() override;
    void SetDebugLog(bool on) override { debug_ = on; }
    void Activate() override { active_ = true; }
    void Authenticate(std::function<void(bool)> done) override;
    void LoadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) override;
    void ReportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) override;
    void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override;
    void ShowLeaderboard(const std::string& boardId) override;
    void ShowAchievements() override;
    void SetScreens(GameServiceScreens* screens) override { screens_ = screens; }
    void Poll() override;
    bool Flush() override;

    bool signedIn() const { return signedIn_; }
    /// A board as its screen shows it; `hasBest` false for a board with no posts or an unknown id.
    GameServiceScreens::Board Board(const std::string& boardId) const;
    std::vector<GameServiceScreens::Achievement> Achievements() const;
    const std::vector<std::string>& boardIds() const { return boardIds_; }
    /// The file the service keeps; empty when in memory.
    const std::string& path() const { return store_.path(); }

private:
    using Answer = InlineFunction<void()>;
    /// An answer for a Poll once the store's write of `ticket` is done (0: at once).
    void Later(Answer answer, uint64_t ticket = 0);
    bool Known(const std::vector<std::string>& ids, const std::string& id) const;
    void Refuse(const std::string& what, const std::string& id);

    Logger& log_;
    PrefStore store_;
    /// The boards as last read or written, with the stored text they stand for: a board is parsed
    /// again only when its text is no longer that one.
    struct BoardCache;
    std::unique_ptr<BoardCache> boards_;
    std::vector<std::string> boardIds_;
    std::vector<AchievementDescription> achievements_;
    /// The store's keys of each achievement of the list, in its order.
    struct AchievementKeys {
        std::string progress, unlocked;
    };
    std::vector<AchievementKeys> achievementKeys_;
    std::function<std::string()> now_;
    GameServiceScreens* screens_ = nullptr;
    // Answers for the next Poll, and those it is running: the two trade places and keep their room. Each
    // waits for its write's ticket, and the ones after it for it, so answers keep their order.
    struct Waiting {
        uint64_t ticket;
        Answer answer;
    };
    std::vector<Waiting> answers_, running_;
    bool polling_ = false;
    bool debug_ = false, active_ = false, loaded_ = false, signedIn_ = false;
};

} // namespace engine
