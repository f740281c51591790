// SPDX-License-Identifier: MIT
// The solver must agree with the game: a hold it reports as scoring scores when a player (the driver)
// makes it, and one it reports as missing misses.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "tools/level_solver.h"

namespace {

bool DriverScores(double hold) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", hold);
    auto r = e2e::RunText(std::string("press\nwait ") + buf + "\nrelease\nuntil-judged\ndump\n", {});
    const auto d = r.dumps();
    return !d.empty() && d.back()["level"] == 2;
}

TEST(LevelSolverTest, AgreesWithTheGameOnTheFirstLevel) {
    tools::SolverOptions options;
    options.firstLevel = options.lastLevel = 1;
    options.stepMs = 50;
    options.workers = 1;
    const tools::SolverReport report = tools::Solve(options);
    ASSERT_EQ(report.levels.size(), 1u);
    const auto& level = report.levels[0];
    const auto windows = level.windows();
    ASSERT_FALSE(windows.empty());
    EXPECT_GT(level.drawShare(), 0.5);
    // The seed-1 game draws one torque; a hold in the middle of a window every draw scores in must score.
    const auto& w = windows.front();
    ASSERT_EQ(w.share, 1.0);
    EXPECT_TRUE(DriverScores((w.from + w.to) / 2));
    // Well short of the first window, nothing scores.
    EXPECT_FALSE(DriverScores(w.from - 1.0));
    // Every hold of the grid and the two quick taps (release in the press frame or the next), each draw.
    EXPECT_EQ(report.kicks, long(level.holds.size() + 2) * tools::kDraws);
    EXPECT_EQ(report.unjudged, 0) << "every kick, the hardest included, ends in a verdict";
}

TEST(LevelSolverTest, WindowsJoinNeighbouringHolds) {
    tools::LevelResult r;
    r.holds = {1.0, 1.1, 1.2, 1.3, 1.4};
    auto row = [](int n) {
        std::vector<bool> v(tools::kDraws, false);
        for (int i = 0; i < n; ++i) v[size_t(i)] = true;
        return v;
    };
    r.scores = {row(0), row(4), row(10), row(0), row(20)};
    const auto w = r.windows();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_DOUBLE_EQ(w[0].from, 1.1);
    EXPECT_DOUBLE_EQ(w[0].to, 1.2);
    EXPECT_DOUBLE_EQ(w[0].share, 0.5);
    EXPECT_DOUBLE_EQ(w[1].from, 1.4);
    EXPECT_DOUBLE_EQ(w[1].share, 1.0);
    EXPECT_DOUBLE_EQ(r.drawShare(), 1.0);
}

} // namespace
