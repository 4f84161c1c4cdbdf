/*
 * Checks how a battle decision becomes the keyed integers sent to the other device, and how it is
 * read back. The tests build moves with the factories, compare Encode's result with literal keys,
 * and give those keys to Decode, which returns an equal move or no value plus a reason. Slots
 * travel as zero-based indexes in the sender's view, and the receiver's accessors move them to the
 * opposite row. Match and sequence numbers share the same keys but are read by a separate call, so
 * either part can be judged without the other.
 */
#include "online/match/BattleMove.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Wire = BattleMove::Wire;

TEST(BattleMove, TheDragsMovesEncodeTheSendersSlotsAndDecodeBackToTheSame)
{
    struct Case {
        const char* Name;
        BattleMove Move;
        Wire Expected;
    };
    // Slot tags count from 1 and the wire from 0, so PlayerCard2 travels as 1 and EnemyCard1 as 0.
    // The hand index is already zero-based and goes out unchanged: 3 stays 3.
    const Case cases[] = {
        {"placing hand card 3 in slot 2",
         BattleMove::Deploy(3, Tag::PlayerCard2),
         {{"Phase", 0}, {"CardInHandIndex", 3}, {"CardOnBoardIndex", 1}}},
        {"placing the first card in slot 3",
         BattleMove::Deploy(0, Tag::PlayerCard3),
         {{"Phase", 0}, {"CardInHandIndex", 0}, {"CardOnBoardIndex", 2}}},
        {"slot 3 attacks enemy 1",
         BattleMove::Attack(Tag::PlayerCard3, Tag::EnemyCard1),
         {{"Phase", 1}, {"AttackerIndex", 2}, {"DefenderIndex", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Move.Encode(), c.Expected);
        std::string error;
        // Decode gets the literal keys, not Encode's output, so a mistake made the same way in
        // both directions cannot cancel itself out.
        const std::optional<BattleMove> back = BattleMove::Decode(c.Expected, &error);
        ASSERT_TRUE(back.has_value()) << error;
        EXPECT_EQ(*back, c.Move);
    }
}

TEST(BattleMove, TagsOutsideTheSendersRowsEncodeAsMinusOne)
{
    // Both tags are real slots but in each other's place: an attacker must come from the player
    // row and a defender from the enemy row. Encode still produces a move, with -1 for each, and
    // Decode refuses that value as out of range.
    EXPECT_EQ(BattleMove::Attack(Tag::EnemyCard1, Tag::PlayerCard2).Encode(),
              (Wire{{"Phase", 1}, {"AttackerIndex", -1}, {"DefenderIndex", -1}}));
    EXPECT_EQ(BattleMove::Attack(Tag::None, Tag::EnemyCard3).Encode(),
              (Wire{{"Phase", 1}, {"AttackerIndex", -1}, {"DefenderIndex", 2}}));
    EXPECT_EQ(BattleMove::Deploy(-1, Tag::PlayerHand).Encode(),
              (Wire{{"Phase", 0}, {"CardInHandIndex", -1}, {"CardOnBoardIndex", -1}}));
}

TEST(BattleMove, TheReceiverSeesTheSendersRowAsItsEnemyRow)
{
    const std::optional<BattleMove> m = BattleMove::Decode({{"Phase", 1}, {"AttackerIndex", 0}, {"DefenderIndex", 2}});
    ASSERT_TRUE(m.has_value());
    // Only the row flips, the index stays: the sender's own slot 0 is the receiver's EnemyCard1,
    // and the sender's enemy slot 2 is the receiver's PlayerCard3.
    EXPECT_EQ(m->AttackerOnReceiver(), Tag::EnemyCard1);
    EXPECT_EQ(m->DefenderOnReceiver(), Tag::PlayerCard3);
}

TEST(BattleMove, BadInputIsRefusedWithItsReason)
{
    struct Case {
        Wire Input;
        const char* Reason;
    };
    // Reasons are compared in full, so their wording, quotes and ranges are part of what is fixed
    // here. One reason is given even when two keys are absent: the last row lacks both attack keys
    // and AttackerIndex is the one named.
    const Case cases[] = {
        {{}, "the move has no \"Phase\""},
        {{{"CardInHandIndex", 1}, {"CardOnBoardIndex", 1}}, "the move has no \"Phase\""},
        {{{"Phase", 4}, {"AttackerIndex", 0}, {"DefenderIndex", 0}},
         "\"Phase\" is 4, not 0 (deploy), 1 (attack), 2 (timed out) or 3 (placed)"},
        {{{"Phase", -1}}, "\"Phase\" is -1, not 0 (deploy), 1 (attack), 2 (timed out) or 3 (placed)"},
        // a time-out names the turn it ended
        {{{"Phase", 2}, {"AttackerIndex", 0}, {"DefenderIndex", 0}}, "the move has no \"TimedOutPhase\""},
        {{{"Phase", 2}, {"TimedOutPhase", 3}}, "\"TimedOutPhase\" is 3, not 0 to 2"},
        {{{"Phase", 2}, {"TimedOutPhase", -1}}, "\"TimedOutPhase\" is -1, not 0 to 2"},
        {{{"Phase", 0}, {"CardOnBoardIndex", 1}}, "the move has no \"CardInHandIndex\""},
        {{{"Phase", 0}, {"CardInHandIndex", 1}}, "the move has no \"CardOnBoardIndex\""},
        {{{"Phase", 0}, {"CardInHandIndex", -1}, {"CardOnBoardIndex", 1}}, "\"CardInHandIndex\" is -1, not 0 to 4"},
        {{{"Phase", 0}, {"CardInHandIndex", 5}, {"CardOnBoardIndex", 1}}, "\"CardInHandIndex\" is 5, not 0 to 4"},
        {{{"Phase", 0}, {"CardInHandIndex", 1}, {"CardOnBoardIndex", 3}}, "\"CardOnBoardIndex\" is 3, not 0 to 2"},
        {{{"Phase", 1}, {"DefenderIndex", 0}}, "the move has no \"AttackerIndex\""},
        {{{"Phase", 1}, {"AttackerIndex", -1}, {"DefenderIndex", 0}}, "\"AttackerIndex\" is -1, not 0 to 2"},
        {{{"Phase", 1}, {"AttackerIndex", 0}, {"DefenderIndex", 2147483647}}, "\"DefenderIndex\" is 2147483647, not 0 to 2"},
        // a deploy's keys do not make an attack
        {{{"Phase", 1}, {"CardInHandIndex", 1}, {"CardOnBoardIndex", 1}}, "the move has no \"AttackerIndex\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reason);
        // A fresh string for each case, so a reason left by the previous one cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(BattleMove::Decode(c.Input, &error).has_value());
        EXPECT_EQ(error, c.Reason);
    }
    // keys of ours that a later version adds are passed over
    const std::optional<BattleMove> extra =
        BattleMove::Decode({{"Phase", 0}, {"CardInHandIndex", 4}, {"CardOnBoardIndex", 0}, {"Version", 2}});
    ASSERT_TRUE(extra.has_value());
    // Hand index 4 and board index 0 are also the outer ends of their accepted ranges.
    EXPECT_EQ(*extra, BattleMove::Deploy(4, Tag::PlayerCard1));
}

TEST(BattleMove, TheIdentityTravelsBesideTheDecisionKeysAndIsJudgedOnItsOwn)
{
    BattleMove m = BattleMove::Attack(Tag::PlayerCard1, Tag::EnemyCard2);
    // Moves whose Id is left alone encode without Match and Sequence, as the exact comparisons in
    // the other tests show. Setting it adds both keys.
    m.Id = {3, 17};
    const Wire wire = m.Encode();
    EXPECT_EQ(wire, (Wire{{"Phase", 1}, {"AttackerIndex", 0}, {"DefenderIndex", 1}, {"Match", 3}, {"Sequence", 17}}));
    const std::optional<BattleMove> back = BattleMove::Decode(wire);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, m);

    struct Case {
        Wire Input;
        const char* Reason; // empty: readable
    };
    // No row needs a valid decision: the first has no Phase at all and is still readable, while
    // the second has one and is refused for its missing Match.
    const Case cases[] = {
        {{{"Match", 0}, {"Sequence", 0}}, ""}, // a message that is no decision still has its place
        {{{"Phase", 0}, {"Sequence", 2}}, "the move has no \"Match\""},
        {{{"Match", 1}}, "the move has no \"Sequence\""},
        {{{"Match", -1}, {"Sequence", 0}}, "\"Match\" is -1, not 0 to 2147483646"},
        {{{"Match", 0}, {"Sequence", -5}}, "\"Sequence\" is -5, not 0 to 2147483646"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reason);
        std::string error;
        const std::optional<BattleMove::Identity> id = BattleMove::ReadIdentity(c.Input, &error);
        // An empty Reason demands two things: an identity is returned, and the error string is
        // left empty.
        EXPECT_EQ(id.has_value(), std::string(c.Reason).empty());
        EXPECT_EQ(error, c.Reason);
    }
}

TEST(BattleMove, TheEndsOfATurnTravelAsMovesAndComeBackTheSame)
{
    struct Case {
        BattleMove Move;
        Wire OnTheWire;
    };
    // TimedOutPhase has its own numbering, which is not that of Phase: an attack is Phase 1, but
    // an attack turn that ran out is TimedOutPhase 2, because Setup takes 0 and moves the others
    // up by one.
    const Case cases[] = {
        {BattleMove::TimeOut(BattleMove::Turn::Setup), {{"Phase", 2}, {"TimedOutPhase", 0}}},
        {BattleMove::TimeOut(BattleMove::Turn::Deploy), {{"Phase", 2}, {"TimedOutPhase", 1}}},
        {BattleMove::TimeOut(BattleMove::Turn::Attack), {{"Phase", 2}, {"TimedOutPhase", 2}}},
        {BattleMove::SetupPlaced(), {{"Phase", 3}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Move.Encode(), c.OnTheWire);
        const std::optional<BattleMove> back = BattleMove::Decode(c.OnTheWire);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.Move);
        EXPECT_TRUE(back->EndsTurn());
    }
    // The counterpart to the loop: an ordinary attack must not count as the end of a turn.
    EXPECT_FALSE(BattleMove::Attack(Tag::PlayerCard1, Tag::EnemyCard1).EndsTurn());
}

} // namespace
