// SPDX-License-Identifier: MIT
// The connectivity a headless run sees: fixed, offline until a step says otherwise, so the same script
// prints the same on every machine whatever its network.
#include <memory>

#include "app/driver_steps.h"
#include "engine/core/engine.h"
#include "platform/network/fake_network_reachability.h"

namespace app {

namespace {

void InstallOffline(StepContext& ctx) {
    auto fixed = std::make_unique<engine::FakeNetworkReachability>();
    fixed->Set(engine::Reachability::NOT_REACHABLE);
    ctx.engine().platform().SetReachability(std::move(fixed));
}

} // namespace

bool SetHeadlessOnline(StepContext& ctx, bool online) {
    auto* fixed = dynamic_cast<engine::FakeNetworkReachability*>(&ctx.engine().platform().reachability());
    if (!fixed) return false;
    fixed->Set(online ? engine::Reachability::VIA_LOCAL_AREA : engine::Reachability::NOT_REACHABLE);
    return true;
}

StepGroup ConnectivitySteps() { return {{}, InstallOffline}; }

} // namespace app
