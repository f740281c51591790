// SPDX-License-Identifier: MIT
// The dump's shop keys: the next character's price, what is owned, the character in use, the sound switch.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

/// Adds `price`, `owned_chars` and `owned_balls` (lists of 0/1), `selected_char`, `muted`, and
/// `shown.unlock_now` (the shop's unlock-now banner).
void DumpShop(engine::Engine& engine, nlohmann::ordered_json& dump);

} // namespace app
