// SPDX-License-Identifier: MIT
// The one guard around game callbacks (lifecycle hooks, button listeners, tween callbacks, routines):
// whatever a callback throws is handed to `report` with its text and goes no further, so the frame
// goes on.
#pragma once

#include <exception>
#include <string_view>

namespace engine {

/// Runs `fn`; returns false when it threw, after calling `report(what)` with the exception's text
/// ("unknown exception" for one that is not a std::exception).
template <class F, class Report> bool Guarded(F&& fn, Report&& report) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        report(std::string_view(e.what()));
    } catch (...) {
        report(std::string_view("unknown exception"));
    }
    return false;
}

} // namespace engine
