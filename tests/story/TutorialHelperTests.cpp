/*
 * Checks when the tutorial's pointers appear, what cancels them and how a paw moves along its
 * path. The fixture builds the authored pointers onto a helper and adds a BoardManager, whose
 * freeze flag the value pointers clear as they appear. The tests request shows with a delay, move
 * the world's time to either side of it, and read the pointers' active flags or the paw's
 * position.
 */
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "flow/BoardManager.h"
#include "scene/TutorialPointers.h"
#include "story/PointerPath.h"
#include "story/TutorialHelper.h"
#include "tests/support/HeadlessWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// The helper with the scene's authored pointers, and a phase machine whose freeze they lift.
struct PointerWorld : ::testing::Test {
    HeadlessWorld w;
    BoardManager* phases = nullptr;
    TutorialHelper* helper = nullptr;

    void SetUp() override
    {
        {
            Scene::BuildScope scope(w.scene());
            phases = w.scene().CreateObject("BoardManager")->AddComponent<BoardManager>();
            helper = w.scene().CreateObject("TutorialHelper")->AddComponent<TutorialHelper>();
            TutorialPointers::Build(w.scene(), *helper);
        }
        w.Frame();
    }
    [[nodiscard]] bool Health() const { return helper->Enemy2_PointHealth->activeSelf(); }
    [[nodiscard]] bool Attack() const { return helper->Enemy2_PointAttack->activeSelf(); }
    [[nodiscard]] bool HandToSlot() const { return helper->Hand1_to_Slot2->activeSelf(); }
};

} // namespace

TEST_F(PointerWorld, TheValuePointersShowAfterTheirDelayAndLiftTheFreeze)
{
    EXPECT_FALSE(Health() || Attack() || HandToSlot() || helper->Slot2_to_Enemey2->activeSelf());
    helper->Show_Enemy2_PointAttack(1.8f);
    helper->Show_Enemy2_PointHealth(1.8f);
    // Set after both requests, so it is the pointers appearing, not the calls, that must clear it.
    // The two steps stop at 1.7 s and 1.9 s, either side of the 1.8 s delay.
    phases->FreezeFixedUpdate = true;
    w.Advance(1.7);
    EXPECT_FALSE(Health() || Attack());
    EXPECT_TRUE(phases->FreezeFixedUpdate);
    w.Advance(0.2);
    EXPECT_TRUE(Health() && Attack());
    EXPECT_FALSE(phases->FreezeFixedUpdate);
}

TEST_F(PointerWorld, ALessonThatEndsFirstCancelsThePendingShows)
{
    struct Case {
        const char* name;
        std::function<void(TutorialHelper&)> end; // what ends the lesson before 1.8 s
        bool handPointer;                         // the hand-to-slot pointer runs afterwards
    };
    const Case cases[] = {
        {"the first lesson's callback", [](TutorialHelper& h) { h.Show_Hand1_to_Slot2(); }, true},
        {"a phase change", [](TutorialHelper& h) { h.HideAllHelperIndicators(); }, false},
        {"their own hides", [](TutorialHelper& h) { h.Hide_Enemy2_PointHealth(), h.Hide_Enemy2_PointAttack(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one helper, and the first leaves the hand pointer showing; hiding it
        // here keeps it out of the next case's result.
        helper->HideAllHelperIndicators();
        helper->Show_Enemy2_PointAttack(1.8f);
        helper->Show_Enemy2_PointHealth(1.8f);
        w.Advance(1.0);
        c.end(*helper);
        // Brings the time to 4 s after the requests, so a show that was not cancelled at 1 s would
        // be visible by now.
        w.Advance(3.0);
        EXPECT_FALSE(Health());
        EXPECT_FALSE(Attack());
        EXPECT_EQ(HandToSlot(), c.handPointer);
    }
}

TEST_F(PointerWorld, APawTravelsItsPathAndStartsItAgainOnEveryShow)
{
    auto* path = helper->Hand1_to_Slot2->GetComponent<PointerPath>();
    ASSERT_NE(path, nullptr);
    ASSERT_GE(path->Points.size(), 2u);
    Transform* paw = path->Pointer->transform();
    const auto near = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 0.05f; };

    helper->Show_Hand1_to_Slot2();
    EXPECT_TRUE(near(paw->position(), path->Points.front()));
    // Half the rest keeps the check away from both edges of the pause, where a frame more or less
    // could find the paw moving.
    w.Advance(path->PassSeconds + path->RestSeconds * 0.5f); // resting at the end of the pass
    EXPECT_TRUE(near(paw->position(), path->Points.back()));

    // hidden halfway through a pass, it starts at the beginning when shown again
    helper->Hide_Hand1_to_Slot2();
    w.Advance(path->RestSeconds + path->PassSeconds * 0.5f);
    const glm::vec3 paused = paw->position();
    w.Advance(0.3);
    EXPECT_TRUE(near(paw->position(), paused)) << "a hidden pointer keeps still";
    helper->Show_Hand1_to_Slot2();
    // The paw has already travelled for one frame since the show, so the limit is 0.1 here instead
    // of the 0.05 that near() allows.
    w.Frame();
    EXPECT_LT(glm::distance(paw->position(), path->Points.front()), 0.1f);
}
