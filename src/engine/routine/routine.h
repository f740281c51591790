// SPDX-License-Identifier: MIT
// Timed routines: C++20 coroutines that wait for game seconds, the end of the frame, the next frame or a
// condition. Started on a behaviour under a name (Behaviour::StartRoutine) and run by the scheduler.
//
// With g++ 12: never write a routine as a capturing lambda (the captures die with the closure), and take
// its parameters by value. g++ 12 also destroys an awaited temporary twice: never `co_await` a temporary
// WaitUntil whose predicate captures something that owns (a shared_ptr); capture a plain pointer, or
// name the WaitUntil as a local first and await that.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <string>
#include <variant>

namespace engine {

/// co_await WaitForSeconds{s}: resumes in the routine phase of the first frame at which s game seconds
/// have passed.
struct WaitForSeconds {
    float seconds;
};
/// co_await WaitForEndOfFrame{}: resumes after this frame has been rendered.
struct WaitForEndOfFrame {};
/// co_await WaitNextFrame{}: resumes in the routine phase of the next frame.
struct WaitNextFrame {};
/// co_await WaitUntil{pred}: resumes in the first routine phase in which pred() is true.
struct WaitUntil {
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        promise_type() {} // user-declared, so g++ never builds it from the routine's arguments
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForEndOfFrame w);
        Awaiter await_transform(WaitNextFrame w);
        Awaiter await_transform(WaitUntil w);

        /// What the routine waits for: nothing yet, a game time to reach, the end of the frame, the next
        /// frame (the frame number after which it may run), or a condition.
        struct UntilTime { double at; };
        struct EndOfFrame {};
        struct NextFrame { unsigned long long afterFrame; };
        std::variant<std::monostate, UntilTime, EndOfFrame, NextFrame, WaitUntil> wait;
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

} // namespace engine
