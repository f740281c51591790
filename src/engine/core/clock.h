// SPDX-License-Identifier: MIT
// Game time and frame time. Game logic reads time from here, never from the system clock.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    /// Starts a frame that took `realSeconds` of real time.
    void Advance(double realSeconds) {
        if (realSeconds < 0) realSeconds = 0;
        unscaledDeltaTime_ = float(realSeconds);
        deltaTime_ = float(realSeconds * timeScale_);
        unscaledTime_ += realSeconds;
        time_ += realSeconds * timeScale_;
        ++frameCount_;
    }

    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    /// Negative scales are treated as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    /// Physics step, in game seconds.
    static constexpr float kFixedDeltaTime = 0.02f;

private:
    double time_ = 0, unscaledTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    uint64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
};

/// Facade over the current engine's clock.
struct Time {
    /// Game seconds of this frame (real time times the time scale).
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
};

} // namespace engine
