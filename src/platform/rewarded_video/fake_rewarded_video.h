// SPDX-License-Identifier: MIT
// A rewarded video for tests and the headless driver: answers what the script set.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rewarded_video/rewarded_video.h"

namespace engine {

/// Answers every show with the result last given to SetAnswer; with no answer set (nullopt) no video is
/// ready and a show answers FAILED. Results are handed out on the next Poll, as a real service does.
class FakeRewardedVideo : public RewardedVideo {
public:
    void SetAnswer(std::optional<VideoResult> answer) { answer_ = answer; }
    const std::optional<VideoResult>& answer() const { return answer_; }

    bool IsReady(const std::string&) override { return answer_.has_value(); }

    void Show(const std::string& placement, Done done) override {
        shows_.push_back(placement);
        if (done)
            pending_.emplace_back(answer_.value_or(VideoResult::FAILED), std::move(done));
    }

    void Poll() override {
        auto due = std::move(pending_);
        pending_.clear();
        for (auto& [result, done] : due)
            done(result);
    }

    /// The placement of every show, oldest first.
    const std::vector<std::string>& shows() const { return shows_; }

private:
    std::optional<VideoResult> answer_;
    std::vector<std::string> shows_;
    std::deque<std::pair<VideoResult, Done>> pending_;
};

} // namespace engine
