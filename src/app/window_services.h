// SPDX-License-Identifier: MIT
// The window's outside world with a recorder on each seam: the game gets the desktop's own answers, and
// each one goes into the session's recording so a headless replay can give the same.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/url/url_opener.h"

namespace engine {
class Engine;
} // namespace engine

namespace app {

class SessionRecorder;

/// Opens addresses with the desktop's opener and keeps every one the game asked for, as the driver's
/// fake does, so the window's dump lists them the same (`opened`).
class RecordedUrlOpener final : public engine::UrlOpener {
public:
    RecordedUrlOpener(std::unique_ptr<engine::UrlOpener> opener, SessionRecorder& recorder);
    ~RecordedUrlOpener() override;
    bool Open(const std::string& url) override;
    /// Every address passed to Open, refused ones included, oldest first.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::unique_ptr<engine::UrlOpener> opener_;
    SessionRecorder& recorder_;
    std::vector<std::string> calls_;
};

/// Puts the desktop's network reachability, HTTP client, URL opener, installed games (the XDG application
/// folders) and local game service (in `dataDir`, dated by the local clock) behind the recorder.
void RecordWindowServices(engine::Engine& engine, SessionRecorder& recorder);

/// The local date and time as the game service stamps it ("YYYY-MM-DD HH:MM").
std::string LocalDateText();

} // namespace app
