// SPDX-License-Identifier: MIT
// The local game service: boards and achievements in a crash-safe file of the data folder.
//
// Depends on: the preference store's file protocol, the system clock for the dates shown. Cannot: share
// scores with other players, or show anything without the game's screens.
#include "platform/game_services/local_game_service.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/logger.h"

namespace engine {

namespace {

PrefStore::Format ServiceFormat() { return {"TBGAMES", "game service", "game-service"}; }

std::string BoardKey(const std::string& id) { return "board:" + id; }
std::string ProgressKey(const std::string& id) { return "achievement:" + id + ":progress"; }
std::string UnlockedKey(const std::string& id) { return "achievement:" + id + ":unlocked"; }

std::string LocalNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// A board's stored record; a damaged one reads as empty (`ok` false).
struct BoardRecord {
    bool ok = true, hasBest = false;
    int64_t best = 0;
    std::vector<GameServiceScreens::Board::Post> posts; // oldest first
};

BoardRecord ReadBoard(const std::string& text) {
    BoardRecord r;
    if (text.empty()) return r;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("posts") || !j["posts"].is_array()) return BoardRecord{false, false, 0, {}};
    if (j.contains("best") && j["best"].is_number_integer()) {
        r.hasBest = true;
        r.best = j["best"].get<int64_t>();
    }
    for (const auto& p : j["posts"]) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() || !p[1].is_string())
            return BoardRecord{false, false, 0, {}};
        r.posts.push_back({p[0].get<int64_t>(), p[1].get<std::string>()});
    }
    return r;
}

/// One post as the board's text holds it: [score,"date"].
std::string PostText(const GameServiceScreens::Board::Post& p) { return nlohmann::json::array({p.score, p.date}).dump(); }

/// The board's text: the JSON object {"best":n,"posts":[...]} (its keys in order, "best" only when there
/// is one), put together from the posts' texts, `pieces`, one per post of `r` and in the same order.
std::string BoardText(const BoardRecord& r, const std::vector<std::string>& pieces) {
    size_t length = 32;
    for (const std::string& piece : pieces) length += piece.size() + 1;
    std::string text;
    text.reserve(length);
    text += '{';
    if (r.hasBest) text += "\"best\":" + std::to_string(r.best) + ",";
    text += "\"posts\":[";
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += ',';
        text += pieces[i];
    }
    text += "]}";
    return text;
}

} // namespace

struct LocalGameService::BoardCache {
    struct Entry {
        std::string text;
        BoardRecord record;
        // The text of each post of the record, worked out once per post: a post to a board writes only
        // its own. Empty while not yet worked out for the record read.
        std::vector<std::string> pieces;
    };
    std::map<std::string, Entry> byId;

    /// The board as stored now: parsed only when its text changed since it was last seen.
    Entry& Read(const PrefStore& store, const std::string& id) {
        std::string text = store.GetString(BoardKey(id));
        auto it = byId.find(id);
        if (it != byId.end() && it->second.text == text) return it->second;
        BoardRecord record = ReadBoard(text);
        Entry& e = byId[id];
        e.text = std::move(text);
        e.record = std::move(record);
        e.pieces.clear();
        return e;
    }
};

LocalGameService::LocalGameService(Logger& log, std::string folder, FileOps* ops)
    : log_(log), store_(log, std::move(folder), kFileName, ops, ServiceFormat()),
      boards_(std::make_unique<BoardCache>()), now_(LocalNow) {}

LocalGameService::~LocalGameService() = default;

void LocalGameService::Configure(std::vector<std::string> boardIds, std::vector<AchievementDescription> achievements) {
    boardIds_ = std::move(boardIds);
    achievements_ = std::move(achievements);
}

void LocalGameService::Initialize() {
    // Read once: a second initialise must not throw away posts not yet answered.
    if (loaded_) return;
    loaded_ = true;
    store_.Load();
}

void LocalGameService::Later(std::function<void()> answer) {
    if (answer) answers_.push_back(std::move(answer));
}

void LocalGameService::Poll() {
    // Every frame calls this: with nothing queued it must not even build the (allocating) empty queue.
    if (answers_.empty()) return;
    // Answers queued by the answers themselves wait for the next frame.
    std::deque<std::function<void()>> due;
    due.swap(answers_);
    for (auto& answer : due) answer();
}

bool LocalGameService::Known(const std::vector<std::string>& ids, const std::string& id) const {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void LocalGameService::Refuse(const std::string& what, const std::string& id) {
    log_.Write(LogLevel::WARNING, "game service: no " + what + " '" + id + "'; refused");
}

void LocalGameService::Authenticate(std::function<void(bool)> done) {
    Initialize();
    // The desktop's player is whoever sits at it.
    signedIn_ = true;
    if (debug_) log_.Write(LogLevel::INFO, "game service: signed in the local player");
    if (done) Later([done] { done(true); });
}

void LocalGameService::LoadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) {
    if (done) Later([done, list = achievements_] { done(list); });
}

void LocalGameService::ReportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) {
    Initialize();
    bool ok = false;
    if (!signedIn_) {
        log_.Write(LogLevel::WARNING, "game service: score for '" + boardId + "' refused: nobody is signed in");
    } else if (!Known(boardIds_, boardId)) {
        Refuse("leaderboard", boardId);
    } else {
        BoardCache::Entry& board = boards_->Read(store_, boardId);
        BoardRecord& r = board.record;
        if (!r.ok) log_.Write(LogLevel::WARNING, "game service: board '" + boardId + "' was unreadable; started anew");
        std::vector<std::string>& pieces = board.pieces;
        if (pieces.size() != r.posts.size()) {
            pieces.clear();
            for (const auto& p : r.posts) pieces.push_back(PostText(p));
        }
        r.posts.push_back({score, now_()});
        pieces.push_back(PostText(r.posts.back()));
        if (r.posts.size() > kRecentPosts) {
            const auto drop = static_cast<std::ptrdiff_t>(r.posts.size() - kRecentPosts);
            r.posts.erase(r.posts.begin(), r.posts.begin() + drop);
            pieces.erase(pieces.begin(), pieces.begin() + drop);
        }
        if (!r.hasBest || score > r.best) r.best = score;
        r.hasBest = true;
        board.text = BoardText(r, pieces);
        store_.SetString(BoardKey(boardId), board.text);
        r.ok = true; // what reading the text just written gives
        ok = store_.Save();
    }
    if (done) Later([done, ok] { done(ok); });
}

void LocalGameService::ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
    Initialize();
    bool ok = false;
    const bool known = std::any_of(achievements_.begin(), achievements_.end(),
                                   [&](const AchievementDescription& a) { return a.id == id; });
    if (!signedIn_) {
        log_.Write(LogLevel::WARNING, "game service: progress of '" + id + "' refused: nobody is signed in");
    } else if (!known) {
        Refuse("achievement", id);
    } else if (!std::isfinite(percent)) {
        log_.Write(LogLevel::WARNING, "game service: progress of '" + id + "' is not a number; refused");
    } else {
        // Progress never goes back, and an unlock keeps its first date.
        const float now = static_cast<float>(std::clamp(percent, 0.0, 100.0));
        if (now > store_.GetFloat(ProgressKey(id))) store_.SetFloat(ProgressKey(id), now);
        if (now >= 100.0f && store_.GetString(UnlockedKey(id)).empty()) store_.SetString(UnlockedKey(id), now_());
        ok = store_.Save();
    }
    if (done) Later([done, ok] { done(ok); });
}

GameServiceScreens::Board LocalGameService::Board(const std::string& boardId) const {
    GameServiceScreens::Board b;
    b.id = boardId;
    if (!Known(boardIds_, boardId)) return b;
    const BoardRecord& r = boards_->Read(store_, boardId).record;
    b.hasBest = r.hasBest;
    b.best = r.best;
    b.recent.assign(r.posts.rbegin(), r.posts.rend());
    return b;
}

std::vector<GameServiceScreens::Achievement> LocalGameService::Achievements() const {
    std::vector<GameServiceScreens::Achievement> out;
    for (const AchievementDescription& a : achievements_)
        out.push_back({a.id, a.title, a.description, store_.GetFloat(ProgressKey(a.id)),
                       store_.GetString(UnlockedKey(a.id))});
    return out;
}

void LocalGameService::ShowLeaderboard(const std::string& boardId) {
    Initialize();
    if (!Known(boardIds_, boardId)) return Refuse("leaderboard", boardId);
    if (!screens_) return log_.Write(LogLevel::WARNING, "game service: no screen to show the leaderboard on");
    screens_->ShowBoard(Board(boardId));
}

void LocalGameService::ShowAchievements() {
    Initialize();
    if (!screens_) return log_.Write(LogLevel::WARNING, "game service: no screen to show the achievements on");
    screens_->ShowAchievements(Achievements());
}

} // namespace engine
