// SPDX-License-Identifier: MIT
// Every kick is judged, however hard: a can kicked off the playfield meets the fail surfaces that close
// the world, and the next press is taken again.
#include "e2e_support.h"

namespace {

using nlohmann::json;

struct Hold {
    const char* name;
    int frames; // frames between the press and the release
};
void PrintTo(const Hold& c, std::ostream* os) { *os << c.name; }

class EveryKickIsJudged : public ::testing::TestWithParam<Hold> {};

TEST_P(EveryKickIsJudged, AndTheNextPressIsTaken) {
    const std::string hold = GetParam().frames ? "frames " + std::to_string(GetParam().frames) + "\n" : "";
    e2e::ScriptRun r = e2e::RunText("press\n" + hold + "release\nuntil-judged\ndump\nwait 2\npress\nframes 2\ndump\n", {});
    ASSERT_EQ(r.exit, 0) << r.err;
    ASSERT_EQ(r.lines.front(), json({{"judged", true}}));
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["state"], "RESULT");
    EXPECT_GT(d[0]["can"]["y"].get<double>(), -12.0) << "stopped at the world's edge, not falling";
    EXPECT_EQ(d[1]["state"], "CHARGING");
}

INSTANTIATE_TEST_SUITE_P(Holds, EveryKickIsJudged,
                         ::testing::Values(Hold{"TapInOneFrame", 0}, Hold{"TapOverTwoFrames", 1},
                                           Hold{"ShortHold", 20}, Hold{"FullWindUp", 400}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
