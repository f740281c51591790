// SPDX-License-Identifier: MIT
// Pointer steps: a wheel over a named UI element, and a press and release through the engine's input at a point of a named UI element, as a
// mouse or a finger delivers them in the window, so whatever covers the element takes the press as it
// would for a player (`click` calls the button itself).
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/driver_steps.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace app {

namespace {

using engine::InputEvent;

bool ParseFraction(const std::string& text, float& out) {
    try {
        size_t used = 0;
        const float v = std::stof(text, &used);
        if (used != text.size() || !std::isfinite(v)) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// The screen point at fractions (fx, fy) of the first active element of that name (0 0 its top left,
/// 1 1 its bottom right), as laid out now; false when no active element has the name.
bool PointOf(StepContext& ctx, const StepArgs& a, engine::Vec2& at) {
    float fx = 0.5f, fy = 0.5f;
    engine::Engine& e = ctx.engine();
    e.ui().UpdateLayout();
    for (engine::RectTransform* rt : e.scenes().FindObjectsOfType<engine::RectTransform>()) {
        if (rt->object().name() != a[0] || !rt->object().activeInHierarchy()) continue;
        const engine::UiRect r = rt->screenRect();
        if (a.size() == 3) {
            ParseFraction(a[1], fx);
            ParseFraction(a[2], fy);
        }
        at = {r.x + r.width * fx, r.y + r.height * fy};
        return true;
    }
    return false;
}

std::string CheckFractions(const StepArgs& a) {
    float f = 0;
    if (a.size() == 2) return "takes a name, or a name and two fractions of its rect";
    for (size_t i = 1; i < a.size(); ++i)
        if (!ParseFraction(a[i], f) || f < -1 || f > 2) return "takes fractions of the rect from -1 to 2";
    return {};
}

void NotFound(StepContext& ctx, const char* verb, const std::string& name) {
    ctx.out() << ToLine(nlohmann::json({{verb, name}, {"found", false}})) << "\n";
}

StepResult Tap(StepContext& ctx, const StepArgs& a) {
    if (std::string why = CheckFractions(a); !why.empty()) return StepResult::Malformed("tap " + why);
    engine::Vec2 at;
    if (!PointOf(ctx, a, at)) {
        NotFound(ctx, "tap", a[0]);
        return StepResult::Ok();
    }
    // A quick click: the window hands the move, the press and the release to one frame.
    engine::Input& input = ctx.engine().input();
    input.Push({InputEvent::Type::POINTER_MOVE, at});
    input.Push({InputEvent::Type::POINTER_DOWN, at});
    input.Push({InputEvent::Type::POINTER_UP, at});
    return StepResult::Running(ctx.Frames(1));
}

StepResult PointerDown(StepContext& ctx, const StepArgs& a) {
    if (std::string why = CheckFractions(a); !why.empty()) return StepResult::Malformed("pointer-down " + why);
    engine::Vec2 at;
    if (!PointOf(ctx, a, at)) {
        NotFound(ctx, "pointer-down", a[0]);
        return StepResult::Ok();
    }
    engine::Input& input = ctx.engine().input();
    input.Push({InputEvent::Type::POINTER_MOVE, at});
    input.Push({InputEvent::Type::POINTER_DOWN, at});
    return StepResult::Running(ctx.Frames(1));
}

StepResult PointerUp(StepContext& ctx, const StepArgs&) {
    // Where the pointer went down, whatever has moved under it since.
    engine::Input& input = ctx.engine().input();
    input.Push({InputEvent::Type::POINTER_UP, input.pointerPosition()});
    return StepResult::Running(ctx.Frames(1));
}

StepResult Scroll(StepContext& ctx, const StepArgs& a) {
    float steps = 0;
    if (!ParseFraction(a[1], steps) || std::fabs(steps) > 1000)
        return StepResult::Malformed("scroll takes a name and wheel steps from -1000 to 1000");
    engine::Vec2 at;
    if (!PointOf(ctx, {a[0]}, at)) {
        NotFound(ctx, "scroll", a[0]);
        return StepResult::Ok();
    }
    // The window moves the pointer there, then turns the wheel.
    engine::Input& input = ctx.engine().input();
    input.Push({InputEvent::Type::POINTER_MOVE, at});
    InputEvent wheel{InputEvent::Type::POINTER_WHEEL, at};
    wheel.wheel = steps;
    input.Push(wheel);
    return StepResult::Running(ctx.Frames(1));
}

/// Where an element is on the screen, in pixels: what a test needs to point at it in the window.
StepResult Where(StepContext& ctx, const StepArgs& a) {
    engine::Engine& e = ctx.engine();
    e.ui().UpdateLayout();
    for (engine::RectTransform* rt : e.scenes().FindObjectsOfType<engine::RectTransform>()) {
        if (rt->object().name() != a[0] || !rt->object().activeInHierarchy()) continue;
        const engine::UiRect r = rt->screenRect();
        ctx.out() << ToLine(nlohmann::ordered_json(
                         {{"where", a[0]}, {"found", true}, {"x", r.x}, {"y", r.y}, {"w", r.width}, {"h", r.height}}))
                  << "\n";
        return StepResult::Ok();
    }
    NotFound(ctx, "where", a[0]);
    return StepResult::Ok();
}

constexpr StepVerb kPointer[] = {
    {"where", 1, 1, Where},
    {"tap", 1, 3, Tap},
    {"pointer-down", 1, 3, PointerDown},
    {"pointer-up", 0, 0, PointerUp},
    {"scroll", 2, 2, Scroll},
};

} // namespace

StepGroup PointerSteps() { return {kPointer, nullptr}; }

} // namespace app
