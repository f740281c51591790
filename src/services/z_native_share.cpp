// SPDX-License-Identifier: MIT
#include "services/z_native_share.h"

#include "engine/core/engine.h"
#include "platform/java/java_bridge.h"

namespace game {

using engine::JavaObject;
using engine::JavaValue;

// Turns a share request into an Android send intent and starts it from the current activity. Share
// wraps its path in a list, ShareMultiple reorders the arguments, and ShareAndroid does the Java
// work, so both public shortcuts end in the same code. Nothing is returned: once the activity is
// started, this code does not learn whether the player completed the share.
void ZNativeShare::Share(const std::string& body, const std::string& filePath, const std::string& url,
                         const std::string& subject, const std::string& mimeType, bool chooser,
                         const std::string& chooserText) {
    engine::Log::Info("ZShare");
    // An empty path still makes a list of one; only nullopt or an empty list counts as having no
    // file.
    ShareMultiple(body, {filePath}, url, subject, mimeType, chooser, chooserText);
}

void ZNativeShare::ShareMultiple(const std::string& body, const std::vector<std::string>& filePaths,
                                 const std::string& url, const std::string& subject, const std::string& mimeType,
                                 bool chooser, const std::string& chooserText) {
    engine::Log::Info("ShareMultiple");
    // Subject moves ahead of url here. These parameters are all strings, so the compiler would not
    // notice a swap.
    ShareAndroid(body, subject, url, filePaths, mimeType, chooser, chooserText);
}

void ZNativeShare::ShareAndroid(const std::string& body, const std::string& subject, const std::string& url,
                                const std::optional<std::vector<std::string>>& filePaths,
                                const std::string& mimeType, bool chooser, const std::string& chooserText) {
    engine::Log::Info("ShareAndroid");
    // Every reference below is a JavaObject: released when it goes out of scope, also on a throw.
    engine::JavaBridge& java = engine::Engine::Current().platform().java();
    const JavaObject player = java.GetClass(engine::JavaBridge::kPlayerClass);
    const JavaObject activity = java.GetStatic(player, "currentActivity").object();
    const JavaObject intentClass = java.GetClass("android.content.Intent");
    const JavaObject intent = java.NewObject("android.content.Intent");
    // Reads Intent's constants by name at run time, so a misspelt name shows up only when the line
    // runs.
    auto field = [&](const char* name) { return java.GetStatic(intentClass, name); };
    java.CallMethod(intent, "setAction", {field("ACTION_SEND")});
    java.CallMethod(intent, "setType", {mimeType});
    java.CallMethod(intent, "putExtra", {field("EXTRA_SUBJECT"), subject});
    java.CallMethod(intent, "putExtra", {field("EXTRA_TEXT"), body});
    // The url is tested first because both branches fill the same extra, EXTRA_STREAM, which holds
    // one stream.
    if (!url.empty()) {
        const JavaObject uriClass = java.GetClass("android.net.Uri");
        const JavaValue uri = java.CallStatic(uriClass, "parse", {url});
        java.CallMethod(intent, "putExtra", {field("EXTRA_STREAM"), uri});
    } else if (filePaths && !filePaths->empty()) {
        const JavaObject provider = java.GetClass("android.support.v4.content.FileProvider");
        const JavaObject context = java.CallMethod(activity, "getApplicationContext").object();
        const JavaValue packageName = java.CallMethod(context, "getPackageName");
        const std::string* name = packageName.getIf<std::string>();
        // The authority must equal the one the app's manifest declares for its FileProvider, or
        // getUriForFile throws. Package "com.example.game" gives "com.example.game.provider".
        const std::string authority = (name ? *name : std::string()) + ".provider";
        // Only the first path is attached, however many the list holds.
        const JavaObject file = java.NewObject("java.io.File", {filePaths->front()});
        const JavaValue uri = java.CallStatic(provider, "getUriForFile", {context, authority, file});
        // The content URI belongs to this app's provider; the flag grants the receiving app read
        // access to it.
        java.CallMethod(intent, "addFlags", {field("FLAG_GRANT_READ_URI_PERMISSION")});
        java.CallMethod(intent, "putExtra", {field("EXTRA_STREAM"), uri});
    }
    if (chooser) {
        // createChooser wraps the send intent in a second one, and that wrapper is what gets
        // started. chooserText is used only here.
        const JavaValue chooserIntent = java.CallStatic(intentClass, "createChooser", {intent, chooserText});
        java.CallMethod(activity, "startActivity", {chooserIntent});
    } else {
        java.CallMethod(activity, "startActivity", {intent});
    }
}

} // namespace game
