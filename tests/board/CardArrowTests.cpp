/*
 * Tests the attack arrow: its angle formula, the gate that enables it, the drag that stretches it
 * and the version that plays by itself. The CardArrow fixture rests one face-up card at (0, -2)
 * and takes the ArrowInteract from its face object. EnableForBattle sets the battle state before
 * sending the enable event, because that event has no effect on a card in the hand. The gestures
 * are given in world points, and Shown sums up what became visible.
 */
#include "board/ArrowInteract.h"
#include "board/MathExtension.h"
#include "shell/SettingsManager.h"
#include "tests/board/CardViewFixture.h"

TEST(CardArrowAngle, PointsTowardTheTipFromTheAnchor)
{
    struct Case {
        float x, y, expected;
    };
    // Straight up is 0, left turns are positive and right turns negative: (1, 1) gives -45 and
    // (-2, 0) gives 90. Straight down must come out as 180, not -180.
    for (const Case c : {Case{1, 1, -45}, Case{-1, 1, 45}, Case{1, -1, -135}, Case{-1, -1, 135}, Case{0, 1, 0}, Case{2, 0, -90},
                         Case{-2, 0, 90}, Case{0, -1, 180}}) {
        // The anchor sits at (3, -2) and the tip is moved by the same amount, so only the
        // difference between them may count.
        EXPECT_NEAR(MathExtension::RightAngleRotationAngle(c.x + 3, c.y - 2, 3, -2), c.expected, 1e-3) << c.x << "," << c.y;
    }
    // One across and two up gives atan(1/2) = 26.565 degrees, negative because the tip lies to the
    // right.
    EXPECT_NEAR(MathExtension::RightAngleRotationAngle(1, 2, 0, 0), -26.565f, 1e-3);
}

class CardArrow : public CardViewTest {
protected:
    GameObject* root = nullptr;
    ArrowInteract* arrow = nullptr;
    void SetUp() override
    {
        MakeCamera();
        root = MakeCard(Plain(5), {0, -2, 0});
        FaceUp(root);
        arrow = Face(root)->gameObject()->GetComponent<ArrowInteract>();
        world.Frame();
    }
    void EnableForBattle()
    {
        View(root)->State = CardState::Player_InBattle;
        arrow->EventEnableArrowInteract();
    }
    // Needs the flag and both parts together, so a false result means only that at least one of
    // them is off.
    [[nodiscard]] bool Shown() const { return arrow->show && arrow->ArrowTip->activeSelf() && arrow->ArrowStem->activeSelf(); }
};

TEST_F(CardArrow, EnablesOnlyForABattleCard)
{
    View(root)->State = CardState::Player_InHand;
    arrow->EventEnableArrowInteract();
    EXPECT_FALSE(arrow->enableArrowInteract());
    EnableForBattle();
    EXPECT_TRUE(arrow->enableArrowInteract());
    arrow->EventDisableArrowInteract();
    EXPECT_FALSE(arrow->enableArrowInteract());
}

TEST_F(CardArrow, FollowsTheFingerWhileDraggedAndHidesOnRelease)
{
    EXPECT_FALSE(Shown());
    EnableForBattle();
    world.PressAt({0, -2, 0});
    world.DragTo({2, 0, 0}, 4);
    ASSERT_TRUE(Shown());
    const glm::vec3 tip = arrow->ArrowTip->transform()->position();
    EXPECT_NEAR(tip.x, 2.0f, 1e-3);
    EXPECT_NEAR(tip.y, 0.0f, 1e-3);
    EXPECT_NEAR(tip.z, arrow->defaultZ, 1e-4);
    // The stem is centred halfway between the card at (0, -2) and the finger at (2, 0), which is
    // (1, -1).
    const glm::vec3 stem = arrow->ArrowStem->transform()->position();
    EXPECT_NEAR(stem.x, 1.0f, 1e-3);
    EXPECT_NEAR(stem.y, -1.0f, 1e-3);
    // The drag covers 2 across and 2 up, a length of sqrt(8). Half of that times 0.28 gives a
    // scale of about 0.396.
    EXPECT_NEAR(arrow->ArrowStem->transform()->localScale.y, std::sqrt(8.0f) * 0.5f * 0.28f, 1e-3);
    EXPECT_NEAR(arrow->ArrowTip->transform()->eulerAngles().z, 315.0f, 0.05f); // −45°
    world.ReleaseAt({2, 0, 0});
    EXPECT_FALSE(Shown());
}

TEST_F(CardArrow, AnExhaustedCardShowsNoArrow)
{
    EnableForBattle();
    // The arrow is already enabled here, which leaves exhaustion as the one reason for it to stay
    // hidden.
    View(root)->Card()->Exhaust(2);
    world.PressAt({0, -2, 0});
    world.DragTo({2, 1, 0}, 4);
    EXPECT_FALSE(Shown());
    world.ReleaseAt({2, 1, 0});
}

TEST_F(CardArrow, APausedGameIgnoresTheGesture)
{
    auto* settings = world.scene().CreateObject("Settings")->AddComponent<SettingsManager>();
    settings->GlobalPause();
    EnableForBattle();
    world.PressAt({0, -2, 0});
    world.DragTo({2, 1, 0}, 4);
    EXPECT_FALSE(Shown());
    settings->GlobalUnPause();
    // The press fell into the pause and was ignored, yet this drag shows the arrow: dragging alone
    // is enough once the game runs.
    world.DragTo({2, 2, 0}, 2);
    ASSERT_TRUE(Shown());
    settings->GlobalPause();
    world.ReleaseAt({2, 2, 0});
    EXPECT_TRUE(Shown()); // the release is ignored too
}

TEST_F(CardArrow, AnimatedArrowPointsAtTheTargetForAMomentThenCallsBack)
{
    GameObject* target = MakeCard(Plain(3), {-2, 2, 0});
    int calls = 0;
    arrow->AnimateArrow(target->transform(), 0.3f, [&] { ++calls; });
    // 0.28 seconds is just short of the 0.3 delay, and the next 0.05 carries the clock just past
    // it.
    world.Advance(0.28);
    EXPECT_FALSE(Shown());
    world.Advance(0.05);
    ASSERT_TRUE(Shown());
    const glm::vec3 tip = arrow->ArrowTip->transform()->position();
    EXPECT_NEAR(tip.x, -2.0f, 1e-3);
    EXPECT_NEAR(tip.y, 2.0f, 1e-3);
    // From the card at (0, -2) to the target at (-2, 2) is 2 left and 4 up, so the angle is
    // atan(2/4) = 26.565, positive for left.
    EXPECT_NEAR(arrow->ArrowTip->transform()->eulerAngles().z, 26.565f, 0.05f);
    EXPECT_EQ(calls, 0);
    world.Advance(0.2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(calls, 1);
    // A further second shows that the callback isn't repeated.
    world.Advance(1.0);
    EXPECT_EQ(calls, 1);
}
