// SPDX-License-Identifier: MIT
// Builds the runner play style's scene from assets/content/runner.json: the street, the bird, the crowd
// with its props and cheers, the droppings' template, the ball, the cake, the checkers and the HUD.
#pragma once

namespace engine {
class Scene;
}

namespace content {

void BuildRunnerScene(engine::Scene& scene);

} // namespace content
