// SPDX-License-Identifier: MIT
// The space bar works the play control like a finger: down winds the kicker, up kicks.
#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class UiPointerEvents;
}

namespace game {

class PlayControlKey : public engine::Behaviour {
public:
    engine::UiPointerEvents* m_playControl = nullptr; // editor-set: the play control's pointer events

    void Update() override;

private:
    bool held_ = false;
};

} // namespace game
