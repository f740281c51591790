// SPDX-License-Identifier: MIT
#include "engine/routine/routine.h"

#include "engine/core/engine.h"

namespace engine {

using P = Routine::promise_type;

P::Awaiter P::await_transform(WaitForSeconds w) {
    // Fixes the deadline when the wait begins: 2 seconds awaited at game time 10 stores 12.
    wait = UntilTime{Engine::Current().time().time() + double(w.seconds)};
    return {};
}

P::Awaiter P::await_transform(WaitForEndOfFrame) {
    wait = EndOfFrame{};
    return {};
}

P::Awaiter P::await_transform(WaitNextFrame) {
    wait = NextFrame{Engine::Current().time().frameCount()};
    return {};
}

P::Awaiter P::await_transform(WaitUntil w) {
    wait = std::move(w);
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // Frees the coroutine frame held so far, which nothing else would destroy once the handle
        // is overwritten.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        // Leaves one owner, so the frame is not destroyed twice.
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

} // namespace engine
