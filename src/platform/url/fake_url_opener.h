// SPDX-License-Identifier: MIT
// A URL opener for tests that records what the game tried to open.
#pragma once

#include <string>
#include <vector>

#include "platform/url/url_opener.h"

namespace engine {

/// Records every address given to Open. Refuses what the real opener refuses (Allowed, without logging);
/// for the rest answers what the test set (true until told otherwise).
class FakeUrlOpener : public UrlOpener {
public:
    void SetAnswer(bool answer) { answer_ = answer; }

    bool Open(const std::string& url) override {
        calls_.push_back(url);
        return Allowed(url) && answer_;
    }

    /// Every address passed to Open, refused ones included, oldest first.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    bool answer_ = true;
    std::vector<std::string> calls_;
};

} // namespace engine
