/*
 * Checks the board's answers about its own state: which side has placed its cards, who leads,
 * whether the game is over and how the board prints. Most tests arrange cards or piles directly
 * and compare the answers without touching the queue. The last one plays two placements through
 * and counts scene objects, to show that placing again into the same slot adds none.
 */
#include "tests/rules/battle/BattleBoardFixture.h"

#include "rules/NotEnoughPlayersException.h"

namespace {

TEST_F(BattleBoardTest, SidesArePlacedWhenTheirSlotsAreFullOrTheirHandIsEmpty)
{
    // A card in each hand rules out the empty-hand case, so only the slots decide the answers
    // below.
    PutInHand(false, Plain(1, 1), 0);
    PutInHand(true, Plain(1, 1), 0);
    EXPECT_FALSE(board->ArePlayerBattleCardsPlaced());
    EXPECT_FALSE(board->AreEnemyBattleCardsPlaced());
    EXPECT_FALSE(board->AreAnyEnemyBattleCardsPlaced());
    for (Tag t : {Tag::PlayerCard1, Tag::PlayerCard2, Tag::PlayerCard3}) {
        Put(t, Plain(2, 2));
    }
    // One filled slot of three is enough for the "any" question but not for the full one.
    Put(Tag::EnemyCard3, Plain(2, 2));
    EXPECT_TRUE(board->ArePlayerBattleCardsPlaced());
    EXPECT_FALSE(board->AreEnemyBattleCardsPlaced());
    EXPECT_TRUE(board->AreAnyEnemyBattleCardsPlaced());
    board->IsTutorial = true;
    EXPECT_TRUE(board->AreEnemyBattleCardsPlaced()) << "the tutorial places for the opponent";
}

// The leader changes as the piles are emptied one after the other. With only the player's pile
// gone the enemy leads and the game is over; with both gone nobody leads, and starting a new
// campaign from there must not throw.
TEST_F(BattleBoardTest, TheLeaderAndTheEndOfTheGameFollowThePiles)
{
    board->Enemy->GiveCard(Card(1, 1, CardSuit::Health, DeckType::Lieutenant_Luna), false);
    EXPECT_EQ(board->CurrentlylWinningPlayer(), board->Player);
    EXPECT_FALSE(board->IsGameOver());
    board->Player->ClearDeck();
    EXPECT_EQ(board->CurrentlylWinningPlayer(), board->Enemy);
    EXPECT_TRUE(board->IsGameOver());
    board->Enemy->ClearDeck();
    EXPECT_EQ(board->CurrentlylWinningPlayer(), nullptr);
    EXPECT_NO_THROW(board->NewCampaign());
}

// An awake 3/3 prints as 3/3, while the sleeping 5/5 prints with a ^ and 0 as its second number.
// Empty slots keep their label.
TEST_F(BattleBoardTest, TheBoardTextListsBothRowsAndTheDestroyedCount)
{
    Put(Tag::EnemyCard2, Plain(3, 3));
    Put(Tag::PlayerCard1, Asleep(Plain(5, 5)));
    EXPECT_EQ(board->ToString(), "Board:\tE1: \t E2:[3/3_Health] \t E3:\n\tP1:[^5/0_Health] \t P2: \t P3:\n\tDestroyedCards: 0");
}

TEST_F(BattleBoardTest, RepeatedPlacementsIntoASlotLeaveNoObjectsBehind)
{
    // The first placement only warms up the slot, so whatever it leaves there for good is already
    // part of the count below.
    PutInHand(true, Plain(1, 1), 0);
    board->PlaceAIBattleCards(board->Enemy, 0.0f, true, false);
    Drain();
    Scene::Active()->Destroy(ui->GetBattleCardInstance(Tag::EnemyCard1));
    // The frame lets the destroyed card leave the scene before the objects are counted.
    world.Frame();
    const std::size_t before = world.scene().Objects().size();
    PutInHand(true, Plain(2, 2), 0);
    // Counted with the second card still in the hand. Placing it turns the hand card into the
    // slot's card, so the number must be the same afterwards.
    const std::size_t withCard = world.scene().Objects().size();
    board->PlaceAIBattleCards(board->Enemy, 0.0f, true, false);
    Drain();
    world.Advance(2.0);
    EXPECT_GT(withCard, before);
    EXPECT_EQ(world.scene().Objects().size(), withCard) << "the placement reuses the slot's marker";
    EXPECT_EQ(ui->GetBattleCardInstance(Tag::EnemyCard1)->transform()->position(), ui->EnemyCardSlot1()->position());
}

} // namespace
