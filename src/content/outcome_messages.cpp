// SPDX-License-Identifier: MIT
#include "content/outcome_messages.h"

#include "content/content_doc.h"
#include "gameplay/game_scene.h"

namespace content {

// Reads the score and miss messages from the texts document and appends them to the controller's
// lists, checking entries as it goes. Score rules are ordered by rising limit and end with one
// open rule, so there is a message for any higher count. The miss messages are plain texts plus
// one fallback.
void ReadOutcomeMessages(const ContentDoc& texts, game::GameScene& gs, const std::string& at) {
    const std::string where = "content/texts.json: '" + at + "scoreMessages'";
    const nlohmann::json& rules = texts.At(at + "scoreMessages");
    if (!rules.is_array() || rules.empty()) throw ContentError(where + " must list the score messages");
    for (size_t i = 0; i < rules.size(); ++i) {
        const nlohmann::json& r = rules[i];
        const std::string entry = where + " entry " + std::to_string(i);
        if (!r.is_object() || !r.contains("text") || !r["text"].is_string()) throw ContentError(entry + " needs a text");
        game::ScoreMessageRule rule;
        rule.text = r["text"].get<std::string>();
        rule.last = i + 1 == rules.size();
        // Both sides must agree: the last entry has no upTo and the others have one. Of three
        // entries, 0 and 1 need a limit and 2 must not have one.
        if (rule.last != !r.contains("upTo"))
            throw ContentError(entry + (rule.last ? " is the last: it takes every count left and has no upTo"
                                               : " needs an upTo (only the last has none)"));
        if (!rule.last) {
            if (!r["upTo"].is_number_integer()) throw ContentError(entry + " upTo must be a whole number");
            rule.upTo = r["upTo"].get<int>();
            // Limits must strictly rise: after an upTo of 3, another 3 is refused.
            if (!gs.m_listScoreMessages.empty() && rule.upTo <= gs.m_listScoreMessages.back().upTo)
                throw ContentError(entry + " upTo must rise from the entry before");
        }
        gs.m_listScoreMessages.push_back(std::move(rule));
    }
    for (const auto& m : texts.At(at + "missMessages.byDraw")) {
        if (!m.is_string()) throw ContentError("content/texts.json: '" + at + "missMessages.byDraw' must hold texts");
        gs.m_listMissMessages.push_back(m.get<std::string>());
    }
    gs.m_textMissOtherwise = texts.String(at + "missMessages.otherwise");
}

} // namespace content
