// SPDX-License-Identifier: MIT
// Fuzzes the headless driver's step reader on its own: splitting lines into verbs and words, finding the
// verb, the argument counts, the number readers and the JSON echo of arguments. Nothing is run, so it
// takes thousands of scripts a second.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/driver_steps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<app::StepGroup> groups = app::StepGroups();
    const std::string script(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        const app::ParsedStep step = app::ParseStepLine(script.substr(start, end - start));
        start = end + 1;
        if (step.verb.empty()) continue;
        if (step.verb.find_first_of(" \t\n") != std::string::npos) std::abort();
        for (const auto& word : step.args)
            if (word.empty() || word.find('#') != std::string::npos) std::abort();
        const app::StepVerb* verb = app::FindStep(groups, step.verb);
        if (verb) {
            const auto n = static_cast<int>(step.args.size());
            (void)(n >= verb->minArgs && n <= verb->maxArgs);
        }
        for (const auto& word : step.args) {
            double seconds = 0;
            if (app::ParseSeconds(word, seconds)) {
                if (!(seconds >= 0 && seconds <= app::kMaxStepSeconds)) std::abort();
                if (app::FramesOf(seconds) < 0) std::abort();
            }
            long long count = 0;
            (void)app::ParseInt(word, count);
            // An argument echoed back must always make a line of valid JSON.
            const std::string line = app::ToLine(nlohmann::json({{"click", word}, {"found", false}}));
            if (nlohmann::json::parse(line, nullptr, false).is_discarded()) std::abort();
        }
    }
    return 0;
}
