// SPDX-License-Identifier: MIT
// A reachability for tests that answers what the test set.
#pragma once

#include "platform/network/network_reachability.h"

namespace engine {

/// Answers Current() with the value last given to Set (VIA_LOCAL_AREA until then) and counts the questions.
class FakeNetworkReachability : public NetworkReachability {
public:
    void Set(Reachability reachability) { answer_ = reachability; }

    Reachability Current() override {
        ++callCount_;
        return answer_;
    }

    int callCount() const { return callCount_; }

private:
    Reachability answer_ = Reachability::VIA_LOCAL_AREA;
    int callCount_ = 0;
};

} // namespace engine
