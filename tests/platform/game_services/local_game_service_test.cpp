// SPDX-License-Identifier: MIT
// The local game service: boards and achievements, refused ids, its file's damage and kills mid-save.
#include "platform/game_services/local_game_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/logger.h"
#include "engine/storage/pref_store.h"
#include "killed_writer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs the local game service over a throwaway folder and treats each new service object on that
// folder as another run of the game. Tests post scores or progress through one instance, then open
// a second and check what it reads back from disk. The instances share one log and one clock
// counter, so a test can check warnings and dates across runs. Where the first instance is still
// alive when the next one opens, the test calls Flush first; Poll is what hands out the answers.
class LocalGameServiceTest : public ::testing::Test {
protected:
    // mkdtemp rewrites the X's inside tmpl's own buffer, so after the call tmpl holds the real
    // folder name.
    LocalGameServiceTest() {
        std::string tmpl = (fs::temp_directory_path() / "tb_games_XXXXXX").string();
        dir_ = mkdtemp(tmpl.data()) ? tmpl : "";
        log_.SetEcho(false);
    }
    ~LocalGameServiceTest() override { fs::remove_all(dir_); }

    // Two calls on the same fixture act as two runs, because both instances use dir_. A bare
    // Open()-> expression builds a service that is destroyed at the end of that statement.
    std::unique_ptr<LocalGameService> Open() {
        auto s = std::make_unique<LocalGameService>(log_, dir_);
        s->WriteOffFrame();
        s->Configure({"lb_a", "lb_b"}, {{"ach_1", "One", "first"}, {"ach_2", "Two", "second"}});
        // The counter goes up before it is read, so the first reading is "day 1" and ticks_ equals
        // the number of times any instance asked for the date.
        s->SetClock([this] { return "day " + std::to_string(++ticks_); });
        s->Initialize();
        s->Authenticate(nullptr);
        return s;
    }
    // Searches everything logged since log_ was last cleared, by whichever instance, for a piece
    // of text.
    bool Logged(const std::string& part) const {
        for (const auto& e : log_.entries())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::string File() const { return dir_ + "/" + LocalGameService::kFileName; }

    Logger log_;
    std::string dir_;
    int ticks_ = 0; // the clock's reading, shared by every instance
};

TEST_F(LocalGameServiceTest, BoardsKeepTheBestAndTheLastTwentyPostsAcrossRuns) {
    {
        auto s = Open();
        // The third post scores 99 and the others score their own number. Twenty of the 25 posts
        // are kept, 6 to 25, so 99 has left the list and must survive as the best alone.
        for (int i = 1; i <= 25; ++i) s->ReportScore(i == 3 ? 99 : i, "lb_a", nullptr);
    }
    auto s = Open();
    const auto board = s->Board("lb_a");
    EXPECT_TRUE(board.hasBest);
    EXPECT_EQ(board.best, 99) << "the best outlives the posts it came from";
    ASSERT_EQ(board.recent.size(), LocalGameService::kRecentPosts);
    EXPECT_EQ(board.recent.front().score, 25) << "newest first";
    EXPECT_EQ(board.recent.back().score, 6);
    EXPECT_FALSE(s->Board("lb_b").hasBest);
}

// The run that posts keeps its boards between posts; they must read as the next run reads them back.
TEST_F(LocalGameServiceTest, ABoardReadsTheSameInTheRunThatPostedItAndInTheNext) {
    // Declared outside the block so that it outlives the first service and can be compared with
    // what the second one reads.
    GameServiceScreens::Board here;
    {
        auto s = Open();
        for (int i = 1; i <= 23; ++i) {
            // Odd posts go to lb_a: twelve of them, 1 to 23. Multiples of 7 are lifted by 50, so
            // lb_a gets 57 at post 7 and its best, 71, at post 21, while 64 goes to lb_b.
            s->ReportScore(i % 7 == 0 ? 50 + i : i, i % 2 ? "lb_a" : "lb_b", nullptr);
            if (i == 12) (void)s->Board("lb_a"); // read in between, then posted to again
        }
        here = s->Board("lb_a");
    }
    const auto next = Open()->Board("lb_a");
    EXPECT_EQ(here.best, 71);
    EXPECT_EQ(next.best, here.best);
    ASSERT_EQ(next.recent.size(), here.recent.size());
    ASSERT_EQ(here.recent.size(), 12u);
    for (size_t i = 0; i < here.recent.size(); ++i) {
        EXPECT_EQ(next.recent[i].score, here.recent[i].score) << i;
        EXPECT_EQ(next.recent[i].date, here.recent[i].date) << i;
    }
    EXPECT_EQ(here.recent.front().score, 23);
    EXPECT_FALSE(Logged("unreadable"));
}

// A board's stored text is put together post by post; it must be the JSON of its record, to the byte,
// whatever the dates hold, however many posts fell off the front and whether the run read it first.
struct BoardTextCase {
    const char* name;
    std::vector<int64_t> earlierRun; // posted by a run before, which the posting run reads back
    // Needs at least one entry here or in earlierRun, since the test takes its starting best from
    // the first post.
    std::vector<int64_t> scores;
    // Must not be empty: the index is taken modulo its size.
    std::vector<std::string> dates; // the clock's readings, over and over
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints.
void PrintTo(const BoardTextCase& c, std::ostream* os) { *os << c.name; }

class BoardTextTest : public LocalGameServiceTest, public ::testing::WithParamInterface<BoardTextCase> {};

TEST_P(BoardTextTest, IsTheJsonOfTheRecord) {
    const BoardTextCase& c = GetParam();
    std::vector<std::pair<int64_t, std::string>> posts;
    size_t tick = 0;
    // The clock reads dates[tick] without moving on, and tick advances after ReportScore returns.
    // The date noted here is therefore the one the service was given, however often it asked
    // during the call.
    auto post = [&](LocalGameService& s, int64_t score) {
        s.ReportScore(score, "lb_a", nullptr);
        posts.emplace_back(score, c.dates[tick++ % c.dates.size()]);
    };
    auto open = [&] {
        auto s = std::make_unique<LocalGameService>(log_, dir_);
        s->Configure({"lb_a", "lb_b"}, {});
        s->SetClock([&] { return c.dates[tick % c.dates.size()]; });
        s->Initialize();
        s->Authenticate(nullptr);
        return s;
    };
    if (!c.earlierRun.empty()) {
        auto s = open();
        for (int64_t score : c.earlierRun) post(*s, score);
    }
    {
        auto s = open();
        for (size_t i = 0; i < c.scores.size(); ++i) {
            post(*s, c.scores[i]);
            if (i == 2) (void)s->Board("lb_a");
            // A post to the other board between two posts to lb_a must leave lb_a's text alone. It
            // does not advance tick, so the expected dates stay in step.
            if (i == 3) s->ReportScore(1, "lb_b", nullptr);
        }
    }

    nlohmann::json list = nlohmann::json::array();
    // With 47 posts and 20 kept, from is 27. The comparison comes first because the subtraction is
    // unsigned and would wrap round for a short list.
    const size_t from = posts.size() > LocalGameService::kRecentPosts ? posts.size() - LocalGameService::kRecentPosts : 0;
    // Each post becomes a two-element array, score then date.
    for (size_t i = from; i < posts.size(); ++i) list.push_back({posts[i].first, posts[i].second});
    nlohmann::json expected = {{"posts", list}};
    // Starts from a real score rather than 0 so that negative scores would count, and covers
    // dropped posts too. With 4, 9, 2 from the earlier run and 1, 8, 3, 5 after it, the best is 9.
    int64_t best = posts.front().first;
    for (const auto& p : posts) best = std::max(best, p.first);
    expected["best"] = best;

    // Reads the file through a store of its own, after the services are gone, to get at the raw
    // text. dump() writes no spaces and sorts the keys, so OnePost expects
    // {"best":7,"posts":[[7,"2026-01-02 03:04"]]}.
    PrefStore stored(log_, dir_, LocalGameService::kFileName, nullptr, {"TBGAMES", "game service", "game-service"});
    stored.Load();
    EXPECT_EQ(stored.GetString("board:lb_a"), expected.dump());
    EXPECT_FALSE(Logged("unreadable"));
}

// The round brackets in vector(47, 3) matter: they make 47 threes, where braces would make two
// numbers. In the last case 25 sixes are followed by 7 and 1, so the kept posts are 18 sixes, then
// 7, then 1.
INSTANTIATE_TEST_SUITE_P(
    Table, BoardTextTest,
    ::testing::Values(BoardTextCase{"OnePost", {}, {7}, {"2026-01-02 03:04"}},
                      BoardTextCase{"NegativeAndHugeScores", {}, {-5, INT64_MAX, INT64_MIN, 0}, {"d"}},
                      BoardTextCase{"DatesThatNeedEscaping", {}, {1, 2, 3, 4, 5},
                                    {"quote \" here", "back\\slash", "tab\tand\nnewline", "\x01\x1f",
                                     "caf\xc3\xa9 \xe2\x82\xac", ""}},
                      BoardTextCase{"PostsFallingOffTheFront", {}, std::vector<int64_t>(47, 3), {"a", "b", "c"}},
                      BoardTextCase{"AfterAnEarlierRun", {4, 9, 2}, {1, 8, 3, 5}, {"x", "y"}},
                      BoardTextCase{"AFullBoardFromAnEarlierRun", std::vector<int64_t>(25, 6), {7, 1}, {"p", "q"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LocalGameServiceTest, AnswersComeOnTheNextPollAndUnknownIdsAreRefused) {
    auto s = Open();
    std::vector<std::string> answers;
    s->ReportScore(5, "lb_a", [&](bool ok) { answers.push_back(ok ? "board ok" : "board refused"); });
    s->ReportScore(5, "lb_nope", [&](bool ok) { answers.push_back(ok ? "other ok" : "other refused"); });
    s->ReportProgress("ach_nope", 100, [&](bool ok) { answers.push_back(ok ? "ach ok" : "ach refused"); });
    EXPECT_TRUE(answers.empty()) << "never from inside the call";
    // A post is answered once its write is done, and the answers after it wait for it.
    s->Flush();
    s->Poll();
    // The answers come in the order of the calls, although the two refusals have nothing to write.
    EXPECT_EQ(answers, (std::vector<std::string>{"board ok", "other refused", "ach refused"}));
    EXPECT_TRUE(Logged("game service: no leaderboard 'lb_nope'; refused"));
    EXPECT_TRUE(Logged("game service: no achievement 'ach_nope'; refused"));
}

// A post whose write fails is answered false, with the store's error in the log, and the next post
// writes it again: nothing is reported saved that is not on disk.
TEST_F(LocalGameServiceTest, APostTheDiskRefusesIsAnsweredFalseAndWrittenByTheNext) {
    auto s = Open();
    std::vector<bool> answers;
    auto answer = [&answers](bool ok) { answers.push_back(ok); };
    // Putting a plain file where the folder was makes the save fail for any user, whereas
    // permission bits would not stop root.
    fs::remove_all(dir_);
    std::ofstream(dir_) << "a file where the data folder was";
    s->ReportScore(5, "lb_a", answer);
    EXPECT_FALSE(s->Flush());
    s->Poll();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(Logged("game service: could not save")) << "logged on the game's thread";

    fs::remove(dir_);
    fs::create_directory(dir_);
    // The folder is back but empty, so the score of 5 can reach the disk only from the service's
    // memory, carried along by this write for an achievement.
    s->ReportProgress("ach_1", 50, answer);
    EXPECT_TRUE(s->Flush());
    s->Poll();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(Open()->Board("lb_a").best, 5) << "the refused post came with the next write";
}

TEST_F(LocalGameServiceTest, ProgressNeverGoesBackAndAnUnlockKeepsItsFirstDate) {
    auto s = Open();
    s->ReportProgress("ach_1", 40, nullptr);
    s->ReportProgress("ach_1", 100, nullptr);
    s->ReportProgress("ach_1", 100, nullptr);
    s->ReportProgress("ach_1", 10, nullptr);
    // NaN compares false with everything, so this guards against a check that would let it through
    // as progress. The percentage must stay 0.
    s->ReportProgress("ach_2", std::nan(""), nullptr);
    s->Flush(); // on disk for the next run to read, as when this run ends
    // A later run reporting the same unlock must neither change its date nor read the clock, which
    // is why ticks_ is still 1 below.
    Open()->ReportProgress("ach_1", 100, nullptr);
    const auto list = Open()->Achievements();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].percent, 100);
    EXPECT_EQ(list[0].unlockedOn, "day 1");
    EXPECT_EQ(ticks_, 1) << "only the unlock itself was dated";
    EXPECT_EQ(list[1].percent, 0);
    EXPECT_TRUE(list[1].unlockedOn.empty());
}

enum class Damage { TRUNCATED, GARBAGE, PREFERENCES_FILE };
const char* DamageName(Damage d) {
    return d == Damage::TRUNCATED ? "Truncated" : d == Damage::GARBAGE ? "Garbage" : "Foreign";
}
void PrintTo(Damage d, std::ostream* os) { *os << DamageName(d); }

class DamagedServiceFileTest : public LocalGameServiceTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedServiceFileTest, IsSetAsideWithAWarningAndTheServiceStartsEmpty) {
    // The temporary service is destroyed at the end of this statement, and the read below relies
    // on the post being on disk by then.
    Open()->ReportScore(42, "lb_a", nullptr);
    std::string good;
    {
        std::ifstream in(File(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(good.empty());
    // With no backup beside it, the damaged file is all the next run has, so an empty start is the
    // expected result.
    fs::remove(File() + ".bak");
    std::string bad;
    switch (GetParam()) {
    case Damage::TRUNCATED: bad = good.substr(0, good.size() / 2); break;
    case Damage::GARBAGE: bad = "\x01\x02 not a file at all"; break;
    // Swaps just the first word and keeps the rest from the first space on, so the contents are
    // intact but labelled as another kind of file.
    case Damage::PREFERENCES_FILE: bad = "TBPREFS" + good.substr(good.find(' ')); break;
    }
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << bad;
    auto s = Open();
    EXPECT_FALSE(s->Board("lb_a").hasBest);
    EXPECT_TRUE(Logged("starting with empty game-service")) << "a warning names it";
    EXPECT_TRUE(fs::exists(File() + ".damaged-1")) << "set aside, never deleted";
    s->ReportScore(7, "lb_a", nullptr);
    s->Flush();
    EXPECT_EQ(Open()->Board("lb_a").best, 7) << "and it works again";
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedServiceFileTest,
                         ::testing::Values(Damage::TRUNCATED, Damage::GARBAGE, Damage::PREFERENCES_FILE),
                         [](const auto& param) { return std::string(DamageName(param.param)); });

TEST_F(LocalGameServiceTest, KilledMidPostKeepsOneOfTheLastTwoPosts) {
    std::mt19937 rng(4242);
    // The highest score known to be saved, carried from round to round because all twenty rounds
    // use the same folder.
    int64_t reported = 0;
    for (int round = 0; round < 20; ++round) {
        // A fatal assertion inside the helper returns from the helper alone; this wrapper makes it
        // end the test as well.
        ASSERT_NO_FATAL_FAILURE(testing_support::KillWriterMidway(
            rng,
            [this](const testing_support::ReportWrite& report) {
                // The child posts ever higher scores as fast as it can, reporting each one that was saved.
                Logger log;
                log.SetEcho(false);
                LocalGameService s(log, dir_);
                s.WriteOffFrame();
                s.Configure({"lb_a"}, {});
                s.Initialize();
                s.Authenticate(nullptr);
                // The child has a log of its own, so the last entry comes from this start. _exit
                // leaves without running the exit handlers or flushing the buffers it shares with
                // the test process.
                if (!log.entries().empty() && log.entries().back().level != LogLevel::INFO) _exit(3);
                const auto board = s.Board("lb_a");
                bool saved = false;
                // Has no end condition: the loop runs until the process is killed or a save fails.
                // Starting one above the stored best keeps the scores rising across rounds.
                for (int64_t n = board.hasBest ? board.best + 1 : 1;; ++n) {
                    s.ReportScore(n, "lb_a", [&saved](bool ok) { saved = ok; });
                    s.Flush();
                    s.Poll();
                    if (!saved) _exit(2);
                    // Reported after the save is confirmed, so a kill between the two leaves the
                    // disk one ahead. If 41 was the last report, the file may hold 41 or 42.
                    report(n);
                }
            },
            reported));

        // Drops earlier entries so that the warning check below judges this round's start alone.
        log_.Clear();
        auto s = Open();
        const auto board = s->Board("lb_a");
        ASSERT_TRUE(board.hasBest) << "round " << round;
        ASSERT_TRUE(board.best == reported || board.best == reported + 1) << board.best << " after " << reported;
        ASSERT_FALSE(board.recent.empty());
        EXPECT_EQ(board.recent.front().score, board.best) << "the newest post is the best one";
        for (const auto& e : log_.entries()) EXPECT_NE(e.level, LogLevel::WARNING) << e.text;
        // Takes over a score that was saved but not reported, so the next round is measured from
        // what is really on disk.
        reported = board.best;
    }
}

} // namespace
