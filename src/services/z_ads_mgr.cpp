// SPDX-License-Identifier: MIT
#include "services/z_ads_mgr.h"

#include <algorithm>

namespace game {

// Keeps a tries counter that both the show calls and DontShowAd advance, and a class-wide list of
// completion callbacks. The list is copied, edited and swapped in whole, so a reader's snapshot
// never changes under it.
void ZAdsMgr::Start() {
    m_currentTries = 0;
}

void ZAdsMgr::ShowVideoAd() {
    m_currentTries = m_currentTries >= 3 ? 0 : m_currentTries + 1;
}

void ZAdsMgr::ShowRewardedVideoAds() {
    ShowVideoAd();
}

bool ZAdsMgr::DontShowAd() {
    // Starting from 0, three calls answer true and the fourth answers false and resets the
    // counter.
    if (m_currentTries < 3) {
        ++m_currentTries;
        return true;
    }
    m_currentTries = 0;
    return false;
}

template <class Edit> void ZAdsMgr::Replace(Edit edit) {
    std::shared_ptr<const CallbackList> current = s_didCompleteRewardedVideo.load();
    for (;;) {
        auto next = std::make_shared<CallbackList>(current ? *current : CallbackList{});
        // The edit may run several times, each on a fresh copy, so it must touch nothing but the
        // list it is given.
        edit(*next);
        // On failure `current` is reloaded with the list that came in between, and the edit starts again.
        if (s_didCompleteRewardedVideo.compare_exchange_weak(current,
                                                             std::shared_ptr<const CallbackList>(next)))
            return;
    }
}

void ZAdsMgr::AddDidCompleteRewardedVideo(Callback callback) {
    Replace([callback](CallbackList& list) { list.push_back(callback); });
}

void ZAdsMgr::RemoveDidCompleteRewardedVideo(Callback callback) {
    Replace([callback](CallbackList& list) {
        auto last = std::find(list.rbegin(), list.rend(), callback);
        // A reverse iterator's base is one past its element, hence the step: removing A from A, B,
        // A erases index 2.
        if (last != list.rend())
            list.erase(std::next(last).base());
    });
}

std::shared_ptr<const ZAdsMgr::CallbackList> ZAdsMgr::didCompleteRewardedVideo() {
    std::shared_ptr<const CallbackList> list = s_didCompleteRewardedVideo.load();
    return list ? list : std::make_shared<const CallbackList>();
}

void ZAdsMgr::ResetEvent() {
    s_didCompleteRewardedVideo.store(nullptr);
}

} // namespace game
