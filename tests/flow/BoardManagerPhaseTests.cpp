/*
 * Checks the phase machine in a game against the computer: the order of phases, the subscriber
 * lists called on entering and leaving them, and the conditions that let a fixed step advance,
 * wait or end the game. Tests place cards through the fixture, jump to a phase with
 * ProgressGamePhases(index) and usually call FixedUpdate themselves, so that one step can be
 * observed at a time. The indices used are 1 for InitialSetup, 2 to 5 for the player's half of the
 * round, 6 to 9 for the enemy's and 10 for FlipCoin. Waiting messages hold several phases back,
 * which is why queues are filled and cleared by hand.
 */
#include "tests/flow/BoardManagerFixture.h"

#include "story/DialogueManager.h"

// The fixture's SetUp has already run the first frame, so the phase is checked before anything
// else happens. Half a second of fixed steps must then neither advance it nor post a message.
TEST_F(BoardManagerTest, TheFirstFrameRestsAtAnEmptyBoardAndFixedStepsDoNothingThere)
{
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::EmptyBoard);
    world.Advance(0.5);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::EmptyBoard);
    EXPECT_TRUE(queue->IsEmpty());
}

TEST_F(BoardManagerTest, GoingToTheCurrentIndexLogsTheLineAndInvokesNoList)
{
    Subscribe();
    phases->ProgressGamePhases(5);
    // Entering index 5 from the empty board has just recorded a call and written a log line. Both
    // are wiped so that only the repeated request is measured.
    recorder->calls.clear();
    Log::ClearCapture();
    phases->ProgressGamePhases(5);
    EXPECT_TRUE(Log::Contains("===> ProgressGamePhases: Board_ResolveRound"));
    EXPECT_TRUE(recorder->calls.empty());
}

// Called without an index, ProgressGamePhases moves to the next phase. Board_ResolveRound occurs
// twice in the order, at 5 and at 9, and both places call the same enter and exit lists. From 9
// the round restarts at 2, not at 1, so InitialSetup is not repeated.
TEST_F(BoardManagerTest, PlainAdvancesFollowTheRoundCycleAndShareTheResolveLists)
{
    Subscribe();
    phases->ProgressGamePhases(); // leaving EmptyBoard: no exit list
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"enter InitialSetup"}));

    // The jump to 4 records calls of its own, hence the clear before the single advance that is
    // being checked. The jump to 8 below needs the same.
    phases->ProgressGamePhases(4);
    recorder->calls.clear();
    phases->ProgressGamePhases();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"exit Player_AttackOpponent", "enter Board_ResolveRound"}));

    phases->ProgressGamePhases(8);
    recorder->calls.clear();
    phases->ProgressGamePhases(); // index 9: the same Board_ResolveRound lists
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"exit Enemy_AttackOpponent", "enter Board_ResolveRound"}));
    EXPECT_EQ(phases->CurrentGamePhaseId(), 9);

    recorder->calls.clear();
    phases->ProgressGamePhases(); // 9 wraps to 2
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Player_FillHand);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"exit Board_ResolveRound", "enter Player_FillHand"}));

    phases->ProgressGamePhases(10);
    phases->ProgressGamePhases(); // FlipCoin also wraps to 2
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Player_FillHand);
}

// 11 is one past FlipCoin's 10, and -2 lies below the order. Each refusal writes one log line and
// leaves the machine at 4.
TEST_F(BoardManagerTest, AnIndexOutsideTheOrderIsRefusedAndChangesNothing)
{
    phases->ProgressGamePhases(4);
    phases->ProgressGamePhases(11);
    phases->ProgressGamePhases(-2);
    EXPECT_EQ(phases->CurrentGamePhaseId(), 4);
    EXPECT_EQ(Log::Count("no phase at index"), 2);
}

// Subscribing the same method twice makes two entries, and unsubscribing takes away just one of
// them. The entry for the other method stays.
TEST_F(BoardManagerTest, UnsubscribingRemovesOneEqualEntryAndADestroyedSubscriberHasNoEffect)
{
    phases->OnGamePhaseEnter_Board_ResolveRound.Subscribe(recorder, &PhaseRecorder::EnterResolve);
    phases->OnGamePhaseEnter_Board_ResolveRound.Subscribe(recorder, &PhaseRecorder::EnterResolve);
    phases->OnGamePhaseEnter_Board_ResolveRound.Subscribe(recorder, &PhaseRecorder::ExitResolve);
    phases->OnGamePhaseEnter_Board_ResolveRound.Unsubscribe(recorder, &PhaseRecorder::EnterResolve);
    EXPECT_EQ(phases->OnGamePhaseEnter_Board_ResolveRound.Count(), 2);
    phases->ProgressGamePhases(5);
    // Both strings come from the enter list, because ExitResolve was subscribed there as well; the
    // phase has not been left at this point.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"enter Board_ResolveRound", "exit Board_ResolveRound"}));

    PhaseRecorder* gone = world.scene().CreateObject("gone")->AddComponent<PhaseRecorder>();
    phases->OnGamePhaseEnter_Player_FillHand.Subscribe(gone, &PhaseRecorder::EnterFillHand);
    world.scene().Destroy(gone->gameObject());
    // The frame lets the requested destruction take effect before the phase list is called.
    world.Frame();
    phases->ProgressGamePhases(2); // must not touch the destroyed component
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Player_FillHand);
}

// The enemy has no deck and no cards, which would end the game in a later phase. During setup,
// cards may simply not have been dealt or placed yet, so the machine must stay where it is.
TEST_F(BoardManagerTest, NoGameOverIsDetectedDuringInitialSetup)
{
    Put(Tag::PlayerCard1, Plain(2, 2)); // placed: the hand is empty
    board->Enemy->ClearDeck();          // and the enemy has nothing left at all
    phases->EnemyCardsRevealed = true;
    phases->ProgressGamePhases(1);
    world.Advance(0.2);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::InitialSetup);
}

// With both decks cleared and no cards placed, each side counts as out. The draw is decided for
// the local player, seen here by the log having no EndCampaign line.
TEST_F(BoardManagerTest, WhenBothSidesAreOutTheLocalPlayerWins)
{
    board->Player->ClearDeck();
    board->Enemy->ClearDeck();
    board->CurrentPlayer = board->Player;
    phases->ProgressGamePhases(5);
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::EmptyBoard);
    EXPECT_EQ(board->CurrentPlayer, nullptr);
    EXPECT_FALSE(phases->AllowPlayerInput());
    EXPECT_FALSE(Log::Contains("EndCampaign"));
}

TEST_F(BoardManagerTest, TheEndOfTheClosingConversationTearsTheBoardDown)
{
    world.scene().CreateObject("Dialogue")->AddComponent<DialogueManager>();
    // Needed before the game ends: a reset on the first frame that came later would discard the
    // conversation just started.
    world.Frame(); // its first frame resets it, as in the game
    Put(Tag::PlayerCard1, Plain(2, 2));
    PutInHand(false, Plain(1, 1), 0);
    board->Enemy->ClearDeck();
    phases->ProgressGamePhases(5);
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::EmptyBoard);
    // Ending the game already put the phase at EmptyBoard, but the cards remain until the
    // conversation is over. These frames give it time to end and the clearing time to remove both
    // the battle card and the hand.
    world.Frames(3);
    EXPECT_EQ(ui->PlayerCard1(), nullptr);
    EXPECT_TRUE(ui->PlayerHandInstances().empty());
}

// The reverse of the enemy running out: our side has nothing, while the enemy still has a card in
// a battle slot.
TEST_F(BoardManagerTest, ALocalPlayerOutOfCardsLoses)
{
    board->Player->ClearDeck();
    Put(Tag::EnemyCard1, Plain(2, 2));
    phases->ProgressGamePhases(5);
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::EmptyBoard);
}

// Both sides are out, so the first step that is allowed to run ends the game. That the phase holds
// for 0.3 s shows the freeze is tested before the game-over check; after unfreezing, 0.05 s is
// enough.
TEST_F(BoardManagerTest, WhileFrozenNotEvenTheGameOverCheckRuns)
{
    board->Player->ClearDeck();
    board->Enemy->ClearDeck();
    phases->ProgressGamePhases(5);
    phases->FreezeFixedUpdate = true;
    world.Advance(0.3);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Board_ResolveRound);
    phases->UnfreezeFixedUpdate();
    world.Advance(0.05);
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::EmptyBoard);
}

// Index 4 is Player_AttackOpponent. With no target the step goes straight on to the resolve phase,
// and once an enemy card is there the same step waits for the player.
TEST_F(BoardManagerTest, WithoutAnEnemyBattleCardThePlayersAttackIsSkipped)
{
    Put(Tag::PlayerCard1, Plain(2, 2));
    phases->ProgressGamePhases(4);
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Board_ResolveRound);

    Put(Tag::EnemyCard2, Plain(2, 2));
    phases->ProgressGamePhases(4);
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Player_AttackOpponent); // waits for the drag
}

TEST_F(BoardManagerTest, WhenEveryCardOfOursSleepsThePlayersAttackPassesOnceTheQueueIsSettled)
{
    Put(Tag::PlayerCard1, Asleep(Plain(2, 2)));
    // The two sleeping cards differ in how long they sleep, so the pass must depend on being
    // asleep at all and not on one particular count.
    Put(Tag::PlayerCard3, Asleep(Plain(2, 2), 1));
    Put(Tag::EnemyCard2, Plain(2, 2));
    phases->ProgressGamePhases(4);
    // An undrained queue delays the pass, even though no card can attack. After the clear, the
    // next step passes.
    queue->PriorityQueue[1].push_back(GlobalMessage(GlobalMessageType::PlayerAIPlayBattleMove, false));
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Player_AttackOpponent); // a reveal may still be queued
    queue->Clear();
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Board_ResolveRound);

    Put(Tag::PlayerCard2, Plain(2, 2)); // one awake card is enough to wait for the drag
    phases->ProgressGamePhases(4);
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Player_AttackOpponent);
}

// The board is the one that makes a normal game skip the attack: our card and no enemy card. In
// the tutorial the step stays in the phase and freezes further fixed steps, so the machine goes no
// further until it is unfrozen.
TEST_F(BoardManagerTest, TheTutorialNeverSkipsThePlayersAttack)
{
    phases->IsTutorial = true;
    Put(Tag::PlayerCard2, Plain(2, 2));
    phases->ProgressGamePhases(4);
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Player_AttackOpponent);
    EXPECT_TRUE(phases->FreezeFixedUpdate);
}

// Both sides are full, so nothing but the waiting message keeps the machine from going on to
// Enemy_FillHand at index 6.
TEST_F(BoardManagerTest, ResolveWaitsForTheQueueToDrain)
{
    FillBothSides();
    phases->ProgressGamePhases(5);
    queue->PriorityQueue[1].push_back(GlobalMessage(GlobalMessageType::PlayerAIPlayBattleMove, false));
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Board_ResolveRound);
    queue->Clear();
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Enemy_FillHand);
}

TEST_F(BoardManagerTest, TheComputersTurnPostsItsMessagesInOrderAndAdvancesAtOnce)
{
    using Type = GlobalMessageType;
    // Full slots on both sides mean that the game does not end and that each of the enemy's phases
    // can finish in a single step.
    FillBothSides();
    std::vector<Type> types; // the game messages, as the queue takes them
    // Messages leave the queue during the test, so their types are noted as they are taken. The
    // filter drops everything outside the five game messages, such as requests those messages may
    // post in turn.
    queue->MessageTaken = [&types](const GlobalMessage& m) {
        if (m.Type == Type::SwitchPlayerTurn || m.Type == Type::FillEnemyHand || m.Type == Type::EnemyPlaceBattleCards ||
            m.Type == Type::ProcessAbiiltyCards || m.Type == Type::EnemyPlayBattleMove)
            types.push_back(m.Type);
    };
    phases->ProgressGamePhases(6);
    phases->FixedUpdate(); // Enemy_FillHand
    EXPECT_EQ(phases->CurrentGamePhaseId(), 7);
    // a second step before the queue has had its turn waits: at a low frame rate several steps
    // come between two of the queue's turns
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhaseId(), 7);
    queue->Update();
    phases->FixedUpdate(); // Enemy_DeployToBattle
    EXPECT_EQ(phases->CurrentGamePhaseId(), 8);
    queue->Update();
    phases->FixedUpdate(); // Enemy_AttackOpponent
    EXPECT_EQ(phases->CurrentGamePhaseId(), 9);
    // The attack message posted by the last step has not been taken yet, so it is still missing
    // from types. Appending what waits completes the sequence, and these messages must be
    // asynchronous.
    for (const Posted& p : Waiting(GlobalMessageQueue::NormalPriority)) {
        types.push_back(p.Type);
        EXPECT_FALSE(p.Synchronous);
    }
    EXPECT_EQ(types,
              (std::vector<Type>{Type::SwitchPlayerTurn, Type::FillEnemyHand, Type::EnemyPlaceBattleCards,
                                 Type::ProcessAbiiltyCards, Type::EnemyPlayBattleMove}));
}

TEST_F(BoardManagerTest, PlayerFillHandDimsTheBoardOnlyWhenSlotsAreOpen)
{
    // One card in a slot and one in hand leave two of the three slots open with something to put
    // there. The step posts the turn switch before the hand fill and moves on to index 3 without
    // waiting for either.
    Put(Tag::PlayerCard1, Plain(2, 2));
    PutInHand(false, Plain(1, 1), 0);
    phases->ProgressGamePhases(2);
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Player_DeployToBattle);
    std::vector<GlobalMessageType> types;
    for (const Posted& p : Waiting(GlobalMessageQueue::NormalPriority)) types.push_back(p.Type);
    EXPECT_EQ(types, (std::vector<GlobalMessageType>{GlobalMessageType::SwitchPlayerTurn, GlobalMessageType::FillPlayerHand}));

    // With the queue emptied, waiting messages cannot be what holds the machine here; it is the
    // hand card and the open slots.
    queue->Clear();
    phases->FixedUpdate(); // the hand is not empty and two slots are open: waits
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Player_DeployToBattle);
}
