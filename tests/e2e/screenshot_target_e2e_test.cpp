// SPDX-License-Identifier: MIT
// A screenshot goes only to a regular file or a new name: whatever else stands at the name (a pipe, a
// folder, a link to a device, a pipe where the temporary file would go) is left as it was, and the step
// answers ok false with the reason.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    std::function<void(const std::string& path)> make; // what stands at the name first
    bool ok;
    const char* reason; // part of the answer's error when refused
    fs::file_type after; // what the name is afterwards
};
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class ScreenshotTarget : public ::testing::TestWithParam<Target> {};

TEST_P(ScreenshotTarget, WritesOnlyARegularFileOrANewName) {
    const Target& t = GetParam();
    e2e::DataDir dir;
    const std::string path = dir.path() + "/shot.png";
    t.make(path);
    const e2e::ScriptRun r = e2e::RunText("screenshot " + path + "\n", {});
    ASSERT_EQ(r.exit, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    EXPECT_EQ(r.lines[0]["ok"], t.ok) << r.out;
    if (!t.ok) {
        EXPECT_NE(r.lines[0].value("error", "").find(t.reason), std::string::npos) << r.out;
    }
    EXPECT_EQ(fs::symlink_status(path).type(), t.after);
    EXPECT_FALSE(fs::exists(path + ".tmp") && fs::is_regular_file(path + ".tmp")) << "no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ScreenshotTarget,
    ::testing::Values(
        Target{"NewName", [](const std::string&) {}, true, "", fs::file_type::regular},
        Target{"RegularFile", [](const std::string& p) { std::ofstream(p) << "old"; }, true, "",
               fs::file_type::regular},
        Target{"Pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false,
               "not a regular file", fs::file_type::fifo},
        Target{"Folder", [](const std::string& p) { fs::create_directory(p); }, false, "a folder",
               fs::file_type::directory},
        Target{"LinkToADevice", [](const std::string& p) { fs::create_symlink("/dev/null", p); }, false,
               "not a regular file", fs::file_type::symlink},
        Target{"PipeWhereTheTemporaryGoes",
               [](const std::string& p) { ASSERT_EQ(mkfifo((p + ".tmp").c_str(), 0600), 0); }, false,
               "cannot create", fs::file_type::not_found}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
