// SPDX-License-Identifier: MIT
#include "app/replay_state.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/driver_steps.h"
#include "engine/core/engine.h"

namespace app {

// Defined here because the header only declares FrameRenderer, and the unique_ptr to it needs the
// whole type to destroy it.
ReplayState::ReplayState() = default;

ReplayState::~ReplayState() {
    // Only a folder made by MakeOwnDataDir is named here, so one given in the options is not
    // deleted. The error code keeps remove_all from throwing in a destructor.
    if (ownDataDir_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(ownDataDir_, ec);
}

std::string ReplayState::MakeOwnDataDir() {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    std::string pattern = (ec ? std::filesystem::path("/tmp") : temp).string() + "/tinbounce-replay-XXXXXX";
    // mkdtemp writes the real name over the X's in place. On failure `ownDataDir_` stays as it
    // was, and the caller gets an empty string.
    if (!mkdtemp(pattern.data())) return {};
    ownDataDir_ = pattern;
    return ownDataDir_;
}

void ReplayState::AfterFrame(engine::Engine& engine) {
    if (!recording) return;
    const uint64_t frame = engine.time().frameCount();
    // Frames count from 1, so frame 5 is kept at index 4. Skipped frames stay empty strings, which
    // FrameDigest reports as not run.
    if (digests_.size() < frame) digests_.resize(size_t(frame));
    digests_[size_t(frame - 1)] = ShortDigest(Digest(ToLine(RecordedDump(engine))));
}

bool ReplayState::FrameDigest(uint64_t frame, std::string& digest) const {
    if (frame == 0 || frame > digests_.size() || digests_[size_t(frame - 1)].empty()) return false;
    digest = digests_[size_t(frame - 1)];
    return true;
}

void ReplayState::Checked(uint64_t frame, bool same, const std::string& key) {
    if (key.empty()) ++frames_;
    else ++keys_;
    if (same) return;
    // Checks need not come in frame order, so the lowest differing frame is kept.
    if (!firstDifferent_ || frame < *firstDifferent_) firstDifferent_ = frame;
    if (!key.empty() && std::find(differentKeys_.begin(), differentKeys_.end(), key) == differentKeys_.end())
        differentKeys_.push_back(key);
}

nlohmann::ordered_json ReplayState::Verdict(uint64_t frame) const {
    nlohmann::ordered_json v;
    v["verdict"] = firstDifferent_ ? "differs" : "same";
    v["frame"] = frame;
    if (firstDifferent_) {
        v["first_frame"] = *firstDifferent_;
        v["different_keys"] = differentKeys_;
    } else {
        v["checked_frames"] = frames_;
        v["checked_keys"] = keys_;
    }
    return v;
}

} // namespace app
