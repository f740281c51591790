// SPDX-License-Identifier: MIT
// Fuzz target: the content check at start. An input is one content document in place of the shipped
// one: its name on the first line, then its text ("levels\n{...}"); a name alone stands for the shipped
// text, so the seeds (one name each) follow the shipped content as it changes. Whatever the text, the
// check either passes or throws a ContentError that names the document's file; nothing else escapes it.
// Content that passes is content the game must build: every scene is started on it and runs a few
// frames. Byte mutations mostly break the JSON, so the mutator changes values of the parsed document
// instead (numbers to edges, kinds swapped, keys and list items dropped or doubled), and bytes only
// otherwise.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content_check.h"
#include "content/content_doc.h"
#include "content/scenes.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/resources/resource_store.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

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

// The sounds, synthesised once: content cannot change them, and making them is most of a start's time.
const std::vector<engine::AudioClip>& Sounds() {
    static const std::vector<engine::AudioClip> clips = [] {
        engine::EngineConfig config;
        config.logEcho = false;
        engine::Engine engine(config);
        std::vector<engine::AudioClip> out;
        for (const auto& file : std::filesystem::directory_iterator(std::string(TB_ASSETS_DIR) + "/sound"))
            if (const engine::AudioClip* clip = engine.resources().LoadClip(file.path().stem().string()))
                out.push_back(*clip);
        return out;
    }();
    return clips;
}

// Every value of the tree, parents before children.
void Collect(nlohmann::json& node, std::vector<nlohmann::json*>& out) {
    out.push_back(&node);
    if (node.is_structured())
        for (auto& child : node) Collect(child, out);
}

// One change to one value: what a careless or hostile edit of a content file does.
void MutateValue(nlohmann::json& value, std::mt19937& rng) {
    using Json = nlohmann::json;
    static const Json kEdges[] = {0, -1, 1, 2, 3, -0.5, 0.5, 1e308, -1e308, 1e-300, 2147483647, 2147483648.0,
                                  4294967296.0, -2147483649.0, 1e9, 65536, 8193, -100000};
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    switch (pick(8)) {
    case 0: value = kEdges[pick(std::size(kEdges))]; break;
    case 1:
        if (value.is_number()) value = value.get<double>() * (pick(2) ? 10.0 : -1.0);
        else value = kEdges[pick(std::size(kEdges))];
        break;
    case 2: {
        static const Json kKinds[] = {nullptr, true, "", "x", Json::array(), Json::object(), Json::array({0, 0}),
                                      Json::array({0, 0, 0})};
        value = kKinds[pick(std::size(kKinds))];
        break;
    }
    case 3:
        if (value.is_object() && !value.empty()) {
            auto it = value.begin();
            std::advance(it, long(pick(value.size())));
            value.erase(it);
        }
        break;
    case 4:
        if (value.is_array() && !value.empty()) value.erase(pick(value.size()));
        break;
    case 5:
        if (value.is_array() && !value.empty()) value.push_back(value[pick(value.size())]);
        break;
    case 6:
        if (value.is_array() || value.is_object()) value.clear();
        break;
    default:
        if (value.is_string()) {
            std::string text = value.get<std::string>();
            const size_t used = text.size();
            text.resize(used + 8);
            text.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(text.data()), used, text.size()));
            try {
                (void)Json(text).dump(); // a document holds UTF-8 only: other bytes never parse
                value = text;
            } catch (const nlohmann::json::type_error&) {
            }
        } else if (value.is_number_integer()) {
            value = value.get<long long>() + (pick(2) ? 1 : -1);
        }
    }
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t eol = input.find('\n');
    std::mt19937 rng(seed);
    nlohmann::json doc;
    if (eol != std::string::npos) {
        const std::string name = input.substr(0, eol);
        const bool shipped = eol + 1 == input.size() && ShippedTexts().count(name);
        doc = nlohmann::json::parse(shipped ? ShippedTexts().at(name) : input.substr(eol + 1), nullptr, false);
    }
    if (doc.is_discarded() || doc.is_null() || rng() % 16 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<nlohmann::json*> values;
    for (unsigned n = 1 + rng() % 3; n > 0; --n) {
        values.clear();
        Collect(doc, values);
        MutateValue(*values[rng() % values.size()], rng);
    }
    const std::string out = input.substr(0, eol + 1) + doc.dump(1);
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::copy(out.begin(), out.end(), data);
    return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t eol = input.find('\n');
    if (eol == std::string::npos) return 0;
    const std::string name = input.substr(0, eol);
    if (!ShippedTexts().count(name)) return 0;
    const std::string text = eol + 1 == input.size() ? ShippedTexts().at(name) : input.substr(eol + 1);

    static const content::ContentSet shippedDocs = [] {
        content::ContentSet out;
        for (const auto& [doc, shipped] : ShippedTexts()) out[doc] = nlohmann::json::parse(shipped);
        return out;
    }();
    content::ContentSet docs = shippedDocs;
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
        for (const engine::AudioClip& clip : Sounds()) engine.resources().RegisterClip(clip);
        for (const auto& [doc, shipped] : ShippedTexts())
            engine.resources().RegisterText(FileOf(doc), doc == name ? text : shipped);
        std::string error;
        if (!content::StartGame(engine, scene, error)) std::abort(); // checked content that cannot be built
        for (int frame = 0; frame < 30; ++frame) engine.Frame(1.0 / 60.0);
        engine.Shutdown();
    }
    return 0;
}
