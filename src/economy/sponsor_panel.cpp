// SPDX-License-Identifier: MIT
#include "economy/sponsor_panel.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "platform/platform_services.h"

namespace game {

// Plays one rewarded clip at a time and reports its outcome once through the callback Play was
// given. A non-empty done_ marks a clip as running: Play stores it, Update counts real seconds and
// moves the can, and Finish empties it and calls it, whether the clip ran out, was closed or lost
// its panel. Between clips Update sleeps, so Play has to wake it.
void SponsorPanel::Awake() {
    engine::Engine::Current().platform().SetSponsorStage(this);
    if (m_objectPanel)
        m_objectPanel->SetActive(false);
}

void SponsorPanel::OnDestroy() {
    engine::PlatformServices& platform = engine::Engine::Current().platform();
    if (platform.sponsorStage() == this)
        platform.SetSponsorStage(nullptr);
    // A caller still waiting hears that the clip did not play to the end.
    if (done_)
        Finish(engine::VideoResult::FAILED);
}

void SponsorPanel::Play(engine::RewardedVideo::Done done) {
    // A call during a clip is dropped and its callback is not called, so callers need IsIdle
    // first.
    if (done_ || !done)
        return;
    done_ = std::move(done);
    Wake();
    remaining_ = m_clipSeconds;
    elapsed_ = 0;
    if (m_objectPanel)
        m_objectPanel->SetActive(true);
    if (m_textCountdown)
        m_textCountdown->SetText(CountdownText(remaining_));
    PoseClip();
}

void SponsorPanel::Update() {
    if (!done_)
        return Sleep(); // until the next clip plays
    // Real seconds: the clip lasts as long however the game's clock is scaled.
    const float dt = engine::Time::unscaledDeltaTime();
    elapsed_ += dt;
    remaining_ -= dt;
    if (remaining_ <= 0) {
        Finish(engine::VideoResult::FINISHED);
        return;
    }
    if (m_textCountdown)
        m_textCountdown->SetText(CountdownText(remaining_));
    PoseClip();
}

void SponsorPanel::Close() {
    if (done_)
        Finish(engine::VideoResult::SKIPPED);
}

void SponsorPanel::Finish(engine::VideoResult result) {
    // Moved out and cleared before the call, so the panel is idle by the time done runs and the
    // callback may start another clip.
    engine::RewardedVideo::Done done = std::move(done_);
    done_ = nullptr;
    remaining_ = 0;
    if (m_objectPanel)
        m_objectPanel->SetActive(false);
    if (done)
        done(result);
}

std::string SponsorPanel::CountdownText(float secondsLeft) const {
    // Rounding up shows 5 for 4.2 and keeps 1 on screen until the time is out.
    const int whole = secondsLeft > 0 ? static_cast<int>(std::ceil(secondsLeft)) : 0;
    std::string text = m_countdownFormat;
    const size_t at = text.find("{s}");
    if (at != std::string::npos)
        text.replace(at, 3, std::to_string(whole));
    return text;
}

void SponsorPanel::PoseClip() {
    if (!m_objectCan || m_hopSeconds <= 0)
        return;
    auto* rt = m_objectCan->GetComponent<engine::RectTransform>();
    if (!rt)
        return;
    // One hop along a parabola, a short rest in the cup, then the next.
    const float t = std::fmod(elapsed_, m_hopSeconds) / m_hopSeconds;
    // The first 0.8 of a cycle is flight: with m_hopSeconds 1 and elapsed_ 1.4, t is 0.4 and hop
    // 0.5, halfway across and lifted by the full m_canArc.
    const float hop = std::min(1.0f, t / 0.8f);
    const engine::Vec2 at{m_canFrom.x + (m_canTo.x - m_canFrom.x) * hop,
                          m_canFrom.y + (m_canTo.y - m_canFrom.y) * hop + m_canArc * 4 * hop * (1 - hop)};
    rt->SetAnchoredPosition(at);
    m_objectCan->transform().SetLocalRotation(engine::Quat::FromEulerZ(-540 * hop));
}

} // namespace game
