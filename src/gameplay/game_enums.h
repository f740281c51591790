// SPDX-License-Identifier: MIT
// The states and modes of the kick game, with the integer values the game fixes.
#pragma once

namespace game {

/// The kick cycle.
enum class KGAME_STATE : int { START = 0, IDLE = 1, CHARGING = 2, KICKED = 3, RESULT = 4 };
/// The play state the other actors read.
enum class GAME_STATE : int { START = 0, IDLE = 1, AIMING = 2, SHOOT = 3, RESULTS = 4 };
/// The four named modes; the mode table may hold more entries.
enum class GAME_MODES : int { CLASSIC = 0, QUICK = 1, ENDLESS = 2, ENDLESS_QUICK = 3 };
/// How a numbered platform moves.
enum class MOVESTATES : int { STATIC = 0, MOVELEFTRIGHT = 1, MOVEUPDOWN = 2 };

const char* Name(KGAME_STATE state);
const char* Name(GAME_STATE state);
const char* Name(MOVESTATES state);

/// Modes whose tries since the last score are counted and shown: 0, 3, 4 and 7.
bool IsCountedMode(int mode);

} // namespace game
