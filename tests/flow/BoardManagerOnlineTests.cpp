/*
 * Checks how the phase machine behaves when the opponent is another player and not the computer. A
 * MultiplayerManager switched to multiplayer is added to the board fixture, and the tests then
 * jump to a phase index, call FixedUpdate by hand and look at where the machine stands. The
 * differences covered are the coin flip before the first attack, the absence of messages posted on
 * the opponent's behalf, the passing of an attack that cannot happen, and a game over that clears
 * the board directly.
 */
#include "tests/flow/BoardManagerFixture.h"

#include "board/CoinFlipAnimation.h"
#include "online/match/MultiplayerManager.h"
#include "tests/online/OnlineFixture.h"

class BoardManagerOnlineTest : public BoardManagerTest {
protected:
    MultiplayerManager* online = nullptr;
    // The base SetUp must run first, since it provides the world this manager is created in. Its
    // one frame has then already passed, so the machine is resting at the empty board when
    // multiplayer is switched on.
    void SetUp() override
    {
        BoardManagerTest::SetUp();
        online = world.scene().CreateObject("MultiplayerManager")->AddComponent<MultiplayerManager>();
        online->SetIsPlayingMultiplayer(true);
    }
    // Lists the types waiting at normal priority, in queue order. An empty result is how the tests
    // show that nothing was posted for the opponent.
    std::vector<GlobalMessageType> NormalTypes() const
    {
        std::vector<GlobalMessageType> types;
        for (const Posted& p : Waiting(GlobalMessageQueue::NormalPriority)) types.push_back(p.Type);
        return types;
    }
};

TEST_F(BoardManagerOnlineTest, AfterBothHavePlacedTheMachineFlipsTheCoinInsteadOfAttacking)
{
    FillBothSides();
    // Index 1 is InitialSetup. With three cards on each side nothing is left to place, so a single
    // step is enough to leave it.
    phases->ProgressGamePhases(1);
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::FlipCoin);
    phases->FixedUpdate(); // the coin is still in the air
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::FlipCoin);
}

// The local player starts when host and hostFirst agree: a host who goes first, or a guest whose
// host does not. In the two mixed cases the opponent starts.
TEST_F(BoardManagerOnlineTest, TheLandedCoinGivesTheFirstTurnByWhoHostsAndWhoGoesFirst)
{
    struct Case {
        bool host, hostFirst;
        GamePhases phase;
        bool localTurn;
    };
    const Case cases[] = {
        {true, true, GamePhases::Player_AttackOpponent, true},
        {false, false, GamePhases::Player_AttackOpponent, true},
        {true, false, GamePhases::Enemy_AttackOpponent, false},
        {false, true, GamePhases::Enemy_AttackOpponent, false},
    };
    TwoClients room; // a creates the room and hosts it, b joins
    room.MeetIn(7);
    GameObject* coinObject = world.scene().CreateObject("Coin");
    coinObject->tag = "Coin";
    coinObject->AddComponent<CoinFlipAnimation>();
    world.Frame();
    FillBothSides();
    for (const Case& c : cases) {
        // Only the Client decides whether this device is the host: a created the room and b joined
        // it, so swapping them swaps the role.
        online->Client = c.host ? room.a : room.b;
        phases->ProgressGamePhases(10); // the controller flips the coin
        online->HostGoesFirst = c.hostFirst;
        // The coin lands over several frames, so the loop waits for the phase to change. The
        // assertion stops the test if it has not landed within 10 s.
        ASSERT_TRUE(world.RunUntil([&] { return phases->CurrentGamePhase() != GamePhases::FlipCoin; }, 10.0));
        EXPECT_EQ(phases->CurrentGamePhase(), c.phase) << c.host << c.hostFirst;
        EXPECT_EQ(board->CurrentPlayer == board->Player, c.localTurn);
    }
}

TEST_F(BoardManagerOnlineTest, NothingIsPostedForTheOpponentWhoseMovesArriveFromAfar)
{
    PutInHand(true, Plain(2, 2), 0); // the opponent still has to place
    Put(Tag::PlayerCard1, Plain(3, 3));
    phases->ProgressGamePhases(7);
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Enemy_DeployToBattle);
    EXPECT_TRUE(NormalTypes().empty());

    for (Tag t : {Tag::EnemyCard1, Tag::EnemyCard2, Tag::EnemyCard3}) Put(t, Plain(3, 3));
    // Stands in for any message still waiting. All three enemy slots are filled by now, so the
    // queue is the one thing holding the machine in this phase.
    queue->PriorityQueue[1].push_back(GlobalMessage(GlobalMessageType::PlayerAIPlayBattleMove, false));
    phases->FixedUpdate(); // placed, but the queue has not drained
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Enemy_DeployToBattle);
    queue->Clear();
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Enemy_AttackOpponent);
    phases->FixedUpdate(); // the attack is a move, not a message
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::Enemy_AttackOpponent);
    EXPECT_TRUE(NormalTypes().empty());
}

// The enemy has neither deck nor cards on the board, which ends the game at the resolve step. Two
// frames later the player's card is gone too, with no conversation needed to trigger the clearing.
TEST_F(BoardManagerOnlineTest, AnOnlineGameOverEndsTheMatchWithoutAClosingConversation)
{
    board->Enemy->ClearDeck();
    Put(Tag::PlayerCard1, Plain(3, 3));
    board->CurrentPlayer = board->Player;
    phases->ProgressGamePhases(5);
    phases->FixedUpdate();
    EXPECT_EQ(phases->CurrentGamePhase(), GamePhases::EmptyBoard);
    EXPECT_EQ(board->CurrentPlayer, nullptr);
    world.Frames(2);
    EXPECT_EQ(ui->PlayerCard1(), nullptr); // the board was cleared at once
}

// The sender passes its attack with nothing to attack or nothing awake; the receiver, on the same
// board seen from the other side, must pass too rather than wait for a move that never comes.
TEST_F(BoardManagerOnlineTest, TheOpponentsAttackPassesWhereTheirDeviceWouldPassIt)
{
    struct Case {
        const char* name;
        bool enemyAsleep, playerHasCard;
        GamePhases after;
    };
    const Case cases[] = {
        {"their cards all asleep", true, true, GamePhases::Board_ResolveRound},
        {"nothing of ours to attack", false, false, GamePhases::Board_ResolveRound},
        {"an awake card and a target", false, true, GamePhases::Enemy_AttackOpponent},
    };
    for (const Case& c : cases) {
        for (Tag t : {Tag::EnemyCard2, Tag::PlayerCard1}) {
            // Cards from the previous case are found by tag, so retagging them frees the slots
            // without destroying anything. Otherwise the second case would still see the first
            // case's PlayerCard1 as a target.
            if (GameObject* o = UIManager::FindOneWithTag(ToString(t))) o->tag = "Untagged"; // the slot empties
        }
        Put(Tag::EnemyCard2, c.enemyAsleep ? Asleep(Plain(2, 2)) : Plain(2, 2));
        if (c.playerHasCard) Put(Tag::PlayerCard1, Plain(3, 3));
        // Index 8 is Enemy_AttackOpponent. The first two cases leave it in one step for the
        // resolve phase; the third has an awake attacker and a target, so it stays and waits for
        // the remote move.
        phases->ProgressGamePhases(8);
        phases->FixedUpdate();
        EXPECT_EQ(phases->CurrentGamePhase(), c.after) << c.name;
    }
}
