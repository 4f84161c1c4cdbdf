/*
 * Checks the banner that sweeps across the board at a turn change and the pause it can put on the
 * message queue. ShowTurnSwipe starts the sweep and, when asked to freeze, also queues a freeze of
 * 1.5 s. The two run separately: the sweep lasts about 3 s, and the freeze waits its turn behind
 * earlier messages and works without the artwork. The tests step the world's clock and look at
 * position, visibility and queue state at chosen moments.
 */
#include "board/PlayerTurnSwipe.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "engine/Transform.h"
#include "flow/GlobalMessageQueue.h"
#include "tests/support/BoardWorld.h"

#include <gtest/gtest.h>

namespace {

PlayerTurnSwipe& Banner()
{
    if (!PlayerTurnSwipe::instance) throw std::logic_error("no turn banner");
    return *PlayerTurnSwipe::instance;
}

struct FreezeCase {
    const char* message;
    bool freeze;
};

class TurnBannerFreeze : public ::testing::TestWithParam<FreezeCase> { };

} // namespace

TEST_P(TurnBannerFreeze, OnlyTheEnemysTurnHoldsTheQueueForASecondAndAHalf)
{
    const FreezeCase c = GetParam();
    BoardWorld w;
    Banner().ShowTurnSwipe(c.message, c.freeze);
    double frozenFor = 0.0;
    // 240 frames are 4 s, well past the end of the freeze. A 1.5 s freeze covers 90 of them, and
    // the tolerance of 0.05 allows three frames either way.
    for (int i = 0; i < 240; ++i) {
        w.Frame();
        if (w.queue().IsFrozen()) frozenFor += 1.0 / 60.0;
    }
    EXPECT_NEAR(frozenFor, c.freeze ? 1.5 : 0.0, 0.05) << c.message;
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnBannerFreeze,
                         ::testing::Values(FreezeCase{"Enemy Turn", true}, FreezeCase{"Your Turn", false}));

TEST(TurnBanner, TheFreezeWaitsBehindWhatIsAlreadyQueued)
{
    BoardWorld w;
    GlobalMessage first(GlobalMessageType::FreezeQueue, false);
    first.Params["duration"] = 1.0f;
    GlobalMessageQueue::Post(GlobalMessageQueue::HighPriority, std::move(first));
    Banner().ShowTurnSwipe("Enemy Turn", true);
    // 1 s for the earlier freeze, then the banner's 1.5 s
    EXPECT_TRUE(w.RunUntil([&] { return w.queue().IsEmpty() && !w.queue().IsFrozen(); }, 5.0));
    // No start time is subtracted, because both freezes were requested in a new world before its
    // first frame.
    EXPECT_NEAR(w.Now(), 2.5 + 1.0 / 60.0, 0.1);
}

TEST(TurnBanner, SweepsAcrossTheBoardShowingItsTextOnlyOnTheWayIn)
{
    BoardWorld w;
    PlayerTurnSwipe& banner = Banner();
    Transform* sweep = banner.TurnSwipe;
    GameObject* text = banner.TurnSwipeTXT->gameObject();
    ASSERT_FALSE(sweep->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(sweep->localPosition.x, 16.0f);

    banner.ShowTurnSwipe("Your Turn", false);
    EXPECT_TRUE(sweep->gameObject()->activeSelf());
    EXPECT_EQ(banner.TurnSwipeTXT->text, "Your Turn");
    const double start = w.Now();
    // Moves to s seconds after start, not by s seconds, so the calls must use rising times.
    auto at = [&](double s) { w.Advance(s - (w.Now() - start)); };
    at(0.2);
    EXPECT_FALSE(text->activeSelf());
    at(0.4);
    EXPECT_TRUE(text->activeSelf());
    at(1.5);
    // Covering 16 units in 1.5 s is about 0.18 per frame, so the tolerance allows roughly two
    // frames.
    EXPECT_NEAR(sweep->localPosition.x, 0.0f, 0.4f); // linear: the middle at half time
    EXPECT_TRUE(text->activeSelf());
    at(1.7);
    EXPECT_FALSE(text->activeSelf());
    EXPECT_TRUE(sweep->gameObject()->activeSelf());
    at(3.1);
    EXPECT_FALSE(sweep->gameObject()->activeSelf());
    EXPECT_EQ(sweep->localPosition, glm::vec3(16.0f, 0.0f, 0.0f));

    // the next turn change sweeps from the same place
    banner.ShowTurnSwipe("Enemy Turn", false);
    // Still measured from the first sweep: 3.1 + 1.5 = 4.6, the middle of the second one.
    at(4.6);
    EXPECT_NEAR(sweep->localPosition.x, 0.0f, 0.4f);
    EXPECT_EQ(banner.TurnSwipeTXT->text, "Enemy Turn");
}

TEST(TurnBanner, ATurnChangeDuringASweepStartsItAgainFromTheEdge)
{
    BoardWorld w;
    PlayerTurnSwipe& banner = Banner();
    banner.ShowTurnSwipe("Your Turn", false);
    w.Advance(2.0);
    banner.ShowTurnSwipe("Enemy Turn", false);
    // 3.5 s after the first call, when the first sweep would already have ended, and halfway
    // through the second.
    w.Advance(1.5);
    EXPECT_TRUE(banner.TurnSwipe->gameObject()->activeSelf()); // the first sweep's end does not hide the second
    EXPECT_NEAR(banner.TurnSwipe->localPosition.x, 0.0f, 0.4f);
    w.Advance(1.6);
    EXPECT_FALSE(banner.TurnSwipe->gameObject()->activeSelf());
}

TEST(TurnBanner, ABannerWithoutItsArtStillHoldsTheQueue)
{
    BoardWorld w;
    // With nothing to move or write on, the freeze must still be queued, since the queue's timing
    // depends on it.
    Banner().TurnSwipe = nullptr;
    Banner().TurnSwipeTXT = nullptr;
    Banner().ShowTurnSwipe("Enemy Turn", true);
    // Gives the queue time to take up the freeze message.
    w.Frames(2);
    EXPECT_TRUE(w.queue().IsFrozen());
}
