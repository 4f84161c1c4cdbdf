/*
 * Posts animation requests for cards and checks both ends: the message that lands in priority
 * queue 0, and the card once frames have played it. Tests of the posting side read the queue
 * before any frame runs, because a frame takes messages off the front. A synchronous message
 * freezes the queue until its animation reports its end, so the playing tests wait for the thaw
 * with a time limit. Offscreen moves add a second message that destroys the card, which those
 * tests follow through a Ref.
 */
#include "board/CardExtensions.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "flow/AnimationHelper.h"
#include "flow/GlobalMessageQueue.h"
#include "board/CardFrontExtension.h"
#include "engine/TextRenderer.h"
#include "rules/Card.h"
#include "rules/MyExtensions.h"
#include "tests/support/BoardWorld.h"

#include <gtest/gtest.h>

namespace {

// Throws when the message carries no request, so that a wrong message fails the test instead of
// being read through a null pointer. The result refers to the message's own parameter, so use it
// before the queue entry is cleared.
const AnimationRequest& RequestOf(const GlobalMessage& m)
{
    const AnimationRequest* r = m.Param<AnimationRequest>("animationrequest");
    if (!r) throw std::logic_error("not a request message");
    return *r;
}

} // namespace

TEST(AnimationHelper, BattleCardDownPostsOneRequestOrTwoWithTheExhaustReveal)
{
    struct Case {
        bool exhaust;
        float delay;
        bool sync;
    };
    for (const Case c : {Case{false, 0.0f, true}, Case{false, 1.0f, false}, Case{true, 0.0f, true}, Case{true, 1.0f, true},
                         Case{true, 0.3f, false}}) {
        // A new world for each case gives an empty queue, so the size below counts this one call.
        BoardWorld w;
        GameObject* card = w.PutBattleCard(Tag::EnemyCard2, 4);
        AnimationHelper::QueueAnimateBattleCardDown(card, c.exhaust, c.delay, c.sync);
        const auto& q = w.queue().PriorityQueue[0];
        // This has to be an ASSERT, since q[0] and q[1] are indexed right after it.
        ASSERT_EQ(q.size(), c.exhaust ? 2u : 1u);
        EXPECT_EQ(RequestOf(q[0]).Animation, AnimationType::CardLower);
        EXPECT_FLOAT_EQ(RequestOf(q[0]).Delay, c.delay);
        EXPECT_EQ(q[0].Synchronous, c.sync);
        if (c.exhaust) {
            EXPECT_EQ(RequestOf(q[1]).Animation, AnimationType::ExhaustReveal);
            // The reveal's delay and flag do not follow the caller's. Case {true, 1.0, true} gives
            // a synchronous lowering with delay 1 and then a reveal with delay 0.5 that does not
            // hold the queue.
            EXPECT_FLOAT_EQ(RequestOf(q[1]).Delay, 0.5f);
            EXPECT_FALSE(q[1].Synchronous);
            EXPECT_TRUE(RequestOf(q[1]).Object.Is(card));
        }
    }
}

TEST(AnimationHelper, EachOperationPostsItsKindAndFlagToQueueZero)
{
    BoardWorld w;
    GameObject* card = w.PutBattleCard(Tag::PlayerCard1, 4);
    GameObject* target = w.PutBattleCard(Tag::EnemyCard1, 3);
    struct Case {
        std::function<void()> post;
        AnimationType kind;
        bool sync;
    };
    // Both highlight kinds come from one helper, chosen by its bool. The offscreen helper passes
    // on the kind and the flag it is given, while the reveal, slide, value and arrow helpers take
    // no flag here and are expected to post synchronous messages.
    const std::vector<Case> cases{
        {[&] { AnimationHelper::QueueAnimateBattleCardUp(card, 1, true); }, AnimationType::CardRaise, true},
        {[&] { AnimationHelper::QueueHighlightCard(card, true, CardHighlightColor::Red); }, AnimationType::CardAddHighlight,
         false},
        {[&] { AnimationHelper::QueueHighlightCard(card, false, CardHighlightColor::Red); }, AnimationType::CardRemoveHighlight,
         false},
        {[&] { AnimationHelper::QueueCardScratch(card, nullptr); }, AnimationType::CardScratch, false},
        {[&] { AnimationHelper::QueueCardValueUpdate(card); }, AnimationType::UpdateCardValue, true},
        {[&] { AnimationHelper::QueueCardSpinToReveal(card); }, AnimationType::SpinToReveal, true},
        {[&] { AnimationHelper::QueueCardSlotMachineToReveal(card); }, AnimationType::SlotMachineReveal, true},
        {[&] { AnimationHelper::QueueCardFlashToReveal(card); }, AnimationType::FlashReveal, true},
        {[&] { AnimationHelper::QueueCardOffScreen(card, AnimationType::CardMoveOffscreenLeft, false); },
         AnimationType::CardMoveOffscreenLeft, false},
        {[&] { AnimationHelper::QueueCardSlide(card, w.ui().PlayerDeck()); }, AnimationType::CardSlide, true},
        {[&] { AnimationHelper::QueueArrow(card, target); }, AnimationType::AttackArrow, true},
    };
    auto& q = w.queue().PriorityQueue;
    for (const Case& c : cases) {
        // No frame runs in this loop, so the message stays where it was posted. Clearing queue 0
        // at the end of each round keeps the expected size at 1.
        c.post();
        ASSERT_EQ(q[0].size(), 1u);
        EXPECT_TRUE(q[1].empty());
        EXPECT_EQ(RequestOf(q[0].front()).Animation, c.kind);
        EXPECT_EQ(q[0].front().Synchronous, c.sync) << ToString(c.kind);
        q[0].clear();
    }
    // No colour is passed here, so the red found in the message is the helper's default.
    AnimationHelper::QueueAnimateBattleCardUp(card, 1, false);
    EXPECT_EQ(*q[0].front().Param<CardHighlightColor>("color"), CardHighlightColor::Red);
    q[0].clear();
    AnimationHelper::QueueArrow(card, target);
    EXPECT_EQ(RequestOf(q[0].front()).Destination(), target->transform());
}

TEST(AnimationHelper, OffscreenMoveIsFollowedByTheDestructionOneMessageLater)
{
    BoardWorld w;
    GameObject* card = w.PutBattleCard(Tag::EnemyCard3, 4);
    // The Ref turns false once the object is destroyed; the raw card pointer could not be tested
    // after that.
    Ref<GameObject> ref(card);
    AnimationHelper::QueueCardOffScreen(card, AnimationType::CardMoveOffscreenRight, false);
    // The first frame takes the move and leaves the destroy message in its place; the second takes
    // that one. As the move is not synchronous, the destruction does not wait for the flight to
    // end.
    w.Frame();
    ASSERT_EQ(w.queue().PriorityQueue[0].size(), 1u);
    EXPECT_EQ(w.queue().PriorityQueue[0].front().Type, GlobalMessageType::DestroyGameObject);
    EXPECT_TRUE(ref);
    w.Frame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Log::Contains("Destroy: EnemyCard3\n"));
}

TEST(AnimationHelper, SynchronousOffscreenMoveIsDestroyedAfterItEndsAndAfterEarlierMessages)
{
    BoardWorld w;
    GameObject* dying = w.PutBattleCard(Tag::PlayerCard2, 1);
    GameObject* other = w.PutBattleCard(Tag::EnemyCard1, 5);
    Ref<GameObject> ref(dying);
    // The synchronous flag is what delays the destruction here: the queue stays frozen for 1.1 +
    // 0.6 = 1.7 s.
    AnimationHelper::QueueCardOffScreen(dying, AnimationType::CardMoveOffscreenUp, true); // 1.1 s wait + 0.6 s
    AnimationHelper::QueueHighlightCard(other, true, CardHighlightColor::Red);
    w.Frame();
    auto& q = w.queue().PriorityQueue[0];
    // The frame took the move, and its destroy message was added behind the highlight already
    // waiting, so the queue reads highlight, destroy.
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].Type, GlobalMessageType::DestroyGameObject);

    // One frame plus 1.6 s is still short of 1.7 s, so the card must exist and both messages must
    // be waiting.
    w.Advance(1.6);
    EXPECT_TRUE(ref);        // still flying
    EXPECT_EQ(q.size(), 2u); // nothing taken meanwhile
    ASSERT_TRUE(w.RunUntil([&] { return !ref; }, 1.0));
    EXPECT_TRUE(w.queue().IsEmpty());
    EXPECT_TRUE(BoardWorld::View(other)->Mod_Highlight->enabled()); // the highlight ran before the destroy
}

// The rules put a card to sleep when they ask for its sleep mark; playing the mark changes no
// counter, so a run without a queue meets the same state.
TEST(AnimationHelper, ExhaustRevealOnlyShowsTheSleepTheRulesDecided)
{
    BoardWorld w;
    GameObject* awake = w.PutBattleCard(Tag::PlayerCard1, 4);
    GameObject* asleep = w.PutBattleCard(Tag::PlayerCard2, 4);
    // Only this card has its counter set, to 1. Both cards then get the same reveal, so a reveal
    // that changed the counter would show up as 1 on the first card or as something other than 1
    // on the second.
    BoardWorld::View(asleep)->Card()->Exhaust(1);
    AnimationHelper::PostRequest(AnimationRequest(awake, AnimationType::ExhaustReveal), false);
    AnimationHelper::PostRequest(AnimationRequest(asleep, AnimationType::ExhaustReveal), false);
    w.Frames(2);
    // An empty queue alone is not enough, because a synchronous animation taken from it may still
    // be running.
    ASSERT_TRUE(w.RunUntil([&] { return w.queue().IsEmpty() && !w.queue().IsFrozen(); }, 3.0));
    EXPECT_EQ(BoardWorld::View(awake)->Card()->ExhaustNum(), 0);
    EXPECT_EQ(BoardWorld::View(asleep)->Card()->ExhaustNum(), 1);
}

TEST(AnimationHelper, NoneRequestIsTakenAndDoesNothing)
{
    BoardWorld w;
    GameObject* card = w.PutBattleCard(Tag::PlayerCard1, 4);
    const glm::vec3 before = card->transform()->position();
    AnimationHelper::PostRequest(AnimationRequest(card, AnimationType::None), false);
    w.Frame();
    EXPECT_TRUE(w.queue().IsEmpty());
    EXPECT_FALSE(w.queue().IsFrozen());
    // A tween started by mistake would have moved the card within this second. The position is
    // compared exactly, since nothing should have touched it.
    w.Advance(1.0);
    EXPECT_EQ(card->transform()->position(), before);
}

TEST(AnimationHelper, FlipEndsInTheDestinationPose)
{
    BoardWorld w;
    GameObject* card = w.PutHandCard(true, 0, 4);
    Transform* slot = w.ui().EnemyCardSlot2();
    AnimationHelper::QueueAnimateCard(card, slot, AnimationType::CardFlipEast, 0.0f, true);
    w.Frame();
    ASSERT_TRUE(w.RunUntil([&] { return !w.queue().IsFrozen(); }, 3.0));
    EXPECT_LT(glm::distance(card->transform()->position(), slot->position()), 1e-3f);
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // above 0.999 leaves room for about 5 degrees.
    EXPECT_GT(std::abs(glm::dot(card->transform()->rotation(), slot->rotation())), 0.999f);
}

// Each kind reaches its own card operation with the request's arguments: the card ends where
// (or as) that operation leaves it, and the queue holds exactly while a synchronous one runs.
TEST(AnimationHelper, EachKindRunsItsOwnCardOperation)
{
    // One row of the table. prepare runs before the message is queued and may change the card or
    // the message's parameters; check gets the position the card had before that.
    struct Case {
        const char* name;
        AnimationType kind;
        bool sync;
        std::function<void(BoardWorld&, GameObject*, GlobalMessage&)> prepare;
        std::function<void(BoardWorld&, GameObject*, const glm::vec3& start)> check;
    };
    const auto none = [](BoardWorld&, GameObject*, GlobalMessage&) {};
    // The returned lambda outlives this call, so it must hold the colour by value.
    const auto color = [](CardHighlightColor c) {
        return [c](BoardWorld&, GameObject*, GlobalMessage& m) { m.Params["color"] = c; };
    };
    // Taking the expected colour from a second card in the same world keeps the test free of fixed
    // colour values.
    const auto outline = [](BoardWorld& w, CardHighlightColor c) {
        // the colour the view draws for c, read from a scratch card
        GameObject* scratch = w.PutHandCard(false, 4, 1);
        BoardWorld::View(scratch)->HighlightCard(true, c);
        return BoardWorld::View(scratch)->Mod_Highlight->color;
    };
    // The card's own x axis in world space. It starts as (1, 0, 0), so y = -1 means a clockwise
    // quarter turn and y = 1 a counter-clockwise one: a full 90 degrees, whatever the 45 in the
    // kind's name suggests.
    const auto right = [](GameObject* card) { return card->transform()->rotation() * glm::vec3(1, 0, 0); };
    const std::vector<Case> cases{
        {"rotate clockwise", AnimationType::CardRotate45Clock, true, none,
         [&](BoardWorld&, GameObject* card, const glm::vec3&) { EXPECT_NEAR(right(card).y, -1.0f, 1e-3f); }},
        {"rotate counter-clockwise", AnimationType::CardRotate45CounterClock, true, none,
         [&](BoardWorld&, GameObject* card, const glm::vec3&) { EXPECT_NEAR(right(card).y, 1.0f, 1e-3f); }},
        {"off left", AnimationType::CardMoveOffscreenLeft, true, none,
         [](BoardWorld&, GameObject* card, const glm::vec3&) { EXPECT_NEAR(card->transform()->position().x, -12.0f, 1e-3f); }},
        {"off right", AnimationType::CardMoveOffscreenRight, true, none,
         [](BoardWorld&, GameObject* card, const glm::vec3&) { EXPECT_NEAR(card->transform()->position().x, 12.0f, 1e-3f); }},
        {"off up", AnimationType::CardMoveOffscreenUp, true, none,
         [](BoardWorld&, GameObject* card, const glm::vec3&) { EXPECT_NEAR(card->transform()->position().y, 9.0f, 1e-3f); }},
        {"off down", AnimationType::CardMoveOffscreenDown, true, none,
         [](BoardWorld&, GameObject* card, const glm::vec3&) { EXPECT_NEAR(card->transform()->position().y, -9.0f, 1e-3f); }},
        {"raise in red", AnimationType::CardRaise, true, color(CardHighlightColor::Red),
         [&](BoardWorld& w, GameObject* card, const glm::vec3& start) {
             EXPECT_TRUE(BoardWorld::View(card)->Raised);
             EXPECT_LT(card->transform()->position().z, start.z); // toward the viewer
             EXPECT_EQ(BoardWorld::View(card)->Mod_Highlight->color, outline(w, CardHighlightColor::Red));
         }},
        {"lower", AnimationType::CardLower, true,
         [](BoardWorld&, GameObject* card, GlobalMessage&) {
             // Lowering only proves something on a raised card, so the card is raised directly,
             // without going through the queue.
             BoardWorld::View(card)->CardRaise(CardHighlightColor::Yellow, 0.0f, nullptr);
         },
         [](BoardWorld&, GameObject* card, const glm::vec3&) {
             EXPECT_FALSE(BoardWorld::View(card)->Raised);
             EXPECT_FALSE(BoardWorld::View(card)->Mod_Highlight->enabled());
         }},
        {"add grey outline", AnimationType::CardAddHighlight, false, color(CardHighlightColor::Grey),
         [&](BoardWorld& w, GameObject* card, const glm::vec3&) {
             EXPECT_TRUE(BoardWorld::View(card)->Mod_Highlight->enabled());
             EXPECT_EQ(BoardWorld::View(card)->Mod_Highlight->color, outline(w, CardHighlightColor::Grey));
         }},
        {"remove outline", AnimationType::CardRemoveHighlight, false,
         [](BoardWorld&, GameObject* card, GlobalMessage& m) {
             // The outline is switched on first, since a card without one would pass the check
             // even if the request did nothing.
             BoardWorld::View(card)->HighlightCard(true, CardHighlightColor::Red);
             m.Params["color"] = CardHighlightColor::Red;
         },
         [](BoardWorld&, GameObject* card, const glm::vec3&) { EXPECT_FALSE(BoardWorld::View(card)->Mod_Highlight->enabled()); }},
        // the rules subtract damage when they resolve the attack; the update only draws
        {"value update leaves pending damage to the rules", AnimationType::UpdateCardValue, true,
         [](BoardWorld&, GameObject* card, GlobalMessage&) { BoardWorld::View(card)->Card()->AddPendingDamage(2); },
         [](BoardWorld&, GameObject* card, const glm::vec3&) {
             // The card was placed with 5 and has 2 damage pending. A health of 3 here would mean
             // that the redraw had applied the damage.
             EXPECT_EQ(BoardWorld::View(card)->Card()->CurrHealth(), 5);
             EXPECT_EQ(BoardWorld::View(card)->Card()->PendingDamage(), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own world, so a raised card, a scratch card or a frozen queue cannot
        // affect the next row.
        BoardWorld w;
        GameObject* card = w.PutBattleCard(Tag::PlayerCard2, 5);
        // glm's constructor takes w first, so this is the identity rotation, which the quarter
        // turn checks start from.
        card->transform()->SetRotation(glm::quat(1, 0, 0, 0));
        const glm::vec3 start = card->transform()->position();
        // Built but not posted yet: prepare still has to add parameters, and push_back stores a
        // copy that later changes to m would not reach.
        GlobalMessage m = AnimationHelper::RequestMessage(AnimationRequest(card, c.kind), c.sync);
        c.prepare(w, card, m);
        w.Frames(1); // settle what the preparation started
        w.queue().PriorityQueue[0].push_back(m);
        w.Frame();
        // The value update is synchronous too, but it has already finished by the end of this
        // frame, so the freeze cannot be seen.
        if (c.kind != AnimationType::UpdateCardValue) { // a redraw reports at once
            EXPECT_EQ(w.queue().IsFrozen(), c.sync);
        }
        // Requests that are not synchronous pass this at once, because the queue never froze for
        // them.
        ASSERT_TRUE(w.RunUntil([&] { return !w.queue().IsFrozen(); }, 3.0));
        // The card has to be checked with no further frame in between, since the next one would
        // take the destroy message and leave the pointer dangling.
        if (IsOffscreenMove(c.kind)) {
            // the pose is checked before the destroy waiting behind it in queue 0 is taken
            c.check(w, card, start);
            ASSERT_EQ(w.queue().PriorityQueue[0].size(), 1u);
            EXPECT_EQ(w.queue().PriorityQueue[0].front().Type, GlobalMessageType::DestroyGameObject);
            continue;
        }
        w.Advance(0.1); // let any tween that outlasts its completion settle
        c.check(w, card, start);
    }
}

// What a request shows was drawn when it was asked for: playing flips, a spin and a slot machine
// draws nothing from the shared source, and the slot machine spins through the numbers it carries.
TEST(AnimationHelper, PlayingRequestsDrawsNothingFromTheSharedSource)
{
    BoardWorld w;
    GameObject* card = w.PutBattleCard(Tag::PlayerCard2, 4);
    GameObject* other = w.PutBattleCard(Tag::PlayerCard1, 4);
    // Read after the cards are placed, so that setup does not count, but before the requests are
    // posted, so that a number drawn while posting them would fail the test too.
    const int32_t drawn = MyExtensions::Random()->NumbersGenerated();
    AnimationHelper::QueueAnimateCard(other, nullptr, AnimationType::CardFlipWest, 0.0f, false, 1);
    AnimationHelper::QueueCardSpinToReveal(other);
    // Every step carries 7, so the text read in the middle of the spin must be 7 whichever step it
    // has reached.
    AnimationHelper::QueueCardSlotMachineToReveal(card, std::vector<int32_t>(CardExtensions::SlotMachineSteps, 7));
    // the slot machine, taken last, holds the queue while it spins
    ASSERT_TRUE(w.RunUntil([&] { return w.queue().PriorityQueue[0].empty() && w.queue().IsFrozen(); }, 5.0));
    w.Frame();
    EXPECT_EQ(BoardWorld::View(card)->CardFront->AttackNum->text, "7");
    ASSERT_TRUE(w.RunUntil([&] { return w.queue().IsEmpty() && !w.queue().IsFrozen(); }, 5.0));
    // Compared only after the queue has emptied and thawed, so the whole slot machine run is
    // covered and not just its first steps.
    EXPECT_EQ(MyExtensions::Random()->NumbersGenerated(), drawn);
}

