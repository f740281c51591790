// SPDX-License-Identifier: MIT
// The solver must agree with the game: a hold it reports as scoring scores when a player (the driver)
// makes it, and one it reports as missing misses.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/e2e_support.h"
#include "engine/video/png_file.h"
#include "tools/bottle_solver.h"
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
    // The first level forgives: 0.6 s of holds score whatever the spin, the README's 3.2 s among them.
    const auto sure = level.sureWindow();
    EXPECT_GE(sure.to - sure.from, 0.6 - 1e-9);
    EXPECT_LE(sure.from, 3.2);
    EXPECT_GE(sure.to, 3.2);
    EXPECT_TRUE(DriverScores(3.2));
    // Every hold of the grid and the two quick taps (release in the press frame or the next), each draw.
    EXPECT_EQ(report.kicks, long(level.holds.size() + 2) * tools::kDraws);
    EXPECT_EQ(report.unjudged, 0) << "every kick, the hardest included, ends in a verdict";
}

TEST(LevelSolverTest, TheRampFlagsALevelWiderThanTheOneBeforeByMoreThanAStep) {
    auto level = [](int number, std::vector<int> scoring) {
        tools::LevelResult r;
        r.level = number;
        for (int h = 0; h < 10; ++h) {
            r.holds.push_back(3.0 + 0.1 * h);
            r.scores.push_back(std::vector<bool>(tools::kDraws, scoring[size_t(h)] != 0));
        }
        return r;
    };
    tools::SolverReport report;
    report.step = 0.1;
    report.levels = {level(1, {0, 1, 1, 1, 1, 0, 0, 0, 0, 0}),  // 0.3 s wide
                     level(2, {0, 0, 1, 1, 1, 1, 1, 0, 0, 0}),  // 0.4 s: one step wider, allowed
                     level(3, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}),  // 0 s
                     level(4, {1, 1, 0, 0, 0, 0, 0, 0, 1, 0})}; // 0.1 s: one step wider, allowed
    EXPECT_TRUE(tools::EasierThanTheLevelBefore(report).empty());
    report.levels.push_back(level(5, {0, 1, 1, 1, 0, 0, 0, 0, 0, 0})); // 0.2 s after 0.1 s... one step
    EXPECT_TRUE(tools::EasierThanTheLevelBefore(report).empty());
    report.levels.push_back(level(6, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0})); // 0.5 s after 0.2 s
    EXPECT_EQ(tools::EasierThanTheLevelBefore(report), std::vector<int>{6});
    EXPECT_DOUBLE_EQ(tools::BestWindow(report.levels[5]), 0.5);
    const auto sure = report.levels[5].sureWindow();
    EXPECT_DOUBLE_EQ(sure.from, 3.0);
    EXPECT_DOUBLE_EQ(sure.to, 3.5);
    EXPECT_EQ(report.levels[2].sureWindow().share, 1.0) << "a single hold is a window too";
    EXPECT_EQ(level(7, std::vector<int>(10, 0)).sureWindow().share, 0.0);
}

TEST(LevelSolverTest, ThePictureHasItsMapTitleAndKey) {
    tools::SolverReport report;
    for (int l = 1; l <= 2; ++l) {
        tools::LevelResult r;
        r.level = l;
        for (int h = 0; h < 12; ++h) {
            r.holds.push_back(0.5 * (h + 1));
            r.scores.push_back(std::vector<bool>(tools::kDraws, h == 5 + l)); // one hold where every draw scores
        }
        report.levels.push_back(r);
    }
    e2e::DataDir dir;
    const std::string path = dir.path() + "/map.png";
    std::string error;
    ASSERT_TRUE(tools::WritePicture(report, path, error)) << error;
    const engine::Image image = engine::PngFile::Read(path);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.height(), 96 + 2 * 8 + 170);
    // Cells 8 pixels wide from x 84, rows from y 96: level 1 scores at hold 7 (column 6), level 2 at column 7.
    const engine::Rgba8 all{255, 255, 40, 255}, none{30, 40, 70, 255};
    EXPECT_EQ(image.At(84 + 6 * 8 + 4, 96 + 3), all);
    EXPECT_EQ(image.At(84 + 7 * 8 + 4, 96 + 8 + 3), all);
    EXPECT_EQ(image.At(84 + 6 * 8 + 4, 96 + 8 + 3), none);
    // Light text in the title band and under the map (the axis and the key).
    auto lightPixels = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.width(); ++x) n += image.At(x, y).b > 200 && image.At(x, y).r > 200;
        return n;
    };
    EXPECT_GT(lightPixels(10, 50), 100) << "a title";
    EXPECT_GT(lightPixels(96 + 16 + 8, 96 + 16 + 60), 50) << "hold seconds and the axis name";
    EXPECT_FALSE(tools::WritePicture({}, path, error));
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

// A row must not depend on what the same worker played before it: one worker plays the second level
// after the first, two workers play each level alone. Level 16 after 15 and a moving platform after the
// one before are where a shared world's history used to turn verdicts.
TEST(LevelSolverTest, ARowIsTheSameWhateverWasPlayedBeforeIt) {
    tools::SolverOptions options;
    options.firstLevel = 15;
    options.lastLevel = 16;
    options.workers = 1;
    const tools::SolverReport inOrder = tools::Solve(options);
    options.workers = 2;
    const tools::SolverReport apart = tools::Solve(options);
    ASSERT_EQ(inOrder.levels.size(), 2u);
    ASSERT_EQ(apart.levels.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(inOrder.levels[i].level, apart.levels[i].level);
        EXPECT_EQ(inOrder.levels[i].holds, apart.levels[i].holds);
        const auto& a = inOrder.levels[i].scores;
        const auto& b = apart.levels[i].scores;
        size_t differ = 0;
        for (size_t h = 0; h < std::min(a.size(), b.size()); ++h) differ += a[h] != b[h];
        EXPECT_TRUE(a.size() == b.size() && differ == 0)
            << "level " << inOrder.levels[i].level << ": " << differ << " hold(s) score differently";
    }

    options.firstLevel = 6;
    options.lastLevel = 7;
    options.workers = 1;
    const tools::BottleReport thrownInOrder = tools::SolveBottle(options);
    options.workers = 2;
    const tools::BottleReport thrownApart = tools::SolveBottle(options);
    ASSERT_EQ(thrownInOrder.platforms.size(), 2u);
    ASSERT_EQ(thrownApart.platforms.size(), 2u);
    EXPECT_TRUE(thrownInOrder.platforms[1].moving) << "the second platform must be a moving one";
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(thrownInOrder.platforms[i].target, thrownApart.platforms[i].target);
        EXPECT_EQ(thrownInOrder.platforms[i].shares, thrownApart.platforms[i].shares)
            << "platform " << thrownInOrder.platforms[i].target;
    }
}

} // namespace
