// SPDX-License-Identifier: MIT
// The desktop model of the Android classes the game reaches through the Java bridge.
//
// Depends on: a URL opener to show shared pictures and web streams, a DesktopPackages list for installed
// packages. Cannot: run real Java, show notifications, or offer a choice of apps (a chooser starts its
// intent at once).
#include "platform/java/desktop_java_bridge.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "platform/packages/desktop_package_list.h"
#include "platform/url/url_encoding.h"
#include "platform/url/url_opener.h"

namespace engine {

namespace {

// Imitates a small set of Android classes in memory. A call is matched by class, method name and
// argument type letters, and then works on State, where references are ids in one table that Deref
// resolves. Creating, calling and reading statics go through Record first, so a call that throws
// is still logged and scripted failures strike there. startActivity stores a snapshot of the
// intent and hands it to Start, which opens an address, launches a package, logs a text share or
// throws. Problems on the Java side surface as JavaException with a Java class name.
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kUri = "android.net.Uri";
constexpr const char* kFile = "java.io.File";
constexpr const char* kFileProvider = "android.support.v4.content.FileProvider";
constexpr const char* kActivity = "android.app.Activity";
constexpr const char* kApplication = "android.app.Application";
constexpr const char* kPackageManager = "android.content.pm.PackageManager";

constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kActionView = "android.intent.action.VIEW";
constexpr const char* kActionMain = "android.intent.action.MAIN";
constexpr const char* kActionChooser = "android.intent.action.CHOOSER";
constexpr const char* kExtraIntent = "android.intent.extra.INTENT";
constexpr const char* kExtraTitle = "android.intent.extra.TITLE";
constexpr const char* kExtraStream = "android.intent.extra.STREAM";
constexpr int32_t kFlagGrantRead = 0x00000001;
constexpr int32_t kFlagNewTask = 0x10000000;

// Built on first use and read by GetStatic. The flags are int32_t values so that one read from
// here fits the "I" place of addFlags.
const std::map<std::string, JavaValue>& IntentStatics() {
    static const std::map<std::string, JavaValue> kStatics = {
        {"ACTION_SEND", kActionSend},
        {"ACTION_VIEW", kActionView},
        {"ACTION_MAIN", kActionMain},
        {"ACTION_CHOOSER", kActionChooser},
        {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
        {"EXTRA_TEXT", "android.intent.extra.TEXT"},
        {"EXTRA_STREAM", kExtraStream},
        {"EXTRA_TITLE", kExtraTitle},
        {"EXTRA_INTENT", kExtraIntent},
        {"FLAG_GRANT_READ_URI_PERMISSION", kFlagGrantRead},
        {"FLAG_ACTIVITY_NEW_TASK", kFlagNewTask},
    };
    return kStatics;
}

[[noreturn]] void Throw(const std::string& javaClass, const std::string& message) {
    throw JavaException(javaClass, message);
}

// Without a current engine there is no log to write to, and the text is dropped.
void Say(LogLevel level, const std::string& text) {
    if (Engine* engine = Engine::CurrentOrNull()) engine->log().Write(level, text);
}

// The type letters of Java signatures: Z boolean, I int, J long, D double, S String, L object.
char TypeLetter(const JavaValue& v) {
    const auto& s = v.storage();
    // The numbers are positions in JavaValue's variant. ToArg relies on the same order, so a
    // change to the alternatives must be carried into both switches.
    switch (s.index()) {
    case 1: return 'Z';
    case 2: return 'I';
    case 3: return 'J';
    case 4: return 'D';
    case 5: return 'S';
    case 6: return 'L';
    default: return 'V';
    }
}

// Whether args fit `signature`; an 'L' or 'S' place also takes null.
bool Fits(const std::vector<JavaValue>& args, std::string_view signature) {
    // The match is exact, with no widening as Java would do: an int in a 'J' place does not fit,
    // so a delay has to arrive as int64_t.
    if (args.size() != signature.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        const char have = TypeLetter(args[i]);
        const char want = signature[i];
        // A null object reference has the letter 'L', so without this exception it would be
        // refused where a string is wanted. Number and boolean places stay strict.
        const bool nullable = want == 'L' || want == 'S';
        if (have != want && !(nullable && args[i].isNull())) return false;
    }
    return true;
}

// Spells the argument types for the NoSuchMethodError text: ("a", 5) as string and int gives "SI".
std::string Letters(const std::vector<JavaValue>& args) {
    std::string out;
    for (const JavaValue& a : args) out += TypeLetter(a);
    return out;
}

// Null reads as an empty string, so callers that must tell the two apart test isNull() first. The
// index is not checked here; callers establish the argument count beforehand. The static gives the
// returned reference something lasting to point to.
const std::string& Str(const std::vector<JavaValue>& args, size_t i) {
    static const std::string kEmpty;
    const std::string* s = args[i].getIf<std::string>();
    return s ? *s : kEmpty;
}

// The lexically normal absolute form of `path`; empty when it is relative.
std::filesystem::path Normal(const std::string& path) {
    std::filesystem::path p(path);
    if (!p.is_absolute()) return {};
    // Works on the text alone: "." and ".." are folded without touching the disk, so the file need
    // not exist and links are not followed.
    return p.lexically_normal();
}

// `path` relative to `root` when it lies inside it ("a/b.png"); empty otherwise.
std::string Inside(const std::string& root, const std::string& path) {
    const std::filesystem::path r = Normal(root), p = Normal(path);
    if (r.empty() || p.empty()) return {};
    const std::filesystem::path rel = p.lexically_relative(r);
    // With root "/data", the path "/data/a/../b.png" gives "b.png". "/data/../etc/x" becomes
    // "/etc/x", whose relative form "../etc/x" starts with ".." and is refused; the root itself
    // gives "." and is refused too.
    if (rel.empty() || rel == "." || *rel.begin() == "..") return {};
    // The generic form uses '/' on each platform, as the content address built from it needs.
    return rel.generic_string();
}

} // namespace

// Owned through a shared_ptr so that release callbacks can watch it weakly: a JavaObject may
// outlive the bridge, and its release then finds nothing to do.
struct DesktopJavaBridge::State {
    // One shape serves all the modelled classes; cls decides which text keys matter, such as "uri"
    // for a Uri or "path" for a File. Several references may share one Obj, so a change made
    // through one shows through the others.
    struct Obj {
        std::string cls;
        std::map<std::string, std::string> text; // action, type, data, package, uri, path
        std::map<std::string, JavaValue> extras;
        int32_t flags = 0;
    };

    AppInfo app;
    // Asked again at each opening, and may return null, in which case nothing is opened.
    std::function<UrlOpener*()> urls;
    std::string notificationClass;
    std::unique_ptr<DesktopPackages> packages = std::make_unique<DesktopPackageList>();
    std::map<uint64_t, std::pair<std::string, std::shared_ptr<Obj>>> refs; // class refs hold no object
    // Ids count up and are not handed out again, so a stale reference cannot come to mean a newer
    // object. No entry has id 0.
    uint64_t nextId = 1;
    std::vector<Call> calls;
    std::vector<Intent> started;
    std::map<int32_t, Notification> notifications;
    // Class and method name to the Java exception class that Record throws for them.
    std::map<std::pair<std::string, std::string>, std::string> failures;
    // This and the next two objects exist once per bridge; handing one out makes a new reference
    // to the same object.
    std::shared_ptr<Obj> activity = std::make_shared<Obj>(Obj{kActivity, {}, {}, 0});
    std::shared_ptr<Obj> application = std::make_shared<Obj>(Obj{kApplication, {}, {}, 0});
    std::shared_ptr<Obj> packageManager = std::make_shared<Obj>(Obj{kPackageManager, {}, {}, 0});
    // Set by the constructor. It is weak because a shared_ptr to itself would keep State alive for
    // good.
    std::weak_ptr<State> self;

    bool KnownClass(const std::string& name) const {
        // The static set is shared by all bridges, so the notification class, which is configured
        // per bridge, is compared separately below.
        static const std::set<std::string> kClasses = {kIntent,   kUri,         kFile,          kFileProvider,
                                                       kActivity, kApplication, kPackageManager};
        return kClasses.count(name) || name == JavaBridge::kPlayerClass || name == notificationClass;
    }

    // A null obj makes a class reference. Each call takes a new id even for an object already in
    // the table, so references to it are released one by one and the object lives on until its
    // last holder goes.
    JavaObject NewRef(const std::string& cls, std::shared_ptr<Obj> obj) {
        const uint64_t id = nextId++;
        // Must be read before obj is moved into the table, after which it would be null for
        // objects as well.
        const bool isClass = obj == nullptr;
        refs.emplace(id, std::make_pair(cls, std::move(obj)));
        std::weak_ptr<State> weak = self;
        return JavaObject(id, cls, isClass, [weak](uint64_t released) {
            if (auto state = weak.lock()) {
                auto it = state->refs.find(released);
                if (it == state->refs.end()) return;
                // The object may hold references of its own; let them go after the table is consistent.
                auto keep = std::move(it->second.second);
                state->refs.erase(it);
            }
        });
    }

    // Gives back the object behind a reference. A null reference throws NullPointerException; an
    // unknown id, or a class reference, which has no object, throws IllegalStateException. The
    // returned shared_ptr keeps the object alive even if its reference is released during the
    // call.
    std::shared_ptr<Obj> Deref(const JavaObject& o, const std::string& what) {
        if (o.isNull()) Throw("java.lang.NullPointerException", what + " on a null object reference");
        auto it = refs.find(o.id());
        if (it == refs.end() || !it->second.second)
            Throw("java.lang.IllegalStateException", what + " on a released or foreign reference");
        return it->second.second;
    }

    Arg ToArg(const JavaValue& v) const {
        const auto& s = v.storage();
        switch (s.index()) {
        case 1: return std::get<bool>(s);
        case 2: return std::get<int32_t>(s);
        case 3: return std::get<int64_t>(s);
        case 4: return std::get<double>(s);
        case 5: return std::get<std::string>(s);
        case 6: {
            const JavaObject& o = std::get<JavaObject>(s);
            if (o.isNull()) return std::monostate{};
            // The log holds the id, class and text in place of the JavaObject, so recorded calls
            // do not keep references alive. The text is taken now and does not follow later
            // changes to the object.
            Ref ref{o.id(), o.className(), {}};
            auto it = refs.find(o.id());
            if (it != refs.end() && it->second.second) ref.text = TextOf(*it->second.second);
            return ref;
        }
        default: return std::monostate{};
        }
    }

    // The one string that stands for an object in the log and when a Uri is passed on: address,
    // path or action. Other classes have none and give an empty string.
    static std::string TextOf(const Obj& obj) {
        if (obj.cls == kUri) return obj.text.count("uri") ? obj.text.at("uri") : "";
        if (obj.cls == kFile) return obj.text.count("path") ? obj.text.at("path") : "";
        if (obj.cls == kIntent) return obj.text.count("action") ? obj.text.at("action") : "";
        return {};
    }

    // Logs the call before looking for a scripted failure, so a call that was made to fail still
    // appears in calls(). The failure entry is not used up: the same call throws again next time.
    void Record(const std::string& cls, const std::string& method, const std::vector<JavaValue>& args) {
        Call call{cls, method, {}};
        for (const JavaValue& a : args) call.args.push_back(ToArg(a));
        calls.push_back(std::move(call));
        auto f = failures.find({cls, method});
        if (f != failures.end()) Throw(f->second, cls + "." + method + " failed");
    }

    [[noreturn]] static void NoMethod(const std::string& cls, const std::string& method,
                                      const std::vector<JavaValue>& args) {
        Throw("java.lang.NoSuchMethodError", cls + "." + method + " with (" + Letters(args) + ")");
    }

    // Copies the intent's present state, so setters called later and references released later
    // leave the history in started() as it was.
    Intent Snapshot(const Obj& obj) const {
        Intent out;
        auto get = [&](const char* key) { return obj.text.count(key) ? obj.text.at(key) : std::string(); };
        out.action = get("action");
        out.type = get("type");
        out.data = get("data");
        out.package = get("package");
        out.flags = obj.flags;
        for (const auto& [key, value] : obj.extras) {
            out.extras[key] = ToArg(value);
            if (key == kExtraIntent) {
                // A chooser carries its target as an extra. Recursion copies that target into
                // inner; when its reference has no object in the table, inner stays unset.
                const JavaObject inner = value.object();
                auto it = refs.find(inner.id());
                if (it != refs.end() && it->second.second)
                    out.inner = std::make_shared<Intent>(Snapshot(*it->second.second));
            }
        }
        return out;
    }

    // ---- the classes' methods ----

    JavaValue IntentMethod(const std::shared_ptr<Obj>& self_, const std::string& m, const std::vector<JavaValue>& a) {
        Obj& obj = *self_;
        // Setters return the intent itself, as in Java, through a new reference to the same
        // object. Callers can chain them or ignore the result, which then releases just its own
        // entry.
        auto chain = [&] { return JavaValue(NewRef(kIntent, self_)); };
        if ((m == "setAction" || m == "setType" || m == "setPackage") && Fits(a, "S")) {
            const std::string key = m == "setAction" ? "action" : m == "setType" ? "type" : "package";
            obj.text[key] = Str(a, 0);
            return chain();
        }
        if (m == "setData" && Fits(a, "L")) {
            // Keeps the address text and not the Uri, whose reference may go after this call. Null
            // stores an empty address, which Start treats as no data.
            obj.text["data"] = a[0].isNull() ? "" : TextOf(*Deref(a[0].object(), "setData"));
            return chain();
        }
        // Fits is not used because the value may have any type; only the key must be a string.
        if (m == "putExtra" && a.size() == 2 && TypeLetter(a[0]) == 'S') {
            // Stores the value itself, so an object passed as an extra keeps its reference in the
            // table for as long as the intent holds it. A second value for the same key replaces
            // the first.
            obj.extras.insert_or_assign(Str(a, 0), a[1]);
            return chain();
        }
        if ((m == "addFlags" || m == "setFlags") && Fits(a, "I")) {
            const int32_t f = *a[0].getIf<int32_t>();
            // With 0x10000000 already set, addFlags(1) gives 0x10000001, while setFlags(1) leaves
            // 1.
            obj.flags = m == "addFlags" ? obj.flags | f : f;
            return chain();
        }
        if ((m == "getAction" || m == "getType" || m == "getPackage") && a.empty()) {
            const std::string key = m == "getAction" ? "action" : m == "getType" ? "type" : "package";
            return obj.text.count(key) ? JavaValue(obj.text[key]) : JavaValue(JavaObject());
        }
        if (m == "getFlags" && a.empty()) return obj.flags;
        if (m == "getStringExtra" && Fits(a, "S")) {
            auto it = obj.extras.find(Str(a, 0));
            // An extra of another type reads as null, the same as a missing one, and does not
            // throw.
            return it != obj.extras.end() && it->second.is<std::string>() ? it->second : JavaValue(JavaObject());
        }
        NoMethod(kIntent, m, a);
    }

    // Serves both the activity and the application. They differ in startActivity, where obj.cls
    // decides whether the new-task flag is required.
    JavaValue ContextMethod(const Obj& obj, const std::string& m, const std::vector<JavaValue>& a) {
        if (m == "getApplicationContext" && a.empty()) return NewRef(kApplication, application);
        if (m == "getPackageName" && a.empty()) return app.packageId;
        if (m == "getPackageManager" && a.empty()) return NewRef(kPackageManager, packageManager);
        if (m == "startActivity" && Fits(a, "L")) {
            if (a[0].isNull()) Throw("java.lang.NullPointerException", "startActivity with a null intent");
            auto intent = Deref(a[0].object(), "startActivity");
            if (intent->cls != kIntent) NoMethod(obj.cls, m, a);
            // Outside an activity Android insists on a new task.
            if (obj.cls == kApplication && !(intent->flags & kFlagNewTask))
                Throw("android.util.AndroidRuntimeException",
                      "Calling startActivity() from outside of an Activity context requires the "
                      "FLAG_ACTIVITY_NEW_TASK flag");
            // Stored before Start, which may throw, so started() also shows intents that nothing
            // could handle. An intent refused for its missing flag is not among them.
            started.push_back(Snapshot(*intent));
            Start(*intent);
            return {};
        }
        NoMethod(obj.cls, m, a);
    }

    // Chooses by action. Whatever no branch takes, including a VIEW without data or a MAIN without
    // a package, falls through to the exception at the end.
    void Start(const Obj& intent) {
        auto get = [&](const char* key) { return intent.text.count(key) ? intent.text.at(key) : std::string(); };
        const std::string action = get("action");
        if (action == kActionChooser) {
            auto it = intent.extras.find(kExtraIntent);
            if (it == intent.extras.end() || it->second.isNull())
                Throw("android.content.ActivityNotFoundException", "a chooser without a target intent");
            // No apps to choose from on a desktop: the target goes to the one that handles it.
            Start(*Deref(it->second.object(), "createChooser target"));
            return;
        }
        if (action == kActionSend) {
            auto it = intent.extras.find(kExtraStream);
            // putExtra may have stored null under this key, so finding the key is not enough to
            // have a picture.
            if (it == intent.extras.end() || it->second.isNull()) {
                Say(LogLevel::INFO, "share: text only; nothing to show on this desktop");
                return;
            }
            OpenStream(TextOf(*Deref(it->second.object(), "EXTRA_STREAM")));
            return;
        }
        if (action == kActionMain && !get("package").empty()) {
            // Completes what getLaunchIntentForPackage began: that method fills in the MAIN action
            // and the package name, and the launch happens here.
            if (!packages->Launch(get("package")))
                Throw("android.content.ActivityNotFoundException", "cannot start " + get("package"));
            return;
        }
        if (action == kActionView && !get("data").empty()) {
            if (UrlOpener* opener = urls()) opener->Open(get("data"));
            return;
        }
        Throw("android.content.ActivityNotFoundException",
              "No Activity found to handle Intent { act=" + action + " }");
    }

    void OpenStream(const std::string& address) {
        const std::string prefix = "content://" + app.packageId + ".provider/files/";
        std::string url = address;
        if (address.rfind(prefix, 0) == 0) {
            const auto rel = PercentDecode(address.substr(prefix.size()));
            if (!rel) Throw("java.io.FileNotFoundException", "malformed content address " + address);
            const std::string path = app.dataDir + "/" + *rel;
            Say(LogLevel::INFO, "share: showing " + path);
            url = "file://" + PercentEncode(path, "/");
        } else if (address.rfind("content://", 0) == 0) {
            Throw("java.lang.SecurityException", "no provider grants " + address);
        }
        if (UrlOpener* opener = urls()) opener->Open(url);
    }

    JavaValue UriFromFile(const std::vector<JavaValue>& a) {
        if (!Fits(a, "LSL")) NoMethod(kFileProvider, "getUriForFile", a);
        auto context = Deref(a[0].object(), "getUriForFile");
        // Fits has shown just that this is an object, so its class is checked here; the file
        // argument gets the same treatment below.
        if (context->cls != kActivity && context->cls != kApplication) NoMethod(kFileProvider, "getUriForFile", a);
        const std::string authority = Str(a, 1);
        // The authority must be the one OpenStream builds its prefix from, or the address made
        // here could not be opened again.
        if (authority != app.packageId + ".provider")
            Throw("java.lang.IllegalArgumentException",
                  "Couldn't find meta-data for provider with authority " + authority);
        auto file = Deref(a[2].object(), "getUriForFile");
        if (file->cls != kFile) NoMethod(kFileProvider, "getUriForFile", a);
        const std::string path = TextOf(*file);
        // An empty data directory and a file outside it both end as an empty rel, and so in the
        // same exception.
        const std::string rel = app.dataDir.empty() ? std::string() : Inside(app.dataDir, path);
        if (rel.empty())
            Throw("java.lang.IllegalArgumentException", "Failed to find configured root that contains " + path);
        auto uri = std::make_shared<Obj>(Obj{kUri, {{"uri", "content://" + authority + "/files/" +
                                                                PercentEncode(rel, "/")}},
                                             {}, 0});
        return NewRef(kUri, uri);
    }

    JavaValue Notify(const std::string& m, const std::vector<JavaValue>& a) {
        // The 13 letters fix places 0 to 12 read below: place 0 is the id, place 1 the 64-bit
        // delay. Changing the signature means renumbering those reads.
        if (m == "SetNotification" && Fits(a, "IJSSSIIISSIIS")) {
            // Dereferences without a test, as Fits has already proved that the 'I' places hold an
            // int32_t.
            auto i32 = [&](size_t i) { return *a[i].getIf<int32_t>(); };
            Notification n;
            n.delay = *a[1].getIf<int64_t>();
            n.title = Str(a, 2);
            n.text = Str(a, 3);
            n.ticker = Str(a, 4);
            n.sound = i32(5);
            n.vibrate = i32(6);
            n.lights = i32(7);
            n.bigIcon = Str(a, 8);
            n.smallIcon = Str(a, 9);
            n.color = i32(10);
            n.executeMode = i32(11);
            n.activityClass = Str(a, 12);
            // An id in use is overwritten, so the map holds the latest settings per id. The delay
            // is merely recorded; an entry stays until it is cancelled or replaced.
            notifications.insert_or_assign(i32(0), std::move(n));
            return {};
        }
        if (m == "CancelNotification" && Fits(a, "I")) {
            // Cancelling an id that was not set erases nothing and is no error.
            notifications.erase(*a[0].getIf<int32_t>());
            return {};
        }
        NoMethod(notificationClass, m, a);
    }
};

// Captures the opener by reference, so it must outlive the bridge's use of it.
DesktopJavaBridge::DesktopJavaBridge(AppInfo app, UrlOpener& urls, std::string notificationClass)
    : DesktopJavaBridge(std::move(app), [&urls] { return &urls; }, std::move(notificationClass)) {}

DesktopJavaBridge::DesktopJavaBridge(AppInfo app, std::function<UrlOpener*()> urls, std::string notificationClass)
    : state_(std::make_shared<State>()) {
    state_->app = std::move(app);
    state_->urls = std::move(urls);
    state_->notificationClass = std::move(notificationClass);
    // Possible only once the shared_ptr exists, and needed before the first NewRef: with self
    // unset, release callbacks would hold an empty pointer and entries would never leave the
    // table.
    state_->self = state_;
}

DesktopJavaBridge::~DesktopJavaBridge() = default;

// The request is logged as "<class>" even when the name is unknown and the lookup throws.
JavaObject DesktopJavaBridge::GetClass(const std::string& className) {
    State& s = *state_;
    s.Record(className, "<class>", {});
    if (!s.KnownClass(className)) Throw("java.lang.ClassNotFoundException", className);
    return s.NewRef(className, nullptr);
}

// Logged as "<init>". An Intent takes no argument or an action, where null becomes an empty
// action; a File needs a path that is not null. A known class without a constructor here, such as
// Uri, throws NoSuchMethodError, an unknown one ClassNotFoundException.
JavaObject DesktopJavaBridge::NewObject(const std::string& className, const std::vector<JavaValue>& args) {
    State& s = *state_;
    s.Record(className, "<init>", args);
    if (!s.KnownClass(className)) Throw("java.lang.ClassNotFoundException", className);
    if (className == kIntent && (Fits(args, "") || Fits(args, "S"))) {
        auto obj = std::make_shared<State::Obj>(State::Obj{kIntent, {}, {}, 0});
        if (!args.empty()) obj->text["action"] = Str(args, 0);
        return s.NewRef(kIntent, obj);
    }
    if (className == kFile && Fits(args, "S") && !args[0].isNull())
        return s.NewRef(kFile, std::make_shared<State::Obj>(State::Obj{kFile, {{"path", Str(args, 0)}}, {}, 0}));
    State::NoMethod(className, "<init>", args);
}

JavaValue DesktopJavaBridge::CallMethod(const JavaObject& target, const std::string& method,
                                        const std::vector<JavaValue>& args) {
    State& s = *state_;
    // Comes before Deref, so a call on a released reference is logged before it throws.
    s.Record(target.className(), method, args);
    auto obj = s.Deref(target, method);
    if (obj->cls == kIntent) return s.IntentMethod(obj, method, args);
    if (obj->cls == kActivity || obj->cls == kApplication) return s.ContextMethod(*obj, method, args);
    if (obj->cls == kUri && (method == "toString") && args.empty()) return State::TextOf(*obj);
    if (obj->cls == kUri && method == "getScheme" && args.empty()) {
        const std::string text = State::TextOf(*obj);
        const size_t colon = text.find(':');
        return colon == std::string::npos ? JavaValue(JavaObject()) : JavaValue(text.substr(0, colon));
    }
    if (obj->cls == kFile && (method == "getPath" || method == "getAbsolutePath") && args.empty())
        return State::TextOf(*obj);
    if (obj->cls == kFile && method == "exists" && args.empty()) {
        std::error_code ec;
        // The error_code form returns false when the file cannot be examined, where the plain form
        // would throw a C++ exception into code expecting Java ones.
        return std::filesystem::exists(State::TextOf(*obj), ec);
    }
    if (obj->cls == kPackageManager && method == "getLaunchIntentForPackage" && Fits(args, "S")) {
        if (args[0].isNull()) Throw("java.lang.NullPointerException", "getLaunchIntentForPackage(null)");
        // A package that is not installed gives null and not an exception, so callers must test
        // the result before starting it.
        if (!s.packages->IsInstalled(Str(args, 0))) return JavaObject();
        auto intent = std::make_shared<State::Obj>(
            State::Obj{kIntent, {{"action", kActionMain}, {"package", Str(args, 0)}}, {}, kFlagNewTask});
        return s.NewRef(kIntent, intent);
    }
    State::NoMethod(obj->cls, method, args);
}

JavaValue DesktopJavaBridge::CallStatic(const JavaObject& cls, const std::string& method,
                                        const std::vector<JavaValue>& args) {
    State& s = *state_;
    s.Record(cls.className(), method, args);
    // An object reference has a class name too and would match the branches below, so the kind of
    // reference is checked first.
    if (!cls.isClass()) Throw("java.lang.IllegalArgumentException", method + " called on an object, not a class");
    const std::string& name = cls.className();
    if (name == kUri && method == "parse" && Fits(args, "S")) {
        if (args[0].isNull()) Throw("java.lang.NullPointerException", "Uri.parse(null)");
        return s.NewRef(kUri, std::make_shared<State::Obj>(State::Obj{kUri, {{"uri", Str(args, 0)}}, {}, 0}));
    }
    if (name == kIntent && method == "createChooser" && Fits(args, "LS")) {
        auto chooser = std::make_shared<State::Obj>(State::Obj{kIntent, {{"action", kActionChooser}}, {}, 0});
        // The target may be null, as an 'L' place allows it; the exception for that comes from
        // Start, when the chooser is started.
        chooser->extras.insert_or_assign(kExtraIntent, args[0]);
        chooser->extras.insert_or_assign(kExtraTitle, args[1]);
        return s.NewRef(kIntent, chooser);
    }
    if (name == kFileProvider && method == "getUriForFile") return s.UriFromFile(args);
    if (name == s.notificationClass) return s.Notify(method, args);
    State::NoMethod(name, method, args);
}

JavaValue DesktopJavaBridge::GetStatic(const JavaObject& cls, const std::string& field) {
    State& s = *state_;
    // The prefix keeps field reads apart from methods in the log and in FailOn, where
    // "<get>currentActivity" names this field.
    s.Record(cls.className(), "<get>" + field, {});
    if (!cls.isClass()) Throw("java.lang.IllegalArgumentException", field + " read on an object, not a class");
    if (cls.className() == kPlayerClass && field == "currentActivity") return s.NewRef(kActivity, s.activity);
    if (cls.className() == kIntent) {
        auto it = IntentStatics().find(field);
        if (it != IntentStatics().end()) return it->second;
    }
    Throw("java.lang.NoSuchFieldError", cls.className() + "." + field);
}

void DesktopJavaBridge::SetPackages(std::unique_ptr<DesktopPackages> packages) {
    // Null is ignored, because Start, the launch lookup and packages() dereference the pointer
    // without a test.
    if (packages) state_->packages = std::move(packages);
}

// The reference is good until SetPackages replaces the list.
DesktopPackages& DesktopJavaBridge::packages() { return *state_->packages; }

// Takes the names Record sees, so "<class>", "<init>" and "<get>" followed by a field work as well
// as plain methods. A second call for the same pair replaces the exception class.
void DesktopJavaBridge::FailOn(const std::string& className, const std::string& method, const std::string& javaClass) {
    state_->failures[{className, method}] = javaClass;
}

// Leaves an empty log behind, so the next call returns just what happened since; calls() looks
// without clearing.
std::vector<DesktopJavaBridge::Call> DesktopJavaBridge::TakeCalls() { return std::exchange(state_->calls, {}); }
const std::vector<DesktopJavaBridge::Call>& DesktopJavaBridge::calls() const { return state_->calls; }
const std::vector<DesktopJavaBridge::Intent>& DesktopJavaBridge::started() const { return state_->started; }
const std::map<int32_t, DesktopJavaBridge::Notification>& DesktopJavaBridge::notifications() const {
    return state_->notifications;
}
// Counts class references too, and those still held inside an intent's extras.
size_t DesktopJavaBridge::liveReferences() const { return state_->refs.size(); }

} // namespace engine
