// SPDX-License-Identifier: MIT
// The outcome messages every play style shows, read from content/texts.json into the controller.
#pragma once

namespace game {
class GameScene;
}

namespace content {

class ContentDoc;

/// The score messages by tries counted (rising limits, the last rule open-ended) and the miss messages
/// by draw; throws ContentError naming the entry that is malformed.
void ReadOutcomeMessages(const ContentDoc& texts, game::GameScene& gs);

} // namespace content
