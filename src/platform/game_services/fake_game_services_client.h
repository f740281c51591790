// SPDX-License-Identifier: MIT
// A game-services client for tests: records every call, answers as the test set, on Poll.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/game_services/game_services_client.h"

namespace engine {

/// Every call is recorded in order as one line ("Initialize", "ReportScore 12 lb_quick", "ReportProgress
/// ach 100.000000", "ShowLeaderboard lb"). Answers wait for Poll, like a real client's.
class FakeGameServicesClient : public GameServicesClient {
public:
    // The three answers are read when a request is made, not when Poll delivers it: setting
    // scoreAnswer to false after ReportScore changes only later reports.
    bool authenticateAnswer = true;
    bool scoreAnswer = true;
    bool progressAnswer = true;
    std::vector<AchievementDescription> descriptions;

    void Initialize() override { calls_.push_back("Initialize"); }
    void SetDebugLog(bool on) override { calls_.push_back(std::string("SetDebugLog ") + (on ? "true" : "false")); }
    void Activate() override { calls_.push_back("Activate"); }
    // The call is recorded even with an empty `done`; only the answer is then left out, so Poll
    // has nothing to run for it.
    void Authenticate(std::function<void(bool)> done) override {
        calls_.push_back("Authenticate");
        if (done) Later([done, ok = authenticateAnswer] { done(ok); });
    }
    // The list is copied into the queued answer, so editing `descriptions` before Poll does not
    // alter it.
    void LoadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) override {
        calls_.push_back("LoadAchievementDescriptions");
        if (done) Later([done, list = descriptions] { done(list); });
    }
    void ReportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) override {
        calls_.push_back("ReportScore " + std::to_string(score) + " " + boardId);
        if (done) Later([done, ok = scoreAnswer] { done(ok); });
    }
    void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override {
        // std::to_string writes six decimals, so a percent of 12.5 is recorded as "12.500000".
        calls_.push_back("ReportProgress " + id + " " + std::to_string(percent));
        if (done) Later([done, ok = progressAnswer] { done(ok); });
    }
    void ShowLeaderboard(const std::string& boardId) override { calls_.push_back("ShowLeaderboard " + boardId); }
    void ShowAchievements() override { calls_.push_back("ShowAchievements"); }
    // Leaves no line in calls(), and the pointer is not kept.
    void SetScreens(GameServiceScreens*) override {}
    void Poll() override {
        std::deque<std::function<void()>> now;
        // Emptying due_ first lets an answer make new requests: they join due_ for the next Poll,
        // and the deque being looped over never changes.
        now.swap(due_);
        for (auto& answer : now) answer();
    }

    const std::vector<std::string>& calls() const { return calls_; }

private:
    void Later(std::function<void()> answer) { due_.push_back(std::move(answer)); }
    std::vector<std::string> calls_;
    // Oldest first; answers still here at destruction are dropped without being run.
    std::deque<std::function<void()>> due_;
};

} // namespace engine
