// SPDX-License-Identifier: MIT
// The outcome messages every play style shows, read from content/texts.json into the controller.
#pragma once

#include <string>

namespace game {
class GameScene;
}

namespace content {

class ContentDoc;

/// The score messages by tries counted (rising limits, the last rule open-ended) and the miss messages
/// by draw; throws ContentError naming the entry that is malformed. `at` is where the play style's own
/// words start in the document: empty for the kick game's, "styles.bottle." for the bottle's.
void ReadOutcomeMessages(const ContentDoc& texts, game::GameScene& gs, const std::string& at = "");

} // namespace content
