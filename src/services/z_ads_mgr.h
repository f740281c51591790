// SPDX-License-Identifier: MIT
// The ad manager's bookkeeping: a tries counter and the rewarded-video completion event. It shows no video:
// the continue and the reward button ask the rewarded-video seam themselves.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "framework/z_singleton.h"

namespace game {

class ZAdsMgr : public ZSingleton<ZAdsMgr> {
public:
    static constexpr const char* kTypeName = "ZAdsMgr";
    using Callback = void (*)();
    using CallbackList = std::vector<Callback>;

    /// Tries counter, 0 to 3.
    int m_currentTries = 0;

    void Start() override;

    /// Advance the tries counter: 0, 1, 2, 3, then back to 0.
    void ShowVideoAd();
    void ShowRewardedVideoAds();
    /// True and one more try while below 3; at 3 the counter starts again and the answer is false.
    bool DontShowAd();
    void RequestRewardedVideoAd() {}
    /// No video of this manager's own is ever at hand.
    bool HasRewardedVideoAd() const { return false; }

    /// The completion event of rewarded videos, shared by the class. Adding and removing replace the whole
    /// list in one atomic swap, so changes from several threads never lose each other.
    static void AddDidCompleteRewardedVideo(Callback callback);
    /// Removes the last occurrence of callback; a callback not in the list changes nothing.
    static void RemoveDidCompleteRewardedVideo(Callback callback);
    /// The list as of now (never null).
    static std::shared_ptr<const CallbackList> didCompleteRewardedVideo();

private:
    static void ResetEvent();
    template <class Edit> static void Replace(Edit edit);

    static inline std::atomic<std::shared_ptr<const CallbackList>> s_didCompleteRewardedVideo{};
    static inline engine::StaticReset s_resetEvent{&ZAdsMgr::ResetEvent};
};

} // namespace game
