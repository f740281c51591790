// SPDX-License-Identifier: MIT
// The idle UI motions the content puts on the game scene: they run, and faulty entries are reported.
#include "content/content_doc.h"
#include "game_fixture.h"
#include "promo/z_playnook.h"
#include "ui/z_blinker.h"

namespace {

using UiMotionTest = testing_support::GameFixture;

// Starts the game scene with the shipped or a replaced ui_motion.json and looks at what the
// motions do to their objects. The tests separate two kinds of fault: an object missing from the
// scene is logged as a warning and the other entries still run, while an unknown type, a missing
// setting or a wrong shape throws a ContentError. Replaced content has to be registered before the
// scene is loaded.
TEST_F(UiMotionTest, TheShippedMotionsMoveTheirObjects) {
    StartGame();
    game::ZPlaynook::Instance()->Initialize();
    Frame(3);
    engine::SceneObject* badge = engine.scenes().Find("promo_featured");
    ASSERT_NE(badge, nullptr);
    badge = badge->FindChild("badge");
    ASSERT_NE(badge, nullptr);
    const float y0 = badge->transform().localPosition().y;
    // The badge is measured 0.2 seconds after the first reading, and must by then be more than one
    // unit higher.
    Seconds(0.2);
    EXPECT_GT(badge->transform().localPosition().y, y0 + 1) << "the featured badge hops";
    // An entry that was skipped would leave a message naming the document, so no such text may be
    // in the log.
    for (const auto& e : engine.log().entries()) EXPECT_EQ(e.text.find("ui_motion"), std::string::npos) << e.text;
}

TEST_F(UiMotionTest, AnObjectNotInTheSceneIsLoggedAndSkipped) {
    engine.resources().RegisterText("content/ui_motion.json",
                                    R"({"animators": [{"object": "no_such_thing", "type": "blink", "duration": 1,)"
                                    R"( "alpha": 0}, {"object": "btn_promo", "type": "blink", "duration": 1, "alpha": 0}]})");
    StartGame();
    EXPECT_TRUE(testing_support::Logged(engine, engine::LogLevel::WARNING,
                                        "content/ui_motion.json: no object 'no_such_thing' in the scene; its blink left out"));
    // The entry after the missing object must still be applied.
    EXPECT_NE(engine.scenes().Find("btn_promo")->GetComponent<game::ZBlinker>(), nullptr);
}

TEST_F(UiMotionTest, AnUnknownAnimatorOrAMissingSettingIsAContentError) {
    // In turn: a type that doesn't exist, a hop with only its duration given, and animators as an
    // object instead of a list.
    for (const char* text : {R"({"animators": [{"object": "btn_promo", "type": "wobble"}]})",
                             R"({"animators": [{"object": "btn_promo", "type": "hop", "duration": 1}]})",
                             R"({"animators": {"object": "btn_promo"}})"}) {
        // A new engine for each text keeps one failed load from affecting the next.
        engine::Engine fresh{testing_support::QuietConfig()};
        fresh.resources().RegisterText("content/ui_motion.json", text);
        content::RegisterScenes(fresh);
        EXPECT_THROW(fresh.scenes().LoadSceneNow(content::kGameScene), content::ContentError) << text;
    }
}

} // namespace
