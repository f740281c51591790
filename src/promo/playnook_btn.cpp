// SPDX-License-Identifier: MIT
#include "promo/playnook_btn.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "promo/playnook_btn_tag.h"
#include "promo/playnook_data.h"
#include "promo/z_playnook.h"

namespace game {

// Ties one button slot to a game record. Initialize stores the pointer, and both the badge and the
// tap read the record through it later, so changes to the record show at the next refresh. The
// panel may call Initialize again on the same slot after a store check.
void PlaynookBtn::Awake() {
    if (m_ButtonComponent)
        m_ButtonComponent->AddOnClick([self = engine::ComponentRef<PlaynookBtn>(this)] {
            if (PlaynookBtn* btn = self.get()) btn->ButtonPressed();
        });
}

void PlaynookBtn::Initialize(PlaynookData* p_data) {
    if (!p_data) {
        // No game for this slot: it stays empty, and a tap on it does nothing.
        data = nullptr;
        if (m_ImageComponent) m_ImageComponent->object().SetActive(false);
        if (gameTag) gameTag->object().SetActive(false);
        return;
    }
    if (p_data->Tag == 3) {
        if (m_ButtonComponent) m_ButtonComponent->SetEnabled(false);
        if (m_ImageComponent) m_ImageComponent->SetColor({0.5f, 0.5f, 0.5f, 1});
    }
    data = p_data;
    if (m_ImageComponent) {
        m_ImageComponent->object().SetActive(true);
        m_ImageComponent->SetSprite(kIconFolder + p_data->GameName);
    }
    RefreshGameButtonData();
}

void PlaynookBtn::RefreshGameButtonData() {
    if (!data || !gameTag) return;
    gameTag->object().SetActive(!data->isInstalled);
    // A tag of 0 or -1 names no style, so the badge keeps the look it had.
    if (!data->isInstalled && data->Tag > 0) gameTag->Initialize(data->Tag);
}

void PlaynookBtn::ButtonPressed() {
    if (!data) return;
    // The panel decides between starting the game and showing its store page.
    if (ZPlaynook* nook = ZPlaynook::Instance()) nook->LoadApp(data->BundleId);
}

} // namespace game
