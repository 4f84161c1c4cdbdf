/*
 * Sends moves from one TurnManager to another through two clients in one room, and checks both the
 * raw events and the callbacks they turn into. The sender's listener hears its own move at once,
 * while the other side hears nothing until net.Service() delivers it. The clients must therefore
 * share a room before a move can pass between them, and each check at B follows a Service call.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "online/services/TurnManager.h"
#include "tests/online/OnlineFixture.h"

namespace {

// One callback as a listener heard it, stored by value so that it can be compared after the call
// has ended.
struct Heard {
    std::string kind;
    int32_t actor;
    int32_t turn;
    NetValue move;
};

class Listener : public TurnManagerCallbacks {
public:
    std::vector<Heard> heard;
    void OnPlayerMove(const RoomMember& m, int32_t turn, const NetValue& move) override
    {
        heard.push_back({"move", m.ActorNumber, turn, move});
    }
    void OnPlayerFinished(const RoomMember& m, int32_t turn, const NetValue& move) override
    {
        heard.push_back({"finished", m.ActorNumber, turn, move});
    }
};

class TurnManagerTest : public ::testing::Test {
protected:
    HeadlessWorld world;
    TwoClients net;
    TurnManager* turnA = nullptr;
    TurnManager* turnB = nullptr;
    Listener hearA, hearB;
    std::vector<EventData> rawAtB;

    void SetUp() override
    {
        turnA = world.scene().CreateObject("A")->AddComponent<TurnManager>();
        turnB = world.scene().CreateObject("B")->AddComponent<TurnManager>();
        turnA->Attach(net.a);
        turnB->Attach(net.b);
        turnA->TurnManagerListener = &hearA;
        turnB->TurnManagerListener = &hearB;
        // Records events at B as they arrive, beside the listener, so that the code and the turn
        // wrapper can be checked too.
        net.b->AddEventCallback([this](const EventData& e) { rawAtB.push_back(e); });
    }
};

const NetValue attack = {{"Phase", 1}, {"AttackerIndex", 2}, {"DefenderIndex", 0}};

TEST_F(TurnManagerTest, AMoveTravelsAsEvent11WrappedInTurnAndMoveAndEchoesToTheSender)
{
    net.MeetIn(7);
    turnA->SendMove(attack, false);
    ASSERT_EQ(hearA.heard.size(), 1u); // the echo, at once
    EXPECT_EQ(hearA.heard[0].kind, "move");
    EXPECT_EQ(hearA.heard[0].actor, net.a->LocalPlayer().ActorNumber);
    EXPECT_EQ(hearA.heard[0].move, attack);
    EXPECT_TRUE(hearB.heard.empty()); // the other device hears it once its client is serviced
    net.Service();
    ASSERT_EQ(rawAtB.size(), 1u);
    EXPECT_EQ(rawAtB[0].Code, 11);
    // The turn is 0 because BeginTurn has not been called.
    EXPECT_EQ(rawAtB[0].Content, (NetValue{{"turn", 0}, {"move", attack}}));
    ASSERT_EQ(hearB.heard.size(), 1u);
    EXPECT_EQ(hearB.heard[0].kind, "move");
    EXPECT_EQ(hearB.heard[0].actor, 1);
    EXPECT_EQ(hearB.heard[0].turn, 0);
    EXPECT_EQ(hearB.heard[0].move, attack);
}

TEST_F(TurnManagerTest, AFinishingMoveIsEvent12AndTheFinishedPlayerCannotSendAgain)
{
    net.MeetIn(7);
    turnA->SendMove(attack, true);
    net.Service();
    ASSERT_EQ(rawAtB.size(), 1u);
    EXPECT_EQ(rawAtB[0].Code, 12);
    ASSERT_EQ(hearB.heard.size(), 1u);
    EXPECT_EQ(hearB.heard[0].kind, "finished");
    turnA->SendMove(attack, false);
    net.Service();
    EXPECT_TRUE(Log::Contains("Can't SendMove. Turn is finished by this player.", LogLevel::Warning));
    EXPECT_EQ(rawAtB.size(), 1u);
    // A new turn lifts the block on the finished player. The count then goes from 1 to 2: the
    // finishing move and this one, with the refused move never sent.
    turnA->BeginTurn();
    turnA->SendMove(attack, false);
    net.Service();
    EXPECT_EQ(rawAtB.size(), 2u);
}

TEST_F(TurnManagerTest, MovesAreCachedSoAMemberWhoJoinsLaterHearsThemInOrder)
{
    RoomOptions options;
    options.CustomRoomProperties = {{"Seed", 3}};
    net.a->CreateRoom("bravo-dog-10", options);
    net.Service();
    // B is not in the room yet, so it can only hear these from the cache. The index i numbers them
    // 0, 1 and 2, which lets the last loop check their order.
    for (int i = 0; i < 3; ++i) turnA->SendMove({{"Phase", 0}, {"CardInHandIndex", i}, {"CardOnBoardIndex", i}}, false);
    net.b->JoinRoom("bravo-dog-10");
    net.Service();
    ASSERT_EQ(hearB.heard.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hearB.heard[i].move["CardInHandIndex"], i);
}

} // namespace
