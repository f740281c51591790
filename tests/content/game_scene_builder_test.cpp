// SPDX-License-Identifier: MIT
// The game scene's links from content: the rate link leads to the store page of this very app, the
// package id the system and the Java bridge know it by.
#include <gtest/gtest.h>

#include "framework/z_game_mgr.h"
#include "game_fixture.h"

namespace {

using testing_support::GameFixture;

class GameSceneBuilderTest : public GameFixture {};

TEST_F(GameSceneBuilderTest, TheRateLinkIsTheStorePageOfTheAppsOwnPackage) {
    StartGame();
    ASSERT_NE(game::ZGameMgr::instance, nullptr);
    EXPECT_EQ(game::ZGameMgr::instance->RATEUS_URL_ANDROID,
              "market://details?id=" + engine.platform().app().packageId);
}

} // namespace
