// SPDX-License-Identifier: MIT
// A move-only callable with room for its captures inside it: a delayed call that holds a handle and a
// member function (a few dozen bytes) costs no heap allocation, where std::function keeps only 16 bytes
// in place. Larger callables still work; they go to the heap.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Capacity = 64> class InlineFunction;

template <class R, class... Args, size_t Capacity> class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {} // NOLINT: implicit, as std::function's
    /// Any callable; one that tests false (a null function pointer, an empty std::function) makes an
    /// empty InlineFunction.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InlineFunction(F&& f) { // NOLINT: implicit, so call sites pass lambdas as they would to std::function
        using T = std::decay_t<F>;
        if constexpr (std::is_constructible_v<bool, const T&>)
            if (!static_cast<bool>(f)) return;
        if constexpr (Fits<T>()) {
            ::new (static_cast<void*>(storage_)) T(std::forward<F>(f));
            ops_ = &kInPlace<T>;
        } else {
            ::new (static_cast<void*>(storage_)) T*(new T(std::forward<F>(f)));
            ops_ = &kOnHeap<T>;
        }
    }
    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(Args... args) { return ops_->call(storage_, std::forward<Args>(args)...); }

private:
    struct Ops {
        R (*call)(void* self, Args&&... args);
        void (*move)(void* to, void* from) noexcept; // constructs at `to`, destroys `from`
        void (*destroy)(void* self) noexcept;
    };
    template <class T> static constexpr bool Fits() {
        return sizeof(T) <= Capacity && alignof(T) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<T>;
    }
    template <class T> static constexpr Ops kInPlace{
        [](void* self, Args&&... args) -> R { return (*static_cast<T*>(self))(std::forward<Args>(args)...); },
        [](void* to, void* from) noexcept {
            ::new (to) T(std::move(*static_cast<T*>(from)));
            static_cast<T*>(from)->~T();
        },
        [](void* self) noexcept { static_cast<T*>(self)->~T(); }};
    template <class T> static constexpr Ops kOnHeap{
        [](void* self, Args&&... args) -> R { return (**static_cast<T**>(self))(std::forward<Args>(args)...); },
        [](void* to, void* from) noexcept { ::new (to) T*(*static_cast<T**>(from)); },
        [](void* self) noexcept { delete *static_cast<T**>(self); }};

    void MoveFrom(InlineFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(storage_, other.storage_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }
    void Reset() noexcept {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

} // namespace engine
