// SPDX-License-Identifier: MIT
// The game-service manager: sign-in and its log lines, score posts after a miss, the achievement rules.
#include "services/z_platform_center_mgr.h"

#include "game_fixture.h"
#include "platform/game_services/fake_game_services_client.h"
#include "services/achievement_ids.h"

namespace {

using engine::LogLevel;
using testing_support::Logged;

class PlatformCenterTest : public testing_support::GameFixture {
protected:
    PlatformCenterTest() { Client(); } // in place before the game asks for the service
    // Creates the fake on the first call and hands it to the platform, which owns it from then on;
    // later calls return the same object through the kept pointer.
    engine::FakeGameServicesClient& Client() {
        if (!client_) {
            auto c = std::make_unique<engine::FakeGameServicesClient>();
            client_ = c.get();
            engine.platform().SetGameServices(std::move(c));
        }
        return *client_;
    }
    // A recorded call is one string of the method name and its arguments, such as "ReportScore 7
    // lb_quick", and has to match in full.
    bool Called(const std::string& call) {
        const auto& calls = Client().calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int Count(const std::string& call) {
        const auto& calls = Client().calls();
        return int(std::count(calls.begin(), calls.end(), call));
    }
    engine::FakeGameServicesClient* client_ = nullptr;
};

struct SignInCase {
    const char* name;
    bool success;
    size_t achievements;
    // The expected log lines, limited to the four texts the test looks for.
    std::vector<std::string> lines; // in order
    bool loads;
};
void PrintTo(const SignInCase& c, std::ostream* os) { *os << c.name; }

class SignInTest : public PlatformCenterTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInTest, SignsInAtStartAndLogsTheOutcome) {
    const SignInCase& c = GetParam();
    // The answer and the descriptions have to be in place before StartGame, because the sign-in
    // happens during start-up.
    Client().authenticateAnswer = c.success;
    // The id is appended: g++ 12 -O2 warns falsely (-Wrestrict) on "a" + std::to_string(i).
    for (size_t i = 0; i < c.achievements; ++i)
        Client().descriptions.push_back({std::string("a").append(std::to_string(i)), "", ""});
    StartGame();
    Frame(3);
    const std::vector<std::string> first = {"Initialize", "SetDebugLog true", "Activate", "Authenticate"};
    // Stops the test if fewer than four calls were made; otherwise the range taken on the next
    // line would run past the end.
    ASSERT_GE(Client().calls().size(), first.size());
    EXPECT_EQ(std::vector<std::string>(Client().calls().begin(), Client().calls().begin() + 4), first);
    EXPECT_EQ(Called("LoadAchievementDescriptions"), c.loads);
    std::vector<std::string> seen;
    // Walks the log in its own order and keeps only the known sign-in lines, so unrelated entries
    // don't disturb the comparison. The count in the last text is fixed: a table row with another
    // number of achievements needs its line added here.
    for (const auto& e : engine.log().entries())
        for (const std::string& want : {std::string("Failed to authenticate"), std::string("Authenticated, checking achievements"),
                                        std::string("Error: no achievements found"), std::string("Got 3 achievements")})
            if (e.text == want) seen.emplace_back(e.text);
    EXPECT_EQ(seen, c.lines);
}

// The refused row still has three descriptions ready, so its lack of a load shows that a failed
// sign-in ends the sequence, not that there was nothing to load.
INSTANTIATE_TEST_SUITE_P(
    Table, SignInTest,
    ::testing::Values(SignInCase{"Refused", false, 3, {"Failed to authenticate"}, false},
                      SignInCase{"ThreeAchievements", true, 3, {"Authenticated, checking achievements", "Got 3 achievements"}, true},
                      SignInCase{"NoAchievements", true, 0,
                                 {"Authenticated, checking achievements", "Error: no achievements found"}, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlatformCenterTest, AMissPostsTheModesBestLevelToItsBoard) {
    Client().scoreAnswer = false;
    engine.prefs().SetInt("Mode", 1);      // QUICK
    // Stored before the game starts, and the 7 in the expected report is this value: the post
    // carries the stored best of the mode.
    engine.prefs().SetInt("LevelQuick", 7); // its best
    StartGame();
    gs().Die();
    Frame(2);
    EXPECT_TRUE(Called("ReportScore 7 lb_quick"));
    EXPECT_TRUE(Logged(engine, LogLevel::INFO, "score submission failed"));
    EXPECT_EQ(engine.prefs().GetInt("LevelQuick"), 7) << "a refused post changes nothing stored";
}

TEST_F(PlatformCenterTest, TheLeaderboardOfTheQuickModeIsItsOwn) {
    engine.prefs().SetInt("Mode", 1);
    StartGame();
    gs().OpenLeaderboard();
    gs().OpenAchievements();
    EXPECT_TRUE(Called("ShowLeaderboard lb_quick"));
    EXPECT_TRUE(Called("ShowAchievements"));
}

TEST_F(PlatformCenterTest, EveryUnlockIsAReportOfAHundredPercent) {
    StartGame();
    game::ZPlatformCenterMgr::Instance()->PostUnlockAchievement("x");
    game::ZPlatformCenterMgr::Instance()->PostUnlockAchievement("x");
    game::ZPlatformCenterMgr::Instance()->PostIncrementAchievement("x", 5);
    // Reporting the same id twice sends two calls; nothing filters out an achievement that was
    // already reported.
    EXPECT_EQ(Count("ReportProgress x 100.000000"), 2);
    // The increment is the last operation made, so finding the unlock's report still at the back
    // shows that it added no call.
    EXPECT_EQ(Client().calls().back(), "ReportProgress x 100.000000") << "the increment sends nothing";
}

TEST_F(PlatformCenterTest, KicksFromTheHundredthOnReportTheKicksAchievementEachTime) {
    StartGame();
    const std::string report = "ReportProgress " + game::AchievementIds::inUse().attempts100 + " 100.000000";
    // Starting from 98, the three passes bring the count to 99, 100 and 101. The first reports
    // nothing and the other two report once each, which gives 2.
    gs().m_currentAttempts = 98;
    for (int kick = 0; kick < 3; ++kick) {
        Press();
        Release();
        gs().SetupLevel();
    }
    EXPECT_EQ(Count(report), 2) << "kicks 99, 100 and 101";
}

struct ScoreCase {
    const char* name;
    int attemptsSinceStart, storedOneTries, scoreBefore;
    int storedAfter;
    // Keys, not ids: "five" stands for the first-try achievement, and any other text for the one
    // of the level reached.
    std::vector<std::string> achievementKeys; // reported
};
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class ScoreAchievementTest : public PlatformCenterTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreAchievementTest, AScoreCountsFirstTriesAndLevels) {
    const ScoreCase& c = GetParam();
    // The stored count is set before the start, while the attempts and the score are set on the
    // running scene in place of playing up to them.
    engine.prefs().SetInt("achievement_onetries", c.storedOneTries);
    StartGame();
    gs().m_currentAttempts = c.attemptsSinceStart;
    gs().m_currentScore = c.scoreBefore;
    gs().Score(1);
    EXPECT_EQ(engine.prefs().GetInt("achievement_onetries"), c.storedAfter);
    const game::AchievementIds& ids = game::AchievementIds::inUse();
    std::vector<std::string> reported;
    // The prefix "ReportProgress " is 15 characters long, and the id runs from there to the last
    // space. In "ReportProgress x 100.000000" that space is at 16, so the length is 16 - 15 = 1
    // and the id is "x".
    for (const std::string& call : Client().calls())
        if (call.rfind("ReportProgress ", 0) == 0) reported.push_back(call.substr(15, call.rfind(' ') - 15));
    std::vector<std::string> expected;
    // The level looked up is the one the score has just reached: a score of 99 before the call
    // gives level 100.
    for (const std::string& key : c.achievementKeys)
        expected.push_back(key == "five" ? ids.fiveFirstTry : ids.ForLevel(c.scoreBefore + 1));
    // The complete lists are compared, so a row with no keys also proves that nothing was
    // reported.
    EXPECT_EQ(reported, expected);
}

// A score on the first attempt raises the stored count, and only the step from 4 to 5 reports; a
// score on a later attempt sets it back to 0. The level rows use three attempts to keep the
// first-try rule out of the result, and 101 shows that not every level has an achievement.
INSTANTIATE_TEST_SUITE_P(Table, ScoreAchievementTest,
                         ::testing::Values(ScoreCase{"FirstKickRaisesTheCount", 1, 2, 5, 3, {}},
                                           ScoreCase{"FifthFirstKickScore", 1, 4, 5, 5, {"five"}},
                                           ScoreCase{"SixthDoesNotReportAgain", 1, 5, 5, 6, {}},
                                           ScoreCase{"LaterKickResets", 2, 4, 5, 0, {}},
                                           ScoreCase{"Level100", 3, 0, 99, 0, {"level"}},
                                           ScoreCase{"Level5000", 3, 0, 4999, 0, {"level"}},
                                           ScoreCase{"Level101IsNothing", 3, 0, 100, 0, {}}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
