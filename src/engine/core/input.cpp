// SPDX-License-Identifier: MIT
#include "engine/core/input.h"

namespace engine {

void Input::ProcessQueue() {
    // Handlers may queue further events; those wait for the next frame.
    processing_.swap(queue_);
    for (const InputEvent& e : processing_) {
        switch (e.type) {
        case InputEvent::Type::KEY_DOWN:
            keysChanged_ = true;
            if (!held_[int(e.key)]) down_[int(e.key)] = true;
            held_[int(e.key)] = true;
            break;
        case InputEvent::Type::KEY_UP:
            keysChanged_ = true;
            held_[int(e.key)] = false;
            break;
        case InputEvent::Type::POINTER_DOWN:
        case InputEvent::Type::POINTER_UP:
        case InputEvent::Type::POINTER_MOVE:
            pointer_ = e.position;
            if (e.type == InputEvent::Type::POINTER_DOWN) pointerHeld_ = true;
            if (e.type == InputEvent::Type::POINTER_UP) pointerHeld_ = false;
            if (pointerHandler_) pointerHandler_(e);
            break;
        case InputEvent::Type::POINTER_WHEEL:
            // A wheel points without pressing: it moves the pointer, not its press.
            pointer_ = e.position;
            if (pointerHandler_) pointerHandler_(e);
            break;
        default:
            if (appHandler_) appHandler_(e);
            break;
        }
    }
    processing_.clear();
}

} // namespace engine
