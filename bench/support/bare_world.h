// SPDX-License-Identifier: MIT
// A bare Box2D copy of a world: the same bodies, fixtures, poses, velocities and masses, with no engine
// around it. The floor the engine's frames are measured against.
#pragma once

#include <box2d/box2d.h>

#include <memory>

namespace bench {

struct BareWorld {
    std::unique_ptr<b2World> world;
    /// The copy of the body passed to CopyWorld as `follow`, if any.
    b2Body* followed = nullptr;
};

/// Copies every body and fixture of `from` (contacts are found anew on the first step).
BareWorld CopyWorld(const b2World& from, const b2Body* follow = nullptr);

/// `steps` bare b2World::Step calls of the engine's fixed step and iterations. Out of line, so that a
/// profiler can count exactly it (e.g. callgrind's --toggle-collect='*StepBare*').
[[gnu::noinline]] void StepBare(b2World& world, int steps);

} // namespace bench
