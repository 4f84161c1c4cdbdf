/*
 * Sends game messages through the real queue and checks what they do to the hands, the board and
 * the timing. StartMatch adds the rules and the phase machine to a BoardWorld, messages go into
 * the normal queue, and frames or virtual time carry them out. A message may put animation
 * requests into queue 0, which are served before the next game message. Waits therefore ask for a
 * queue that is both empty and not frozen, since the last synchronous animation can still be
 * playing after its request has been taken.
 */
#include "board/CardCountExt.h"
#include "board/CardExtensions.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextRenderer.h"
#include "flow/AnimationHelper.h"
#include "flow/BoardManager.h"
#include "flow/GlobalMessageQueue.h"
#include "rules/Card.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "tests/support/BoardWorld.h"

#include <gtest/gtest.h>

namespace {

struct Match {
    GameBoard* board;
    BoardManager* phases;
};

// The returned pointers refer to components in w's scene, so a Match must not be used after its
// world is gone. CurrentPlayer is not set here; the first turn switch is expected to make it the
// player.
Match StartMatch(BoardWorld& w)
{
    GameObject* o = w.scene().CreateObject("GameBoard");
    Match m{o->AddComponent<GameBoard>(), o->AddComponent<BoardManager>()};
    m.board->Player = std::make_shared<Player>(Characters::Secret_Agent_Alfie, 1, "Alfie", false, DeckType::Secret_Agent_Alfie);
    m.board->Enemy = std::make_shared<Player>(Characters::Major_Mittens, 2, "Major_Mittens", true, DeckType::Major_Mittens);
    return m;
}

// Only queues the message; nothing happens until a later frame serves it.
void PostGame(BoardWorld& w, GlobalMessageType type)
{
    w.queue().PriorityQueue[GlobalMessageQueue::NormalPriority].push_back(GlobalMessage(type, false));
}

} // namespace

TEST(GameMessages, FillPlayerHandDealsFiveOrOneInTheTutorialAndTheCardsComeToRestInTheirSlots)
{
    for (const bool tutorial : {false, true}) {
        // A new world for each pass, so the tutorial's single card is not counted on top of the
        // five dealt before.
        BoardWorld w;
        Match m = StartMatch(w);
        m.phases->IsTutorial = tutorial;
        PostGame(w, GlobalMessageType::FillPlayerHand);
        w.Frame();
        const auto hand = w.ui().PlayerHandInstances();
        ASSERT_EQ(hand.size(), tutorial ? 1u : 5u);
        EXPECT_EQ(w.queue().PriorityQueue[0].size(), hand.size()); // one flip per card, taken one per frame

        ASSERT_TRUE(w.RunUntil([&] { return w.queue().IsEmpty() && !w.queue().IsFrozen(); }, 1.0));
        // These flips do not hold the queue, so an empty queue does not mean the cards have
        // arrived. The last one ends 0.8 + 0.9 = 1.7 s after it is taken, within the 2 s allowed.
        w.Advance(2.0); // the last flip starts 0.8 s late and takes 0.9 s
        const auto slots = w.ui().PlayerHandSlots();
        for (size_t i = 0; i < hand.size(); ++i) {
            EXPECT_EQ(hand[i]->name, slots[i]->name);
            EXPECT_LT(glm::distance(hand[i]->transform()->position(), slots[i]->transform()->position()), 1e-3f) << i;
        }
    }
}

TEST(GameMessages, FillEnemyHandDealsFiveFaceDown)
{
    BoardWorld w;
    StartMatch(w);
    PostGame(w, GlobalMessageType::FillEnemyHand);
    w.Frame();
    EXPECT_EQ(w.ui().EnemyHandInstances().size(), 5u);
    EXPECT_TRUE(w.ui().PlayerHandInstances().empty());
}

TEST(GameMessages, EnemyPlacementHoldsTheQueueUntilItsFlipsEnd)
{
    BoardWorld w;
    StartMatch(w);
    PostGame(w, GlobalMessageType::FillEnemyHand);
    // Both messages can be queued at once because the normal queue keeps its order: the hand is
    // dealt before three of its cards are placed.
    PostGame(w, GlobalMessageType::EnemyPlaceBattleCards);
    GlobalMessage after(GlobalMessageType::DestroyGameObject, false);
    // Destroying this object logs its name, which tells when the queue got past the placement and
    // its flips.
    after.Params["object"] = Ref<GameObject>(w.scene().CreateObject("after"));
    w.queue().PriorityQueue[1].push_back(after);

    ASSERT_TRUE(w.RunUntil([&] { return w.ui().EnemyCard3() != nullptr; }, 5.0));
    const double placedAt = w.Now();
    EXPECT_NE(w.ui().EnemyCard1(), nullptr);
    // Five dealt less three placed.
    EXPECT_EQ(w.ui().EnemyHandInstances().size(), 2u);
    const double taken = w.TimeWhenLogged("Destroy: after");
    ASSERT_GT(taken, 0.0);
    EXPECT_GE(taken - placedAt, 0.9); // the synchronous flips ran first, one after the other
    EXPECT_LT(glm::distance(w.ui().EnemyCard2()->transform()->position(), w.ui().EnemyCardSlot2()->position()), 1e-3f);
}

TEST(GameMessages, AnAttackPlaysOutStepByStepInVirtualTime)
{
    BoardWorld w;
    Match m = StartMatch(w);
    GameObject* attacker = w.PutBattleCard(Tag::PlayerCard1, 5);
    GameObject* victim = w.PutBattleCard(Tag::EnemyCard1, 3);
    // The reference turns false once the object is destroyed, while the plain pointer would
    // dangle. Read through victim only as long as victimRef holds.
    Ref<GameObject> victimRef(victim);
    m.board->AttackBattleCard(Tag::PlayerCard1, Tag::EnemyCard1);

    // nothing has moved yet: the rules only asked
    EXPECT_TRUE(victimRef);
    EXPECT_FALSE(w.queue().IsEmpty());
    w.Advance(1.0);
    EXPECT_TRUE(victimRef); // still on its way off the board
    EXPECT_TRUE(w.queue().IsFrozen());
    EXPECT_EQ(BoardWorld::View(victim)->Card()->CurrHealth(), 0); // the value update has run
    ASSERT_TRUE(w.RunUntil([&] { return !victimRef; }, 3.0));
    EXPECT_GE(w.Now(), 1.7); // the synchronous move up took its full length
    ASSERT_TRUE(w.RunUntil([&] { return w.queue().IsEmpty() && !w.queue().IsFrozen(); }, 3.0));
    EXPECT_EQ(BoardWorld::View(attacker)->Card()->ExhaustNum(), 2); // the survivor fell asleep
    EXPECT_EQ(w.ui().EnemyCard1(), nullptr);
    // The deck's count is compared only after a further 0.6 s, because its text follows the rules
    // with a delay.
    w.Advance(0.6);
    EXPECT_EQ(w.ui().EnemyCardCount()->Count->text, std::to_string(m.board->Enemy->TotalCardCount()));
}

TEST(GameMessages, SwitchPlayerTurnLogsTheBoard)
{
    BoardWorld w;
    Match m = StartMatch(w);
    PostGame(w, GlobalMessageType::SwitchPlayerTurn);
    w.Frame();
    EXPECT_EQ(m.board->CurrentPlayer, m.board->Player);
    EXPECT_TRUE(Log::Contains("Board:\t"));
}

TEST(GameMessages, TheComputersAttackIsPacedOneMessagePerFrameWithItsHolds)
{
    BoardWorld w;
    Match m = StartMatch(w);
    w.PutBattleCard(Tag::EnemyCard1, 6);
    w.PutBattleCard(Tag::PlayerCard2, 4);
    // Must start before the message is posted, so that entry 0 is the move itself. The reference
    // keeps growing as messages are served.
    const auto& taken = w.WatchQueue();
    PostGame(w, GlobalMessageType::EnemyPlayBattleMove);
    // The size check keeps the wait from ending after the move alone, before any of its animations
    // has been taken.
    ASSERT_TRUE(w.RunUntil([&] { return w.queue().IsEmpty() && !w.queue().IsFrozen() && taken.size() > 1; }, 6.0));

    std::vector<std::string> order;
    order.reserve(taken.size());
    for (const auto& t : taken) order.push_back(t.Message);
    const std::vector<std::string> expected{
        "False [EnemyPlayBattleMove]",
        "True [AnimationRequest] - CardRaise : EnemyCard1",  // the attacker, red, waited for
        "True [AnimationRequest] - AttackArrow : CardFront", // the arrow from its face
        "True [AnimationRequest] - CardRaise : PlayerCard2", // the target
    };
    // Guards the begin() + 4 below. Only the first four messages are fixed here; those of the
    // fight itself may follow.
    ASSERT_GE(order.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4), expected);
    for (size_t i = 1; i < taken.size(); ++i) EXPECT_GT(taken[i].Frame, taken[i - 1].Frame); // never two in one frame
    // each raise takes 0.2 s and the arrow shows for 0.2 s before the next one is taken
    EXPECT_GE(taken[2].Time - taken[1].Time, 0.2 - 1e-6);
    // Entry 2 is the arrow and entry 3 the target's raise, so this gap is the arrow's hold. The
    // 1e-6 allows for rounding in summed frame times.
    EXPECT_GE(taken[3].Time - taken[2].Time, 0.2 - 1e-6);
    EXPECT_EQ(w.ui().PlayerCard2(), nullptr); // 6 beats 4: the target went off the board
    EXPECT_EQ(m.board->Enemy->RoundsPlayed, 1);
}
