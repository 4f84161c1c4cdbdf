/*
 * Checks how the computer's side fills its slots from the hand and how it carries out an attack.
 * Placement moves cards into their slots at once and posts one animation request for each, so
 * slots, hand and requests can all be read without Drain. The attack tests call PlayBattleMove on
 * the enemy player and follow the messages from raising the cards to the first scratch, or check
 * that none were posted.
 */
#include "tests/rules/battle/BattleBoardFixture.h"

#include "board/CardFrontExtension.h"

namespace {

class ComputerOpponent : public BattleBoardTest {
protected:
    // Cards get the values 1/1, 2/2 and so on from the first hand slot, so a card's health tells
    // where it came from. There are five hand slots, so n must not exceed 5.
    void Hand(int n)
    {
        for (int i = 0; i < n; ++i) {
            PutInHand(true, Plain(i + 1, i + 1), i);
        }
    }
    // The pointers lead into the waiting messages themselves, so they are good only until the
    // queue is played or changed.
    std::vector<const AnimationRequest*> Requests() const
    {
        std::vector<const AnimationRequest*> out;
        for (const GlobalMessage& m : queue->PriorityQueue[0]) {
            if (const auto* r = m.Param<AnimationRequest>("animationrequest")) {
                out.push_back(r);
            }
        }
        return out;
    }
};

TEST_F(ComputerOpponent, FillsOnlyTheEmptySlotsLowerFirstFromTheHand)
{
    // The middle slot is taken, so the three hand cards meet two free slots: EnemyCard1 and
    // EnemyCard3 are filled in that order, one card stays in the hand, and the 9/9 is untouched.
    Put(Tag::EnemyCard2, Plain(9, 9));
    Hand(3);
    board->PlaceAIBattleCards(board->Enemy, 0.0f, true, true);
    ASSERT_NE(ui->GetBattleCardInstance(Tag::EnemyCard1), nullptr);
    ASSERT_NE(ui->GetBattleCardInstance(Tag::EnemyCard3), nullptr);
    EXPECT_EQ(CardAt(Tag::EnemyCard2).DefaultHealth(), 9);
    EXPECT_EQ(ui->EnemyHandInstances().size(), 1U);
    const std::vector<Posted> posted = Waiting();
    ASSERT_EQ(posted.size(), 2U);
    EXPECT_EQ(posted[0].Object, "EnemyCard1");
    EXPECT_EQ(posted[1].Object, "EnemyCard3");
    for (const Posted& p : posted) {
        EXPECT_EQ(p.Animation, AnimationType::CardFlipWest);
        EXPECT_TRUE(p.Synchronous);
        EXPECT_FLOAT_EQ(p.Delay, 0.0f) << "face-up placements share one delay";
    }
    EXPECT_EQ(ui->GetBattleCardInstance(Tag::EnemyCard1)->GetComponent<CardExtensions>()->State, CardState::Enemy_InBattle);
}

// Each further card starts 0.2 seconds after the one before, counted from the delay passed in:
// 1.2, 1.4, 1.6. The destination's y angle of 0 keeps the backs up, although the slots themselves
// are turned by 180.
TEST_F(ComputerOpponent, FaceDownPlacementsAreStaggeredAndKeepTheirBacksUp)
{
    Hand(3);
    board->PlaceAIBattleCards(board->Enemy, 1.2f, false, false);
    const std::vector<const AnimationRequest*> requests = Requests();
    ASSERT_EQ(requests.size(), 3U);
    const float delays[] = {1.2f, 1.4f, 1.6f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(requests[i]->Animation, AnimationType::CardSlide);
        EXPECT_NEAR(requests[i]->Delay, delays[i], 1e-5);
        EXPECT_NEAR(requests[i]->Destination()->eulerAngles().y, 0.0f, 0.01f);
    }
    EXPECT_TRUE(ui->EnemyHandInstances().empty());
}

// The expected 180 degrees is the rotation the fixture gives the enemy slots. The single card goes
// to the first slot, and each of the other two logs that the hand has run out.
TEST_F(ComputerOpponent, FaceUpPlacementTurnsToTheSlotsRotation)
{
    Hand(1);
    board->PlaceAIBattleCards(board->Enemy, 0.0f, true, true);
    EXPECT_NEAR(Requests()[0]->Destination()->eulerAngles().y, 180.0f, 0.01f);
    EXPECT_TRUE(Log::Contains("!!! EnemyCardSlot2: no cards in hand"));
    EXPECT_TRUE(Log::Contains("!!! EnemyCardSlot3: no cards in hand"));
}

TEST_F(ComputerOpponent, AnEmptyHandPlacesNothing)
{
    board->PlaceAIBattleCards(board->Enemy, 0.0f, true, true);
    EXPECT_TRUE(Log::Contains("PlaceAIBattleCards: No cards in hand, skip."));
    EXPECT_TRUE(Waiting().empty());
}

// The health of 1 identifies the first of the two hand cards. Only that one is placed, with a
// single request, and the usual placement entry must not appear in the log.
TEST_F(ComputerOpponent, TheTutorialPutsTheFirstHandCardIntoTheMiddleSlot)
{
    Hand(2);
    board->PlaceAIFirstHandBattleCards(0.0f, false, true);
    GameObject* placed = ui->GetBattleCardInstance(Tag::EnemyCard2);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetComponent<CardExtensions>()->Card()->DefaultHealth(), 1);
    EXPECT_EQ(placed->GetComponent<CardExtensions>()->State, CardState::Enemy_InHand) << "the state is left alone";
    ASSERT_EQ(Requests().size(), 1U);
    EXPECT_EQ(Requests()[0]->Animation, AnimationType::CardFlipWest);
    EXPECT_FALSE(Log::Contains("EnemyCardPlaced"));
}

// The attacker's 5 beats the 4/4 but not the 6/6, so PlayerCard2 is the expected target. Four
// messages are fixed in order: raise the attacker, draw the arrow, raise the target, scratch.
TEST_F(ComputerOpponent, AnAttackRaisesBothCardsInRedWithTheArrowBetweenThenFights)
{
    Put(Tag::EnemyCard1, Plain(5, 5));
    GameObject* target = Put(Tag::PlayerCard2, Plain(4, 4));
    Put(Tag::PlayerCard3, Plain(6, 6));
    board->Enemy->PlayBattleMove();
    const auto& q = queue->PriorityQueue[0];
    ASSERT_GE(q.size(), 4U);
    const auto* raise = q[0].Param<AnimationRequest>("animationrequest");
    EXPECT_EQ(raise->Animation, AnimationType::CardRaise);
    EXPECT_EQ(raise->Object->name, "EnemyCard1");
    EXPECT_EQ(*q[0].Param<CardHighlightColor>("color"), CardHighlightColor::Red);
    EXPECT_TRUE(q[0].Synchronous);
    const auto* arrow = q[1].Param<AnimationRequest>("animationrequest");
    EXPECT_EQ(arrow->Animation, AnimationType::AttackArrow);
    // The arrow starts at the attacker's front object and not at the card's root, and it ends at
    // the target's own transform.
    EXPECT_EQ(arrow->Object.Get(), ui->EnemyCard1()->GetComponent<CardExtensions>()->CardFront->gameObject());
    EXPECT_EQ(arrow->Destination(), target->transform());
    EXPECT_EQ(q[2].Param<AnimationRequest>("animationrequest")->Object->name, "PlayerCard2");
    EXPECT_EQ(q[3].Param<AnimationRequest>("animationrequest")->Animation, AnimationType::CardScratch);
    EXPECT_EQ(board->Enemy->RoundsPlayed, 1);
}

// A human card is present, so the missing attack can only come from the computer's single card
// being asleep.
TEST_F(ComputerOpponent, NoAwakeCardOfItsOwnMeansNoAttack)
{
    Put(Tag::EnemyCard1, Asleep(Plain(5, 5)));
    Put(Tag::PlayerCard1, Plain(1, 1));
    board->Enemy->PlayBattleMove();
    EXPECT_TRUE(Log::Contains("PlayBattleMove: No cards to in Enemy field, skip. [END GAME]"));
    EXPECT_TRUE(Waiting().empty());
}

// The reverse case: the computer's card is awake but has no target, so no round is counted either.
TEST_F(ComputerOpponent, NoHumanCardMeansNothingIsPosted)
{
    Put(Tag::EnemyCard1, Plain(5, 5));
    board->Enemy->PlayBattleMove();
    EXPECT_TRUE(Waiting().empty());
    EXPECT_EQ(board->Enemy->RoundsPlayed, 0);
}

} // namespace
