// SPDX-License-Identifier: MIT
// What the level-complete sequence needs of a runner enemy. The runner's enemies implement it (MTEnemy,
// actors/mt_enemy.h), which stands above gameplay/; the game scene reaches them through this interface on
// their scene objects.
#pragma once

namespace game {

class RunningEnemy {
public:
    virtual ~RunningEnemy() = default;
    /// Dead enemies are left where they fall.
    virtual bool IsDown() const = 0;
    /// Revives and runs: direction 1 = left, -1 = right, at `speed` times the base speed.
    virtual void Reset(int direction, float speed, float verticalSpeed, bool deleteHair) = 0;
};

} // namespace game
