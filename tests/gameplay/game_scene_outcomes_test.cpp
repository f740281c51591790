// SPDX-License-Identifier: MIT
// The game scene's continue after a video, its hit effects, the level-complete sequence and the test
// loop, on the real playfield.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/ui/ui_text.h"
#include "platform/rewarded_video/fake_rewarded_video.h"
#include "game_fixture.h"

namespace {

using game::GAME_STATE;
using game::GameScene;
using game::KGAME_STATE;
using testing_support::GameFixture;

class OutcomesTest : public GameFixture {
protected:
    void SetUp() override { StartGame(); }
    /// Advances by game seconds (the time scale is 1.1).
    void GameSeconds(double s) { Frame(int(std::lround(s / 1.1 * 60))); }
    // Counts matches over the whole log since the engine started, so results within one test are
    // cumulative.
    int WhileTestLines() {
        int n = 0;
        for (const auto& e : engine.log().entries()) n += e.text == "while test working";
        return n;
    }
};

TEST_F(OutcomesTest, AFinishedVideoContinuesWithTheScoreAndLeavesTheSetUpToTheMiss) {
    auto fake = std::make_unique<engine::FakeRewardedVideo>();
    // Taken before the move below: the platform owns the fake from then on, and this reference
    // stays usable only while the platform keeps it.
    engine::FakeRewardedVideo& video = *fake;
    engine.platform().SetVideo(std::move(fake));
    video.SetAnswer(engine::VideoResult::FINISHED);
    // Set before the miss, so the 7 shown after the continue proves that the score survived Die.
    gs().m_currentScore = 7;
    gs().Die();
    gs().m_objectWatchVideo->SetActive(true); // the scene offers it after the miss
    const int clicks = PlaysOf("button");
    gs().ShowRewardedVideo();
    EXPECT_EQ(video.shows(), std::vector<std::string>{"rewardedVideo"});
    EXPECT_FALSE(gs().m_objectWatchVideo->activeSelf());
    EXPECT_EQ(PlaysOf("button"), clicks + 1);

    // Hidden by hand so that finding it active later proves the continue showed it.
    gs().m_objectTutorial->SetActive(false);
    EXPECT_NE(gs().m_textLevel->text(), "Continue") << "the answer comes on a later frame";
    Frame();
    EXPECT_EQ(gs().m_textLevel->text(), "Continue");
    EXPECT_EQ(gs().m_textScore->text(), "7");
    EXPECT_EQ(gs().m_textScore->color(), gs().m_colorTextSuccess) << "no longer the miss colour";
    EXPECT_TRUE(gs().m_objectTutorial->activeSelf());
    EXPECT_FALSE(gs().m_objectMiss->activeSelf());
    EXPECT_FALSE(gs().m_objectTarget->activeSelf());
    EXPECT_EQ(gs().m_eState, GAME_STATE::START);
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::RESULT) << "the continue leaves the cycle as the miss left it";
    // Together with the frame above this passes 1 game second since Die, so the set-up seen here
    // is the one the miss scheduled.
    GameSeconds(1.05);
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::IDLE) << "the set-up the miss scheduled";
}

struct NotWatched {
    const char* name;
    engine::VideoResult result;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NotWatched. Without it a failure would print the parameter as raw bytes.
void PrintTo(const NotWatched& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter interface, because OutcomesTest already derives from ::testing::Test;
// TestWithParam would bring in a second Test base.
class VideoNotWatchedTest : public OutcomesTest, public ::testing::WithParamInterface<NotWatched> {};

TEST_P(VideoNotWatchedTest, SetsTheLevelUpAgainAfterOneSecond) {
    // Forced to RESULT so that the later change to IDLE can only come from the set-up the callback
    // schedules.
    gs().m_ekState = KGAME_STATE::RESULT; // a miss whose own set-up has already run
    gs().AdCallbackhanler(GetParam().result);
    EXPECT_NE(gs().m_textLevel->text(), "Continue");
    // The waits are 49 and then 8 frames, about 0.90 and 1.045 game seconds in total, one on each
    // side of the 1 second delay.
    GameSeconds(0.9);
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::RESULT);
    GameSeconds(0.15);
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::IDLE);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Results, VideoNotWatchedTest,
                         ::testing::Values(NotWatched{"Skipped", engine::VideoResult::SKIPPED},
                                           NotWatched{"Failed", engine::VideoResult::FAILED}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(OutcomesTest, TheVideoIsOfferedShortlyAfterAMissFromLevelThreeWhenOneIsReady) {
    auto fake = std::make_unique<engine::FakeRewardedVideo>();
    engine::FakeRewardedVideo& video = *fake;
    engine.platform().SetVideo(std::move(fake));
    struct Case {
        const char* what;
        int level;
        bool ready, miss, offered;
    } cases[] = {
        {"miss at level 3", 3, true, true, true},
        {"miss at level 2", 2, true, true, false},
        {"no video ready", 5, false, true, false},
        {"a score", 5, true, false, false},
    };
    for (const Case& c : cases) {
        gs().m_currentLevel = gs().m_currentScore = c.level;
        // An empty answer stands for no video being ready, which must suppress the offer even at
        // level 5.
        video.SetAnswer(c.ready ? std::optional(engine::VideoResult::FINISHED) : std::nullopt);
        // Each case starts its verdict from KICKED, so the state the previous case ended in has no
        // bearing.
        gs().m_ekState = KGAME_STATE::KICKED;
        if (c.miss) gs().Die();
        else gs().Score(1);
        // 22 frames here and 11 below put the checks at about 0.40 and 0.61 game seconds, so the
        // offer has to appear between them.
        GameSeconds(0.4);
        EXPECT_FALSE(gs().m_objectWatchVideo->activeSelf()) << c.what << ": not at once";
        GameSeconds(0.2);
        EXPECT_EQ(gs().m_objectWatchVideo->activeSelf(), c.offered) << c.what;
        GameSeconds(2.5); // past the verdict's set-ups
        // An offer left showing would fail the next case's "not at once" check.
        gs().m_objectWatchVideo->SetActive(false);
    }
}

TEST_F(OutcomesTest, HitBurstsWhereTheActorWasHit) {
    gs().Hit({3, 4, 0});
    const engine::Vec3 p = gs().m_objectHitParticle->transform().position();
    EXPECT_TRUE(gs().m_objectHitParticle->activeSelf());
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, 4);
    EXPECT_EQ(PlaysOf("catch"), 1);
    EXPECT_FALSE(gs().m_objectHeadshot->activeSelf()) << "a plain hit shows no banner";
}

TEST_F(OutcomesTest, TheHeadshotBannerIsHiddenAgainAboutEightTenthsOfASecondLater) {
    gs().HitHeadshot({-2, 1, 0});
    EXPECT_TRUE(gs().m_objectParticlePerfect->activeSelf());
    EXPECT_FLOAT_EQ(gs().m_objectParticlePerfect->transform().position().x, -2);
    EXPECT_EQ(PlaysOf("headshot"), 1);
    ASSERT_TRUE(gs().m_objectHeadshot->activeSelf());
    // The checks fall at about 0.40, 0.70 and 0.84 game seconds. The first is near the peak of the
    // growth, with a tolerance because a frame need not land exactly on the turn.
    GameSeconds(0.4);
    EXPECT_NEAR(gs().m_objectHeadshot->transform().localScale().x, 1.2f, 0.05f) << "grown at the turn";
    GameSeconds(0.3);
    EXPECT_TRUE(gs().m_objectHeadshot->activeSelf()) << "still shrinking back";
    GameSeconds(0.15);
    EXPECT_FALSE(gs().m_objectHeadshot->activeSelf());
    // The scale has to end at 1 again, or the next banner would start from the wrong size.
    EXPECT_FLOAT_EQ(gs().m_objectHeadshot->transform().localScale().x, 1);
}

TEST_F(OutcomesTest, TheLevelCompleteSequenceRunsItsThreeStagesAndSetsUpTheNextLevel) {
    gs().m_currentLevel = gs().m_currentScore = 4;
    gs().m_currentAttempts = 9;
    gs().m_currentHits = 33;
    // Starts the whileTest routine, so that its absence after Success shows the sequence stopped
    // it.
    gs().SpawnEnemyQuick();
    gs().Success();
    EXPECT_EQ(gs().m_eState, GAME_STATE::RESULTS);
    EXPECT_TRUE(gs().m_objectSuccess->activeSelf());
    EXPECT_EQ(engine.prefs().GetInt("attempts"), 10);
    EXPECT_EQ(engine.prefs().GetInt("Hit"), 33);
    EXPECT_EQ(PlaysOf("miss"), 1) << "the sequence opens with the miss sound";
    EXPECT_EQ(PlaysOf("success"), 1);
    EXPECT_FALSE(gs().IsRoutineRunning("whileTest"));

    // A second run would raise the stored attempts to 11 and play the success sound twice.
    gs().Success(); // ignored while in RESULTS
    EXPECT_EQ(engine.prefs().GetInt("attempts"), 10);
    EXPECT_EQ(PlaysOf("success"), 1);

    // The three waits end at about 3.56, 4.57 and 6.07 game seconds: first the old level 4 is
    // shown, then 5, and last the banner is gone and level 5 is stored.
    GameSeconds(3.55);
    EXPECT_EQ(gs().m_textLevel->text(), "Level");
    EXPECT_EQ(gs().m_textScore->text(), "4");
    GameSeconds(1.0);
    EXPECT_EQ(gs().m_textScore->text(), "5");
    EXPECT_TRUE(gs().m_objectSuccess->activeSelf());
    GameSeconds(1.5);
    EXPECT_FALSE(gs().m_objectSuccess->activeSelf());
    EXPECT_EQ(engine.prefs().GetInt("Level"), 5);
    EXPECT_EQ(gs().m_currentLevel, 5);
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::IDLE);
    // The loop would have logged its first line by about 2.2 seconds, so none after 6 seconds
    // confirms that it stayed stopped.
    EXPECT_EQ(WhileTestLines(), 0);
}

TEST_F(OutcomesTest, TheTestLoopLogsUntilAMissStopsIt) {
    gs().SpawnEnemyQuick();
    // The checks fall at about 1.74, 2.24 and 4.49 game seconds, which brackets the first line and
    // leaves room for exactly one more.
    GameSeconds(1.75);
    EXPECT_EQ(WhileTestLines(), 0);
    GameSeconds(0.5);
    EXPECT_EQ(WhileTestLines(), 1);
    GameSeconds(2.25);
    EXPECT_EQ(WhileTestLines(), 2);
    gs().Die();
    // Longer than the time in which two lines appeared above, so a loop still running would show.
    GameSeconds(5);
    EXPECT_EQ(WhileTestLines(), 2);

    // In RESULTS the spawn must not start the loop again after Die has stopped it.
    gs().m_eState = GAME_STATE::RESULTS;
    gs().SpawnEnemyQuick();
    EXPECT_FALSE(gs().IsRoutineRunning("whileTest"));
}

} // namespace
