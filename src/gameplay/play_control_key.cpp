// SPDX-License-Identifier: MIT
#include "gameplay/play_control_key.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_pointer_events.h"

namespace game {

void PlayControlKey::Update() {
    if (!m_playControl) return Sleep();
    const engine::Input& input = engine::Engine::Current().input();
    const bool down = input.GetKey(engine::Key::SPACE);
    // A press and release within one frame still make a (very short) kick.
    if (input.GetKeyDown(engine::Key::SPACE)) {
        m_playControl->InvokeDown(input.pointerPosition());
        held_ = true;
    }
    if (held_ && !down) {
        m_playControl->InvokeUp(input.pointerPosition());
        held_ = false;
    }
    // Up or down, the next thing to do comes with a key (the release is one too).
    SleepUntilKey();
}

} // namespace game
