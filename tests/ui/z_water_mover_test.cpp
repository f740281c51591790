// SPDX-License-Identifier: MIT
// The water strip's wrap at the left edge.
#include "animator_fixture.h"
#include "ui/z_water_mover.h"

namespace {

// Moves a strip for one frame from several starting places and checks whether it jumps back to the
// right. The speed is drawn at random, so the test reads it from the component and computes the
// expected place from it.
struct Edge {
    const char* name;
    float startX;
    bool wraps;
};
void PrintTo(const Edge& c, std::ostream* os) { *os << c.name; }

class WaterMoverTest : public testing_support::AnimatorFixture, public ::testing::WithParamInterface<Edge> {};

TEST_P(WaterMoverTest, WrapsOnceItReachesMinusEleven) {
    engine::SceneObject& o = Make();
    o.transform().SetLocalPosition({GetParam().startX, 2, 0});
    auto& w = o.AddComponent<game::ZWaterMover>();
    Frame();
    EXPECT_GE(w.currentSpeed(), 0.4f);
    EXPECT_LE(w.currentSpeed(), 0.6f);
    const float moved = GetParam().startX - w.currentSpeed() / 60.0f;
    // At a speed of 0.5, a start of -11 gives -11 - 0.0083 + 20 = 8.9917. From -40 a single wrap
    // ends near -20, still left of the edge: the shift is a fixed 20, not repeated until the strip
    // is back in range.
    EXPECT_NEAR(o.transform().localPosition().x, GetParam().wraps ? moved + 20 : moved, 1e-4f);
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, 2);
}

INSTANTIATE_TEST_SUITE_P(Edges, WaterMoverTest,
                         ::testing::Values(Edge{"JustRightOfTheEdgeMovesOn", -10.99f, false},
                                           Edge{"AtTheEdgeWraps", -11, true},
                                           Edge{"FarBeyondWrapsByTwentyOnly", -40, true},
                                           Edge{"MidStripMovesOn", 3, false}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
