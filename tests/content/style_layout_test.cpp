// SPDX-License-Identifier: MIT
// The other play styles' screens as built from the shipped content: the tutorial lies clear of the
// actor it teaches on every phone shape, at every try's layout.
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/water_bottle.h"
#include "content/content_doc.h"
#include "content/scenes.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game_fixture.h"

namespace {

using testing_support::GameFixture;

/// The screen box of a world box of `size` centred on `centre`.
engine::UiRect OnScreen(engine::Vec3 centre, engine::Vec2 size) {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Vec2 a = camera->WorldToScreenPoint({centre.x - size.x / 2, centre.y - size.y / 2, 0});
    const engine::Vec2 b = camera->WorldToScreenPoint({centre.x + size.x / 2, centre.y + size.y / 2, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

struct Screen {
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class StyleLayoutTest : public GameFixture, public ::testing::WithParamInterface<Screen> {
protected:
    /// The tutorial's screen box; fails the test when it is not shown.
    engine::UiRect Tutorial() {
        engine::SceneObject* tutorial = gs().m_objectTutorial;
        EXPECT_TRUE(tutorial && tutorial->activeInHierarchy());
        return tutorial ? tutorial->GetComponent<engine::RectTransform>()->screenRect() : engine::UiRect{};
    }
};

TEST_P(StyleLayoutTest, TheBottlesTutorialLiesClearOfTheWaitingBottle) {
    engine.SetScreenSize(GetParam().width, GetParam().height);
    const engine::Vec2 size = content::ContentDoc::Load("bottle").Vec2("bottle.size");
    // The first try, and layouts with the target below and above the bottle (see the platform table).
    for (int level : {0, 4, 66}) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine.prefs().SetInt("LevelBottle", level);
        content::StartGameOrThrow(engine, content::kBottleScene);
        Frame(2);
        const engine::UiRect tutorial = Tutorial();
        const engine::UiRect bottle = OnScreen(game::WaterBottle::Instance->object().transform().position(), size);
        EXPECT_FALSE(Overlap(tutorial, bottle)) << "tutorial y " << tutorial.y << ".." << tutorial.yMax()
                                                << ", bottle y " << bottle.y << ".." << bottle.yMax();
    }
}

TEST_P(StyleLayoutTest, TheRunnersTutorialLiesClearOfTheWaitingBird) {
    engine.SetScreenSize(GetParam().width, GetParam().height);
    const content::ContentDoc runner = content::ContentDoc::Load("runner");
    content::StartGameOrThrow(engine, content::kRunnerScene);
    Frame(2);
    const engine::UiRect tutorial = Tutorial();
    const engine::UiRect bird = OnScreen(runner.Vec3("bird.start"), runner.Vec2("bird.sprite.size"));
    EXPECT_FALSE(Overlap(tutorial, bird)) << "tutorial y " << tutorial.y << ".." << tutorial.yMax() << ", bird y "
                                          << bird.y << ".." << bird.yMax();
}

INSTANTIATE_TEST_SUITE_P(Phones, StyleLayoutTest,
                         ::testing::Values(Screen{1080, 1920}, Screen{720, 1280}, Screen{1080, 2400},
                                           Screen{1536, 2048}),
                         [](const ::testing::TestParamInfo<Screen>& s) {
                             return std::to_string(s.param.width) + "x" + std::to_string(s.param.height);
                         });

} // namespace
