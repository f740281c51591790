// SPDX-License-Identifier: MIT
// The local game service: boards and achievements in a crash-safe file of the data folder.
//
// Depends on: the preference store's file protocol, the system clock for the dates shown. Cannot: share
// scores with other players, or show anything without the game's screens.
#include "platform/game_services/local_game_service.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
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

void LocalNow(std::string& out) {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // The text names the minute, and local minutes begin on the clock's: the posts of one minute copy
    // the text made for its first, with no time zone lookup and no formatting.
    thread_local std::time_t minute = 0;
    thread_local bool made = false;
    thread_local char text[32];
    thread_local size_t length = 0;
    if (!made || t / 60 != minute) {
        std::tm local{};
        localtime_r(&t, &local);
        length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
        minute = t / 60;
        made = true;
    }
    out.assign(text, length);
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

/// One post as the board's text holds it, [score,"date"] as the JSON library writes it, into `out`
/// (which keeps its room).
void PostTextInto(const GameServiceScreens::Board::Post& p, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    char number[24];
    out.assign(1, '[');
    out.append(number, size_t(std::to_chars(number, number + sizeof number, p.score).ptr - number));
    out += ",\"";
    for (const char ch : p.date) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += "\"]";
}

/// The board's text into `text` (which keeps its room): the JSON object {"best":n,"posts":[...]} (its
/// keys in order, "best" only when there is one), put together from the posts' texts, `pieces`, one per
/// post of `r` and in the same order.
void BoardTextInto(const BoardRecord& r, const std::vector<std::string>& pieces, std::string& text) {
    text.assign(1, '{');
    if (r.hasBest) {
        char number[24];
        text += "\"best\":";
        text.append(number, size_t(std::to_chars(number, number + sizeof number, r.best).ptr - number));
        text += ',';
    }
    text += "\"posts\":[";
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += ',';
        text += pieces[i];
    }
    text += "]}";
}

} // namespace

struct LocalGameService::BoardCache {
    struct Entry {
        std::string key; // the store's key for the board
        std::string text;
        BoardRecord record;
        // The text of each post of the record, worked out once per post: a post to a board writes only
        // its own. Empty while not yet worked out for the record read.
        std::vector<std::string> pieces;
        // Room for the dates of the posts still to come, and for their texts, made with the board, so
        // that a post is written into strings that exist.
        std::vector<std::string> spareDates, sparePieces;

        /// Adds a post dated by `date` and drops the oldest beyond the last kRecentPosts; returns how
        /// many were dropped. The dropped ones' strings take the new post.
        template <class DateFn> size_t Post(int64_t score, DateFn&& date) {
            auto& posts = record.posts;
            if (posts.size() < kRecentPosts) {
                std::string slot;
                if (!spareDates.empty()) {
                    slot = std::move(spareDates.back());
                    spareDates.pop_back();
                }
                date(slot);
                posts.push_back({score, std::move(slot)});
                return 0;
            }
            const size_t dropped = posts.size() - kRecentPosts + 1;
            std::rotate(posts.begin(), posts.begin() + static_cast<std::ptrdiff_t>(dropped), posts.end());
            while (posts.size() > kRecentPosts) posts.pop_back();
            posts.back().score = score;
            date(posts.back().date);
            return dropped;
        }
    };
    std::map<std::string, Entry> byId;

    /// The board as stored when first asked for; from then on this cache is the board (only the
    /// service writes it), until the store is read again.
    Entry& Read(const PrefStore& store, const std::string& id) {
        auto it = byId.find(id);
        if (it != byId.end()) return it->second;
        Entry& e = byId[id];
        e.key = BoardKey(id);
        e.text = store.GetString(e.key);
        e.record = ReadBoard(e.text);
        e.record.posts.reserve(kRecentPosts);
        for (size_t i = e.record.posts.size(); i < kRecentPosts; ++i) {
            e.spareDates.emplace_back().reserve(24);
            e.sparePieces.emplace_back().reserve(48);
        }
        e.pieces.reserve(kRecentPosts + 1);
        e.text.reserve(kRecentPosts * 48 + 48);
        return e;
    }
};

PrefStoreFormat LocalGameService::FileFormat() { return ServiceFormat(); }

LocalGameService::LocalGameService(Logger& log, std::string folder, FileOps* ops)
    : log_(log), store_(log, std::move(folder), kFileName, ops, ServiceFormat()),
      boards_(std::make_unique<BoardCache>()) {
    answers_.reserve(8);
    running_.reserve(8);
}

void LocalGameService::WriteOffFrame() { store_.StartWriter(); }

LocalGameService::~LocalGameService() = default;

void LocalGameService::Configure(std::vector<std::string> boardIds, std::vector<AchievementDescription> achievements) {
    boardIds_ = std::move(boardIds);
    achievements_ = std::move(achievements);
    achievementKeys_.clear();
    for (const AchievementDescription& a : achievements_) achievementKeys_.push_back({ProgressKey(a.id), UnlockedKey(a.id)});
}

void LocalGameService::Initialize() {
    // Read once: a second initialise must not throw away posts not yet answered.
    if (loaded_) return;
    loaded_ = true;
    store_.Load();
    boards_->byId.clear(); // boards asked for before were read from the empty store
}

void LocalGameService::Now(std::string& out) const {
    if (now_)
        out = now_();
    else
        LocalNow(out);
}

void LocalGameService::Later(Answer answer, uint64_t ticket) {
    if (answer) answers_.push_back({ticket, std::move(answer)});
}

void LocalGameService::Poll() {
    store_.Poll();
    // Answers queued by the answers themselves wait for the next frame; so does a Poll from an answer.
    if (answers_.empty() || polling_) return;
    // The answers whose writes are done, in order: one still waiting holds back those after it.
    size_t due = 0;
    while (due < answers_.size() && (answers_[due].ticket == 0 || store_.Written(answers_[due].ticket))) ++due;
    if (due == 0) return;
    polling_ = true;
    running_.swap(answers_);
    // The ones not due go back, ahead of any the answers add.
    for (size_t i = due; i < running_.size(); ++i) answers_.push_back(std::move(running_[i]));
    running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(due), running_.end());
    for (size_t i = 0; i < running_.size(); ++i) running_[i].answer();
    running_.clear();
    polling_ = false;
}

bool LocalGameService::Flush() { return store_.Flush(); }

bool LocalGameService::Known(const std::vector<std::string>& ids, const std::string& id) const {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void LocalGameService::Refuse(const std::string& what, const std::string& id) {
    // Put together on the stack: a post refused at every landing would allocate otherwise.
    char line[512];
    const int n = std::snprintf(line, sizeof line, "game service: no %s '%s'; refused", what.c_str(), id.c_str());
    if (n >= 0 && size_t(n) < sizeof line)
        log_.Write(LogLevel::WARNING, std::string_view(line, size_t(n)));
    else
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
        const size_t before = r.posts.size();
        const size_t dropped = board.Post(score, [this](std::string& date) { Now(date); });
        if (!r.hasBest || score > r.best) r.best = score;
        r.hasBest = true;
        r.ok = true; // what reading the text written for it gives
        if (store_.inMemory()) {
            // Kept in memory only: nothing reads the board's text back, so none is made.
            ok = true;
        } else {
            if (pieces.size() == before) {
                // The dropped posts' strings, moved to the end, take the new post's text.
                if (dropped == 1) {
                    std::rotate(pieces.begin(), pieces.begin() + 1, pieces.end());
                } else {
                    pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(dropped));
                    if (board.sparePieces.empty()) {
                        pieces.emplace_back();
                    } else {
                        pieces.push_back(std::move(board.sparePieces.back()));
                        board.sparePieces.pop_back();
                    }
                }
                PostTextInto(r.posts.back(), pieces.back());
            } else {
                pieces.resize(r.posts.size());
                for (size_t i = 0; i < r.posts.size(); ++i) PostTextInto(r.posts[i], pieces[i]);
            }
            BoardTextInto(r, pieces, board.text);
            store_.AssignString(board.key, board.text);
            // Answered once the write is done, with whether it reached the disk.
            const uint64_t ticket = store_.SaveSoon();
            if (done) Later([this, done, ticket] { done(store_.Durable(ticket)); }, ticket);
            return;
        }
    }
    if (done) Later([done, ok] { done(ok); });
}

void LocalGameService::ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
    Initialize();
    bool ok = false;
    const auto found = std::find_if(achievements_.begin(), achievements_.end(),
                                    [&](const AchievementDescription& a) { return a.id == id; });
    const bool known = found != achievements_.end();
    if (!signedIn_) {
        log_.Write(LogLevel::WARNING, "game service: progress of '" + id + "' refused: nobody is signed in");
    } else if (!known) {
        Refuse("achievement", id);
    } else if (!std::isfinite(percent)) {
        log_.Write(LogLevel::WARNING, "game service: progress of '" + id + "' is not a number; refused");
    } else {
        // Progress never goes back, and an unlock keeps its first date.
        // The keys were made with the list: reporting progress again, as the game does after every kick
        // once a count is reached, allocates nothing.
        const AchievementKeys& keys = achievementKeys_[size_t(found - achievements_.begin())];
        const float now = static_cast<float>(std::clamp(percent, 0.0, 100.0));
        if (now > store_.GetFloat(keys.progress)) store_.SetFloat(keys.progress, now);
        const auto unlocked = store_.values().find(keys.unlocked);
        const std::string* date = unlocked == store_.values().end() ? nullptr : std::get_if<std::string>(&unlocked->second);
        if (now >= 100.0f && (!date || date->empty())) {
            std::string when;
            Now(when);
            store_.SetString(keys.unlocked, std::move(when));
        }
        const uint64_t ticket = store_.SaveSoon();
        if (done) Later([this, done, ticket] { done(store_.Durable(ticket)); }, ticket);
        return;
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
