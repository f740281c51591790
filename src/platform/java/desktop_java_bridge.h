// SPDX-License-Identifier: MIT
// The desktop Java bridge: an in-process model of the few Android classes the game uses, recording
// every call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/app_info.h"
#include "platform/java/java_bridge.h"

namespace engine {

class DesktopPackages;
class UrlOpener;

/// The desktop stand-in for Android's Java side. It models the engine's player class (its static
/// "currentActivity"), the activity and application context, android.content.Intent (actions, type,
/// extras, flags, choosers), android.net.Uri, java.io.File, the support library's FileProvider (the
/// authority package id + ".provider", one root: the data folder), the package manager (launch intents
/// from a DesktopPackages list) and the local-notification plugin (pending reminders, shown nowhere).
///
/// What a started activity does on desktop: a send intent whose stream is a file of the data folder
/// opens that file with the system's viewer (a file:// address through the URL opener); a stream that is
/// a web address opens it; a launch intent starts the DesktopPackages program; a chooser hands its
/// intent on, as if the player picked the first app. Anything else throws
/// android.content.ActivityNotFoundException, as Android does.
///
/// Every call is recorded with its plain arguments (objects by reference number and class) until
/// TakeCalls. Not modelled: other classes and members (they throw NoSuchMethodError or
/// ClassNotFoundException), threads, and anything shown by the notification plugin.
class DesktopJavaBridge : public JavaBridge {
public:
    /// A recorded object argument: the bridge's reference number, the object's class and its text form
    /// (a Uri's address, a File's path, an Intent's action; empty for others).
    struct Ref {
        uint64_t id = 0;
        std::string className;
        std::string text;
        bool operator==(const Ref&) const = default;
    };
    /// A recorded argument or extra: the plain value, or an object by reference.
    using Arg = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, Ref>;
    /// One recorded call. `method` is the Java name, or "<class>" for GetClass, "<init>" for NewObject and
    /// "<get>NAME" for a static field read.
    struct Call {
        std::string className;
        std::string method;
        std::vector<Arg> args;
    };
    /// What an intent held when it was started: extras by key (objects as Ref, with their text form); a
    /// chooser's target intent also in `inner`.
    struct Intent {
        std::string action, type, data, package;
        int32_t flags = 0;
        std::map<std::string, Arg> extras;
        std::shared_ptr<Intent> inner; // a chooser's target intent
    };
    /// A reminder the notification plugin holds, by id.
    struct Notification {
        int64_t delay = 0;
        std::string title, text, ticker, bigIcon, smallIcon, activityClass;
        int32_t sound = 0, vibrate = 0, lights = 0, color = 0, executeMode = 0;
    };

    /// `urls` opens what a started intent shows; it is not owned and must outlive the bridge.
    /// `notificationClass` is the plugin's class name.
    DesktopJavaBridge(AppInfo app, UrlOpener& urls, std::string notificationClass = kNotificationPluginClass);
    /// As above, asking `urls` for the opener each time (the platform's opener may be replaced).
    DesktopJavaBridge(AppInfo app, std::function<UrlOpener*()> urls,
                      std::string notificationClass = kNotificationPluginClass);
    ~DesktopJavaBridge() override;
    DesktopJavaBridge(const DesktopJavaBridge&) = delete;
    DesktopJavaBridge& operator=(const DesktopJavaBridge&) = delete;

    JavaObject GetClass(const std::string& className) override;
    JavaObject NewObject(const std::string& className, const std::vector<JavaValue>& args = {}) override;
    JavaValue CallMethod(const JavaObject& target, const std::string& method,
                         const std::vector<JavaValue>& args = {}) override;
    JavaValue CallStatic(const JavaObject& cls, const std::string& method,
                         const std::vector<JavaValue>& args = {}) override;
    JavaValue GetStatic(const JavaObject& cls, const std::string& field) override;

    /// The installed packages: where a desktop list of programs plugs in. Empty (nothing installed) until
    /// set.
    void SetPackages(std::unique_ptr<DesktopPackages> packages);
    DesktopPackages& packages();
    /// Makes every later call of `method` on `className` throw `javaClass` (tests of error paths).
    void FailOn(const std::string& className, const std::string& method,
                const std::string& javaClass = "java.lang.RuntimeException");

    /// The calls since the last TakeCalls, oldest first, and forgets them.
    std::vector<Call> TakeCalls();
    const std::vector<Call>& calls() const;
    /// Every intent given to startActivity, oldest first.
    const std::vector<Intent>& started() const;
    /// The plugin's pending reminders by id.
    const std::map<int32_t, Notification>& notifications() const;
    /// References handed out and not yet released (classes included).
    size_t liveReferences() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace engine
