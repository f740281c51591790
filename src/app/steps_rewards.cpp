// SPDX-License-Identifier: MIT
// The reward offers' steps: what the rewarded-video service answers and the connectivity the game sees.
// A headless run starts with no video ready and every opened address recorded, never handed to the system.
#include <memory>

#include "app/driver_steps.h"
#include "engine/core/engine.h"
#include "platform/rewarded_video/desktop_rewarded_video.h"
#include "platform/rewarded_video/fake_rewarded_video.h"
#include "platform/url/fake_url_opener.h"

namespace app {

namespace {

void InstallFakes(StepContext& ctx) {
    ctx.engine().platform().SetVideo(std::make_unique<engine::FakeRewardedVideo>());
    ctx.engine().platform().SetUrls(std::make_unique<engine::FakeUrlOpener>());
}

StepResult Video(StepContext& ctx, const StepArgs& a) {
    engine::PlatformServices& platform = ctx.engine().platform();
    const std::string& answer = a[0];
    if (answer == "panel") {
        // The desktop service: the game's own sponsor panel plays, `click btn_video` closes it early.
        platform.SetVideo(std::make_unique<engine::DesktopRewardedVideo>(platform));
        return StepResult::Ok();
    }
    std::optional<engine::VideoResult> result;
    if (answer == "finished")
        result = engine::VideoResult::FINISHED;
    else if (answer == "skipped")
        result = engine::VideoResult::SKIPPED;
    else if (answer == "failed")
        result = engine::VideoResult::FAILED;
    else if (answer != "none")
        return StepResult::Malformed("video takes finished, skipped, failed, none or panel");
    auto* fake = dynamic_cast<engine::FakeRewardedVideo*>(&platform.video());
    if (!fake) {
        platform.SetVideo(std::make_unique<engine::FakeRewardedVideo>());
        fake = dynamic_cast<engine::FakeRewardedVideo*>(&platform.video());
    }
    fake->SetAnswer(result);
    return StepResult::Ok();
}

StepResult Online(StepContext& ctx, const StepArgs& a) {
    if (a[0] != "yes" && a[0] != "no")
        return StepResult::Malformed("online takes yes or no");
    if (!SetHeadlessOnline(ctx, a[0] == "yes"))
        return StepResult::Malformed("this run has no fixed connectivity");
    return StepResult::Ok();
}

constexpr StepVerb kRewards[] = {
    {"video", 1, 1, Video},
    {"online", 1, 1, Online},
};

} // namespace

StepGroup RewardSteps() {
    return {kRewards, InstallFakes};
}

} // namespace app
