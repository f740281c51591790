// SPDX-License-Identifier: MIT
#include "content/menu_layer_builder.h"

#include <map>
#include <set>

#include "content/content_doc.h"
#include "content/menu_actions.h"
#include "content/ui_parts.h"
#include "economy/menu_layer.h"
#include "economy/sound_switch.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "gameplay/game_scene.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;

namespace {

/// The top bar sits under the score's canvas, so the coin text reads on it.
SceneObject& BuildTopBar(engine::Scene& scene, const ContentDoc& doc) {
    SceneObject& barCanvas = scene.CreateObject("TopBarLayer");
    auto& bc = barCanvas.AddComponent<engine::Canvas>();
    // The same reference size as the menu's canvas below, so positions in the document are in the
    // same units for both.
    bc.SetReferenceResolution({720, 1280});
    // Ranks this canvas below any whose order is 0 or more.
    bc.SetSortingOrder(-1);
    SceneObject& bar = ui::Node(scene, "top_bar", barCanvas, doc.Vec2("topBar.anchor"), doc.Vec2("topBar.pos"),
                                doc.Vec2("topBar.size"));
    ui::Picture(bar, doc.String("topBar.image"));
    return bar;
}

/// The action of a 'buttons' entry; throws ContentError naming the entry when it is malformed, has no
/// action in the game or is listed twice.
const MenuAction& EntryAction(const nlohmann::json& b, const std::string& at, std::set<std::string>& names) {
    // The order of the tests matters: indexing a const json object by a key it lacks is not
    // allowed, so contains() must come before each lookup.
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string() || !b.contains("column") ||
        !b["column"].is_string() || !b.contains("icon") || !b["icon"].is_string())
        throw ContentError(at + " needs a name, a column and an icon");
    const std::string name = b["name"].get<std::string>();
    // The action lives in a static table, so the reference returned here stays valid after the
    // call.
    const MenuAction* action = FindMenuAction(name);
    if (!action)
        throw ContentError(at + " (" + name + ") has no action in the game");
    // insert() reports false in `second` for a name already in the set. The set belongs to the
    // caller and spans the whole list, so a name can't be repeated in another column either.
    if (!names.insert(name).second)
        throw ContentError(at + " (" + name + ") is listed twice");
    return *action;
}

} // namespace

// Entries are checked and built one at a time, so if entry 2 throws, the buttons of entries 0 and
// 1 already exist.
void BuildMenuLayer(engine::Scene& scene, game::GameScene& gs, const engine::AudioClip* click, MenuOf of) {
    const ContentDoc doc = ContentDoc::Load("menu");
    const std::string file = "content/menu.json: ";
    const std::string list = of == MenuOf::KICK ? "buttons" : "styleButtons";
    // The top bar backs the kick game's coin text and shop button; the other styles have neither there.
    if (of == MenuOf::KICK) gs.m_objectTopBar = &BuildTopBar(scene, doc);

    // The buttons sit above the play control, which fills the screen below them.
    SceneObject& root = scene.CreateObject("MenuLayer");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetReferenceResolution({720, 1280});
    canvas.SetSortingOrder(doc.Int("sortingOrder"));
    // The layer shares the root object with the canvas; the loop below fills its list of switch
    // icons.
    auto& layer = root.AddComponent<game::MenuLayer>();
    // The "btn_sound" action goes through SoundSwitch::instance and does nothing while that is
    // null, so the menu brings the component along.
    root.AddComponent<game::SoundSwitch>().m_audioButton = click;

    const Vec2 size = doc.Vec2("buttonSize"), iconSize = doc.Vec2("iconSize");
    const std::string face = doc.String("face");
    std::map<std::string, int> filled; // buttons placed so far in each column
    std::set<std::string> names;
    const nlohmann::json& buttons = doc.At(list);
    if (!buttons.is_array())
        throw ContentError(file + "'" + list + "' must be a list");
    for (size_t i = 0; i < buttons.size(); ++i) {
        const nlohmann::json& b = buttons[i];
        const std::string at = file + "'" + list + "' entry " + std::to_string(i);
        const MenuAction& action = EntryAction(b, at, names);
        const std::string name = b["name"].get<std::string>(), column = b["column"].get<std::string>();
        const std::string col = "columns." + column;
        // Checked before the button is created, so an unknown column leaves no half-built object
        // behind.
        if (!doc.Has(col))
            throw ContentError(at + " (" + name + "): no column '" + column + "'");
        // A column's count starts at 0 and rises after use, so the order of the list is the order
        // within the column. With start (0, 0) and step (0, -90), the third button gets slot 2 and
        // sits at (0, -180). Columns count separately, so their entries may be mixed in the list.
        const int slot = filled[column]++;
        const Vec2 start = doc.Vec2(col + ".start"), step = doc.Vec2(col + ".step");
        SceneObject& o = ui::Node(scene, name, root, doc.Vec2(col + ".anchor"),
                                  {start.x + step.x * float(slot), start.y + step.y * float(slot)}, size);
        o.AddComponent<engine::UiImage>().SetSprite(face);
        // The handler copies the action and looks the controller up at the moment of the press,
        // instead of holding `gs`; with no controller the press does nothing.
        o.AddComponent<engine::UiButton>().AddOnClick([click = action.click] {
            if (game::GameScene::instance)
                click(*game::GameScene::instance);
        });
        SceneObject& icon = ui::Node(scene, "icon", o, {0.5f, 0.5f}, {0, 0}, iconSize);
        auto& image = ui::Picture(icon, b["icon"].get<std::string>());
        image.SetPreserveAspect(true);
        if (action.isOn) {
            // Without an "iconOff" the switch shows the same icon in both states.
            const std::string off = b.value("iconOff", b["icon"].get<std::string>());
            // The layer keeps a pointer to this button's image together with the test for its
            // state, which is how it can change the icon later.
            layer.m_listSwitchIcons.push_back({&image, b["icon"].get<std::string>(), off, action.isOn, -1});
        }
        gs.m_listButtons.push_back(&o);
    }
}

} // namespace content
