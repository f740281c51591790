// SPDX-License-Identifier: MIT
#include "app/session_recorder.h"

#include "app/driver_steps.h"
#include "engine/core/engine.h"
#include "platform/http/http_client.h"

namespace app {

SessionRecorder::SessionRecorder(engine::Engine& engine, RecordingStart start)
    : engine_(engine), start_(std::move(start)), width_(start_.width), height_(start_.height) {
    engine_.input().SetObserver([this](const engine::InputEvent& e) { Input(e); });
}

SessionRecorder::~SessionRecorder() { engine_.input().SetObserver(nullptr); }

void SessionRecorder::Input(const engine::InputEvent& e) {
    using T = engine::InputEvent::Type;
    // Appended rather than `" " + text`: g++ 12 warns falsely (-Wrestrict) on that form at -O3.
    std::string at = " ";
    at += NumberText(e.position.x);
    at += ' ';
    at += NumberText(e.position.y);
    switch (e.type) {
    case T::POINTER_MOVE:
        // With nothing pressed a move only sets where the pointer is, so within a frame the last one tells.
        if (!pointerDown_ && pendingMove_) pending_.pop_back();
        Add("pointer move" + at);
        pendingMove_ = !pointerDown_;
        return;
    case T::POINTER_DOWN:
        pointerDown_ = true;
        Add("pointer down" + at);
        return;
    case T::POINTER_UP:
        pointerDown_ = false;
        Add("pointer up" + at);
        return;
    case T::POINTER_WHEEL: Add("pointer wheel" + at + " " + NumberText(e.wheel)); return;
    case T::KEY_DOWN: Add(std::string("key-down ") + KeyName(e.key)); return;
    case T::KEY_UP: Add(std::string("key-up ") + KeyName(e.key)); return;
    case T::APP_PAUSE: Add("background"); return;
    case T::APP_RESUME: Add("foreground"); return;
    case T::FOCUS_LOST: Add("focus-lost"); return;
    case T::FOCUS_GAINED: Add("focus-gained"); return;
    }
}

void SessionRecorder::Add(std::string line) {
    pendingMove_ = false;
    pending_.push_back(std::move(line));
}

void SessionRecorder::Write(const std::string& line) {
    if (full_) return;
    if (body_.size() + line.size() + 1 > kMaxBytes) {
        full_ = true;
        body_.clear();
        body_.shrink_to_fit();
        return;
    }
    body_ += line;
    body_ += '\n';
}

void SessionRecorder::WriteAt(uint64_t frame) {
    if (lastAt_ == frame) return;
    lastAt_ = frame;
    Write("at " + std::to_string(frame));
}

void SessionRecorder::Started() {
    started_ = true;
    for (const std::string& line : pending_) startAnswers_ += line + "\n";
    pending_.clear();
    pendingMove_ = false;
}

void SessionRecorder::BeforeFrame() {
    if (engine_.screenWidth() != width_ || engine_.screenHeight() != height_) {
        width_ = engine_.screenWidth();
        height_ = engine_.screenHeight();
        Add("resize " + std::to_string(width_) + " " + std::to_string(height_));
    }
    // The game asks to quit after a frame; a request before one is the window being closed.
    if (engine_.quitRequested()) Add("close");
}

void SessionRecorder::AfterFrame() {
    const uint64_t frame = engine_.time().frameCount();
    if (!pending_.empty()) {
        WriteAt(frame - 1);
        for (const std::string& line : pending_) Write(line);
        pending_.clear();
        pendingMove_ = false;
    }
    digests_.push_back(ShortDigest(Digest(ToLine(RecordedDump(engine_)))));
    if (digests_.size() == kDigestsPerLine) {
        WriteAt(frame);
        Write(DigestsLine());
        digests_.clear();
        digestsFrom_ = frame + 1;
    }
}

std::string SessionRecorder::DigestsLine() const {
    std::string line = "digests " + std::to_string(digestsFrom_);
    for (const std::string& d : digests_) line += " " + d;
    return line;
}

void SessionRecorder::Online(bool online) {
    if (online == online_) return;
    online_ = online;
    Add(online ? "online yes" : "online no");
}

void SessionRecorder::Installed(const std::string& packageId, bool installed) {
    const auto it = installed_.find(packageId);
    if ((it == installed_.end() && !installed) || (it != installed_.end() && it->second == installed)) return;
    // An id that cannot be one word is no promoted game of ours; the replay answers "no" for it too.
    if (packageId.empty() || packageId.find_first_of(" \t\r\n#") != std::string::npos) return;
    installed_[packageId] = installed;
    Add("installed " + packageId + (installed ? " yes" : " no"));
}

void SessionRecorder::HttpAnswer(size_t request, const engine::HttpResponse& response, bool atStart) {
    // Only what the game acts on: a failure or the status. Bodies reach nothing but the log, and a page
    // may hold anything.
    const std::string answer = response.error.empty() ? std::to_string(response.status) : "failed";
    Add("http-answer " + std::to_string(request) + " " + answer + (atStart ? " start" : ""));
}

void SessionRecorder::UrlOpens(bool opens) {
    if (opens == opens_) return;
    opens_ = opens;
    Add(opens ? "url-opens yes" : "url-opens no");
}

void SessionRecorder::Date(const std::string& date) {
    if (date == date_ || date.find_first_of("#\r\n") != std::string::npos) return;
    date_ = date;
    Add("date " + date);
}

void SessionRecorder::Note(const std::string& text) { Write("# " + text); }

std::string SessionRecorder::Script(const std::string& heading) const {
    if (full_) return {};
    std::string s = heading;
    s += "recording " + std::to_string(kRecordingVersion) + "\n";
    s += "seed " + std::to_string(start_.seed) + "\n";
    s += "screen " + std::to_string(start_.width) + " " + std::to_string(start_.height) + "\n";
    s += "start " + start_.scene + (start_.splash ? " splash" : "") + (start_.privacy ? " privacy" : "") + "\n";
    for (const std::string& line : StoreLines("saved-game", start_.savedGame)) s += line + "\n";
    for (const std::string& line : StoreLines("game-service", start_.gameService)) s += line + "\n";
    s += started_ ? startAnswers_ : std::string();
    s += body_;
    // The checks of the state the last frame left.
    const uint64_t frame = engine_.time().frameCount();
    if (lastAt_ != frame) s += "at " + std::to_string(frame) + "\n";
    if (!digests_.empty()) s += DigestsLine() + "\n";
    const nlohmann::ordered_json dump = RecordedDump(engine_);
    for (const auto& [key, value] : dump.items()) s += "expect " + key + " " + ToLine(value) + "\n";
    // The replay's own dump of that frame, to set beside the expected one, then whether they agree.
    s += "dump\nverdict\n";
    return s;
}

} // namespace app
