// SPDX-License-Identifier: MIT
#include "content/ui_motion_builder.h"

#include <map>

#include "content/content_doc.h"
#include "engine/core/logger.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/scale_ease_in_out.h"
#include "ui/z_blinker.h"
#include "ui/z_heartbeat_anim.h"
#include "ui/z_jumper.h"

namespace content {

namespace {

// Adds animator components to objects already in the scene, driven by the entries of
// content/ui_motion.json. AttachUiMotion takes the entries in order, finds each one's object
// through FindPath and lets its type choose the component and the settings to read. FindPath
// splits the path at the first slash, matches the head against object names and passes the rest to
// FindChild; if one object of that name lacks the child, the search goes on to the next. Objects
// created after the call get no motion.
engine::SceneObject* FindPath(engine::Scene& scene, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const auto& o : scene.objects()) {
        if (o->name() != head) continue;
        if (slash == std::string::npos) return o.get();
        if (engine::SceneObject* child = o->FindChild(path.substr(slash + 1))) return child;
    }
    return nullptr;
}

// Matches the exact upper-case spelling and throws ContentError for any other name. The caller
// passes the place in the document for the message.
engine::Ease EaseNamed(const std::string& name, const std::string& where) {
    static const std::map<std::string, engine::Ease> eases = {
        {"LINEAR", engine::Ease::LINEAR},           {"IN_OUT_QUAD", engine::Ease::IN_OUT_QUAD},
        {"IN_OUT_CUBIC", engine::Ease::IN_OUT_CUBIC}, {"IN_OUT_QUART", engine::Ease::IN_OUT_QUART},
        {"IN_OUT_ELASTIC", engine::Ease::IN_OUT_ELASTIC}, {"OUT_BACK", engine::Ease::OUT_BACK}};
    const auto it = eases.find(name);
    if (it == eases.end()) throw ContentError(where + ": unknown ease '" + name + "'");
    return it->second;
}

} // namespace

void AttachUiMotion(engine::Scene& scene) {
    const ContentDoc doc = ContentDoc::Load("ui_motion");
    const nlohmann::json& list = doc.At("animators");
    if (!list.is_array()) throw ContentError("content/ui_motion.json: 'animators' must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        // Names the entry in error messages, counted from zero: the third entry is animators[2].
        const std::string k = "animators[" + std::to_string(i) + "]";
        const ContentDoc entry("ui_motion", list[i], "animators." + std::to_string(i));
        const std::string path = entry.String("object"), type = entry.String("type");
        // The lookup comes before the type is examined, so for an absent object the motion
        // settings are not read.
        engine::SceneObject* o = FindPath(scene, path);
        if (!o) {
            engine::Log::Warning("content/ui_motion.json: no object '" + path + "' in the scene; its " + type +
                                 " left out");
            continue;
        }
        // Each entry adds a component of its own, so two entries for one object give it two
        // animators.
        if (type == "blink") {
            auto& a = o->AddComponent<game::ZBlinker>();
            a.duration = entry.Float("duration");
            a.alphavalue = entry.Float("alpha");
        } else if (type == "heartbeat") {
            auto& a = o->AddComponent<game::ZHeartbeatAnim>();
            a.scaleUp = entry.Float("scaleUp");
            a.timeScale = entry.Float("seconds");
            a.timeHeartbeat = entry.Float("rest");
        } else if (type == "hop") {
            auto& a = o->AddComponent<game::ZJumper>();
            a.duration = entry.Float("duration");
            a.positionChange = entry.Vec3("offset");
            // An entry without an ease moves linearly; a misspelt one throws with the entry's
            // position.
            a.easeType = EaseNamed(entry.String("ease", "LINEAR"), "content/ui_motion.json: '" + k + "'");
        } else if (type == "breathe") {
            auto& a = o->AddComponent<game::ScaleEaseInOut>();
            a.m_RandomAmplitude = entry.Vec2("frequency");
            a.m_RandomMagnitude = entry.Vec2("swing");
            // Optional: an absent key means false.
            a.m_onlyPositive = entry.root().value("onlyPositive", false);
        } else {
            throw ContentError("content/ui_motion.json: '" + k + ".type' is '" + type +
                               "', not blink, heartbeat, hop or breathe");
        }
    }
}

} // namespace content
