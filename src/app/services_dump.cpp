// SPDX-License-Identifier: MIT
#include "app/services_dump.h"

#include "app/state_dump.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_text.h"
#include "platform/java/desktop_java_bridge.h"
#include "platform/game_services/local_game_service.h"
#include "services/z_privacy_mgr.h"
#include "services/z_service_screens.h"

namespace app {

namespace {

// Turns one recorded argument into JSON by the type its variant holds: monostate becomes null, a
// Ref becomes an object, and any other type goes through the JSON library's own conversion.
// TakeJavaCalls uses it for each argument.
nlohmann::ordered_json ArgJson(const engine::DesktopJavaBridge::Arg& arg) {
    using Ref = engine::DesktopJavaBridge::Ref;
    // The lambda names its return type because std::visit needs the same type from every
    // alternative, while these branches return a null pointer, an object and plain values.
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<V, Ref>) {
                nlohmann::ordered_json o = {{"ref", v.id}, {"class", v.className}};
                if (!v.text.empty()) o["text"] = v.text;
                return o;
            } else
                return v;
        },
        arg);
}

} // namespace

// Adds to objects that earlier sections made, so it must run after them. Where "shown" or "texts"
// is absent it stays absent, as plain indexing would create the key.
void DumpServices(engine::Engine& engine, nlohmann::ordered_json& dump) {
    const game::ZServiceScreens* screens = game::ZServiceScreens::live;
    bool privacy = false;
    // Several managers may exist; one whose object is shown is enough.
    for (const game::ZPrivacyMgr* p : engine.scenes().FindObjectsOfType<game::ZPrivacyMgr>())
        privacy = privacy || Shown(&p->object());
    if (dump.contains("shown")) {
        dump["shown"]["leaderboard"] = screens && screens->boardShown();
        dump["shown"]["achievements"] = screens && screens->achievementsShown();
        dump["shown"]["privacy"] = privacy;
    }
    // The title of the board on screen: which mode's board it is.
    if (dump.contains("texts"))
        dump["texts"]["board"] = screens && screens->boardShown() && screens->m_boardTitle
                                     ? screens->m_boardTitle->text()
                                     : std::string();
}

nlohmann::ordered_json DumpGameService(engine::Engine& engine) {
    // Casting the pointer gives null for another kind of service, where casting the reference
    // would throw.
    auto* local = dynamic_cast<engine::LocalGameService*>(&engine.platform().gameServices());
    if (!local) return nullptr;
    // Starts as an empty object so that no boards print as {} and not as null.
    nlohmann::ordered_json boards = nlohmann::ordered_json::object();
    for (const std::string& id : local->boardIds()) {
        const auto board = local->Board(id);
        nlohmann::ordered_json posts = nlohmann::ordered_json::array();
        // Oldest first, as they were posted.
        for (auto it = board.recent.rbegin(); it != board.recent.rend(); ++it) posts.push_back(it->score);
        // A board without a best prints null, which keeps it apart from a best of 0. With recent
        // scores 5, 3 the posts come out as [3, 5].
        boards[id] = {{"best", board.hasBest ? nlohmann::ordered_json(board.best) : nlohmann::ordered_json(nullptr)},
                      {"posts", posts}};
    }
    nlohmann::ordered_json achievements = nlohmann::ordered_json::object();
    for (const auto& a : local->Achievements()) achievements[a.id] = RoundForDump(a.percent);
    return {{"signed_in", local->signedIn()}, {"boards", boards}, {"achievements", achievements}};
}

nlohmann::ordered_json TakeJavaCalls(engine::Engine& engine) {
    // An array from the start, so both the early return and a run without calls print [].
    nlohmann::ordered_json calls = nlohmann::ordered_json::array();
    auto* model = dynamic_cast<engine::DesktopJavaBridge*>(&engine.platform().java());
    if (!model) return calls;
    for (const auto& call : model->TakeCalls()) {
        nlohmann::ordered_json args = nlohmann::ordered_json::array();
        for (const auto& a : call.args) args.push_back(ArgJson(a));
        calls.push_back({{"class", call.className}, {"method", call.method}, {"args", args}});
    }
    return calls;
}

} // namespace app
