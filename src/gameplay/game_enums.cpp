// SPDX-License-Identifier: MIT
#include "gameplay/game_enums.h"

namespace game {

// Turns state values into text for display and tests which modes count tries. The switches have no
// default, so a compiler can warn about an unhandled enumerator, and a value outside the enum
// gives "?".
const char* Name(KGAME_STATE state) {
    switch (state) {
    case KGAME_STATE::START: return "START";
    case KGAME_STATE::IDLE: return "IDLE";
    case KGAME_STATE::CHARGING: return "CHARGING";
    case KGAME_STATE::KICKED: return "KICKED";
    case KGAME_STATE::RESULT: return "RESULT";
    }
    return "?";
}

const char* Name(GAME_STATE state) {
    switch (state) {
    case GAME_STATE::START: return "START";
    case GAME_STATE::IDLE: return "IDLE";
    case GAME_STATE::AIMING: return "AIMING";
    case GAME_STATE::SHOOT: return "SHOOT";
    case GAME_STATE::RESULTS: return "RESULTS";
    }
    return "?";
}

const char* Name(MOVESTATES state) {
    switch (state) {
    case MOVESTATES::STATIC: return "STATIC";
    case MOVESTATES::MOVELEFTRIGHT: return "MOVELEFTRIGHT";
    case MOVESTATES::MOVEUPDOWN: return "MOVEUPDOWN";
    }
    return "?";
}

// Takes a plain int because modes 4 and 7 have no enumerator in GAME_MODES.
bool IsCountedMode(int mode) { return mode == 0 || mode == 3 || mode == 4 || mode == 7; }

} // namespace game
