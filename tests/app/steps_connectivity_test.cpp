// SPDX-License-Identifier: MIT
// A headless run sees a fixed connectivity: offline from the first frame whatever the machine's network,
// and what a step sets after that.
#include <gtest/gtest.h>

#include <sstream>

#include "app/driver_steps.h"
#include "e2e/e2e_support.h"
#include "engine/core/engine.h"
#include "engine/video/offscreen_renderer.h"
#include "platform/network/network_reachability.h"
#include "test_support.h"

namespace {

using engine::Reachability;

// Checks a headless run's connectivity at two levels: the step functions called directly on a bare
// step context, and a whole scripted run read back through its dumps. BareContext owns a real
// engine and renderer, but its Frames advances nothing and just reports success. The first test
// therefore sees only what the set-up and the setter do to the engine's reachability.
class BareContext final : public app::StepContext {
public:
    engine::Engine& engine() override { return engine_; }
    std::ostream& out() override { return out_; }
    const app::HeadlessOptions& options() const override { return options_; }
    engine::OffscreenRenderer& pictures() override { return pictures_; }
    bool Frames(long long) override { return true; }
    bool Click(const std::string&) override { return false; }

private:
    engine::Engine engine_{testing_support::QuietConfig()};
    std::ostringstream out_;
    app::HeadlessOptions options_;
    // Built from engine_, so it must stay declared after it: members are initialised in
    // declaration order.
    engine::OffscreenRenderer pictures_{engine_};
};

TEST(HeadlessConnectivityTest, OfflineUntilSetAndThenWhatWasSet) {
    BareContext ctx;
    EXPECT_FALSE(app::SetHeadlessOnline(ctx, true)) << "nothing fixed before the set-up";
    app::ConnectivitySteps().setUp(ctx);
    auto& reach = ctx.engine().platform().reachability();
    EXPECT_EQ(reach.Current(), Reachability::NOT_REACHABLE);
    ASSERT_TRUE(app::SetHeadlessOnline(ctx, true));
    EXPECT_EQ(reach.Current(), Reachability::VIA_LOCAL_AREA);
    ASSERT_TRUE(app::SetHeadlessOnline(ctx, false));
    EXPECT_EQ(reach.Current(), Reachability::NOT_REACHABLE);
}

TEST(HeadlessConnectivityTest, ARunIsOfflineOnEveryMachine) {
    // The dumps bracket a trip to the background and back: d[0] is the state at the start, d[1]
    // the state two frames after the return.
    const e2e::ScriptRun r = e2e::RunText("dump\nbackground\nframes 2\nforeground\nframes 2\ndump\n", {});
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["online"], false);
    EXPECT_EQ(d[1]["online"], false) << "asked again on the return to the foreground";
}

} // namespace
