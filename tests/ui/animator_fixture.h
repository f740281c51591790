// SPDX-License-Identifier: MIT
// A bare engine stepped at 60 frames a second, for the animators' timing tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "test_support.h"

namespace testing_support {

class AnimatorFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    engine::SceneObject& Make(const std::string& name = "animated") {
        return engine.scenes().CreateObject(name);
    }
    /// Adds T to an inactive object so its fields can be set before its hooks run; Show() then starts it.
    template <class T> T& Prepare(engine::SceneObject& o) {
        o.SetActive(false);
        return o.AddComponent<T>();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    void Seconds(double s) { Frame(int(s / kFrame + 0.5)); }
    /// Game time since the engine started.
    double Now() { return engine.time().time(); }

    engine::Engine engine{QuietConfig()};
};

} // namespace testing_support
