// SPDX-License-Identifier: MIT
// The three play styles played as a player would, one frame at a time, for the landing-frame benches:
// the kick game (kicks that fall short and kicks that end in the cup), the bottle (throws of varied
// holds) and the runner (a tap every few tenths of a second over the street). Each keeps its
// preferences in a folder of its own, so the saves a landing makes go to disk as they do in play.
#pragma once

#include <string>

#include "support/started_game.h"
#include "support/temp_dir.h"

namespace bench {

/// What a frame brought about, read from the game before and after it.
struct FrameEvents {
    bool landing = false; // a try judged: a score or a miss
    bool score = false;
    bool miss = false;
    bool spawn = false; // the runner: a runner came onto the street
    bool hit = false;   // the runner: a runner struck
};

/// The game with its preferences on disk, in a temporary folder removed at the end.
struct GameOnDisk {
    TempDir dir;
    StartedGame game;
    GameOnDisk(int scene, Drawing drawing);
};

/// The kick game. Every other kick, once the can falls, the can is dropped into the cup (so scores come
/// at every level, as a good player's would); the others fly where the hold sends them.
class KickPlayer {
public:
    explicit KickPlayer(Drawing drawing = Drawing::NONE);
    /// The input for the coming frame (a press, a release, closing the shop). Whether it did anything.
    bool Act();
    /// Runs one frame.
    void Frame();
    /// What the last frame brought about.
    FrameEvents Events() const { return events_; }
    engine::Engine& engine() { return disk_.game.engine; }

private:
    void Snapshot();
    GameOnDisk disk_;
    enum class Phase { WAIT, HOLD, FLY } phase_ = Phase::WAIT;
    int holdLeft_ = 0, kicks_ = 0;
    bool aimed_ = false, dropped_ = false;
    int state_ = 0, score_ = 0;
    FrameEvents events_;
};

/// The bottle scene: throws with holds from a short list, in turn; every other one, once the bottle
/// falls, is set down upright above the next platform.
class BottlePlayer {
public:
    explicit BottlePlayer(Drawing drawing = Drawing::NONE);
    bool Act();
    void Frame();
    FrameEvents Events() const { return events_; }
    engine::Engine& engine() { return disk_.game.engine; }

private:
    void Snapshot();
    GameOnDisk disk_;
    enum class Phase { WAIT, HOLD, FLY } phase_ = Phase::WAIT;
    int holdLeft_ = 0, throws_ = 0, flown_ = 0, waited_ = 0;
    bool aimed_ = false, dropped_ = false;
    // The next platform while waiting to throw: its highest and latest height, whether it moves up or
    // down at all and whether it is rising.
    float top_ = 0, lastY_ = 0;
    bool sweeps_ = false, rising_ = false;
    int state_ = 0, score_ = 0;
    FrameEvents events_;
};

/// The runner scene: a tap (which drops a dropping) every 0.4 s, over and over; a round that ends
/// starts again by itself, and the next tap starts its play.
class RunnerPlayer {
public:
    explicit RunnerPlayer(Drawing drawing = Drawing::NONE);
    bool Act();
    void Frame();
    FrameEvents Events() const { return events_; }
    engine::Engine& engine() { return disk_.game.engine; }

private:
    void Snapshot();
    GameOnDisk disk_;
    long frame_ = 0;
    int state_ = 0, score_ = 0, alive_ = 0, spawned_ = 0;
    FrameEvents events_;
};

/// Plays `player` for `seconds` of game time.
template <class Player> void PlayFor(Player& player, double seconds) {
    for (long i = 0, n = static_cast<long>(seconds / kFrameSeconds); i < n; ++i) {
        player.Act();
        player.Frame();
    }
}

} // namespace bench
