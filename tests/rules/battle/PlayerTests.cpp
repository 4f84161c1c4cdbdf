/*
 * Tests how a Player deals, draws, recycles and compares, and how it carries out a remote
 * opponent's placement. Most tests set up hands with PutInHand or piles with Holding, call one
 * Player method, then read the result from the hand objects, the piles and the messages still
 * waiting in the queue. The queue is not run in between, so the animation requests can be examined
 * as they were posted. The shared random generator's counter shows whether a step shuffled or
 * chose at random.
 */
#include "tests/rules/battle/BattleBoardFixture.h"

#include <unordered_map>

#include "board/CardFrontExtension.h"
#include "board/HandCardDrag.h"
#include "rules/ArgumentExceptions.h"
#include "rules/InsufficientCardsException.h"
#include "rules/MyExtensions.h"
#include "rules/battle/PlayerEqualityComparer.h"

namespace {

class PlayerTest : public BattleBoardTest {
protected:
    // A player holding exactly the given cards in its discard pile.
    std::shared_ptr<Player> Holding(bool enemy, const std::vector<std::shared_ptr<Card>>& cards)
    {
        // Clearing first removes the cards dealt to the player at set-up. Cards already put in the
        // hand stay, which the gap-filling test relies on when it calls this after PutInHand.
        auto& p = enemy ? board->Enemy : board->Player;
        p->ClearDeck();
        p->GiveCards(cards);
        return p;
    }
    // Narrows the waiting messages to animation requests and keeps their order, so an index here
    // is the order of dealing.
    std::vector<Posted> Requests() const
    {
        std::vector<Posted> out;
        for (const Posted& p : Waiting()) {
            if (p.Type == GlobalMessageType::AnimationRequest) {
                out.push_back(p);
            }
        }
        return out;
    }
};

// DeckCardCount covers both piles: it gives 18 while the draw pile is empty. The first draw of a
// battle therefore has to recycle the discard pile.
TEST_F(PlayerTest, ANewCampaignHumanHoldsItsWholeDeckInTheDiscardPile)
{
    EXPECT_EQ(board->Player->DeckCardCount(), 18);
    EXPECT_TRUE(board->Player->DrawDeck().IsEmpty());
    EXPECT_EQ(board->Player->TotalCardCount(), 18);
    EXPECT_TRUE(board->Player->CanPlay());
}

TEST_F(PlayerTest, AnAbsentNameIsRefused)
{
    try {
        Player p(Characters::Lieutenant_Luna, 2, std::nullopt, true, DeckType::Lieutenant_Luna);
        FAIL();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "name");
    }
}

// The argument is the hand size to reach, not the number of cards to deal. With two cards held,
// FillHand(5) deals three, to Hand3, Hand4 and Hand5, with delays of 0, 0.2 and 0.4. Their sort
// orders are ten times the slot number: 30, 40 and 50.
TEST_F(PlayerTest, FillHandDealsIntoTheNextFreeSlotsStaggered)
{
    PutInHand(false, Plain(1, 1), 0);
    PutInHand(false, Plain(2, 2), 1);
    board->Player->FillHand(5);
    const std::vector<GameObject*> hand = ui->PlayerHandInstances();
    ASSERT_EQ(hand.size(), 5U);
    const std::vector<Posted> posted = Requests();
    ASSERT_EQ(posted.size(), 3U);
    const char* names[] = {"Hand3", "Hand4", "Hand5"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(posted[i].Object, names[i]);
        EXPECT_EQ(posted[i].Animation, AnimationType::CardFlipWest);
        EXPECT_FALSE(posted[i].Synchronous);
        EXPECT_FLOAT_EQ(posted[i].Delay, 0.2f * static_cast<float>(i));
        // Skips the two cards the test put in the hand itself.
        GameObject* card = hand[i + 2];
        EXPECT_EQ(card->name, names[i]);
        auto* view = card->GetComponent<CardExtensions>();
        EXPECT_EQ(view->State, CardState::Player_InHand);
        EXPECT_EQ(view->BaseSortOrder, static_cast<int>(i + 3) * 10);
        auto* drag = view->CardFront->gameObject()->GetComponent<HandCardDrag>();
        ASSERT_NE(drag, nullptr);
        EXPECT_TRUE(drag->enableHandCardDrag());
    }
    // Three of the 18 were dealt; the two cards from PutInHand did not come out of the deck.
    EXPECT_EQ(board->Player->DeckCardCount(), 15);
    EXPECT_TRUE(Log::Contains("FillHand: Player: Alfie ~ Deck: 15  - "));
}

// A free slot is found by its name, not by counting the hand. Counting two cards would have
// started at EnemyHand3 and put a second card on EnemyHand5.
TEST_F(PlayerTest, FillHandFillsTheGapsTheComputersPlacementLeftOneCardPerSlot)
{
    // the computer placed the cards of slots 1, 3 and 4, keeping those of slots 2 and 5
    PutInHand(true, Plain(1, 1), 1);
    // PutInHand counts slots from zero, so index 4 is EnemyHand5 and index 1 above is EnemyHand2.
    PutInHand(true, Plain(2, 2), 4);
    Holding(true, {Plain(3, 3), Plain(4, 4), Plain(5, 5), Plain(6, 6)});
    board->Enemy->FillHand(5);
    std::vector<std::string> names;
    for (GameObject* card : ui->EnemyHandInstances()) {
        names.push_back(card->name);
    }
    // The hand comes back in slot order, although the cards in slots 1, 3 and 4 were created after
    // the other two.
    EXPECT_EQ(names, (std::vector<std::string>{"EnemyHand1", "EnemyHand2", "EnemyHand3", "EnemyHand4", "EnemyHand5"}));
    std::vector<std::string> dealtTo;
    for (const Posted& p : Requests()) {
        dealtTo.push_back(p.Object);
    }
    EXPECT_EQ(dealtTo, (std::vector<std::string>{"EnemyHand1", "EnemyHand3", "EnemyHand4"}));
}

// An enemy card arrives by CardSlide where the player's arrives by CardFlipWest, and its front
// carries no HandCardDrag.
TEST_F(PlayerTest, TheEnemyIsDealtFaceDownWithoutADragHandle)
{
    Holding(true, {Plain(1, 1), Plain(2, 2), Plain(3, 3)});
    board->Enemy->FillHand(2);
    const std::vector<GameObject*> hand = ui->EnemyHandInstances();
    ASSERT_EQ(hand.size(), 2U);
    EXPECT_EQ(hand[0]->name, "EnemyHand1");
    EXPECT_EQ(hand[0]->GetComponent<CardExtensions>()->State, CardState::Enemy_InHand);
    EXPECT_EQ(hand[0]->GetComponent<CardExtensions>()->CardFront->gameObject()->GetComponent<HandCardDrag>(), nullptr);
    EXPECT_EQ(Requests()[0].Animation, AnimationType::CardSlide);
}

// Running short is no error for FillHand: it deals the one card and returns, whereas
// GetCardFromDeck throws on empty piles. The dealt card leaves the deck count but stays in
// TotalCardCount, hence 0 and 1.
TEST_F(PlayerTest, FillHandStopsWhenThePilesRunOut)
{
    Holding(false, {Plain(3, 3)});
    board->Player->FillHand(5);
    EXPECT_EQ(ui->PlayerHandInstances().size(), 1U);
    EXPECT_EQ(board->Player->DeckCardCount(), 0);
    EXPECT_EQ(board->Player->TotalCardCount(), 1);
}

// The 6/6 card was given first and must be dealt first. IsTutorial has to be set before FillHand,
// since the empty draw pile is refilled during that call.
TEST_F(PlayerTest, TheTutorialDealsInTheOrderGivenAndShufflesNothing)
{
    board->Player->IsTutorial = true;
    Holding(false, {Plain(6, 6), Plain(1, 1), Plain(2, 2)});
    const int32_t draws = MyExtensions::Random()->NumbersGenerated();
    board->Player->FillHand(1);
    ASSERT_EQ(ui->PlayerHandInstances().size(), 1U);
    EXPECT_EQ(ui->PlayerHandInstances()[0]->GetComponent<CardExtensions>()->Card()->DefaultHealth(), 6);
    // the one draw is the dealt card's slide sound, made with its request
    EXPECT_EQ(MyExtensions::Random()->NumbersGenerated(), draws + 1);
}

// One mode with the number of random draws that a single GetCardFromDeck may use when it has to
// recycle.
struct RecycleCase {
    bool tutorial;
    int draws;
};

class Recycling : public PlayerTest, public ::testing::WithParamInterface<RecycleCase> { };

// The seven discarded cards all move to the draw pile before one is taken, which leaves six there
// and none in the discard pile. The drawn card is in neither.
TEST_P(Recycling, AnEmptyDrawPileTakesTheDiscardPileShuffledOutsideTheTutorial)
{
    auto p = Holding(false, {Plain(1, 1), Plain(2, 2), Plain(3, 3), Plain(4, 4), Plain(5, 5), Plain(6, 6), Plain(7, 7)});
    p->IsTutorial = GetParam().tutorial;
    // The generator is shared and has been used during set-up, so the test compares a difference
    // and not the counter itself.
    const int32_t before = MyExtensions::Random()->NumbersGenerated();
    p->GetCardFromDeck(false);
    EXPECT_EQ(MyExtensions::Random()->NumbersGenerated() - before, GetParam().draws);
    EXPECT_EQ(p->DrawDeck().Count(), 6);
    EXPECT_EQ(p->DiscardPile().Count(), 0);
}

// Seven cards take six draws, as in a swapping shuffle where the last card has no choice left. The
// tutorial keeps the given order and draws nothing.
INSTANTIATE_TEST_SUITE_P(Modes, Recycling, ::testing::Values(RecycleCase{false, 6}, RecycleCase{true, 0}));

// The exception carries the player itself as well as its name, and the pointer must be the very
// object that was asked.
TEST_F(PlayerTest, DrawingFromEmptyPilesNamesThePlayer)
{
    auto p = Holding(false, {});
    try {
        p->GetCardFromDeck(false);
        FAIL();
    } catch (const InsufficientCardsException& e) {
        EXPECT_STREQ(e.what(), "Player Alfie does not have enough cards.");
        EXPECT_EQ(e.Player, p.get());
    }
}

// Giving a card back resets it: health 1 returns to the default 5, the exhaustion is gone and
// Catnip is no longer active. Comparing the addresses proves that the pile does not hold the worn
// object.
TEST_F(PlayerTest, AGivenCardIsStoredAsAFreshCopy)
{
    auto p = Holding(false, {});
    auto worn = Plain(5, 5);
    worn->SetHealth(1);
    worn->Exhaust(2);
    worn->AddAbilityEffect(CardSuit::Catnip);
    p->GiveCard(*worn, true);
    const Card& kept = *p->DiscardPile().Cards().front();
    EXPECT_NE(&kept, worn.get());
    EXPECT_EQ(kept.CurrHealth(), 5);
    EXPECT_FALSE(kept.Exhausted());
    EXPECT_TRUE(kept.ActiveAbilities().empty());
}

// An index past the end yields null, a valid one counts from zero (index 1 is the 2/2 card), and
// -1 picks at random for exactly one draw. An empty hand gives null even for -1.
TEST_F(PlayerTest, HandMovesByIndexAndAtRandom)
{
    for (int i = 0; i < 3; ++i) {
        PutInHand(true, Plain(i + 1, i + 1), i);
    }
    EXPECT_EQ(board->Enemy->GetHandMove(7), nullptr);
    EXPECT_EQ(board->Enemy->GetHandMove(1)->Card()->DefaultHealth(), 2);
    const int32_t before = MyExtensions::Random()->NumbersGenerated();
    EXPECT_NE(board->Enemy->GetHandMove(-1), nullptr);
    EXPECT_EQ(MyExtensions::Random()->NumbersGenerated() - before, 1);
    EXPECT_EQ(board->Player->GetHandMove(-1), nullptr) << "an empty hand gives nothing";
}

// Equality disregards character, name and whether the player is the computer: the players made
// here differ from the enemy in these, yet match it through the number 2.
TEST_F(PlayerTest, TextAndIdentity)
{
    Holding(true, {Plain(1, 1), Plain(2, 2), Plain(3, 3)});
    EXPECT_EQ(board->Enemy->ToString(), "Player: Lieutenant_Luna [AI] ~ Deck: 3 ");
    Player a(Characters::Major_Mittens, 2, "Someone", false, DeckType::None);
    EXPECT_TRUE(a.Equals(*board->Enemy));
    EXPECT_TRUE(PlayerEqualityComparer::Singleton.Equals(a, *board->Enemy));
    EXPECT_FALSE(a == *board->Player);
    // The comparer serves as both hash and equality, so the lookup succeeds only if equal players
    // also hash alike. The key found is a different object from the one stored.
    std::unordered_map<std::shared_ptr<Player>, int, PlayerEqualityComparer, PlayerEqualityComparer> table;
    table[board->Enemy] = 7;
    EXPECT_EQ(table.count(std::make_shared<Player>(Characters::None, 2, "Other", true, DeckType::None)), 1U);
}

// Board indices run from 0 to 2. The enemy's hand is empty here and the complaint is still about
// the board index, so that check comes before the hand is looked at.
TEST_F(PlayerTest, ARemotePlacementOutsideTheBoardIsRefused)
{
    try {
        board->Enemy->PlayMultiplayerMove(0, 3, true);
        FAIL();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Unknown index for card on board: 3");
    }
}

// Unlike a bad board index, a bad hand index is passed over without an exception: the hand keeps
// its card and no message is posted.
TEST_F(PlayerTest, ARemotePlacementWithAHandIndexOutsideTheHandChangesNothing)
{
    PutInHand(true, Plain(1, 1), 0);
    board->Enemy->PlayMultiplayerMove(4, 1, true);
    EXPECT_EQ(ui->EnemyHandInstances().size(), 1U);
    EXPECT_TRUE(Waiting().empty());
}

// Both indices count from zero: hand index 1 is the 2/2 card and board index 2 is EnemyCard3. Tag,
// name, parent and state change within the call itself, while the movement is left to the posted
// request.
TEST_F(PlayerTest, ARemotePlacementSlidesTheHandCardIntoItsSlot)
{
    PutInHand(true, Plain(1, 1), 0);
    PutInHand(true, Plain(2, 2), 1);
    board->Enemy->PlayMultiplayerMove(1, 2, false);
    GameObject* placed = ui->GetBattleCardInstance(Tag::EnemyCard3);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->name, "EnemyCard3");
    EXPECT_EQ(placed->transform()->parent(), ui->CardInstanceParent());
    EXPECT_EQ(placed->GetComponent<CardExtensions>()->State, CardState::Enemy_InBattle);
    EXPECT_EQ(placed->GetComponent<CardExtensions>()->Card()->DefaultHealth(), 2);
    EXPECT_EQ(ui->EnemyHandInstances().size(), 1U);
    // Read from the queue itself because the destination transform is needed.
    const GlobalMessage& m = queue->PriorityQueue[0].back();
    const auto* request = m.Param<AnimationRequest>("animationrequest");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Animation, AnimationType::CardSlide);
    EXPECT_FALSE(m.Synchronous);
    ASSERT_NE(request->Destination(), nullptr);
    EXPECT_EQ(request->Destination()->position(), ui->EnemyCardSlot3()->position());
    EXPECT_NEAR(request->Destination()->eulerAngles().y, 0.0f, 0.01f) << "face down keeps the back up";
    EXPECT_TRUE(Log::Contains("EnemyCardPlaced: EnemyCard3 -> [2/2_Health]"));
}

} // namespace
