// SPDX-License-Identifier: MIT
// The reward content: every fault in rewards.json stops the start with an error that names the file and
// the key, and the shipped document builds.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/content_doc.h"
#include "content/scenes.h"
#include "economy/z_rewards_mgr.h"
#include "engine/core/engine.h"
#include "test_support.h"

namespace {

// Starts the game on copies of the shipped reward document, each with one key spoilt, and expects
// the start to stop with a ContentError that names the file and the key. The copy is read from the
// assets directory, changed, and registered with the engine's resources under the shipped path
// before the game starts. A second test starts on the untouched document and checks the
// descriptors held by the rewards manager.
nlohmann::json Shipped() {
    std::ifstream in(std::string(TB_ASSETS_DIR) + "/content/rewards.json");
    return nlohmann::json::parse(in);
}

struct FaultCase {
    const char* name;
    std::function<void(nlohmann::json&)> spoil;
    // Written as a dotted path from the root of the document, and looked for as a part of the
    // error text.
    const char* key; // the error names it
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class RewardContentFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(RewardContentFaults, StopTheStartNamingTheFileAndTheKey) {
    engine::Engine engine{testing_support::QuietConfig()};
    nlohmann::json doc = Shipped();
    GetParam().spoil(doc);
    // Has to come before the start, which then reads this text in place of the shipped file.
    engine.resources().RegisterText("content/rewards.json", doc.dump());
    try {
        content::StartGameOrThrow(engine);
        // Without this, a fault that goes unnoticed would let the test pass, since the checks on
        // the message sit in the handler.
        FAIL() << "started with a spoilt rewards.json";
    } catch (const content::ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("rewards.json"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().key), std::string::npos) << what;
    }
}

// Each case touches one key and leaves the rest as shipped, so the error can only be about that
// key. The last argument turns the case name into a part of the test name, so names must be unique
// and hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardContentFaults,
    ::testing::Values(
        FaultCase{"descriptor_missing", [](auto& d) { d["descriptors"].erase("freeCoin"); },
                  "descriptors.freeCoin"},
        FaultCase{"wrong_kind", [](auto& d) { d["descriptors"]["rateUs"]["type"] = "LIKEUS"; },
                  "descriptors.rateUs.type"},
        FaultCase{"negative_time", [](auto& d) { d["descriptors"]["watchVideo"]["initial"] = -5; },
                  "descriptors.watchVideo.initial"},
        FaultCase{"time_past_a_day", [](auto& d) { d["descriptors"]["likeUs"]["recurring"] = 2000000000; },
                  "descriptors.likeUs.recurring"},
        FaultCase{"coins_not_a_number", [](auto& d) { d["descriptors"]["freeCoin"]["coins"] = "ten"; },
                  "descriptors.freeCoin.coins"},
        FaultCase{"clip_of_no_length", [](auto& d) { d["sponsor"]["clipSeconds"] = 0; },
                  "sponsor.clipSeconds"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RewardContent, TheShippedDocumentGivesEveryKindItsOwnDescriptor) {
    engine::Engine engine{testing_support::QuietConfig()};
    content::StartGameOrThrow(engine);
    engine.Frame(1.0 / 60);
    const game::ZRewardsMgr* mgr = game::ZRewardsMgr::instance;
    ASSERT_TRUE(mgr);
    // Relies on the reward kinds being numbered from 0 to 9 without a gap. A kind added after 9 is
    // not covered until this bound is raised.
    for (int i = 0; i <= 9; ++i) {
        const auto type = static_cast<game::REWARD_TYPES>(i);
        const game::ZRewardData& d = mgr->Descriptor(type);
        // Catches a descriptor that is filed under one kind but describes another.
        EXPECT_EQ(d.types, type) << game::Name(type);
        EXPECT_FALSE(d.displayName.empty()) << game::Name(type);
        // An icon is stored as a bare name, and its art has to exist as art/<icon>.json.
        EXPECT_TRUE(engine.resources().LoadText("art/" + d.icon + ".json")) << d.icon;
    }
}

} // namespace
