// SPDX-License-Identifier: MIT
// Static fields of game code (singletons, `instance` pointers) belong to one run of the engine. Each
// registers a reset here; an engine's teardown runs them, so a test's fresh engine starts clean.
#pragma once

#include <vector>

namespace engine {

class StaticReset {
public:
    using Fn = void (*)();
    explicit StaticReset(Fn fn) { registry().push_back(fn); }
    static void RunAll() {
        for (Fn fn : registry()) fn();
    }

private:
    static std::vector<Fn>& registry() {
        static std::vector<Fn> fns;
        return fns;
    }
};

} // namespace engine
