// SPDX-License-Identifier: MIT
// Damaged copies of the shipped content stop the start, whatever scene it opens, naming the file and
// the whole key path; the shipped content passes, and every key a builder reads is one the check covers.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/content_check.h"
#include "content/content_doc.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "e2e/e2e_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Tests the content check from both sides: damaged folders must be refused, and the shipped
// content must pass with every key the builders read covered. ContentCopy gives a test its own
// folder to spoil, so the shipped files are only read. Each Damage case pairs a way of spoiling
// the copy with the start of the error it must cause, and the parameterised test tries it on four
// scenes with a fresh engine each time. The last test runs the built program itself to see its
// message and exit status.
std::string ShippedFolder() { return std::string(TB_ASSETS_DIR) + "/content"; }

/// A copy of the shipped content in a folder of its own, removed afterwards.
class ContentCopy {
public:
    // dir_ is a member, so it is already constructed when this body runs. Copying one directory
    // onto another copies the contents, so the JSON files land directly in path().
    ContentCopy() { fs::copy(ShippedFolder(), dir_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing); }
    const std::string& path() const { return dir_.path(); }
    std::string File(const std::string& name) const { return path() + "/" + name + ".json"; }
    std::string Text(const std::string& name) const {
        std::ifstream in(File(name));
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before anything reads the file again.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(File(name)) << text; }
    // Parses the file, lets the callback change the tree and writes it back. The result is still
    // well-formed JSON, so the error a case expects comes from the check of keys and values, not
    // from the parser.
    void Edit(const std::string& name, const std::function<void(nlohmann::json&)>& spoil) const {
        nlohmann::json doc = nlohmann::json::parse(Text(name));
        spoil(doc);
        Write(name, doc.dump(1));
    }

private:
    e2e::DataDir dir_;
};

// The spoiling function gets the whole copy rather than a parsed document, so a case can also cut
// a file short or remove it.
struct Damage {
    const char* name;
    const char* file;
    std::function<void(const ContentCopy&)> spoil;
    const char* fault; // what the error says after "<folder>/"
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

using Json = nlohmann::json;
// Captures by value, because the returned function runs long after this call, when the case is
// executed. The file name is kept as a pointer, so it must be a string literal or live as long.
std::function<void(const ContentCopy&)> Edit(const char* file, std::function<void(Json&)> spoil) {
    return [=](const ContentCopy& c) { c.Edit(file, spoil); };
}
std::function<void(const ContentCopy&)> Truncate(const char* file) {
    return [=](const ContentCopy& c) {
        const std::string text = c.Text(file);
        // Half the text lacks the closing brace of the outermost object, so it cannot parse.
        c.Write(file, text.substr(0, text.size() / 2));
    };
}

class ContentDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(ContentDamage, StopsTheStartOfEveryScene) {
    const Damage& d = GetParam();
    ContentCopy copy;
    d.spoil(copy);
    // The damaged file need not belong to the scene being opened: a broken runner.json must stop
    // the splash scene too.
    for (int scene : {content::kSplashScene, content::kGameScene, content::kBottleScene, content::kRunnerScene}) {
        engine::Engine engine{testing_support::QuietConfig()};
        std::string error;
        EXPECT_FALSE(content::StartGame(engine, scene, error, copy.path())) << "scene " << scene;
        // Searching backwards from position 0 can match only at position 0, so this tests that the
        // error begins with the folder and the fault. Text after that is allowed.
        EXPECT_EQ(error.rfind(copy.path() + "/" + d.fault, 0), 0u) << error;
    }
}

// Dotted paths count list entries from 0, so spoiling scoreMessages[2] is reported at
// scoreMessages.2. Some values are picked to get past a careless conversion: 4294967296 is 2 to
// the power 32 and would wrap to 0 in a 32-bit int, inside the allowed range, and 1e308 is finite
// as a double but too large for a float.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentDamage,
    ::testing::Values(
        Damage{"TruncatedBottle", "bottle", Truncate("bottle"), "bottle.json is malformed"},
        Damage{"TruncatedRunner", "runner", Truncate("runner"), "runner.json is malformed"},
        Damage{"TruncatedContinue", "continue", Truncate("continue"), "continue.json is malformed"},
        Damage{"Missing", "splash", [](const ContentCopy& c) { fs::remove(c.File("splash")); },
               "splash.json is missing"},
        Damage{"PoleBeyondTheWorld", "levels", Edit("levels", [](Json& d) { d["polePositions"][0][0] = 1e308; }),
               "levels.json: polePositions.0.0 must be from -1000 to 1000"},
        Damage{"LevelPastAnInt", "continue", Edit("continue", [](Json& d) { d["fromLevel"] = 4294967296LL; }),
               "continue.json: fromLevel must be from 0 to 1000000"},
        Damage{"SecondsAsText", "continue", Edit("continue", [](Json& d) { d["offerDelay"] = "soon"; }),
               "continue.json: offerDelay must be a number"},
        Damage{"NoMissMessages", "texts", Edit("texts", [](Json& d) { d["missMessages"]["byDraw"] = Json::array(); }),
               "texts.json: missMessages.byDraw must be a list of 1 to 100 entries, not 0"},
        Damage{"BottleMessagesOutOfOrder", "texts",
               Edit("texts", [](Json& d) { d["styles"]["bottle"]["scoreMessages"][2]["upTo"] = 1; }),
               "texts.json: styles.bottle.scoreMessages.2.upTo must rise"},
        Damage{"RunnerWithoutItsMode", "runner", Edit("runner", [](Json& d) { d["mode"].erase("saveName"); }),
               "runner.json: mode.saveName is missing"},
        Damage{"NoPropStates", "runner", Edit("runner", [](Json& d) { d["enemies"]["propStates"] = Json::array(); }),
               "runner.json: enemies.propStates must be a list of 1 to 64 entries, not 0"},
        Damage{"PropWeightPastMemory", "runner",
               Edit("runner", [](Json& d) { d["enemies"]["propStates"][0]["weight"] = 1000000000; }),
               "runner.json: enemies.propStates.0.weight must be from 1 to 100"},
        Damage{"ZoneCentreNotAVector", "playfield",
               Edit("playfield", [](Json& d) { d["failZones"][2]["center"] = "low"; }),
               "playfield.json: failZones.2.center must be [x, y] or [x, y, z]"},
        Damage{"KeyMissing", "playfield", Edit("playfield", [](Json& d) { d["can"].erase("mass"); }),
               "playfield.json: can.mass is missing"},
        Damage{"UnknownAlignment", "hud",
               Edit("hud", [](Json& d) { d["texts"]["text_hit"]["align"] = "middle"; }),
               "hud.json: texts.text_hit.align must be one of left,center,right, not 'middle'"},
        Damage{"ColourChannelPastOne", "splash", Edit("splash", [](Json& d) { d["title"]["color"] = {2, 0, 0}; }),
               "splash.json: title.color.0 must be from 0 to 1"},
        Damage{"LevelOfNoCup", "levels", Edit("levels", [](Json& d) { d["polePositions"][3][2] = 7; }),
               "levels.json: polePositions.3.2 must be a cup"},
        Damage{"StyleMenuButtonWithoutAction", "menu",
               Edit("menu", [](Json& d) { d["styleButtons"][0]["name"] = "btn_nothing"; }),
               "menu.json: styleButtons.0.name (btn_nothing) has no action"},
        Damage{"MenuColumnUnknown", "menu", Edit("menu", [](Json& d) { d["buttons"][0]["column"] = "middle"; }),
               "menu.json: buttons.0.column names no column"},
        Damage{"BlinkWithoutAlpha", "ui_motion", Edit("ui_motion", [](Json& d) { d["animators"][0].erase("alpha"); }),
               "ui_motion.json: animators.0.alpha is missing"},
        Damage{"PricesNotRising", "shop", Edit("shop", [](Json& d) { d["characterPrices"][1] = 1; }),
               "shop.json: 'characterPrices' entry 1"},
        Damage{"PlatformOutOfReach", "bottle", Edit("bottle", [](Json& d) { d["platforms"][1]["width"] = 900; }),
               "bottle.json: 'platforms' entry 2 cannot be reached"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ContentCheck, TheShippedContentPassesFromItsFolderAndFromACopy) {
    // An untouched copy must pass as well, which shows that the refusals above come from the
    // damage and not from the copying.
    ContentCopy copy;
    for (const std::string& dir : {std::string(), copy.path()}) {
        engine::Engine engine{testing_support::QuietConfig()};
        std::string error;
        EXPECT_TRUE(content::StartGame(engine, content::kGameScene, error, dir)) << error;
    }
}

TEST(ContentCheck, EveryKeyABuilderReadsIsChecked) {
    std::set<std::string> unchecked;
    // Called for the reads made while the scenes are built and run. Unchecked keys are gathered in
    // a set, so each is listed once and one failure shows them all.
    content::ContentDoc::ObserveReads([&](const std::string& doc, const std::string& path) {
        if (!content::IsChecked(doc, path)) unchecked.insert(doc + ": " + path);
    });
    for (int scene : {content::kSplashScene, content::kGameScene, content::kBottleScene, content::kRunnerScene}) {
        engine::Engine engine{testing_support::QuietConfig()};
        content::StartGameOrThrow(engine, scene);
        // One frame, so that keys first read while the scene is running are observed too.
        engine.Frame(1.0 / 60);
    }
    // The observer is shared by all documents and holds a reference to the local set, so it must
    // be removed before this test returns.
    content::ContentDoc::ObserveReads(nullptr);
    std::string list;
    for (const std::string& key : unchecked) list += key + "\n";
    EXPECT_TRUE(unchecked.empty()) << list;
}

TEST(ContentCheck, TheGameRefusesADamagedFolderWithAMessageAndAStatus) {
    ContentCopy copy;
    // 1e9 is a floating-point value and is written as one, so the error is about a whole number
    // and not about the range.
    copy.Edit("runner", [](Json& d) { d["enemies"]["count"] = 1e9; });
    // Opens the kick scene although the damage is in the runner's file. Error output is merged
    // into the pipe so that the message can be read from it.
    const std::string command = std::string(TB_BINARY) + " --headless --scene kick --content " + copy.path() +
                                " --script /dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // The pipe has been read to its end by now, so the child cannot be stuck on a full pipe while
    // pclose waits for it. The result is a wait status: WIFEXITED is false if a signal such as
    // SIGABRT ended the program, and only otherwise does WEXITSTATUS give the exit code.
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << "no abort: " << out;
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(out.find(copy.File("runner") + ": enemies.count must be a whole number"), std::string::npos) << out;
}

} // namespace
