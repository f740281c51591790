// SPDX-License-Identifier: MIT
// Installed packages from desktop entries in a folder of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/packages/xdg_desktop_packages.h"

namespace {

namespace fs = std::filesystem;

// Checks package lookup, launching and Exec-line splitting against desktop entries written to a
// temporary folder. Entry() writes <id>.desktop into a "user" or "system" folder, and Packages()
// builds the object under test over both. The launch test starts a real process, which proves
// itself by creating files that AppearsSoon() waits for. Splitting is tested separately through a
// table, with no files involved.
class XdgPackagesTest : public ::testing::Test {
protected:
    XdgPackagesTest() {
        // The test's name in the path keeps tests apart when they run at the same time in separate
        // processes.
        root = fs::temp_directory_path() / ("tb_xdg_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, since old marker files would make
        // a launch look successful.
        fs::remove_all(root);
        fs::create_directories(root / "user");
        fs::create_directories(root / "system");
    }
    ~XdgPackagesTest() override { fs::remove_all(root); }
    void Entry(const std::string& folder, const std::string& id, const std::string& body) {
        // The temporary stream closes at the end of the statement, so the entry is on disk when
        // this returns.
        std::ofstream(root / folder / (id + ".desktop")) << body;
    }
    engine::XdgDesktopPackages Packages() {
        return engine::XdgDesktopPackages({(root / "user").string(), (root / "system").string()});
    }
    /// Waits up to two seconds for a started program to leave its mark.
    static bool AppearsSoon(const fs::path& p) {
        // Launch can return before the program has done its work, so a single check would race
        // with it.
        for (int i = 0; i < 200 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(p);
    }
    fs::path root;
};

TEST_F(XdgPackagesTest, InstalledMeansAnEntryInAnyFolder) {
    Entry("user", "org.maker.one", "[Desktop Entry]\nExec=true\n");
    Entry("system", "org.maker.two", "[Desktop Entry]\nExec=true\n");
    // A folder whose name matches an entry's file name exactly, so existence alone is not enough
    // to count as installed.
    fs::create_directories(root / "user" / "org.maker.dir.desktop");
    auto p = Packages();
    EXPECT_TRUE(p.IsInstalled("org.maker.one"));
    EXPECT_TRUE(p.IsInstalled("org.maker.two"));
    EXPECT_FALSE(p.IsInstalled("org.maker.three"));
    EXPECT_FALSE(p.IsInstalled("org.maker.dir")) << "a folder is no entry";
    // "../user/org.maker.one" would resolve to the real entry written above, so only a check of
    // the id itself can refuse it.
    for (const char* unsafe : {"", "../user/org.maker.one", "user/org.maker.one", ".hidden", "a b", "a\nb"})
        EXPECT_FALSE(p.IsInstalled(unsafe)) << unsafe;
}

TEST_F(XdgPackagesTest, LaunchRunsTheExecLineWithoutAShell) {
    const fs::path mark = root / "launched here";
    // Quotes keep the space inside one argument; a shell would also have run the substitution and made
    // "pwned" (without one, touch only gets odd file names).
    Entry("user", "org.maker.one",
          "[Desktop Entry]\nName=One\nExec=touch \"" + mark.string() + "\" %U " + root.string() + "/$(touch " +
              (root / "pwned").string() + ")\n[Desktop Action Other]\nExec=false\n");
    auto p = Packages();
    ASSERT_TRUE(p.Launch("org.maker.one"));
    EXPECT_TRUE(AppearsSoon(mark));
    // The unquoted part splits at its space into "$(touch" and "pwned)", so touch creates a file
    // whose name ends in a parenthesis.
    EXPECT_TRUE(AppearsSoon(root / "pwned)")) << "the rest went to touch as plain words";
    // Checked last on purpose: by now touch has handled its final argument, so the absence means
    // something.
    EXPECT_FALSE(fs::exists(root / "pwned"));
}

TEST_F(XdgPackagesTest, LaunchRefusesWhatItCannotStart) {
    // Exec stands under [Other] here, and only the [Desktop Entry] group counts.
    Entry("user", "org.maker.noexec", "[Desktop Entry]\nName=No exec\n[Other]\nExec=true\n");
    Entry("user", "org.maker.open", "[Desktop Entry]\nExec=\"unterminated\n");
    // The line is well formed but the program does not exist, and Launch has to report that to its
    // caller.
    Entry("user", "org.maker.missing", "[Desktop Entry]\nExec=/no/such/program-anywhere\n");
    auto p = Packages();
    EXPECT_FALSE(p.Launch("org.maker.absent"));
    EXPECT_FALSE(p.Launch("org.maker.noexec"));
    EXPECT_FALSE(p.Launch("org.maker.open"));
    EXPECT_FALSE(p.Launch("org.maker.missing"));
}

// Empty `words` is the expected result both for an empty value and for one that is refused.
struct Exec {
    const char* name;
    std::string value;
    std::vector<std::string> words;
};
void PrintTo(const Exec& e, std::ostream* os) { *os << e.name; }
class ExecTest : public ::testing::TestWithParam<Exec> {};

TEST_P(ExecTest, SplitsLikeTheDesktopEntryRules) {
    EXPECT_EQ(engine::XdgDesktopPackages::ParseExec(GetParam().value), GetParam().words);
}

// Field codes such as %U vanish as whole words, while %% becomes a single percent sign. An open
// quote voids the whole line: the result is empty, not the words read so far.
INSTANTIATE_TEST_SUITE_P(
    Values, ExecTest,
    ::testing::Values(Exec{"Plain", "game --fast", {"game", "--fast"}},
                      Exec{"FieldCodesDropped", "game %U --x %f", {"game", "--x"}},
                      Exec{"PercentKept", "game 100%%", {"game", "100%"}},
                      Exec{"QuotedSpaces", R"("/opt/My Game/run" "a \"b\"")", {"/opt/My Game/run", "a \"b\""}},
                      Exec{"OpenQuote", R"(game "oops)", {}}, Exec{"Empty", "", {}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
