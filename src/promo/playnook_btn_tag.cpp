// SPDX-License-Identifier: MIT
#include "promo/playnook_btn_tag.h"

#include "engine/core/logger.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "promo/z_playnook.h"

namespace game {

// Dresses a badge in one of the panel's styles, looked up by index in ZPlaynook's list at each
// call. With four styles, 0 to 3 are accepted and 4 is logged and changes nothing. Without a panel
// instance the badge also keeps its look.
void PlaynookBtnTag::Initialize(int p_tagTypes) {
    ZPlaynook* nook = ZPlaynook::Instance();
    if (!nook) return;
    const auto& styles = nook->TagProperties();
    if (p_tagTypes < 0 || static_cast<size_t>(p_tagTypes) >= styles.size()) {
        engine::Log::Warning("Playnook: no badge style " + std::to_string(p_tagTypes) + " (there are " +
                             std::to_string(styles.size()) + "); the badge keeps its look");
        return;
    }
    const game::TagProperties& style = styles[static_cast<size_t>(p_tagTypes)];
    if (m_ImageComponent) m_ImageComponent->SetColor(style.BGColor);
    if (m_TextComponent) {
        m_TextComponent->SetColor(style.TextColor);
        m_TextComponent->SetText(style.Tag);
    }
}

} // namespace game
