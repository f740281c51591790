// SPDX-License-Identifier: MIT
// Input as the game sees it: the pointer, the device's back key, and the app's life events, queued by
// the platform layer (window or headless driver) and handled at the start of each frame.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class Key { BACK, SPACE, FULLSCREEN, MUTE };

struct InputEvent {
    enum class Type {
        POINTER_DOWN,
        POINTER_UP,
        POINTER_MOVE,
        /// A mouse wheel or a two-finger scroll over `position`, `wheel` steps.
        POINTER_WHEEL,
        KEY_DOWN,
        KEY_UP,
        APP_PAUSE,  // going to the background
        APP_RESUME, // back in the foreground
        FOCUS_LOST,
        FOCUS_GAINED,
    };
    Type type;
    Vec2 position{}; // screen pixels, origin top left, for pointer events
    Key key = Key::BACK;
    /// Wheel steps, positive away from the user (up the list), fractions from smooth touchpads.
    float wheel = 0;
};

class Input {
public:
    /// Queues an event for the next frame.
    void Push(InputEvent event) {
        if (observer_) observer_(event);
        queue_.push_back(event);
    }
    /// Sees every event as it is queued (a session recorder); one at a time, the last one set.
    using Observer = std::function<void(const InputEvent&)>;
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

    bool GetKeyDown(Key key) const { return down_[int(key)]; }
    bool GetKey(Key key) const { return held_[int(key)]; }
    /// A key went down or up in this frame's input phase.
    bool keysChanged() const { return keysChanged_; }
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }

    /// Receives pointer events during the input phase (the UI system, or a test).
    using PointerHandler = std::function<void(const InputEvent&)>;
    void SetPointerHandler(PointerHandler handler) { pointerHandler_ = std::move(handler); }
    /// Receives pause and focus events (the engine forwards them to behaviours).
    using AppHandler = std::function<void(const InputEvent&)>;
    void SetAppHandler(AppHandler handler) { appHandler_ = std::move(handler); }

    /// The input phase of a frame: clears last frame's key edges, then handles the queue in order.
    /// Inline: most frames bring nothing.
    void ProcessFrame() {
        for (bool& d : down_) d = false;
        keysChanged_ = false;
        if (!queue_.empty()) ProcessQueue();
    }

private:
    void ProcessQueue();
    static constexpr int kKeys = 4;
    std::vector<InputEvent> queue_, processing_;
    bool down_[kKeys] = {}, held_[kKeys] = {};
    bool keysChanged_ = false;
    Vec2 pointer_{};
    bool pointerHeld_ = false;
    PointerHandler pointerHandler_;
    AppHandler appHandler_;
    Observer observer_;
};

} // namespace engine
