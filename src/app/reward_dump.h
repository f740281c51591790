// SPDX-License-Identifier: MIT
// The reward offers' part of the driver's dump.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

/// Adds `reward` {type, caption, sub_caption, visible}, `opened` (every address the game handed to the
/// URL opener since start, in order) and `shown.reward_button`, `shown.payout`, `shown.sponsor`.
void DumpRewards(engine::Engine& engine, nlohmann::ordered_json& dump);

} // namespace app
