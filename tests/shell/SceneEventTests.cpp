#include "engine/Component.h"
#include "engine/GameObject.h"
#include "shell/SceneEvent.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {
struct Screen : Component { };
} // namespace

// The online controller's announcements reach the screens of its own device only, and a screen
// that is gone is never called.
TEST(SceneEvent, ReachesTheLivingSubscribersOfTheRaisersSceneWithTheArguments)
{
    HeadlessWorld w;
    Scene other("Other device");
    SceneEvent<bool&> asked;
    int calls = 0;
    auto* here = w.scene().CreateObject("here")->AddComponent<Screen>();
    auto* gone = w.scene().CreateObject("gone")->AddComponent<Screen>();
    auto* there = other.CreateObject("there")->AddComponent<Screen>();
    asked.Subscribe(here, [&](bool& shown) { shown = true; ++calls; });
    asked.Subscribe(gone, [&](bool&) { ++calls; });
    asked.Subscribe(there, [&](bool&) { ++calls; });
    Component::Destroy(gone->gameObject());
    w.Frame();

    bool shown = false;
    asked.Raise(*w.scene().CreateObject("controller")->AddComponent<Screen>(), shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(calls, 1);
}
