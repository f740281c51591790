// SPDX-License-Identifier: MIT
#include "gameplay/watch_video_offer.h"

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "gameplay/game_scene.h"
#include "platform/rewarded_video/rewarded_video.h"

namespace game {

void WatchVideoOffer::Update() {
    // The controller may be destroyed before this object (a scene torn down in pieces): act only while
    // it is still the live one.
    GameScene* gs = m_gameScene;
    if (!gs || gs != GameScene::instance || !gs->m_objectWatchVideo) return;
    const bool judged = gs->m_ekState == KGAME_STATE::RESULT;
    // A new verdict that is a miss (the score shows its own banner, never the miss banner).
    if (judged && !judged_) {
        pending_ = gs->m_objectMiss && gs->m_objectMiss->activeSelf() && gs->m_currentLevel >= m_fromLevel;
        missAt_ = engine::Time::time();
    }
    judged_ = judged;
    if (!pending_) {
        // Nothing to do until the next verdict, which wakes this.
        if (!judged) Sleep();
        return;
    }
    if (engine::Time::time() - missAt_ < double(m_delay)) return;
    pending_ = false;
    // A kick or another verdict since the miss means the moment has passed.
    if (gs->m_ekState == KGAME_STATE::CHARGING || gs->m_ekState == KGAME_STATE::KICKED) return;
    if (engine::Engine::Current().platform().video().IsReady("rewardedVideo")) gs->m_objectWatchVideo->SetActive(true);
}

} // namespace game
