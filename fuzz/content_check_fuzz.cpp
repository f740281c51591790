// SPDX-License-Identifier: MIT
// Fuzz target: the content check at start. An input is one content document in place of the shipped
// one: its name on the first line, then its text ("levels\n{...}"). Whatever the text, the check either
// passes or throws a ContentError that names the document's file; nothing else escapes it. Content that
// passes is content the game must build: every scene is started on it and runs a few frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content_check.h"
#include "content/content_doc.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/resources/resource_store.h"

namespace {

const std::map<std::string, std::string>& ShippedTexts() {
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> out;
        for (const std::string& name : content::ContentNames()) {
            std::ifstream in(std::string(TB_ASSETS_DIR) + "/content/" + name + ".json", std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            if (!in) std::abort(); // the shipped content is where the build says
            out[name] = s.str();
        }
        return out;
    }();
    return texts;
}

std::string FileOf(const std::string& name) { return "content/" + name + ".json"; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t eol = input.find('\n');
    if (eol == std::string::npos) return 0;
    const std::string name = input.substr(0, eol), text = input.substr(eol + 1);
    if (!ShippedTexts().count(name)) return 0;

    content::ContentSet docs;
    for (const auto& [doc, shipped] : ShippedTexts()) docs[doc] = nlohmann::json::parse(shipped);
    docs[name] = nlohmann::json::parse(text, nullptr, false);
    if (docs[name].is_discarded()) return 0; // malformed JSON never reaches the check
    try {
        content::CheckContent(docs, FileOf);
    } catch (const content::ContentError& e) {
        // Only the replaced document can be at fault, and the message must say which file it is.
        if (std::string(e.what()).rfind(FileOf(name), 0) != 0) std::abort();
        return 0;
    }

    // Passed: the game builds every scene from it and plays on.
    for (int scene : {content::kSplashScene, content::kGameScene, content::kBottleScene, content::kRunnerScene}) {
        engine::EngineConfig config;
        config.logEcho = false;
        engine::Engine engine(config);
        for (const auto& [doc, shipped] : ShippedTexts())
            engine.resources().RegisterText(FileOf(doc), doc == name ? text : shipped);
        std::string error;
        if (!content::StartGame(engine, scene, error)) std::abort(); // checked content that cannot be built
        for (int frame = 0; frame < 30; ++frame) engine.Frame(1.0 / 60.0);
        engine.Shutdown();
    }
    return 0;
}
