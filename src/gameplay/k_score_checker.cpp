// SPDX-License-Identifier: MIT
#include "gameplay/k_score_checker.h"

#include "gameplay/k_can.h"

namespace game {

// The counters deliberately do not look at which collider it is.
void KScoreChecker::OnTriggerEnter2D(engine::Collider2D&) {
    if (KCan::instance) KCan::instance->scoreCount += 1;
}
void KScoreChecker::OnTriggerExit2D(engine::Collider2D&) {
    if (KCan::instance) KCan::instance->scoreCount -= 1;
}
void KDieChecker::OnTriggerEnter2D(engine::Collider2D&) {
    if (KCan::instance) KCan::instance->dieCount += 1;
}
void KDieChecker::OnTriggerExit2D(engine::Collider2D&) {
    if (KCan::instance) KCan::instance->dieCount -= 1;
}

} // namespace game
