// SPDX-License-Identifier: MIT
// A numbered platform of the endless layout: where the bottle is put on it, its running number and how
// it moves. It does nothing by itself; the game scene places it and the bottle reads it. It belongs to the
// bottle game (actors/water_bottle.h and its checkers read it, content/bottle_scene_builder.cpp builds the
// platforms) but stays here: the game scene, below actors/, lays the platforms out.
#pragma once

#include "engine/scene/behaviour.h"
#include "gameplay/game_enums.h"

namespace engine {
class SceneObject;
}

namespace game {

class PlatformObject : public engine::Behaviour {
public:
    // ---- editor-set on the template ----
    /// The point where the bottle is put on this platform.
    engine::SceneObject* spawnArea = nullptr;
    bool isHeightLock = false;
    /// Local y used when isHeightLock is set.
    float defaultHeight = 0;
    MOVESTATES isMoving = MOVESTATES::STATIC;

    /// The platform's running number (its level); written by the layout.
    int currentNumber = 0;
};

} // namespace game
