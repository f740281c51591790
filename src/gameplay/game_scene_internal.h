// SPDX-License-Identifier: MIT
// Private to the game scene's own files: the catalogue sizes and the show, text and colour steps that
// several of them use, each a no-op on an object the scene does not have.
#pragma once

#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_text.h"

namespace game::game_scene_internal {

inline constexpr int kCharacters = 20;
inline constexpr int kBalls = 10;

inline void SetShown(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void SetText(engine::UiText* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

inline void SetColor(engine::UiText* text, engine::Color color) {
    if (text) text->SetColor(color);
}

} // namespace game::game_scene_internal
