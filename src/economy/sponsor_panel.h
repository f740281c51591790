// SPDX-License-Identifier: MIT
// The desktop build's rewarded "video": a full-screen panel of the game's own that plays a short house clip
// with a countdown. Watching to the end is FINISHED; the close control before that is SKIPPED.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/behaviour.h"
#include "platform/rewarded_video/sponsor_stage.h"

namespace engine {
class SceneObject;
class UiText;
} // namespace engine

namespace game {

class SponsorPanel : public engine::Behaviour, public engine::SponsorStage {
public:
    // ---- editor-set ----
    engine::SceneObject* m_objectPanel = nullptr; // the full-screen panel, hidden while idle
    engine::UiText* m_textCountdown = nullptr;
    std::string m_countdownFormat = "{s}"; // "{s}" is replaced by the whole seconds left
    float m_clipSeconds = 5;
    // The clip: a can hops from the kicker into the cup, again and again.
    engine::SceneObject* m_objectCan = nullptr;
    engine::Vec2 m_canFrom{}, m_canTo{};
    float m_canArc = 0, m_hopSeconds = 1;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool IsIdle() const override { return !done_; }
    void Play(engine::RewardedVideo::Done done) override;
    /// The close control and the back key: end a playing clip early.
    void Close() override;

    /// Seconds left, shown rounded up; 0 while idle.
    float remaining() const { return remaining_; }
    /// The countdown text for a number of seconds left.
    std::string CountdownText(float secondsLeft) const;

private:
    void Finish(engine::VideoResult result);
    void PoseClip();

    engine::RewardedVideo::Done done_;
    float remaining_ = 0;
    float elapsed_ = 0;
};

} // namespace game
