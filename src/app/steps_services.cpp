// SPDX-License-Identifier: MIT
// The services' steps: the Java calls made, the local game service's state, and the consent switch.
#include <ostream>

#include "app/driver_steps.h"
#include "app/services_dump.h"
#include "content/services_builder.h"
#include "engine/core/engine.h"

namespace app {

namespace {

StepResult Bridge(StepContext& ctx, const StepArgs&) {
    ctx.out() << TakeJavaCalls(ctx.engine()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return StepResult::Ok();
}

StepResult Service(StepContext& ctx, const StepArgs&) {
    ctx.out() << DumpGameService(ctx.engine()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
              << "\n";
    return StepResult::Ok();
}

void SetUp(StepContext& ctx) {
    // Scripts play at once, as if consent were stored, unless they ask for the panel.
    content::ServicesOptions::showConsentWhenMissing() = ctx.options().privacy;
}

constexpr StepVerb kServices[] = {
    {"bridge", 0, 0, Bridge},
    {"service", 0, 0, Service},
};

} // namespace

StepGroup ServicesSteps() { return {kServices, SetUp}; }

} // namespace app
