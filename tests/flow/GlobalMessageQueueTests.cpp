/*
 * Pins down how the message queue serves: queue 0 before queue 1, one message a frame, and none
 * while a freeze or a synchronous animation holds it. Tests push messages straight into
 * PriorityQueue and mix in markers, whose execution writes a log line. Served reads the order back
 * from the log and TimeWhenLogged the moment. The later tests cover the ways a hold ends or never
 * begins: its time runs out, the queue is cleared, or the card is gone.
 */
#include "board/CardExtensions.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "flow/AnimationHelper.h"
#include "flow/GlobalMessageQueue.h"
#include "tests/support/BoardWorld.h"

#include <gtest/gtest.h>

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

// A message whose execution leaves "Destroy: <name>" in the log: a trace of serving order.
GlobalMessage Marker(Scene& scene, const std::string& name)
{
    // Not synchronous, so a marker costs the one frame in which it is taken and never holds what
    // comes after it.
    GlobalMessage m(GlobalMessageType::DestroyGameObject, false);
    m.Params["object"] = Ref<GameObject>(scene.CreateObject(name));
    return m;
}

// The hold comes from the duration, in seconds, and not from the synchronous flag, which is false
// here.
GlobalMessage Freeze(float seconds)
{
    GlobalMessage m(GlobalMessageType::FreezeQueue, false);
    m.Params["duration"] = seconds;
    return m;
}

// Returns every marker logged so far, not just those since the last call. The 10 is the nine
// characters of the prefix plus the closing newline: "Destroy: h1\n" has 12 characters, so 2 are
// kept, "h1".
std::vector<std::string> Served()
{
    std::vector<std::string> out;
    for (const LogEntry& e : Log::Captured())
        if (e.Text.rfind("Destroy: ", 0) == 0) out.push_back(e.Text.substr(9, e.Text.size() - 10));
    return out;
}

} // namespace

TEST(GlobalMessageQueue, ServesAllOfQueueZeroFirstIncludingMessagesPostedMeanwhile)
{
    BoardWorld w;
    // A reference to the live queues; a copy would leave the pushes below without effect.
    auto& q = w.queue().PriorityQueue;
    q[1].push_back(Marker(w.scene(), "n1"));
    q[1].push_back(Marker(w.scene(), "n2"));
    q[0].push_back(Marker(w.scene(), "h1"));
    q[0].push_back(Marker(w.scene(), "h2"));

    w.Frame();
    EXPECT_EQ(Served(), (std::vector<std::string>{"h1"}));
    // Goes behind h2, so the next two frames serve h2 and h3 while n1 still waits.
    q[0].push_back(Marker(w.scene(), "h3")); // posted while queue 0 is being served
    w.Frame();
    w.Frame();
    EXPECT_EQ(Served(), (std::vector<std::string>{"h1", "h2", "h3"}));
    // Queue 0 is empty at last, so this frame serves n1.
    w.Frame();
    q[0].push_back(Marker(w.scene(), "h4")); // posted after a game message ran: goes before n2
    // Two frames serve h4 and n2; the third has nothing left to take.
    w.Frames(3);
    EXPECT_EQ(Served(), (std::vector<std::string>{"h1", "h2", "h3", "n1", "h4", "n2"}));
    EXPECT_TRUE(w.queue().IsEmpty());
}

TEST(GlobalMessageQueue, IsEmptyWhileTheLastSynchronousAnimationStillPlays)
{
    BoardWorld w;
    GameObject* card = w.PutHandCard(false, 0, 4);
    Transform* target = w.ui().PlayerCardSlot2();
    AnimationHelper::QueueCardSlide(card, target); // synchronous, 0.5 s

    w.Frame();
    // A message leaves the queue when it is taken, not when its animation ends. Whoever waits for
    // the board to settle has to ask IsFrozen as well.
    EXPECT_TRUE(w.queue().IsEmpty());
    EXPECT_TRUE(w.queue().IsFrozen());
    w.queue().PriorityQueue[0].push_back(Marker(w.scene(), "after"));
    EXPECT_FALSE(w.queue().IsEmpty());

    // the marker waits for the slide: it is taken on the first frame after the card arrived
    const double taken = w.TimeWhenLogged("Destroy: after");
    ASSERT_GT(taken, 0.0);
    EXPECT_NEAR(card->transform()->position().x, target->position().x, 1e-4);
    EXPECT_GE(taken, 0.5);
    // Three frames of slack are 0.05 s, so the marker must be taken by 0.55 s.
    EXPECT_LE(taken, 0.5 + 3 * FrameSeconds);
}

TEST(GlobalMessageQueue, NonSynchronousAnimationsOverlap)
{
    BoardWorld w;
    GameObject* a = w.PutHandCard(false, 0, 2);
    GameObject* b = w.PutHandCard(false, 1, 3);
    AnimationHelper::QueueAnimateCard(a, w.ui().PlayerCardSlot1(), AnimationType::CardSlide, 0.0f, false);
    AnimationHelper::QueueAnimateCard(b, w.ui().PlayerCardSlot3(), AnimationType::CardSlide, 0.0f, false);
    w.queue().PriorityQueue[0].push_back(Marker(w.scene(), "third"));
    // Three messages need three frames, 0.05 s in all, a tenth of the 0.5 s a slide takes.
    w.Frames(3);
    EXPECT_EQ(Served(), (std::vector<std::string>{"third"}));
    // both cards are still on their way
    EXPECT_GT(std::abs(a->transform()->position().y - w.ui().PlayerCardSlot1()->position().y), 0.1f);
    EXPECT_GT(std::abs(b->transform()->position().y - w.ui().PlayerCardSlot3()->position().y), 0.1f);
}

TEST(GlobalMessageQueue, FreezeHoldsForItsDurationThenServesOnePerFrame)
{
    BoardWorld w;
    auto& q = w.queue().PriorityQueue;
    q[0].push_back(Freeze(1.5f));
    q[1].push_back(Marker(w.scene(), "first"));
    q[1].push_back(Marker(w.scene(), "second"));

    w.Frame();
    const double frozenAt = w.Now();
    EXPECT_TRUE(w.queue().IsFrozen());
    const double first = w.TimeWhenLogged("Destroy: first");
    ASSERT_GT(first, 0.0);
    EXPECT_GT(first - frozenAt, 1.5);
    EXPECT_LE(first - frozenAt, 1.5 + FrameSeconds + 1e-6); // the first frame after the 1.5 s
    // The end of a freeze lets one message through, not all those that piled up behind it.
    EXPECT_FALSE(Log::Contains("Destroy: second"));
    w.Frame();
    EXPECT_TRUE(Log::Contains("Destroy: second"));
}

TEST(GlobalMessageQueue, ClearDuringAFreezeEmptiesBothQueuesAndServesAtOnce)
{
    BoardWorld w;
    auto& q = w.queue().PriorityQueue;
    q[0].push_back(Freeze(1.5f));
    q[0].push_back(Marker(w.scene(), "old0"));
    q[1].push_back(Marker(w.scene(), "old1"));
    w.Frame();
    w.Advance(0.5);
    ASSERT_TRUE(w.queue().IsFrozen());

    // Clear must lift the hold as well as drop the messages, or "new" would wait out the remaining
    // second of the freeze.
    w.queue().Clear();
    EXPECT_TRUE(w.queue().IsEmpty());
    EXPECT_FALSE(w.queue().IsFrozen());
    q[1].push_back(Marker(w.scene(), "new"));
    w.Frame();
    EXPECT_EQ(Served(), (std::vector<std::string>{"new"}));

    // the old timer still fires and only clears the flag; serving goes on
    w.Advance(1.2);
    // About 1.7 s have passed since the freeze was taken, so its 1.5 s timer has fired by now.
    EXPECT_FALSE(w.queue().IsFrozen());
    q[1].push_back(Marker(w.scene(), "later"));
    w.Frame();
    EXPECT_EQ(Served(), (std::vector<std::string>{"new", "later"}));
}

TEST(GlobalMessageQueue, RequestForADestroyedCardIsSkippedAndLoggedWithoutHolding)
{
    BoardWorld w;
    GameObject* card = w.PutBattleCard(Tag::PlayerCard1, 5);
    // If the queue held for this request, no card would be left to report the end of the
    // animation.
    AnimationHelper::QueueCardValueUpdate(card); // synchronous
    w.queue().PriorityQueue[0].push_back(Marker(w.scene(), "next"));
    Component::Destroy(card);
    w.Frame(); // the card is gone at the end of this frame, before its request is taken
    w.Frame();
    EXPECT_TRUE(Log::Contains("AnimationRequest skipped, its object is gone", LogLevel::Warning));
    EXPECT_FALSE(w.queue().IsFrozen());
    // The skipped request used up the frame before, so the marker comes one frame later.
    w.Frame();
    EXPECT_EQ(Served(), (std::vector<std::string>{"next"}));
}

TEST(GlobalMessageQueue, CardDestroyedDuringItsSynchronousAnimationReleasesTheQueue)
{
    BoardWorld w;
    GameObject* card = w.PutHandCard(false, 0, 4);
    // With 2 s of delay before the 0.5 s slide, the hold cannot run out by itself within the three
    // frames below.
    AnimationHelper::QueueAnimateCard(card, w.ui().PlayerCardSlot1(), AnimationType::CardSlide, 2.0f, true);
    w.queue().PriorityQueue[0].push_back(Marker(w.scene(), "next"));
    w.Frame();
    ASSERT_TRUE(w.queue().IsFrozen());
    Component::Destroy(card); // e.g. the board is cleared mid-animation
    w.Frames(3);
    EXPECT_EQ(Served(), (std::vector<std::string>{"next"}));
}

TEST(GlobalMessageQueue, SynchronousMessageThatNeverReportsDoesNotStopTheQueue)
{
    BoardWorld w;
    GameObject* card = w.PutBattleCard(Tag::PlayerCard1, 5);
    auto& q = w.queue().PriorityQueue;
    // This message and the AI move are both marked synchronous, yet three messages pass in three
    // frames: the flag alone does not hold the queue.
    GlobalMessage highlight = AnimationHelper::RequestMessage(AnimationRequest(card, AnimationType::CardAddHighlight), true);
    q[0].push_back(highlight);
    q[1].push_back(GlobalMessage(GlobalMessageType::PlayerAIPlayBattleMove, true));
    q[1].push_back(Marker(w.scene(), "next"));
    w.Frames(3);
    EXPECT_EQ(Served(), (std::vector<std::string>{"next"}));
}

TEST(GlobalMessageQueue, LateCompletionFromBeforeAClearDoesNotEndANewerHold)
{
    BoardWorld w;
    GameObject* a = w.PutHandCard(false, 0, 2);
    GameObject* b = w.PutHandCard(false, 1, 3);
    AnimationHelper::QueueCardSlide(a, w.ui().PlayerCardSlot1()); // 0.5 s
    w.Frame();
    // Lifts the hold, but a's slide plays on and reports its end about 0.5 s in, while b holds the
    // queue.
    w.queue().Clear();
    AnimationHelper::QueueAnimateCard(b, w.ui().PlayerCardSlot2(), AnimationType::CardSlide, 1.0f, true); // 1.5 s
    // Taken at about 0.5 s if a's completion counted for b; b's own hold lasts 1.0 s of delay plus
    // 0.5 s of slide.
    w.queue().PriorityQueue[0].push_back(Marker(w.scene(), "next"));
    w.Frame();
    const double heldFrom = w.Now();
    const double taken = w.TimeWhenLogged("Destroy: next");
    EXPECT_GE(taken - heldFrom, 1.5 - 1e-6);
}

TEST(GlobalMessage, TextForms)
{
    BoardWorld w;
    EXPECT_EQ(GlobalMessage(GlobalMessageType::SwitchPlayerTurn, false).ToString(), "False [SwitchPlayerTurn]");
    GameObject* card = w.PutHandCard(false, 2, 3);
    const GlobalMessage m = AnimationHelper::RequestMessage(AnimationRequest(card, AnimationType::CardSlide), true);
    // The slot index counts from 0 and the object's name from 1, so index 2 gives Hand3.
    EXPECT_EQ(m.ToString(), "True [AnimationRequest] - CardSlide : Hand3");
    EXPECT_EQ(AnimationRequest(card, AnimationType::CardFlipWest).ToString(),
              "AnimationType: CardFlipWestObject Name: Hand3 - Tag: PlayerHandInstance");
    // A request without an object can still be written out; NULL stands in place of the name and
    // tag.
    EXPECT_EQ(AnimationRequest(nullptr, AnimationType::None).ToString(), "AnimationType: NoneObject: NULL");
}
