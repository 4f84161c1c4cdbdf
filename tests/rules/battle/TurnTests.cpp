/*
 * Checks what SwitchPlayerTurn does to the current player, the message queue, the camera and the
 * cards asleep on the board. CurrentPlayer, the sleep counters and the discard pile change within
 * the call, while banners, camera moves, slides and destructions wait as messages until Drain,
 * Frames or Advance lets the queue run. Each switch takes one off the sleep counters of both
 * sides; a card that wakes leaves the board, and goes back to its owner only if it has health
 * left.
 */
#include "tests/rules/battle/BattleBoardFixture.h"

#include "rules/CardGenerator.h"

namespace {

class TurnSwitch : public BattleBoardTest {
protected:
    // The turn switch's visible side, as it waits in the queue: the kinds of the messages that
    // are not card animations, oldest first.
    std::vector<GlobalMessageType> Shown() const
    {
        std::vector<GlobalMessageType> kinds;
        for (const Posted& p : Waiting()) {
            // Destructions are left out as well, because a card going home posts one behind its
            // slide.
            if (p.Type != GlobalMessageType::AnimationRequest && p.Type != GlobalMessageType::DestroyGameObject) {
                kinds.push_back(p.Type);
            }
        }
        return kinds;
    }
    bool Frozen() const { return queue->IsFrozen(); }
};

TEST_F(TurnSwitch, FirstSwitchMakesThePlayerCurrentWithoutABanner)
{
    board->SwitchPlayerTurn();
    EXPECT_EQ(board->CurrentPlayer, board->Player);
    EXPECT_TRUE(Waiting().empty());
    EXPECT_TRUE(Log::Contains("SwitchPlayerTurn => Player: Alfie ~ Deck: 18 \n"));
}

TEST_F(TurnSwitch, TheOpponentsTurnFreezesTheQueueAndTurnsTheCamera)
{
    using Type = GlobalMessageType;
    // Set by hand to get past the battle's first switch, which shows no banner and would give the
    // turn to the player.
    board->CurrentPlayer = board->Player;
    board->SwitchPlayerTurn();
    EXPECT_EQ(board->CurrentPlayer, board->Enemy) << "the turn passes at once";
    // the banner and the camera are requests, played by the queue like the cards' animations
    EXPECT_EQ(Shown(), (std::vector<Type>{Type::ShowTurnSwipe, Type::FocusCamera}));
    // The camera has not moved yet, since its request is still waiting in the queue.
    EXPECT_NE(camera->transform()->position(), camera->EnemyCameraPos->transform()->position());
    world.Frames(3); // banner, camera, then the banner's freeze
    EXPECT_TRUE(Frozen()) << "\"Enemy Turn\" holds the queue";
    world.Advance(1.6);
    EXPECT_FALSE(Frozen());
    EXPECT_EQ(camera->transform()->position(), camera->EnemyCameraPos->transform()->position());

    board->SwitchPlayerTurn();
    EXPECT_EQ(board->CurrentPlayer, board->Player);
    // The hand highlight is posted only when the turn comes to the local player.
    EXPECT_EQ(Shown(), (std::vector<Type>{Type::ShowTurnSwipe, Type::FocusCamera, Type::HighlightPlayerHand}));
    world.Frames(3);
    EXPECT_FALSE(Frozen()) << "\"Your Turn\" does not freeze";
    world.Advance(1.2);
    EXPECT_EQ(camera->transform()->position(), camera->PlayerCameraPos->transform()->position());
}

TEST_F(TurnSwitch, AnAttackerSleepsThroughTheOpponentsTurnAndIsHomeAtItsOwnersNext)
{
    Put(Tag::PlayerCard2, Plain(5, 5));
    Put(Tag::EnemyCard1, Plain(1, 3));
    board->CurrentPlayer = board->Player;
    board->AttackBattleCard(Tag::PlayerCard2, Tag::EnemyCard1);
    // Clears the attack's own messages, so that the later count of waiting messages covers the
    // turn switch alone.
    Drain();
    // The counter allows for two switches: 2 becomes 1 on the opponent's turn and 0 on the owner's
    // next, when the card goes home.
    ASSERT_EQ(CardAt(Tag::PlayerCard2).ExhaustNum(), 2);
    const int discardBefore = board->Player->DiscardPile().Count();

    board->SwitchPlayerTurn(); // the opponent's turn
    Drain();
    ASSERT_NE(ui->GetBattleCardInstance(Tag::PlayerCard2), nullptr) << "still on the board, asleep";
    EXPECT_EQ(CardAt(Tag::PlayerCard2).ExhaustNum(), 1);

    board->SwitchPlayerTurn(); // the local turn again
    const std::vector<Posted> posted = Waiting();
    // Two messages for the returning card, then banner, camera and hand highlight.
    ASSERT_EQ(posted.size(), 5U); // the slide home and its destruction come before the banner
    EXPECT_EQ(posted[0].Animation, AnimationType::CardSlide);
    EXPECT_TRUE(posted[0].Synchronous);
    EXPECT_EQ(posted[1].Type, GlobalMessageType::DestroyGameObject);
    Drain();
    EXPECT_EQ(ui->GetBattleCardInstance(Tag::PlayerCard2), nullptr);
    ASSERT_EQ(board->Player->DiscardPile().Count(), discardBefore + 1);
    // Returned cards are added at the end of the pile, so the last one is the attacker.
    const Card& back = *board->Player->DiscardPile().Cards().back();
    EXPECT_EQ(back.CurrHealth(), 5) << "a returned card is a fresh copy";
    EXPECT_FALSE(back.Exhausted());
    EXPECT_TRUE(Log::Contains("[5/5_Health] returned to Alfie\n"));
}

TEST_F(TurnSwitch, AWakingCardWithoutHealthIsDestroyedWithoutBeingGivenBack)
{
    auto spent = Plain(4, 4);
    spent->SetHealth(0);
    // With one turn of sleep left, the next switch wakes the card, and its health of 0 then
    // decides that it is not given back.
    Put(Tag::EnemyCard3, Asleep(spent, 1));
    const int before = board->Enemy->DeckCardCount();
    board->SwitchPlayerTurn();
    EXPECT_EQ(board->Enemy->DeckCardCount(), before);
    EXPECT_TRUE(Log::Contains("[0/4_Health] was not returned to Lieutenant_Luna because it's CurrHealth == 0\n"));
    // The rules have already dropped the card; its object goes only when the queue is served.
    Drain();
    EXPECT_EQ(ui->GetBattleCardInstance(Tag::EnemyCard3), nullptr);
}

TEST_F(TurnSwitch, AResolvedHiddenCardGoesHomeHiddenAgain)
{
    auto litterBox = CardGenerator::Create(CardSuit::LitterBox, DeckType::Lieutenant_Luna);
    // A separate generator with a fixed seed resolves the card, so the shared one is not advanced.
    RandomNumbers source(4);
    litterBox->ResolveLitterBox(source);
    Put(Tag::EnemyCard1, Asleep(litterBox, 1));
    board->SwitchPlayerTurn();
    const Card& back = *board->Enemy->DiscardPile().Cards().back();
    // The suit and values found by resolving must not survive the trip: the pile gets the
    // unresolved card back, with its health hidden.
    EXPECT_EQ(back.Suit, CardSuit::LitterBox);
    EXPECT_EQ(back.DefaultHealth(), Card::HiddenValue);
    EXPECT_FALSE(back.AbilityRevealed());
}

TEST_F(TurnSwitch, SleepCountersTickOnBothSidesAndAwakeCardsStay)
{
    Put(Tag::PlayerCard1, Asleep(Plain(2, 2), 2));
    Put(Tag::EnemyCard2, Asleep(Plain(3, 3), 2));
    Put(Tag::EnemyCard3, Plain(4, 4));
    board->SwitchPlayerTurn();
    EXPECT_EQ(CardAt(Tag::PlayerCard1).ExhaustNum(), 1);
    EXPECT_EQ(CardAt(Tag::EnemyCard2).ExhaustNum(), 1);
    // A card that is awake stays at 0; it is not counted below zero or taken for one that has just
    // woken.
    EXPECT_EQ(CardAt(Tag::EnemyCard3).ExhaustNum(), 0);
    // No card wakes and the first switch has no banner, so the queue stays empty.
    EXPECT_TRUE(Waiting().empty());
}

} // namespace
