/*
 * Drives the phase machine through the start of a match: the reveal that ends the initial setup,
 * the campaign's opening deal and the return to an empty board. The tests fill slots or hands,
 * enter a phase, then let either one direct FixedUpdate or a stretch of world time do that phase's
 * work. What happened is read from the current phase, the messages still waiting in the queue, the
 * log and the slots. The campaign tests start without either side, so the start itself has to
 * build them.
 */
#include "tests/flow/BoardManagerFixture.h"

#include "shell/SettingsManager.h"

namespace {

// Keeps the order it is given, so an index into the result is the position among the flips alone,
// whatever else was posted between them.
std::vector<Posted> Flips(const std::vector<Posted>& posted)
{
    std::vector<Posted> out;
    for (const Posted& p : posted)
        if (p.Animation == AnimationType::CardFlipEast) out.push_back(p);
    return out;
}

} // namespace

TEST_F(BoardManagerTest, TheRevealFlipsOnlyThePresentEnemyCardsAndHoldsOnlyOnSlotThree)
{
    Put(Tag::PlayerCard1, Plain(2, 2)); // the player's hand is empty: placement is complete
    Put(Tag::EnemyCard1, Plain(2, 2));
    Put(Tag::EnemyCard2, Plain(2, 2));
    phases->ProgressGamePhases(1);
    // One direct update both posts the flips and leaves the phase; the world runs no frame, so the
    // messages are still waiting to be read.
    phases->FixedUpdate();
    const std::vector<Posted> flips = Flips(Waiting());
    ASSERT_EQ(flips.size(), 2u);
    EXPECT_EQ(flips[0].Object, "EnemyCard1");
    EXPECT_FLOAT_EQ(flips[1].Delay, 0.1f);
    EXPECT_FALSE(flips[1].Synchronous); // slot 2 is the last present, still not holding
    EXPECT_TRUE(phases->EnemyCardsRevealed);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Player_AttackOpponent);
}

TEST_F(BoardManagerTest, AllThreeFlipsAreStaggeredAndTheThirdHoldsTheQueue)
{
    FillBothSides();
    phases->ProgressGamePhases(1);
    phases->FixedUpdate();
    const std::vector<Posted> flips = Flips(Waiting());
    ASSERT_EQ(flips.size(), 3u);
    EXPECT_FLOAT_EQ(flips[2].Delay, 0.2f);
    EXPECT_TRUE(flips[2].Synchronous);
    std::vector<GlobalMessageType> types;
    for (const Posted& p : Waiting(GlobalMessageQueue::NormalPriority)) types.push_back(p.Type);
    // The whole normal-priority list is compared, so this also proves that the flips do not wait
    // there.
    EXPECT_EQ(types, (std::vector<GlobalMessageType>{GlobalMessageType::ProcessAbiiltyCards}));
}

TEST_F(BoardManagerTest, AnInitialSetupEnteredAfterTheRevealNeverAdvancesUntilTheNextSetup)
{
    FillBothSides();
    // With the flag already set, the full rows no longer trigger the reveal, and the reveal is
    // what leaves this phase.
    phases->EnemyCardsRevealed = true;
    phases->ProgressGamePhases(1);
    world.Advance(0.5);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::InitialSetup);
    EXPECT_TRUE(Flips(Waiting()).empty());

    phases->GameType = GameStartEnum::Endless;
    phases->SetupGame(); // only clears the flag for Endless
    EXPECT_FALSE(phases->EnemyCardsRevealed);
    // The phase is not entered again: clearing the flag is enough for the next updates to reveal
    // and move on.
    world.Advance(0.05);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Player_AttackOpponent);
}

TEST_F(BoardManagerTest, SetupWaitsForThePlayersPlacementAndTheComputers)
{
    // One card in hand with three open slots keeps placement incomplete; the enemy row is full, so
    // only the player's side holds the phase.
    PutInHand(false, Plain(1, 1), 0);
    for (Tag t : {Tag::EnemyCard1, Tag::EnemyCard2, Tag::EnemyCard3}) Put(t, Plain(3, 3));
    phases->ProgressGamePhases(1);
    world.Advance(0.2);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::InitialSetup); // the player has a card and open slots
}

class BoardManagerCampaignTest : public BoardManagerTest {
protected:
    SettingsManager* settings = nullptr;
    void SetUp() override
    {
        BoardManagerTest::SetUp();
        settings = world.scene().CreateObject("Settings")->AddComponent<SettingsManager>();
        settings->SetCampaignSelectedCharacter(Characters::Major_Mittens);
        // Both sides are emptied after the base setup made them, so a side found later was built
        // by the campaign start.
        board->Player = nullptr;
        board->Enemy = nullptr;
    }
};

TEST_F(BoardManagerCampaignTest, StartCampaignBuildsBothSidesDealsAndEntersInitialSetup)
{
    phases->StartCampaign();
    EXPECT_TRUE(Log::Contains("SettingsManager.instance.CampaignCurrentCharacter = Major_Mittens\n"));
    EXPECT_TRUE(Log::Contains("Game Created [Campaign]\n"));
    EXPECT_TRUE(Log::Contains("===> ProgressGamePhases: InitialSetup"));
    ASSERT_NE(board->Player, nullptr);
    EXPECT_EQ(board->Player->Name(), "Agent Alfie");
    EXPECT_EQ(board->Player->Id(), 1);
    EXPECT_EQ(board->Enemy->Name(), "Major_Mittens");
    EXPECT_EQ(board->Enemy->DeckType(), DeckType::Major_Mittens);
    EXPECT_EQ(board->CurrentPlayer, board->Player);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::InitialSetup);

    // The phase is entered before the deal has played out, so hand and slots are counted only once
    // the queue has run.
    Drain();
    EXPECT_EQ(ui->PlayerHandInstances().size(), 5u);
    EXPECT_TRUE(board->AreEnemyBattleCardsPlaced());
    EXPECT_NE(ui->EnemyCard1(), nullptr);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::InitialSetup); // the player has not placed
}

TEST_F(BoardManagerCampaignTest, TheFirstTurnHasNoRefillAndNoDeployment)
{
    phases->StartCampaign();
    Drain();
    // the player's cards go into the three slots as a drop would put them
    const Tag slots[] = {Tag::PlayerCard1, Tag::PlayerCard2, Tag::PlayerCard3};
    // A copy of the list, so retagging the cards cannot change what the loop walks over. Three of
    // the five dealt cards are placed; full slots complete the placement although two cards stay
    // in hand.
    std::vector<GameObject*> hand = ui->PlayerHandInstances();
    for (int i = 0; i < 3; ++i) {
        hand[static_cast<size_t>(i)]->tag = ToString(slots[i]);
        hand[static_cast<size_t>(i)]->name = ToString(slots[i]);
    }
    Log::ClearCapture();
    world.Advance(0.05);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Player_AttackOpponent);
    EXPECT_FALSE(Log::Contains("===> ProgressGamePhases: Player_FillHand"));
    EXPECT_FALSE(Log::Contains("===> ProgressGamePhases: Player_DeployToBattle"));
    EXPECT_TRUE(phases->EnemyCardsRevealed);
}

TEST_F(BoardManagerCampaignTest, SetupGameStartsTheBattleAfterTheIntroduction)
{
    phases->SetupGame();
    EXPECT_EQ(phases->GameType, GameStartEnum::Story);
    world.Advance(1.0);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::EmptyBoard);
    // 1.0 seconds still shows the empty board and 1.7 the setup, so the introduction ends between
    // the two.
    world.Advance(0.7);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::InitialSetup);
}

// A dead card leaves its slot at once and is destroyed by the queue after its move off the board;
// a board cleared before that (a match ended by a timer, the title) takes it too, even when the
// queue is emptied before it gets there.
TEST_F(BoardManagerCampaignTest, ClearingTheBoardTakesACardStillMovingOff)
{
    Put(Tag::PlayerCard1, Plain(5, 5));
    // The Ref turns false once the object is destroyed, where a plain pointer would dangle. 5
    // attack against 1 health makes the blow deadly.
    const Ref<GameObject> dying(Put(Tag::EnemyCard1, Plain(1, 1)));
    board->AttackBattleCard(Tag::PlayerCard1, Tag::EnemyCard1);
    ASSERT_TRUE(dying);
    EXPECT_EQ(ui->EnemyCard1(), nullptr);
    phases->ReturnToCharacterSelect();
    // Emptied before any frame runs, so the queued removal cannot be what destroys the card.
    queue->Clear();
    world.Frames(2);
    EXPECT_FALSE(dying);
}

TEST_F(BoardManagerCampaignTest, ReturnToCharacterSelectClearsTheBoardAndRests)
{
    phases->StartCampaign();
    Drain();
    phases->ReturnToCharacterSelect();
    world.Frames(2);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::EmptyBoard);
    EXPECT_EQ(board->CurrentPlayer, nullptr);
    EXPECT_TRUE(ui->PlayerHandInstances().empty());
    EXPECT_EQ(ui->EnemyCard1(), nullptr);
}
