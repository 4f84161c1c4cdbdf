/*
 * Checks that raising a return to the title runs the subscribed handlers by step, within the
 * raiser's scene and for living owners. Each test subscribes lambdas that record their run, raises
 * once from a separate component and compares the record.
 */
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "shell/ReturnToTitle.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Has no behaviour; it gives a subscription an owner and an event a raiser, both tied to a scene.
struct Listener : Component { };

Listener* Make(Scene& scene, const std::string& name)
{
    return scene.CreateObject(name)->AddComponent<Listener>();
}
} // namespace

// Whoever wakes first, the board is cleared before the dialogue resets and the title slides in last.
TEST(ReturnToTitle, HandlersRunInTheTitlesOrderNotTheOrderTheySubscribed)
{
    HeadlessWorld w;
    std::vector<std::string> ran;
    auto subscribe = [&](TitleStep step, const std::string& name) {
        // The name is captured by copy because the parameter is gone by the time Raise runs the
        // handler.
        ReturnToTitle::Subscribe(step, Make(w.scene(), name), [&ran, name] { ran.push_back(name); });
    };
    // The steps are subscribed out of order, and Board twice, to show that handlers of one step
    // keep their subscription order.
    subscribe(TitleStep::Title, "title");
    subscribe(TitleStep::Dialogue, "dialogue");
    subscribe(TitleStep::Camera, "camera");
    subscribe(TitleStep::Board, "board");
    subscribe(TitleStep::PlayerFigure, "figure");
    subscribe(TitleStep::Board, "board, later");

    ReturnToTitle::Raise(*Make(w.scene(), "raiser"));
    EXPECT_EQ(ran, (std::vector<std::string>{"figure", "board", "board, later", "dialogue", "camera", "title"}));
}

// Two devices in one process (the online tests) each keep their own title.
TEST(ReturnToTitle, OnlyTheRaisersSceneGoesBack)
{
    HeadlessWorld w;
    Scene other("Other device");
    int here = 0;
    int there = 0;
    ReturnToTitle::Subscribe(TitleStep::Board, Make(w.scene(), "board"), [&] { ++here; });
    ReturnToTitle::Subscribe(TitleStep::Board, Make(other, "board"), [&] { ++there; });

    ReturnToTitle::Raise(*Make(w.scene(), "raiser"));
    EXPECT_EQ(here, 1);
    EXPECT_EQ(there, 0);
}

TEST(ReturnToTitle, ADestroyedSubscriberIsNotCalled)
{
    HeadlessWorld w;
    int calls = 0;
    Listener* gone = Make(w.scene(), "gone");
    ReturnToTitle::Subscribe(TitleStep::Map, gone, [&] { ++calls; });
    Component::Destroy(gone->gameObject());
    // A frame passes first, so the owner is already gone when the event is raised.
    w.Frame();

    ReturnToTitle::Raise(*Make(w.scene(), "raiser"));
    EXPECT_EQ(calls, 0);
}
