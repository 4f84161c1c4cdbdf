/*
 * Takes a LoginMenu and the MenuSlide on its panel through a close while hidden, an opening, a
 * close that runs to its end, and a second menu that gives way to the first.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "online/services/LoginMenu.h"
#include "tests/support/HeadlessWorld.h"

namespace {

TEST(LoginMenu, SlidesInAndOutAndASecondOneRemovesItself)
{
    HeadlessWorld world;
    GameObject* panel = world.scene().CreateObject("LoginPanel");
    auto* slide = panel->AddComponent<MenuSlide>();
    // The panel starts inactive, which is what makes the first CloseMenu a call on a hidden menu.
    panel->SetActive(false);
    auto* menu = world.scene().CreateObject("LoginMenu")->AddComponent<LoginMenu>();
    menu->MenuSlide = slide;
    world.Frame();
    EXPECT_EQ(LoginMenu::instance, menu);

    menu->CloseMenu(); // not shown: nothing happens
    EXPECT_FALSE(Log::Contains("LoginPanel -> AnimateSlideOut()"));
    menu->OpenMenu();
    EXPECT_TRUE(slide->AnimationVisible());
    EXPECT_TRUE(panel->activeSelf());
    menu->CloseMenu();
    EXPECT_FALSE(slide->AnimationVisible());
    // AnimationVisible turns false at once, but the panel is switched off later, so time has to
    // pass first.
    world.Advance(1.0);
    EXPECT_FALSE(panel->activeSelf());

    GameObject* second = world.scene().CreateObject("LoginMenu2");
    second->AddComponent<LoginMenu>();
    const Ref<GameObject> secondRef(second); // the object is freed at the end of the frame
    world.Frame();
    EXPECT_EQ(LoginMenu::instance, menu);
    EXPECT_FALSE(secondRef);
}

} // namespace
