// SPDX-License-Identifier: MIT
// The services' side of the game manager's hook (framework/game_mgr_services.h): the ad, rate-us and
// reminder managers, each found in the scene or created on first use.
#pragma once

namespace game {

/// Registers the services with the game manager; the game's start calls it before the first scene loads.
void RegisterGameMgrServices();

} // namespace game
