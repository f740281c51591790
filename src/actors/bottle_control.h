// SPDX-License-Identifier: MIT
// The play control of the bottle scene: the bottle waits above the current platform; holding the
// control builds up the throw, releasing it flips the bottle forward, further the longer the hold.
// It also lays every try out (the platforms, the bottle, the camera) and ends a throw that never settles.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/core/math.h"

namespace engine {
class Camera;
class SceneObject;
} // namespace engine

namespace game {

class GameScene;
class WaterBottle;

/// How a hold becomes a throw (content).
struct BottleThrowSettings {
    /// Game seconds of hold that give the full throw; a longer hold throws no further.
    float holdFull = 1.5f;
    /// Flat-ground distance (metres) of the shortest and the longest throw.
    float minRange = 2, maxRange = 10;
    /// Launch angle above the horizontal, degrees.
    float angle = 60;
    /// Turns the bottle makes by the time it is back at its launch height.
    float turns = 1;
    /// Game seconds after the release at which a bottle still not judged is tested on the ground.
    float timeout = 6;
};

/// The bottle's start velocity (m/s) and spin (degrees per second, negative: clockwise, a forward flip).
struct BottleLaunch {
    engine::Vec2 velocity;
    float omega = 0;
};

class BottleControl : public engine::Behaviour {
public:
    // ---- editor-set ----
    GameScene* m_gameScene = nullptr;
    WaterBottle* m_bottle = nullptr;
    engine::Camera* m_camera = nullptr;
    /// The hold gauge's fill (scaled in x from 0 to 1); may be none.
    engine::SceneObject* m_powerFill = nullptr;
    /// The "Die" water under the platforms, kept under the play.
    engine::SceneObject* m_water = nullptr;
    BottleThrowSettings m_throw;
    /// Gravity scale given to the bottle at start.
    float m_gravity = 1;
    /// The camera's least half-height, its height above the platforms, and the margin it keeps beside them.
    float m_cameraOrtho = 7, m_cameraLift = 2, m_cameraMargin = 2.5f;
    /// The coin (a "Coin" trigger) hung on the way to the target: on every try whose level is a multiple of
    /// `m_coinEveryLevels`, at the top of the throw that lands on the target. None, or 0: no coins.
    engine::SceneObject* m_coin = nullptr;
    int m_coinEveryLevels = 0;

    void Start() override;
    void Update() override;

    /// The play control went down / up.
    void OnPress();
    void OnRelease();
    /// Lays out a try: the platforms of the level, the bottle above the current one, the camera.
    void SetUpTry();

    /// The share of the full throw (0 to 1) that a hold of `gameSeconds` gives.
    float PowerAfter(double gameSeconds) const;
    /// Releases the bottle with the throw of `power` (0 to 1).
    void Throw(float power);
    bool charging() const { return charging_; }
    float power() const { return power_; }

    /// The launch of a throw of `power` under gravity g (m/s², positive) with angular drag `drag` (1/s).
    static BottleLaunch LaunchFor(const BottleThrowSettings& settings, float power, float g, float drag);
    /// The highest point, from the launch, of the throw at `angleDegrees` that passes through `to` (also
    /// from the launch; ahead and below the launch line) under gravity g; `to` itself when none does.
    static engine::Vec2 ApexThrough(engine::Vec2 to, float angleDegrees, float g);

private:
    void FitCamera();
    void PlaceCoin();
    bool charging_ = false;
    double pressTime_ = 0;
    float power_ = 0;
    int throws_ = 0;
};

} // namespace game
