// SPDX-License-Identifier: MIT
// Sharing a screenshot: the intent the share manager starts, the wait for the capture, the scene's own
// builder, the permission helper, and what a failure leaves behind.
#include "services/z_native_share.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/scenes.h"
#include "engine/core/engine.h"
#include "framework/z_game_mgr.h"
#include "gameplay/game_scene.h"
#include "platform/java/desktop_java_bridge.h"
#include "platform/permissions/fake_runtime_permissions.h"
#include "platform/url/fake_url_opener.h"
#include "services/z_follow_us_mgr.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using Bridge = engine::DesktopJavaBridge;

/// Writes each asked-for capture `delay` game seconds after the request (or never).
class CaptureRenderer : public engine::FrameRenderer {
public:
    // Read when a capture is requested, so a test must set it before it shares.
    double delay = 0;
    // Read at each drawn frame. Requests are still accepted and listed in `asked`, but no file
    // appears.
    bool never = false;
    std::vector<std::string> asked;

    void Render() override {
        for (auto it = pending_.begin(); it != pending_.end();) {
            // The small tolerance keeps a capture from slipping a frame when the summed frame
            // times land just under the due time.
            if (!never && engine::Time::time() >= it->second - 1e-9) {
                // The temporary stream closes at the end of the statement, so the file is complete
                // before anyone looks for it.
                std::ofstream(it->first) << "png";
                // erase returns the next element, which is why the iterator is advanced only in
                // the other branch.
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Only records the request and its due time; the file is written by a later Render. It returns
    // true even when `never` is set, so the caller sees an accepted request whose picture does not
    // come.
    bool CaptureScreenshot(const std::string& path) override {
        asked.push_back(path);
        pending_.push_back({path, engine::Time::time() + delay});
        return true;
    }

private:
    std::vector<std::pair<std::string, double>> pending_;
};

std::string TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "tb_share_XXXXXX").string();
    // mkdtemp replaces the X characters in the string's own buffer, so `tmpl` holds the real
    // folder name afterwards. A failure gives an empty string.
    return mkdtemp(tmpl.data()) ? tmpl : "";
}

engine::EngineConfig WithData(const std::string& dir) {
    engine::EngineConfig c = testing_support::QuietConfig();
    c.dataDir = dir;
    return c;
}

class ShareTest : public ::testing::Test {
protected:
    // The fakes and the renderer go in before the game starts, so start-up already runs against
    // them. The Java calls made during start and the first frame are then taken away, leaving a
    // test with its own.
    ShareTest() {
        auto u = std::make_unique<engine::FakeUrlOpener>();
        urls = u.get();
        engine.platform().SetUrls(std::move(u));
        auto p = std::make_unique<engine::FakeRuntimePermissions>();
        permissions = p.get();
        engine.platform().SetPermissions(std::move(p));
        engine.SetRenderer(&renderer);
        content::StartGameOrThrow(engine);
        Frame();
        Java().TakeCalls();
    }
    // The body runs before the members are destroyed, so the engine is still there to flush its
    // writes into the folder.
    ~ShareTest() override {
        engine.FlushWrites(); // the game's saves are written before the folder goes
        fs::remove_all(dir);
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
    }
    // The cast to a reference throws std::bad_cast if the platform holds another kind of bridge,
    // instead of giving a null to trip over later.
    Bridge& Java() { return dynamic_cast<Bridge&>(engine.platform().java()); }
    std::string Shot() const { return dir + "/zorvik_screenshot.png"; }
    std::string Hashtag() const { return game::ZGameMgr::instance->GAME_HASHTAG; }
    static std::string Str(const Bridge::Intent& i, const std::string& extra) {
        auto it = i.extras.find(extra);
        return it == i.extras.end() ? "<none>" : std::get<std::string>(it->second);
    }
    // The stream extra is held as a reference to a Java object, not as a string, so its text is
    // what gets compared.
    static std::string Stream(const Bridge::Intent& i) {
        auto it = i.extras.find("android.intent.extra.STREAM");
        return it == i.extras.end() ? "<none>" : std::get<Bridge::Ref>(it->second).text;
    }
    // Counts entries whose text matches in full; each comparison adds 0 or 1. Tests use the count
    // to show that something happened exactly once.
    int Logged(const std::string& text) {
        int n = 0;
        for (const auto& e : engine.log().entries()) n += e.text == text;
        return n;
    }

    // Must stay above `engine`: members are initialised in the order they are declared, and the
    // engine's configuration reads this path.
    std::string dir = TempDir();
    engine::Engine engine{WithData(dir)};
    CaptureRenderer renderer;
    engine::FakeUrlOpener* urls = nullptr;
    engine::FakeRuntimePermissions* permissions = nullptr;
};

TEST_F(ShareTest, TheShareManagersIntentCarriesThePictureThroughTheFileProviderInAChooser) {
    game::ZFollowUsMgr::Instance()->Share();
    // 40 frames make about 0.73 game seconds (40 x 1.1 / 60), past the look at 0.5 s but short of
    // the one at 1.0 s.
    Frame(40); // the first look comes before the frame is drawn; the second finds the file
    ASSERT_EQ(Java().started().size(), 1u);
    const Bridge::Intent& chooser = Java().started()[0];
    EXPECT_EQ(chooser.action, "android.intent.action.CHOOSER");
    EXPECT_EQ(Str(chooser, "android.intent.extra.TITLE"), "Select sharing app");
    ASSERT_TRUE(chooser.inner);
    const Bridge::Intent& send = *chooser.inner;
    EXPECT_EQ(send.action, "android.intent.action.SEND");
    EXPECT_EQ(send.type, "image/png");
    EXPECT_EQ(Str(send, "android.intent.extra.TEXT"), "");
    EXPECT_EQ(Str(send, "android.intent.extra.SUBJECT"), Hashtag());
    EXPECT_EQ(Stream(send), "content://org.tinbounce.game.provider/files/zorvik_screenshot.png");
    EXPECT_EQ(send.flags, 1) << "the read grant";
    EXPECT_EQ(urls->calls(), std::vector<std::string>{"file://" + Shot()}) << "the desktop viewer gets the file";
    EXPECT_EQ(renderer.asked, std::vector<std::string>{Shot()});
    EXPECT_EQ(Java().liveReferences(), 0u);
    for (const char* line : {"ShareScreenshotRoutine", "ZShare", "ShareMultiple", "ShareAndroid"})
        EXPECT_EQ(Logged(line), 1) << line;
}

TEST_F(ShareTest, ACaptureWrittenLateIsSharedOnceAtTheFirstLookAfterIt) {
    // 1.2 s falls between the looks at 1.0 and 1.5 s, so the time of sharing shows which look
    // found the file.
    renderer.delay = 1.2;
    const double start = engine.time().time();
    game::ZFollowUsMgr::Instance()->Share();
    double sharedAt = -1;
    // Stops at the first started intent, or after 240 frames, about 4.4 game seconds. If nothing
    // was shared, sharedAt stays -1 and the lower bound below fails.
    for (int i = 0; i < 240 && sharedAt < 0; ++i) {
        Frame();
        if (!Java().started().empty()) sharedAt = engine.time().time() - start;
    }
    // Looks at 0, 0.5 and 1.0 s find nothing; the fourth, at 1.5 s, shares. Each wait ends on a frame,
    // so the looks may slip by up to a frame each (game time runs 1.1 times fast).
    const double frame = 1.1 / 60;
    EXPECT_GE(sharedAt, 1.5 - 1e-6);
    EXPECT_LE(sharedAt, 1.5 + 4 * frame);
    EXPECT_EQ(Logged("ShareScreenshotRoutine"), 1);
    // Another 2.2 game seconds, enough for several more looks, so a wait that had not ended would
    // share again.
    Frame(120);
    EXPECT_EQ(Java().started().size(), 1u) << "only once";
}

TEST_F(ShareTest, AnOlderPictureIsNotSharedInPlaceOfTheNewCapture) {
    // The old picture lies at the very path the new capture would be written to, so a wait that
    // only asked whether a file exists would share it at once.
    std::ofstream(Shot()) << "old";
    renderer.never = true;
    game::ZFollowUsMgr::Instance()->Share();
    Frame(120);
    EXPECT_TRUE(Java().started().empty()) << "the wait looks for the new file, which never comes";
}

// One row of the table: what is handed to ShareMultiple, then the stream the sent intent should
// carry. A non-empty url takes the place of the files.
struct NativeCase {
    const char* name;
    std::vector<std::string> files; // inside the data folder
    std::string url;
    bool chooser;
    std::string stream; // what the sent intent carries, with $ for the data folder's content root
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const NativeCase& c, std::ostream* os) { *os << c.name; }

class NativeShareTest : public ShareTest, public ::testing::WithParamInterface<NativeCase> {};

TEST_P(NativeShareTest, AttachesTheFirstFileOrTheAddressWithOrWithoutAChooser) {
    const NativeCase& c = GetParam();
    std::vector<std::string> paths;
    // Only paths are built and no picture is written, so the test covers which path is attached,
    // not what the file holds.
    for (const std::string& f : c.files) paths.push_back(dir + "/" + f);
    game::ZNativeShare::ShareMultiple("body", paths, c.url, "subject", "image/png", c.chooser, "Pick one");
    ASSERT_EQ(Java().started().size(), 1u);
    const Bridge::Intent& started = Java().started()[0];
    EXPECT_EQ(started.action, c.chooser ? "android.intent.action.CHOOSER" : "android.intent.action.SEND");
    // With a chooser the send intent is wrapped inside the started one; without it the started
    // intent is the send intent itself.
    const Bridge::Intent& send = c.chooser ? *started.inner : started;
    std::string expected = c.stream;
    if (expected.rfind("$", 0) == 0) expected = "content://org.tinbounce.game.provider/files/" + expected.substr(1);
    EXPECT_EQ(Stream(send), expected);
    // The read grant goes with an attached file only. The row with both an address and a file
    // expects 0, as does the row with neither.
    EXPECT_EQ(send.flags, c.url.empty() && !c.files.empty() ? 1 : 0);
    EXPECT_EQ(Java().liveReferences(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NativeShareTest,
    ::testing::Values(NativeCase{"OnlyTheFirstOfThree", {"a.png", "b.png", "c.png"}, "", true, "$a.png"},
                      NativeCase{"AddressWinsOverFiles", {"a.png"}, "https://example.com/p?q=1", true,
                                 "https://example.com/p?q=1"},
                      NativeCase{"WithoutChooser", {"a.png"}, "", false, "$a.png"},
                      NativeCase{"NothingToAttach", {}, "", true, "<none>"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ShareTest, TheShareControlSharesWhateverThePlayerAnswersToThePermission) {
    // The refusal comes first, so the second press has to ask again. Started intents add up over
    // the passes: 1 after the refusal, 2 after the grant.
    for (bool grant : {false, true}) {
        game::GameScene::instance->SharePhoto();
        // Checked before the answer is given: no capture in the first pass, and in the second only
        // the one left from the first.
        EXPECT_EQ(renderer.asked.size(), grant ? 1u : 0u) << "nothing before the answer";
        ASSERT_TRUE(permissions->Answer(grant));
        Frame(40);
        EXPECT_EQ(Java().started().size(), grant ? 2u : 1u);
    }
    // Granted once, the next press shares without asking.
    game::GameScene::instance->SharePhoto();
    Frame(40);
    // Still two requests after three presses, so the last press went ahead on the permission
    // granted earlier.
    EXPECT_EQ(permissions->asked().size(), 2u);
    EXPECT_EQ(Java().started().size(), 3u);
}

TEST_F(ShareTest, TheScenesOwnBuilderHandsAFileAddressTitledWithTheHashtag) {
    game::GameScene::instance->ShareScreenshotWithText("look");
    Frame(40);
    ASSERT_EQ(Java().started().size(), 1u);
    const Bridge::Intent& chooser = Java().started()[0];
    // This path puts the hashtag in the chooser's title and sends no subject, whereas the share
    // manager's path uses a fixed title and the hashtag as subject.
    EXPECT_EQ(Str(chooser, "android.intent.extra.TITLE"), Hashtag());
    const Bridge::Intent& send = *chooser.inner;
    EXPECT_EQ(Stream(send), "file://" + Shot());
    EXPECT_EQ(Str(send, "android.intent.extra.TEXT"), "look");
    EXPECT_EQ(Str(send, "android.intent.extra.SUBJECT"), "<none>");
    EXPECT_EQ(send.flags, 0) << "no read grant on this path";
    EXPECT_EQ(Java().liveReferences(), 0u);
}

TEST_F(ShareTest, AJavaErrorEndsTheAttemptWithALogLineAndNoLeftovers) {
    // The failure is set on the step that turns the file into a content address, so it strikes
    // after the capture was found and before an intent is started.
    Java().FailOn("android.support.v4.content.FileProvider", "getUriForFile", "java.lang.IllegalArgumentException");
    game::ZFollowUsMgr::Instance()->Share();
    // 60 frames are 1.1 game seconds. The look at 0.5 s finds the file and fails; the one at 1.0 s
    // would log a second line if the wait were still running.
    Frame(60);
    EXPECT_TRUE(Java().started().empty());
    EXPECT_EQ(Logged("share failed: java.lang.IllegalArgumentException: "
                     "android.support.v4.content.FileProvider.getUriForFile failed"),
              1)
        << "logged once: the wait ended with it";
    EXPECT_EQ(Java().liveReferences(), 0u);
}

TEST(ShareWithoutDataFolder, LogsAndSharesNothing) {
    // No data folder is configured here, unlike in the fixture above, so there is no place for the
    // picture.
    engine::Engine engine(testing_support::QuietConfig());
    CaptureRenderer renderer;
    engine.SetRenderer(&renderer);
    content::StartGameOrThrow(engine);
    engine.Frame(1.0 / 60);
    game::ZFollowUsMgr::Instance()->Share();
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
    // Not even a capture is requested: the missing folder is noticed before the renderer is asked.
    EXPECT_TRUE(renderer.asked.empty());
    EXPECT_TRUE(dynamic_cast<engine::DesktopJavaBridge&>(engine.platform().java()).started().empty());
    EXPECT_TRUE(testing_support::Logged(engine, engine::LogLevel::WARNING,
                                        "share: no data folder to write the picture to; nothing shared"));
}

} // namespace
