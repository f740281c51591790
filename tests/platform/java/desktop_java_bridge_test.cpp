// SPDX-License-Identifier: MIT
// The desktop Java model: what a share, a launch and a reminder leave behind, and how calls fail.
#include "platform/java/desktop_java_bridge.h"

#include <gtest/gtest.h>

#include "platform/packages/desktop_package_list.h"
#include "platform/url/fake_url_opener.h"

using namespace engine;
using Bridge = DesktopJavaBridge;

namespace {

// Drives a desktop model of Android's Java side the way game code would: look up a class, read its
// statics, build objects, call methods, then inspect what the bridge recorded. SharePicture walks
// the full share path, from a send intent through a content URI and a chooser to startActivity,
// and the share tests compare the started intents with the addresses that reached the fake URL
// opener. Two tables cover refusals, each failing row naming the Java exception it expects. The
// share and failure tests finish by checking that no object reference is alive, so the handles
// they use must be out of scope by then.
constexpr const char* kData = "/data/user/0/org.tinbounce.game/files";

class DesktopJavaBridgeTest : public ::testing::Test {
protected:
    DesktopJavaBridgeTest() : bridge(AppInfo{"org.tinbounce.game", kData}, urls) { urls.SetFileRoot(kData); }

    // The class handle is a temporary that dies with the statement, so only the activity handle is
    // left with the caller.
    JavaObject Activity() {
        return bridge.GetStatic(bridge.GetClass(JavaBridge::kPlayerClass), "currentActivity").object();
    }
    // The result is dereferenced unchecked, so `name` must be a static holding a string. An
    // unknown name throws earlier, in GetStatic. The numeric permission flag is therefore read
    // with GetStatic directly in SharePicture.
    std::string IntentStatic(const std::string& name) {
        return *bridge.GetStatic(bridge.GetClass("android.content.Intent"), name).getIf<std::string>();
    }
    // A send intent for the picture at `path` through the file provider, as the game builds it.
    void SharePicture(const std::string& path, const std::string& authority) {
        // The handles made from here on are locals, so they go away on return and equally when a
        // call throws. Callers can check liveReferences() straight afterwards.
        JavaObject activity = Activity();
        JavaObject intentClass = bridge.GetClass("android.content.Intent");
        JavaObject intent = bridge.NewObject("android.content.Intent");
        bridge.CallMethod(intent, "setAction", {IntentStatic("ACTION_SEND")});
        bridge.CallMethod(intent, "setType", {"image/png"});
        bridge.CallMethod(intent, "putExtra", {IntentStatic("EXTRA_TEXT"), ""});
        JavaObject provider = bridge.GetClass("android.support.v4.content.FileProvider");
        JavaObject context = bridge.CallMethod(activity, "getApplicationContext").object();
        JavaObject file = bridge.NewObject("java.io.File", {path});
        // The authority is first used here, before anything is started, so a share refused at this
        // point leaves no started intent behind.
        JavaObject uri = bridge.CallStatic(provider, "getUriForFile", {context, authority, file}).object();
        // A content URI is private to the app that owns it. On Android this flag lets the
        // receiving app read the picture.
        bridge.CallMethod(intent, "addFlags", {bridge.GetStatic(intentClass, "FLAG_GRANT_READ_URI_PERMISSION")});
        bridge.CallMethod(intent, "putExtra", {IntentStatic("EXTRA_STREAM"), uri});
        JavaObject chooser = bridge.CallStatic(intentClass, "createChooser", {intent, "Pick"}).object();
        // Started from the activity, not from the application context fetched above, which would
        // need the new-task flag (see StartFromTheApplicationWithoutNewTask below).
        bridge.CallMethod(activity, "startActivity", {chooser});
    }

    // Must stay above `bridge`, which is constructed with it: members are built in declaration
    // order and destroyed in reverse, so the opener outlives the bridge.
    FakeUrlOpener urls;
    Bridge bridge;
};

TEST_F(DesktopJavaBridgeTest, AShareThroughTheFileProviderOpensThePictureAndReleasesEveryReference) {
    SharePicture(std::string(kData) + "/shots/my shot.png", "org.tinbounce.game.provider");

    // Two intents were built but one was started: the chooser, which carries the send intent in
    // `inner`.
    ASSERT_EQ(bridge.started().size(), 1u);
    const Bridge::Intent& chooser = bridge.started()[0];
    EXPECT_EQ(chooser.action, "android.intent.action.CHOOSER");
    EXPECT_EQ(chooser.extras.at("android.intent.extra.TITLE"), Bridge::Arg(std::string("Pick")));
    // Fatal on purpose, since the next line dereferences `inner`.
    ASSERT_TRUE(chooser.inner);
    const Bridge::Intent& send = *chooser.inner;
    EXPECT_EQ(send.action, "android.intent.action.SEND");
    EXPECT_EQ(send.type, "image/png");
    // FLAG_GRANT_READ_URI_PERMISSION is 1 on Android, and it is the one flag SharePicture adds.
    EXPECT_EQ(send.flags, 1);
    // An empty text is still stored as an extra. If it were dropped, at() would throw.
    EXPECT_EQ(send.extras.at("android.intent.extra.TEXT"), Bridge::Arg(std::string()));
    const auto& stream = std::get<Bridge::Ref>(send.extras.at("android.intent.extra.STREAM"));
    EXPECT_EQ(stream.className, "android.net.Uri");
    // The data folder is replaced by the name "files", the slash between folders stays, and the
    // space turns into %20: <data>/shots/my shot.png becomes files/shots/my%20shot.png.
    EXPECT_EQ(stream.text, "content://org.tinbounce.game.provider/files/shots/my%20shot.png");
    // The desktop's "sharing app" is the picture viewer, given the file itself.
    EXPECT_EQ(urls.calls(), std::vector<std::string>{"file://" + std::string(kData) + "/shots/my%20shot.png"});
    // The started intents are still readable here while the count is zero, so the record does not
    // keep Java references alive.
    EXPECT_EQ(bridge.liveReferences(), 0u);
}

// One share attempt. `error` is the full Java class name of the expected exception, and `name`
// becomes the test's suffix.
struct ProviderCase {
    const char* name;
    std::string path, authority, error; // empty error: a content URI comes back
};
// GoogleTest finds this overload by argument type and prints the case name instead of the struct's
// raw bytes.
void PrintTo(const ProviderCase& c, std::ostream* os) { *os << c.name; }

class FileProviderTest : public DesktopJavaBridgeTest, public ::testing::WithParamInterface<ProviderCase> {};

TEST_P(FileProviderTest, GrantsOnlyFilesOfTheDataFolderUnderTheAppsAuthority) {
    const ProviderCase& c = GetParam();
    if (c.error.empty()) {
        EXPECT_NO_THROW(SharePicture(c.path, c.authority));
        EXPECT_EQ(bridge.started().size(), 1u);
    } else {
        try {
            SharePicture(c.path, c.authority);
            // Reached when the share wrongly succeeds. The failure is not fatal, so the checks
            // after the try still run.
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), c.error);
        }
        // A refused share must have no effect at all: nothing recorded as started and nothing
        // handed to the opener.
        EXPECT_TRUE(bridge.started().empty());
        EXPECT_TRUE(urls.calls().empty());
    }
    EXPECT_EQ(bridge.liveReferences(), 0u);
}

// EscapesUpwards begins with the data folder's text, yet its two ".." steps lead to
// /data/user/0/secret, so a plain prefix comparison would let it through. BarePackageId lacks the
// ".provider" ending, and TheFolderItself names the folder rather than something in it.
INSTANTIATE_TEST_SUITE_P(
    Table, FileProviderTest,
    ::testing::Values(ProviderCase{"Inside", std::string(kData) + "/a.png", "org.tinbounce.game.provider", ""},
                      ProviderCase{"OtherAuthority", std::string(kData) + "/a.png", "org.other.provider",
                                   "java.lang.IllegalArgumentException"},
                      ProviderCase{"BarePackageId", std::string(kData) + "/a.png", "org.tinbounce.game",
                                   "java.lang.IllegalArgumentException"},
                      ProviderCase{"Outside", "/etc/passwd", "org.tinbounce.game.provider",
                                   "java.lang.IllegalArgumentException"},
                      ProviderCase{"EscapesUpwards", std::string(kData) + "/../../secret",
                                   "org.tinbounce.game.provider", "java.lang.IllegalArgumentException"},
                      ProviderCase{"TheFolderItself", kData, "org.tinbounce.game.provider",
                                   "java.lang.IllegalArgumentException"},
                      ProviderCase{"Relative", "a.png", "org.tinbounce.game.provider",
                                   "java.lang.IllegalArgumentException"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DesktopJavaBridgeTest, RecordsEveryCallWithItsPlainArgumentsAndKinds) {
    JavaObject cls = bridge.GetClass(JavaBridge::kNotificationPluginClass);
    bridge.CallStatic(cls, "CancelNotification", {int32_t(1)});
    JavaObject intent = bridge.NewObject("android.content.Intent", {"act"});
    bridge.CallMethod(intent, "putExtra", {"k", int64_t(5)});
    const auto calls = bridge.TakeCalls();
    // The four entries are the class lookup, the static call, the constructor and the method call,
    // in that order. NewObject adds no class lookup of its own.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].method, "<class>");
    EXPECT_EQ(calls[1].className, JavaBridge::kNotificationPluginClass);
    EXPECT_EQ(calls[1].args, std::vector<Bridge::Arg>{int32_t(1)});
    EXPECT_EQ(calls[2].method, "<init>");
    // An int and a long are different Java types and stay apart in the record.
    EXPECT_EQ(calls[3].args[1], Bridge::Arg(int64_t(5)));
    // The number is equal but the kind differs, and that alone makes the two arguments unequal.
    EXPECT_NE(calls[3].args[1], Bridge::Arg(int32_t(5)));
    // TakeCalls hands over the record and empties it, so a second take finds nothing.
    EXPECT_TRUE(bridge.TakeCalls().empty());
}

TEST_F(DesktopJavaBridgeTest, InstalledPackagesGiveLaunchIntentsThatStartThem) {
    auto list = std::make_unique<DesktopPackageList>(std::set<std::string>{"com.example.other"});
    // Taken before the move, because the bridge owns the list afterwards and the test still has to
    // read launched() from it.
    DesktopPackageList* packages = list.get();
    bridge.SetPackages(std::move(list));
    JavaObject activity = Activity();
    JavaObject pm = bridge.CallMethod(activity, "getPackageManager").object();
    // A package that is not installed yields a null object, not an exception, so callers have to
    // test for null before starting it.
    EXPECT_TRUE(bridge.CallMethod(pm, "getLaunchIntentForPackage", {"com.example.missing"}).isNull());
    JavaObject launch = bridge.CallMethod(pm, "getLaunchIntentForPackage", {"com.example.other"}).object();
    ASSERT_FALSE(launch.isNull());
    bridge.CallMethod(activity, "startActivity", {launch});
    EXPECT_EQ(packages->launched(), std::vector<std::string>{"com.example.other"});
    // The start shows up in both places: the package list is asked to launch, and the bridge
    // records the intent.
    EXPECT_EQ(bridge.started().at(0).package, "com.example.other");
}

TEST_F(DesktopJavaBridgeTest, ReminderPluginKeepsPendingNotificationsByIdAndChecksTheSignature) {
    JavaObject cls = bridge.GetClass(JavaBridge::kNotificationPluginClass);
    // The kinds matter as much as the values. The second argument is the delay and has to be a
    // 64-bit long; the 0xFF4444 further on is the colour.
    const std::vector<JavaValue> args = {int32_t(1), int64_t(100000), "T", "X", "X", int32_t(1), int32_t(1),
                                         int32_t(1), "", "small", int32_t(0xFF4444), int32_t(0), "Act"};
    bridge.CallStatic(cls, "SetNotification", args);
    ASSERT_EQ(bridge.notifications().count(1), 1u);
    EXPECT_EQ(bridge.notifications().at(1).delay, 100000);
    EXPECT_EQ(bridge.notifications().at(1).color, 0xFF4444);
    // Only the kind of one argument changes while its value stays 100000, so a refusal can come
    // from nothing but the signature check.
    std::vector<JavaValue> wrong = args;
    wrong[1] = int32_t(100000); // an int where the plugin takes a long
    EXPECT_THROW(bridge.CallStatic(cls, "SetNotification", wrong), JavaException);
    bridge.CallStatic(cls, "CancelNotification", {int32_t(1)});
    EXPECT_TRUE(bridge.notifications().empty());
}

// `call` gets a fresh bridge and is expected to throw. `javaClass` is the exception's full Java
// name.
struct FailureCase {
    const char* name;
    std::function<void(Bridge&)> call;
    std::string javaClass;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class BridgeFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BridgeFailureTest, ThrowsTheJavaExceptionAndLeaksNoReference) {
    FakeUrlOpener urls;
    // Built per case rather than shared, so a failure armed with FailOn cannot spill into another
    // row.
    Bridge bridge(AppInfo{"org.tinbounce.game", kData}, urls);
    try {
        GetParam().call(bridge);
        ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), GetParam().javaClass) << e.what();
    }
    // Handles created inside the lambda were destroyed while the exception unwound, so a count
    // above zero means the bridge kept one.
    EXPECT_EQ(bridge.liveReferences(), 0u);
}

// The table's lambdas capture nothing and see only the bridge passed to them, so they cannot use
// the fixture's Activity().
JavaObject ActivityOf(Bridge& b) {
    return b.GetStatic(b.GetClass(JavaBridge::kPlayerClass), "currentActivity").object();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BridgeFailureTest,
    ::testing::Values(
        FailureCase{"UnknownClass", [](Bridge& b) { b.GetClass("com.nowhere.Thing"); },
                    "java.lang.ClassNotFoundException"},
        FailureCase{"UnknownField",
                    [](Bridge& b) { b.GetStatic(b.GetClass("android.content.Intent"), "ACTION_NOPE"); },
                    "java.lang.NoSuchFieldError"},
        FailureCase{"WrongSignature",
                    [](Bridge& b) { b.CallMethod(b.NewObject("android.content.Intent"), "setType", {int32_t(3)}); },
                    "java.lang.NoSuchMethodError"},
        FailureCase{"NullTarget", [](Bridge& b) { b.CallMethod(JavaObject(), "getPackageName"); },
                    "java.lang.NullPointerException"},
        FailureCase{"StaticOnAnObject",
                    [](Bridge& b) { b.CallStatic(b.NewObject("android.content.Intent"), "createChooser"); },
                    "java.lang.IllegalArgumentException"},
        FailureCase{"NothingHandlesTheIntent",
                    [](Bridge& b) {
                        // Starting from the activity rules out the new-task error, leaving the
                        // unknown action "x.y" as the reason for the failure.
                        JavaObject activity = ActivityOf(b);
                        b.CallMethod(activity, "startActivity", {b.NewObject("android.content.Intent", {"x.y"})});
                    },
                    "android.content.ActivityNotFoundException"},
        FailureCase{"StartFromTheApplicationWithoutNewTask",
                    [](Bridge& b) {
                        // On Android, a start from outside an activity needs the new-task flag.
                        // The intent below does not set it.
                        JavaObject app = b.CallMethod(ActivityOf(b), "getApplicationContext").object();
                        b.CallMethod(app, "startActivity",
                                     {b.NewObject("android.content.Intent", {"android.intent.action.SEND"})});
                    },
                    "android.util.AndroidRuntimeException"},
        FailureCase{"InjectedFailure",
                    [](Bridge& b) {
                        // Armed before the call. The same setType with "image/png" succeeds in
                        // SharePicture, so the exception can only come from the injection.
                        b.FailOn("android.content.Intent", "setType", "java.lang.IllegalStateException");
                        b.CallMethod(b.NewObject("android.content.Intent"), "setType", {"image/png"});
                    },
                    "java.lang.IllegalStateException"}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
